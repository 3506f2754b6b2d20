/*
 * Reads the rows behind the grid report screens and lays out two grouped printouts. Each query is
 * built from fixed SQL text with '?' marks, and each value is appended to a bind list in the same
 * order as its mark. Small helpers turn id lists into IN clauses and turn two-column queries into
 * id/text lists. The month view's two stored procedures are registered once, on the first request
 * for their rows, together with the previous-work procedures. The activity-area and field-of-study
 * printouts group rows by an outer and an inner field and lay columns under the inner group
 * header, and any row set can be printed as a plain grid with one caption per leading column.
 */
#include "reports/rptgrids.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "report/standardparts.h"
#include "report/tablereport.h"
#include "reports/reportparts.h"
#include "reports/rptsabeghe.h"
#include "session/messages.h"

#include <mutex>

namespace {

// Joins n question marks with commas for an IN clause: 3 gives "?,?,?" and 0 gives an empty
// string, so callers check for an empty list first.
QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// " AND column IN (?, ...)" for a non-empty list.
void inList(QString &where, QVariantList &binds, const QString &column, const QList<qint64> &ids)
{
    // An empty list adds no condition, so an empty selection here means every value; HozehWhere
    // treats an empty activity list the other way, as no rows.
    if (ids.isEmpty())
        return;
    where += QStringLiteral(" AND ") + column + QStringLiteral(" IN (") + placeholders(ids.size()) + QLatin1Char(')');
    // Values go on in list order after any binds already added, which keeps them matched to the
    // marks as the where text grows left to right.
    for (qint64 id : ids)
        binds << id;
}

// Takes the first column of each row as the id and the second as the text, in the query's own
// order.
QList<IdText> idTexts(Connection &c, const QString &sql)
{
    QList<IdText> out;
    for (const QVariantList &r : c.rows(sql).rows)
        out << IdText{r[0].toLongLong(), r[1].toString()};
    return out;
}

QString emptyMessage() { return QStringLiteral("اطلاعاتي براي چاپ وجود ندارد"); }

} // namespace

// ---- language skills ----

QList<IdText> LanguageList(Connection &c)
{
    return idTexts(c, QStringLiteral("SELECT L_ID, L_Name FROM Languages WHERE L_ID IN (SELECT PL_LanguageID FROM Personel_Language) ORDER BY L_ID"));
}
QList<IdText> LanguageSkillList(Connection &c) { return idTexts(c, QStringLiteral("SELECT LS_ID, LS_Title FROM LanguageSkill ORDER BY LS_ID")); }
QList<IdText> LanguageLevelList(Connection &c) { return idTexts(c, QStringLiteral("SELECT LST_ID, LST_Title FROM LanguageSkillType ORDER BY LST_ID")); }
QList<IdText> LanguageCertificateList(Connection &c)
{
    return idTexts(c, QStringLiteral("SELECT LC_ID, LC_Title FROM LanguageCertificate ORDER BY LC_ID"));
}

QString ViewColumnCaption(const QString &column)
{
    // Hidden view columns keep their full names so callers can still recognise them by the prefix.
    if (column.startsWith(QLatin1String("_H_I_D_D_E_N_"), Qt::CaseInsensitive))
        return column;
    // For example, "a_b_c" becomes "a b c".
    QString c = column;
    return c.replace(QLatin1Char('_'), QLatin1Char(' '));
}

