/*
 * Builds the grading and classification-plan reports from database views, a stored procedure and
 * the grading computation, and prints them through gridReport. Each builder runs its query, adds
 * values worked out in code, such as service in years and months from Shamsi dates or running row
 * numbers, and passes the rows and captions to gridReport, which fills the header and recordset.
 * MakeGradingHeadlessReport is the entry point without a window: it checks the date parameter,
 * picks a builder by case-insensitive name and reports failures through its error argument.
 * GradingHeadlessReports lists the same names that IsGradingHeadlessReport accepts.
 */
#include "grading/gradingreports.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "grading/gradingrules.h"
#include "report/tablereport.h"
#include "reports/reportparts.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// Every column gets the same width of 60, whatever its caption. Only the first captions.size()
// columns of the row set are laid out, so a row set with extra trailing columns prints just the
// leading ones. The full row set is still attached as the recordset after layout.
std::unique_ptr<Report> gridReport(Connection &c, const RowSet &rows, const QStringList &captions, const QString &title, const QString &userName,
                                   QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    QList<qreal> widths;
    for (qsizetype i = 0; i < captions.size(); ++i)
        widths << 60;
    GridReportOptions options;
    options.header.company = CompanyNameOf(c);
    options.header.title = title;
    options.header.user = userName;
    options.reporterName = userName;
    options.autoOrientation = true;
    options.orientation = orientation;
    // mid(0, n) takes the first n column names, or as many as exist if the row set has fewer than
    // the captions.
    auto report = LayoutGridReport(captions, widths, rows.columns.mid(0, captions.size()), options);
    report->title = title;
    report->setRecordset(rows);
    return report;
}

// Accepts any date form ParseShamsiDate reads and returns the storage form. Callers treat an empty
// result as "not a date", both for fallbacks and for rejecting a parameter.
QString storedDate(const QString &text)
{
    const std::optional<ShamsiDate> d = ParseShamsiDate(text.trimmed());
    return d ? ShamsiStorageText(*d) : QString();
}

} // namespace

// The hire date only loses its slashes, so it must already be year-month-day order; the end date
// goes through storedDate. No day count gives an empty string. Example: 800 days gives 800 / 365 =
// 2 years, a fraction of 0.1918, then 0.1918 x 365 / 30 = 2.33, floored to 2, so "2 : 2".
QString ServiceInside(const QString &hireDate, const QString &date)
{
    QString hire = hireDate;
    hire.remove(QLatin1Char('/'));
    const std::optional<int> days = ShamsiDaysBetween(hire, storedDate(date));
    if (!days)
        return QString();
    const int years = *days / 365;
    const double fraction = *days / 365.0 - std::floor(*days / 365.0);
    // The 1e-9 lifts a product that should be a whole number of months but comes out a hair below
    // it in floating point, so floor does not lose a month.
    const int months = static_cast<int>(std::floor(fraction * 365.0 / 30.0 + 1e-9));
    return QStringLiteral("%1 : %2").arg(years).arg(months);
}

// Person scope filters on PID and Unit scope on the department of each person's latest decree; All
// adds no WHERE. The view gives 13 columns and the result also has 13, because inside service is
// computed here from HireDate while the two outside-service columns are merged into one "years :
// months" text.
RowSet GradingReportRows(Connection &c, const GradingReportChoice &choice)
{
    QString sql = QStringLiteral("SELECT PID, fName, Family, HireDate, jobid, Rotbeh, AkharinMadrak, SabeqeYearOutSide, SabeqeMonthOutSide, "
                                 "PostEhraz, JobGroupEhraz, MadrakEhraz, TajrobeEhraz FROM Vw_RotbehBandi_WithSabeqe");
    QVariantList binds;
    if (choice.scope == GradingReportChoice::Scope::Person) {
        sql += QStringLiteral(" WHERE PID = ?");
        binds << choice.id;
    } else if (choice.scope == GradingReportChoice::Scope::Unit) {
        // The unit of the person's latest decree.
        sql += QStringLiteral(" WHERE PID IN (SELECT l.PersonelID FROM vwPersLast l INNER JOIN Ahkam a ON a.AhkamId = l.LastAhkamID WHERE a.DepID = ?)");
        binds << choice.id;
    }
    sql += QStringLiteral(" ORDER BY PID");
    // An empty or unreadable choice.date falls back to today in the LONG form, so inside service
    // is then counted to today.
    const QString date = storedDate(choice.date).isEmpty() ? TodayShamsi(QStringLiteral("LONG")) : storedDate(choice.date);
    RowSet out;
    out.columns = {QStringLiteral("PID"),          QStringLiteral("fName"),         QStringLiteral("Family"),       QStringLiteral("HireDate"),
                   QStringLiteral("jobid"),        QStringLiteral("Rotbeh"),        QStringLiteral("AkharinMadrak"), QStringLiteral("SabeqeInside"),
                   QStringLiteral("SabeqeOutside"), QStringLiteral("PostEhraz"),    QStringLiteral("JobGroupEhraz"), QStringLiteral("MadrakEhraz"),
                   QStringLiteral("TajrobeEhraz")};
    QSqlQuery q = c.exec(sql, binds);
    while (q.next()) {
        // q.value(3) is HireDate, which feeds ServiceInside; q.value(7) and q.value(8) are the
        // outside years and months, joined in the same "y : m" form so both service columns read
        // alike.
        out.rows << QVariantList{q.value(0),
                                 q.value(1),
                                 q.value(2),
                                 q.value(3),
                                 q.value(4),
                                 q.value(5),
                                 q.value(6),
                                 ServiceInside(q.value(3).toString(), date),
                                 QStringLiteral("%1 : %2").arg(q.value(7).toLongLong()).arg(q.value(8).toLongLong()),
                                 q.value(9),
                                 q.value(10),
                                 q.value(11),
                                 q.value(12)};
    }
    return out;
}

// Reuses GradingReportRows and splits each "years : months" text back into two integer columns,
// which turns 13 columns into the 15 spreadsheet headings.
RowSet GradingSheetRows(Connection &c, const GradingReportChoice &choice)
{
    const RowSet rows = GradingReportRows(c, choice);
    RowSet out;
    out.columns = {QStringLiteral("كد پرسنلي"),              QStringLiteral("نام"),
                   QStringLiteral("نام خانوادگي"),           QStringLiteral("تاريخ استخدام"),
                   QStringLiteral("كد شغل"),                 QStringLiteral("گروه شغلي"),
                   QStringLiteral("آخرين مدرك تحصيلي"),      QStringLiteral("سابقه داخل شركت به سال"),
                   QStringLiteral("سابقه داخل شركت به ماه"), QStringLiteral("سابقه خارج شركت به سال"),
                   QStringLiteral("سابقه خارج شركت به ماه"), QStringLiteral("پست شرايط احراز"),
                   QStringLiteral("گروه شغلي شرايط احراز"),  QStringLiteral("مدرك تحصيلي شرايط احراز"),
                   QStringLiteral("تجربه شرايط احراز")};
    // Text not in exactly two " : " parts, such as the empty string ServiceInside returns when no
    // day count exists, gives a null cell rather than 0. Example: "2 : 2" gives 2 for part 0 and 2
    // for part 1.
    const auto split = [](const QVariant &v, int part) -> QVariant {
        const QStringList parts = v.toString().split(QStringLiteral(" : "));
        return parts.size() == 2 ? QVariant(parts.at(part).toInt()) : QVariant();
    };
    for (const QVariantList &r : rows.rows)
        out.rows << QVariantList{r.at(0),       r.at(1),       r.at(2),  r.at(3),  r.at(4),  r.at(5),  r.at(6), split(r.at(7), 0),
                                 split(r.at(7), 1), split(r.at(8), 0), split(r.at(8), 1), r.at(9), r.at(10), r.at(11), r.at(12)};
    return out;
}