RowSet LanguageSkillRows(Connection &c, const LanguageSkillSelection &s)
{
    // Starts from an always-true term so that every later piece can begin with AND.
    QString where = QStringLiteral("1 = 1");
    QVariantList binds;
    // The section is that of the employee's latest decree, the newest DateStart with the higher
    // AhkamId breaking ties, matched through the view's hidden PersonelID column.
    if (s.section) {
        where += QStringLiteral(" AND (SELECT a.SectionID FROM Ahkam a WHERE a.PersonelID = _H_I_D_D_E_N_PersonelID "
                                "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) = ?");
        binds << *s.section;
    }
    // Conditions are appended in the same order as their values: section, languages, then skills
    // and levels or certificates, then status. Moving one without the other would bind values to
    // the wrong marks.
    inList(where, binds, QStringLiteral("_H_I_D_D_E_N_L_ID"), s.languages);
    QString select = QStringLiteral("SELECT DISTINCT * FROM vw_PersonelLanguageSkill");
    // In Both mode every view column is selected, hidden ones included, and the skill, level and
    // certificate lists are not applied.
    if (s.mode == LanguageSkillSelection::Mode::Skill) {
        inList(where, binds, QStringLiteral("_H_I_D_D_E_N_LS_ID"), s.skills);
        inList(where, binds, QStringLiteral("_H_I_D_D_E_N_LST_ID"), s.levels);
        select = QStringLiteral("SELECT DISTINCT پرسنل, محل_استقرار, دپارتمان, سمت, زبان, مهارت, سطح FROM vw_PersonelLanguageSkill");
    } else if (s.mode == LanguageSkillSelection::Mode::Certificate) {
        inList(where, binds, QStringLiteral("_H_I_D_D_E_N_LC_ID"), s.certificates);
        select = QStringLiteral("SELECT DISTINCT پرسنل, محل_استقرار, دپارتمان, سمت, زبان, مدرك, تاريخ_اخذ_مدرك, مركز_اخذ_مدرك "
                                "FROM vw_PersonelLanguageSkill");
    }
    // A negative status leaves out the status condition, so active and inactive rows both come
    // back.
    if (s.status >= 0) {
        where += QStringLiteral(" AND _H_I_D_D_E_N_Status = ?");
        binds << s.status;
    }
    // Sorts by the first and fifth selected columns; in the two narrowed modes these are the
    // employee and the language columns.
    return c.rows(select + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY 1, 5"), binds);
}

// ---- the multi-dimensional month view ----

QString OlapMonthKey(int year, int month) { return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')); }

RowSet OlapMasterRows(Connection &c, const QString &month)
{
    // Registration runs once per process, so calling it here makes sure the procedure exists
    // before the first SPRecordset, whichever screen asks first.
    RegisterReportProcedures();
    return c.SPRecordset(QStringLiteral("usp_k_OlapViewMaster"), {month});
}

RowSet OlapDetailRows(Connection &c, const QString &month)
{
    RegisterReportProcedures();
    return c.SPRecordset(QStringLiteral("usp_k_OlapView"), {month});
}

QList<int> OlapYears(Connection &c)
{
    QList<int> years;
    // SUBSTR takes the year part of each DateK; a value that does not read as a positive year is
    // skipped.
    for (const QVariantList &r : c.rows(QStringLiteral("SELECT DISTINCT SUBSTR(DateK, 1, 4) FROM Karkard ORDER BY 1 DESC")).rows)
        if (const int y = r[0].toInt(); y > 0)
            years << y;
    // The current Shamsi year is offered even before it has any work records.
    const int now = TodayShamsi(QStringLiteral("LONG")).left(4).toInt();
    if (!years.contains(now))
        years << now;
    // The current year was appended at the end and may be out of order, so the list is sorted
    // again, newest first: records in two years plus a later current year end up with the current
    // year first.
    std::sort(years.begin(), years.end(), std::greater<int>());
    return years;
}

void RegisterOlapProcedures()
{
    // The month's work records by location: employees with a record, of
    // them active and inactive now.
    RegisterProcedure(QStringLiteral("usp_k_OlapViewMaster"), 1, [](ProcedureCall &call) {
        // Each handler reads the month from its first text argument and binds it to DateK. A work
        // record whose location is missing from section still gets a row, grouped under an empty
        // name.
        call.setRows(call.connection().rows(
            QStringLiteral("SELECT COALESCE(s.sectionname, '') AS \"مكان استقرار\", COUNT(*) AS \"تعداد پرسنل\", "
                           "SUM(CASE WHEN p.Status = 1 THEN 1 ELSE 0 END) AS \"پرسنل فعال\", "
                           "SUM(CASE WHEN p.Status = 0 THEN 1 ELSE 0 END) AS \"پرسنل غير فعال\" "
                           "FROM Karkard k INNER JOIN personel p ON p.Personelid = k.PersonelID "
                           "LEFT JOIN section s ON s.sectionid = k.Sectionid WHERE k.DateK = ? "
                           "GROUP BY s.sectionname ORDER BY 1"),
            {call.text(1)}));
        return 0;
    });
    // The month's work records, one row per employee.
    RegisterProcedure(QStringLiteral("usp_k_OlapView"), 1, [](ProcedureCall &call) {
        // The unit comes from the employee's latest decree, ordered by newest DateStart and then
        // the higher AhkamId, and is empty when the employee has no decree. Both dates pass
        // through ShownDateSql for display.
        call.setRows(call.connection().rows(
            QStringLiteral("SELECT COALESCE(s.sectionname, '') AS \"مكان استقرار\", "
                           "COALESCE((SELECT d.depname FROM Ahkam a INNER JOIN Departeman d ON d.depid = a.DepID "
                           "WHERE a.PersonelID = p.Personelid ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1), '') AS \"واحد سازماني\", "
                           "p.Personelid AS \"كد پرسنلي\", p.PersonelFamily || ' - ' || p.PersOnelName AS \"نام و نام خانوادگي\", "
                           "CASE WHEN p.Status = 1 THEN 'فعال' ELSE 'غير فعال' END AS \"وضعيت\", ")
                + ShownDateSql(QStringLiteral("p.HireDate")) + QStringLiteral(" AS \"تاريخ استخدام\", ")
                + ShownDateSql(QStringLiteral("k.S_Date"))
                + QStringLiteral(" AS \"تاريخ شروع كار\" "
                                 "FROM Karkard k INNER JOIN personel p ON p.Personelid = k.PersonelID "
                                 "LEFT JOIN section s ON s.sectionid = k.Sectionid WHERE k.DateK = ? ORDER BY 1, 2, 3"),
            {call.text(1)}));
        return 0;
    });
}

void RegisterReportProcedures()
{
    // std::call_once makes concurrent first callers wait for a single registration, and every
    // later call does nothing.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterSabegheProcedures();
        RegisterOlapProcedures();
    });
}