// The 13 captions follow the 13 columns of GradingReportRows in order. The wide layout needs
// landscape pages.
std::unique_ptr<Report> MakeGradingReport(Connection &c, const GradingReportChoice &choice, const QString &userName)
{
    const QStringList captions = {QStringLiteral("كد پرسنلي"),        QStringLiteral("نام"),                QStringLiteral("نام خانوادگي"),
                                  QStringLiteral("استخدام"),          QStringLiteral("عنوان شغل"),          QStringLiteral("گروه شغلي"),
                                  QStringLiteral("مدرك تحصيلي"),      QStringLiteral(" سابقه داخل شركت"),   QStringLiteral(" سابقه خارج شركت"),
                                  QStringLiteral("پست"),              QStringLiteral("گروه شغلي"),          QStringLiteral("مدرك تحصيلي"),
                                  QStringLiteral("تجربه")};
    return gridReport(c, GradingReportRows(c, choice), captions, QStringLiteral(" گزارش رتبه بندي"), userName, QPageLayout::Landscape);
}

// The procedure's rows get a 1-based running number in front. The seven captions cover that number
// plus the first six procedure columns; gridReport drops any later ones.
std::unique_ptr<Report> MakeRankChangesReport(Connection &c, const QString &userName)
{
    RegisterGradingProcedures();
    const RowSet changes = c.SPRecordset(QStringLiteral("sp_rptHokmLastRotbeh"), {});
    RowSet rows;
    rows.columns = QStringList{QStringLiteral("Row")} + changes.columns;
    int n = 0;
    for (const QVariantList &r : changes.rows)
        rows.rows << (QVariantList{++n} + r);
    const QStringList captions = {QStringLiteral("رديف"),      QStringLiteral("ش. پرسنلي"), QStringLiteral("نام خانوادگي"), QStringLiteral("نــام "),
                                  QStringLiteral("تاريخ "),    QStringLiteral("رتبه جاري"), QStringLiteral("رتبه قبلي")};
    return gridReport(c, rows, captions, QStringLiteral("(( گزارش آخرين تغييرات رتبه  ))"), userName);
}

// The inner join leaves out jobs with no matching level. Rows are numbered from 1 in jobid order,
// although jobid itself is not among the printed columns.
std::unique_ptr<Report> MakeJobListReport(Connection &c, const QString &userName)
{
    RowSet rows;
    rows.columns = {QStringLiteral("Row"), QStringLiteral("anjobid"), QStringLiteral("titeljob"), QStringLiteral("onvanjob"), QStringLiteral("titelrade")};
    QSqlQuery q = c.exec(QStringLiteral("SELECT j.anjobid, j.titeljob, j.ONVANjob, s.titelRade FROM jobs j "
                                        "INNER JOIN Sath_E_Sazemani s ON j.radeid = s.radeid ORDER BY j.jobid"));
    int n = 0;
    while (q.next())
        rows.rows << QVariantList{++n, q.value(0), q.value(1), q.value(2), q.value(3)};
    const QStringList captions = {QStringLiteral("رديف"), QStringLiteral("کد شغل"), QStringLiteral("عنوان شغلي"), QStringLiteral("سمت"),
                                  QStringLiteral("سطح سازماني")};
    auto report = gridReport(c, rows, captions, QStringLiteral("ليست مشاغل "), userName);
    // Used by the report when the query returns no rows.
    report->emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
    report->emptyTitle = QStringLiteral("سيستم پرسنلي");
    return report;
}

// Drops the first column of the grading row set and the first heading, so the printout's columns
// and captions stay aligned. The title adds the date in display form.
std::unique_ptr<Report> MakeGradingRunReport(Connection &c, const QString &date, const QString &userName)
{
    const RowSet all = GradingRowSet(ComputeGrading(c, date));
    RowSet rows;
    rows.columns = all.columns.mid(1);
    for (const QVariantList &r : all.rows)
        rows.rows << r.mid(1);
    return gridReport(c, rows, GradingHeadings().mid(1), QStringLiteral("رتبه بندي پرسنل ") + ShamsiDisplayText(storedDate(date)), userName,
                      QPageLayout::Landscape);
}

// Example: 800 days gives years 2 and a rest of 70, so m = 2; 70 % 30 = 10 is not above 25, so
// months = 2. With 356 days, years = 0, m = 11 and 356 % 30 = 26 adds one, giving months = 12
// while years stays 0. Negative days give a month count of 0 or less, which the max clamps to 0.
void PlanService(int days, int *years, int *months)
{
    *years = days / 365;
    const int rest = days % 365;
    int m = rest / 30;
    if (rest % 30 > 25)
        ++m;
    *months = std::max(0, m);
}

// A non-zero person takes precedence, and the sections are then ignored. Rows are numbered from 1
// in personelid order. If the day count between hire date and the stored date cannot be made,
// years and months stay 0 and the row is still listed.
RowSet PlanListRows(Connection &c, const PlanListChoice &choice)
{
    QString sql = QStringLiteral("SELECT personelid, personelname, personelfamily, oneday, finalmadrak, hiredate FROM V_TarhTabagheBandi");
    QVariantList binds;
    if (choice.person != 0) {
        sql += QStringLiteral(" WHERE personelid = ?");
        binds << choice.person;
    } else {
        QStringList marks;
        for (qint64 s : choice.sections) {
            marks << QStringLiteral("?");
            binds << s;
        }
        // Each section gets its own placeholder and bound value. With no sections the clause is IN
        // (NULL), which in SQL matches no row, so the query is still valid and comes back empty.
        sql += QStringLiteral(" WHERE SECTIONID IN (%1)").arg(marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" ORDER BY personelid");
    const QString date = storedDate(choice.date);
    RowSet out;
    out.columns = {QStringLiteral("Row"),      QStringLiteral("personelid"), QStringLiteral("personelname"), QStringLiteral("personelfamily"),
                   QStringLiteral("oneday"),   QStringLiteral("finalmadrak"), QStringLiteral("hiredate"),    QStringLiteral("years"),
                   QStringLiteral("months")};
    QSqlQuery q = c.exec(sql, binds);
    int n = 0;
    while (q.next()) {
        const QString hire = q.value(5).toString();
        int years = 0, months = 0;
        if (const std::optional<int> days = ShamsiDaysBetween(hire, date))
            PlanService(*days, &years, &months);
        // The raw hire date from the view is used for the day count, and only its display form is
        // printed.
        out.rows << QVariantList{++n, q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), ShamsiDisplayText(hire), years, months};
    }
    return out;
}

std::unique_ptr<Report> MakePlanListReport(Connection &c, const PlanListChoice &choice, const QString &userName)
{
    const QStringList captions = {QStringLiteral("رديف"),          QStringLiteral("كد پرسنلي"),         QStringLiteral("نـــام"),
                                  QStringLiteral("نام خانوادگي"),  QStringLiteral("مزد يك روز"),        QStringLiteral("آخرين مدرك تحصيلي"),
                                  QStringLiteral("تاريخ استخدام"), QStringLiteral("سوابق شاغل داخل كارگاه سـال"), QStringLiteral("سوابق شاغل داخل كارگاه ماه")};
    auto report = gridReport(c, PlanListRows(c, choice), captions, QStringLiteral("گزارش طرح طبقه بندي مشاغل"), userName);
    report->emptyText = QStringLiteral("هيچ اطلاعاتي براي چاپ وجود ندارد ");
    report->emptyTitle = QString();
    return report;
}