// ---- active and inactive personnel ----

RowSet UnActiveRows(Connection &c, int status)
{
    // Both covers only the flag values 1 and 0; a row with any other flag value is left out.
    if (status < 0)
        return c.rows(QStringLiteral("SELECT * FROM vw_k_RptUnActive WHERE Hidden_flagStatus = 1 OR Hidden_flagStatus = 0 ORDER BY PersonelID"));
    return c.rows(QStringLiteral("SELECT * FROM vw_k_RptUnActive WHERE Hidden_flagStatus = ? ORDER BY PersonelID"), {status});
}

QString UnActiveCaption(const QString &column)
{
    // Names are matched case-insensitively, and a column not in this table, such as a hidden one,
    // keeps its own name.
    static const QList<QPair<QString, QString>> names = {
        {QStringLiteral("PersonelID"), QStringLiteral("كد پرسنلي")},  {QStringLiteral("Name"), QStringLiteral("نام و نام خانوادگي")},
        {QStringLiteral("SectionName"), QStringLiteral("مكان استقرار")}, {QStringLiteral("HireDate"), QStringLiteral("تاريخ استخدام")},
        {QStringLiteral("TarkDate"), QStringLiteral("تاريخ وضعيت")},   {QStringLiteral("Dalil"), QStringLiteral("علت ترك كار")},
        {QStringLiteral("Tozihat"), QStringLiteral("توضيحات")},
    };
    for (const auto &n : names)
        if (column.compare(n.first, Qt::CaseInsensitive) == 0)
            return n.second;
    return column;
}

// ---- activity areas ----

QString CheckHozehSelection(const HozehSelection &s)
{
    // An empty message means the selection is accepted.
    if (!IsValidShamsiDate(s.date))
        return QStringLiteral("تاريخ گزارش را وارد كنيد.");
    return QString();
}