// Built once on first call and returned by reference. The eight captions follow the eight columns
// of PromotionRows.
const QStringList &PromotionCaptions()
{
    static const QStringList captions = {QStringLiteral("کد پرسنلي"),          QStringLiteral("نام "),
                                         QStringLiteral("نام خانوادگي "),      QStringLiteral("تاريخ ارتقاء "),
                                         QStringLiteral("سمت در حکم "),        QStringLiteral("رشته تحصيلي پرسنل "),
                                         QStringLiteral("مدرک تحصيلي پرسنل "), QStringLiteral("مدرک تحصيلي مورد نياز شغل")};
    return captions;
}

// For each decree, the two SavabeqTahsili subqueries take the person's latest record by
// ReciveDate, with STID breaking ties, for the field of study and the degree. The required
// education comes from the job attribute of the decree's post whose jobgroup equals the decree's
// Rotbeh, preferring the highest Attrstatus. A missing match leaves that cell null. Rows are
// sorted by person and then start date, so each person's decrees are listed together.
RowSet PromotionRows(Connection &c)
{
    RowSet out;
    out.columns = {QStringLiteral("personelid"), QStringLiteral("personelname"), QStringLiteral("personelfamily"), QStringLiteral("datestart"),
                   QStringLiteral("onvanjob"),   QStringLiteral("reshte"),       QStringLiteral("madrakpid"),      QStringLiteral("madrakTarh")};
    QSqlQuery q = c.exec(QStringLiteral(
        "SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, a.DateStart, j.ONVANjob, "
        "(SELECT s.Reshteh FROM SavabeqTahsili s WHERE s.PersonelID = p.Personelid ORDER BY s.ReciveDate DESC, s.STID DESC LIMIT 1), "
        "(SELECT t.Madrak FROM SavabeqTahsili s INNER JOIN tblMadrak t ON t.MadrakId = s.AkharinMadrak WHERE s.PersonelID = p.Personelid "
        "ORDER BY s.ReciveDate DESC, s.STID DESC LIMIT 1), "
        "(SELECT th.tahsilname FROM Post po INNER JOIN jobattribute ja ON ja.jobcode = po.jobcode INNER JOIN tahsil th ON th.tahsilid = ja.tahsilid "
        "WHERE po.pkid = j.postid AND ja.jobgroup = a.Rotbeh ORDER BY ja.Attrstatus DESC, ja.pkid LIMIT 1) "
        "FROM Ahkam a INNER JOIN personel p ON p.Personelid = a.PersonelID INNER JOIN jobs j ON j.jobid = a.JobID "
        "WHERE a.IsPersonel = 1 AND a.HokmType IN (4, 8, 9, 15) AND p.Status = 1 ORDER BY p.Personelid, a.DateStart"));
    while (q.next())
        out.rows << QVariantList{q.value(0), q.value(1), q.value(2), ShamsiDisplayText(q.value(3).toString()), q.value(4),
                                 q.value(5).toString().trimmed(), q.value(6), q.value(7)};
    return out;
}

// Each entry gives the report name, its --param usage (empty when it takes none) and a
// description. These names must stay in step with the branches of MakeGradingHeadlessReport, since
// IsGradingHeadlessReport checks against this list.
QList<HeadlessReport> GradingHeadlessReports()
{
    return {{QStringLiteral("rptTarhTabagheBandi"), QStringLiteral("[--param date=YYYYMMDD] (--param sections=3,7 | --param person=P)"),
             QStringLiteral("the classification plan list: one day's wage, last degree and service inside the company")},
            {QStringLiteral("frmrptErtegha"), QString(),
             QStringLiteral("promotions: personnel decrees of promotion kinds with the degree held and the one the plan requires")},
            {QStringLiteral("rptRotbehBandi"), QStringLiteral("[--param date=YYYYMMDD] [--param person=P | --param unit=U]"),
             QStringLiteral("the grading report: service inside and outside the company and what the plan requires for the post")},
            {QStringLiteral("rptHokmLastRotbeh"), QString(), QStringLiteral("the latest change of rank of every active employee")},
            {QStringLiteral("rptJobs"), QString(), QStringLiteral("the organisational posts with their levels")},
            {QStringLiteral("RotbeBandi"), QStringLiteral("[--param date=YYYYMMDD]"),
             QStringLiteral("the grading run as of a date: points, rank and rank wage beside the rank last held")}};
}