Condition HozehWhere(const HozehSelection &s)
{
    Condition c;
    // When neither status is chosen, the always-false (0 <> 0) is used, so no rows come back.
    if (s.active && s.inactive)
        c.where = QStringLiteral("(Status IN (0, 1))");
    else if (s.inactive)
        c.where = QStringLiteral("(Status = 0)");
    else if (s.active)
        c.where = QStringLiteral("(Status = 1)");
    else
        c.where = QStringLiteral("(0 <> 0)");
    // An empty activity list also gives no rows rather than every activity; the headless caller
    // fills the list with every activity instead.
    if (s.activities.isEmpty()) {
        c.where += QStringLiteral(" AND (0 <> 0)");
    } else {
        c.where += QStringLiteral(" AND (ActivityID IN (") + placeholders(s.activities.size()) + QStringLiteral("))");
        for (qint64 id : s.activities)
            c.binds << id;
    }
    // Only the latest personnel decree (IsPersonel = 1) starting on or before the date counts, so
    // each employee appears once, under that decree's row of the view.
    const auto date = ParseShamsiDate(s.date);
    c.where += QStringLiteral(" AND (vw_rptHozehFaaliat.AhkamID IN (SELECT a.AhkamId FROM Ahkam a WHERE a.IsPersonel = 1 "
                              "AND a.PersonelID = vw_rptHozehFaaliat.PersonelID AND a.DateStart <= ? "
                              "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1))");
    // A date that parses is bound in storage form; otherwise the text is bound as typed. This
    // value follows the activity ids, matching the order of the marks.
    c.binds << (date ? ShamsiStorageText(*date) : s.date);
    return c;
}

QList<IdText> ActivityList(Connection &c) { return idTexts(c, QStringLiteral("SELECT ActivityID, ActivityName FROM tblActivity ORDER BY ActivityID")); }

RowSet HozehRows(Connection &c, const HozehSelection &s)
{
    // This sorts by activity and then employee for the screen; the printout uses its own order.
    const Condition w = HozehWhere(s);
    return c.rows(QStringLiteral("SELECT ActivityName, PersonelID, PersName, FDateStart AS DateStart, Tel, PersonMobile, PersAddress, PerCodePosti, "
                                 "PerCodeMelli, JobDesc, DepName, SecName, AhkamID, Status, ActivityID FROM vw_rptHozehFaaliat WHERE ")
                      + w.where + QStringLiteral(" ORDER BY ActivityID, PersonelID"),
                  w.binds);
}

std::unique_ptr<Report> MakeHozehFaaliatReport(Connection &c, const HozehSelection &s, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->orientation = QPageLayout::Landscape;
    report->title = QStringLiteral(" ليست حوزه هاي پرسنل");
    report->emptyText = emptyMessage();
    report->emptyTitle = TitleText(MessageTitle::System);
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.user = userName;
    header.title = report->title;
    // The page header's height is the height returned by the standard header plus 4.
    report->pageHeader().height = AddStandardPageHeader(*report, header) + 4;
    const Condition w = HozehWhere(s);
    // Sorting by location, activity area, unit and employee keeps each location, and each activity
    // inside it, in one run. The two groups below need these runs to break correctly.
    report->setSource(c, QStringLiteral("SELECT * FROM vw_rptHozehFaaliat WHERE ") + w.where
                             + QStringLiteral(" ORDER BY SecName, ActivityName, DepName, PersonelID"),
                      w.binds);
    ReportGroup &g1 = report->addGroup(QStringLiteral("SecName"));
    g1.header.field(QStringLiteral("SecName"), 0, 4, 300, 16).bold();
    g1.header.height = 22;
    ReportGroup &g2 = report->addGroup(QStringLiteral("ActivityName"));
    g2.header.field(QStringLiteral("ActivityName"), 0, 2, 300, 16).bold().named(QStringLiteral("fldActivity"));
    RptColumnStyle style;
    style.headTop = 20;
    // The column heads go in the activity header, headTop below its name, and the values go in the
    // detail band; the first column has no field.
    report->columns(g2.header, report->detail(),
                    {{QStringLiteral("رديف"), QString(), 30, QString(), RptAlign::Center, true},
                     {QStringLiteral("ش. پرسنلي"), QStringLiteral("PersonelID"), 55},
                     {QStringLiteral("نام  و نام خانوادگي"), QStringLiteral("PersName"), 130},
                     {QStringLiteral("نام پدر"), QStringLiteral("FName"), 65},
                     {QStringLiteral("واحد سازماني"), QStringLiteral("DepName"), 110},
                     {QStringLiteral("سمت"), QStringLiteral("JobDesc"), 110},
                     {QStringLiteral("تاريخ استخدام"), QStringLiteral("HDate"), 60},
                     {QStringLiteral("تاريخ حكم"), QStringLiteral("FDateStart"), 60},
                     {QStringLiteral("تلفن همراه"), QStringLiteral("PersonMobile"), 70},
                     {QStringLiteral("كد ملي"), QStringLiteral("PerCodeMelli"), 65}},
                    style);
    // The header is made tall enough to hold the heads placed at headTop.
    g2.header.height = style.headTop + style.headHeight;
    return report;
}