bool IsGradingHeadlessReport(const QString &name)
{
    // Names match regardless of case, as in the dispatcher.
    for (const HeadlessReport &r : GradingHeadlessReports())
        if (r.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A date parameter is checked before any report is chosen, so an unreadable date fails even for
// reports that ignore it. Every failure writes *error and returns nullptr, so error must point
// somewhere when such input is possible. A missing user parameter gives an empty user name.
std::unique_ptr<Report> MakeGradingHeadlessReport(Connection &c, const QString &name, const QHash<QString, QString> &params, QString *error)
{
    auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    const QString date = params.value(QStringLiteral("date"));
    if (!date.isEmpty() && storedDate(date).isEmpty()) {
        *error = QStringLiteral("date=%1 is not a date").arg(date);
        return nullptr;
    }
    if (is("rptRotbehBandi")) {
        GradingReportChoice choice;
        choice.date = date;
        // Person is read before unit, so when both are given the unit overwrites id and scope and
        // wins. A non-numeric value fails the whole request.
        for (const auto &[key, scope] : {std::pair{QStringLiteral("person"), GradingReportChoice::Scope::Person},
                                         std::pair{QStringLiteral("unit"), GradingReportChoice::Scope::Unit}}) {
            if (!params.contains(key))
                continue;
            bool ok = false;
            choice.id = params.value(key).toLongLong(&ok);
            if (!ok) {
                *error = QStringLiteral("%1 must be a number").arg(key);
                return nullptr;
            }
            choice.scope = scope;
        }
        return MakeGradingReport(c, choice, params.value(QStringLiteral("user")));
    }
    if (is("rptTarhTabagheBandi")) {
        PlanListChoice choice;
        // Unlike the grading report, the default date here is filled in before the choice is
        // built; the raw text is converted later by PlanListRows.
        choice.date = date.isEmpty() ? TodayShamsi(QStringLiteral("LONG")) : date;
        bool ok = true;
        // person=0 counts as not given, because PlanListRows and the check below treat 0 as no
        // person.
        if (params.contains(QStringLiteral("person")))
            choice.person = params.value(QStringLiteral("person")).toLongLong(&ok);
        // Empty pieces such as in "3,,7" are skipped and each piece is trimmed. An unreadable
        // piece still adds a 0 but clears ok, so the request fails.
        for (const QString &part : params.value(QStringLiteral("sections")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool one = false;
            choice.sections << part.trimmed().toLongLong(&one);
            ok = ok && one;
        }
        // Fails on any unreadable number or when neither a person nor a section remains.
        if (!ok || (choice.person == 0 && choice.sections.isEmpty())) {
            *error = QStringLiteral("rptTarhTabagheBandi needs --param sections=ID,ID... or --param person=P (numbers)");
            return nullptr;
        }
        return MakePlanListReport(c, choice, params.value(QStringLiteral("user")));
    }
    if (is("frmrptErtegha")) {
        auto report = gridReport(c, PromotionRows(c), PromotionCaptions(), QStringLiteral("گزارش ارتقاء و طرح طبقه بندي "),
                                 params.value(QStringLiteral("user")), QPageLayout::Landscape);
        report->emptyText = QStringLiteral("اطلاعاتي براي نمايش وجود ندارد.");
        report->emptyTitle = QStringLiteral("پرسنل ");
        return report;
    }
    if (is("rptHokmLastRotbeh"))
        return MakeRankChangesReport(c, params.value(QStringLiteral("user")));
    if (is("rptJobs"))
        return MakeJobListReport(c, params.value(QStringLiteral("user")));
    if (is("RotbeBandi"))
        return MakeGradingRunReport(c, date, params.value(QStringLiteral("user")));
    *error = QStringLiteral("no report named %1").arg(name);
    return nullptr;
}