// ---- fields of study ----

RowSet ReshteRows(Connection &c)
{
    return c.rows(QStringLiteral("SELECT ReshteTypeID, TypeName, ReshteName, GerayeshName, Madrak FROM vw_rptReshteTahsili "
                                 "ORDER BY TypeName, ReshteName, GerayeshName, Madrak"));
}

std::unique_ptr<Report> MakeReshteTahsiliReport(Connection &c, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->title = QStringLiteral(" ليست رشته هاي تحصيلي");
    report->emptyText = emptyMessage();
    report->emptyTitle = TitleText(MessageTitle::System);
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.user = userName;
    header.title = report->title;
    report->pageHeader().height = AddStandardPageHeader(*report, header) + 4;
    // Sorting by TypeName and then ReshteName keeps the rows of each of the two groups together.
    report->setSource(c, QStringLiteral("SELECT * FROM vw_rptReshteTahsili ORDER BY TypeName, ReshteName, GerayeshName, Madrak"));
    ReportGroup &g1 = report->addGroup(QStringLiteral("TypeName"));
    g1.header.field(QStringLiteral("TypeName"), 0, 4, 300, 16).bold();
    g1.header.height = 22;
    ReportGroup &g2 = report->addGroup(QStringLiteral("ReshteName"));
    g2.header.field(QStringLiteral("ReshteName"), 10, 2, 300, 16).bold().named(QStringLiteral("fldReshte"));
    RptColumnStyle style;
    // Columns start 10 in, the same offset as the inner group's field.
    style.right = 10;
    style.headTop = 20;
    report->columns(g2.header, report->detail(),
                    {{QStringLiteral("رديف"), QString(), 35, QString(), RptAlign::Center, true},
                     {QStringLiteral("نام گرايش"), QStringLiteral("GerayeshName"), 220},
                     {QStringLiteral("مقطع"), QStringLiteral("Madrak"), 120}},
                    style);
    g2.header.height = style.headTop + style.headHeight;
    return report;
}

std::unique_ptr<Report> MakeRowsGridReport(Connection &c, const RowSet &rows, const QStringList &captions, const QString &title,
                                           const QString &userName)
{
    QList<qreal> widths;
    // Every column gets the same width of 70.
    for (qsizetype i = 0; i < captions.size(); ++i)
        widths << 70;
    GridReportOptions options;
    options.header.company = CompanyNameOf(c);
    options.header.title = title;
    options.reporterName = userName;
    // Only the first captions.size() columns are printed, so columns past the captions are
    // dropped; callers therefore put the columns to show first.
    QStringList fields = rows.columns.mid(0, captions.size());
    auto report = LayoutGridReport(captions, widths, fields, options);
    report->emptyText = emptyMessage();
    report->setRecordset(rows);
    return report;
}
