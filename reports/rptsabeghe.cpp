/*
 * Prints two kinds of sabeghe report. In the first, a SabegheSelection is checked, turned into a
 * WHERE clause with binds, and used to read vw_SabegheKarReport rows grouped by unit or location
 * and then by employee; the rows are numbered and their dates slashed before
 * MakeSabeghePersonelReport lays them out. In the second, the procedures set up by
 * RegisterSabegheProcedures read SabeqehKAreQabli and compute each item's length in years, months
 * and days with SabegheDuration. Their rows then go to MakeSabegheKarReport. SabegheDates and
 * SabegheDatesOf call RegisterReportProcedures before invoking a procedure.
 */
#include "reports/rptsabeghe.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/textkey.h"
#include "report/standardparts.h"
#include "reports/reportparts.h"
#include "session/messages.h"

namespace {

// The two MBS values; in this file they are only ever compared through SearchKey.
const QString kInside = QStringLiteral("است");
const QString kOutside = QStringLiteral("نيست");

} // namespace

// Returns an empty string when the selection is complete, otherwise the first message that
// applies. Both the Unit and the Section breakdown read their id from unit, and an employee is
// only required when oneEmployee is true.
QString CheckSabegheSelection(const SabegheSelection &s, bool oneEmployee)
{
    if (s.breakdown == SabegheSelection::Breakdown::Unit && s.unit < 0)
        return QStringLiteral("  لطفأ واحد مورد نظر خود را انتخاب كنيد .");
    if (s.breakdown == SabegheSelection::Breakdown::Section && s.unit < 0)
        return QStringLiteral("  لطفأ مكان استقرار مورد نظر خود را انتخاب كنيد .");
    if (oneEmployee && s.employee < 0)
        return QStringLiteral("  لطفأ پرسنل مورد نظر خود را انتخاب كنيد .");
    return QString();
}

SabegheCondition SabegheWhere(const SabegheSelection &s)
{
    SabegheCondition c;
    // When neither status is ticked, 1 = 0 matches no row instead of the filter being dropped.
    if (s.active && s.inactive)
        c.where = QStringLiteral("Status IN (0, 1)");
    else if (s.active)
        c.where = QStringLiteral("Status = 1");
    else if (s.inactive)
        c.where = QStringLiteral("Status = 0");
    else
        c.where = QStringLiteral("1 = 0");
    // Inside or outside the group: compared by search key, so either letter
    // form of "نيست" matches.
    const QString mbs = SearchKeySql(QStringLiteral("MBS"));
    if (s.inside && s.outside) {
        c.where += QStringLiteral(" AND ") + mbs + QStringLiteral(" IN (?, ?)");
        c.binds << SearchKey(kInside) << SearchKey(kOutside);
    } else if (s.inside || s.outside) {
        c.where += QStringLiteral(" AND ") + mbs + QStringLiteral(" = ?");
        c.binds << SearchKey(s.inside ? kInside : kOutside);
    } else {
        // Likewise, ticking neither inside nor outside gives a clause that no row satisfies.
        c.where += QStringLiteral(" AND 0 <> 0");
    }
    // Binds are appended in the order their placeholders appear: MBS keys, then the unit or
    // location id, then the employee. For example, active only, inside only, Unit 7 and employee
    // 42 give four conditions with binds [inside key, 7, 42]. Breakdown All adds no place filter.
    if (s.breakdown == SabegheSelection::Breakdown::Unit) {
        c.where += QStringLiteral(" AND DepID = ?");
        c.binds << s.unit;
    } else if (s.breakdown == SabegheSelection::Breakdown::Section) {
        c.where += QStringLiteral(" AND SecID = ?");
        c.binds << s.unit;
    }
    // A negative employee means no employee filter.
    if (s.employee >= 0) {
        c.where += QStringLiteral(" AND PersonelID = ?");
        c.binds << s.employee;
    }
    return c;
}

RowSet SabegheEmployees(Connection &c, const SabegheSelection &s)
{
    // The employee list keeps the status and place filters but drops the employee and MBS filters,
    // so it offers everyone with any item in the view.
    SabegheSelection any = s;
    any.employee = -1;
    any.inside = any.outside = true;
    const SabegheCondition w = SabegheWhere(any);
    return c.rows(QStringLiteral("SELECT DISTINCT PersonelID, PersName, DepID, DepName, SecID, SecName FROM vw_SabegheKarReport WHERE ") + w.where
                      + QStringLiteral(" ORDER BY PersonelID"),
                  w.binds);
}

RowSet SabegheItems(Connection &c, const SabegheSelection &s)
{
    const SabegheCondition w = SabegheWhere(s);
    const bool bySection = s.breakdown == SabegheSelection::Breakdown::Section;
    // Any breakdown other than Section, including All, groups by DepName.
    const QString group = bySection ? QStringLiteral("SecName") : QStringLiteral("DepName");
    // Rows are sorted by the column the report groups on, then by employee and start date; the
    // numbering below restarts whenever that column changes, so it relies on this order.
    RowSet rows = c.rows(QStringLiteral("SELECT * FROM vw_SabegheKarReport WHERE ") + w.where + QStringLiteral(" ORDER BY ") + group
                             + QStringLiteral(", PersonelID, StartDate"),
                         w.binds);
    // The row number of the printout restarts with each unit or location.
    rows.columns << QStringLiteral("Radif");
    const int g = rows.column(group);
    QVariant last;
    int n = 0;
    for (QVariantList &r : rows.rows) {
        // The counter resets whenever the group value changes, e.g. group values A, A, B, B, B are
        // numbered 1, 2, 1, 2, 3. The number is appended as the last cell, matching Radif's place
        // at the end of the columns.
        if (n == 0 || r.value(g) != last)
            n = 0;
        last = r.value(g);
        r << ++n;
    }
    // Dates as the printout shows them.
    for (const QString &col : {QStringLiteral("StartDate"), QStringLiteral("EndDate")}) {
        const int i = rows.column(col);
        for (QVariantList &r : rows.rows)
            r[i] = InsertDateSlashes(r[i].toString());
    }
    return rows;
}

QString SabegheTitle(const SabegheSelection &s)
{
    switch (s.breakdown) {
    case SabegheSelection::Breakdown::Unit:
        return QStringLiteral("سابقه كار پرسنل واحد");
    case SabegheSelection::Breakdown::Section:
        return QStringLiteral("سابقه كار پرسنل به تفكيك مكان استقرار");
    // All falls through to the by-unit title after the switch.
    case SabegheSelection::Breakdown::All:
        break;
    }
    return QStringLiteral("سابقه كار پرسنل به تفكيك واحد");
}

std::unique_ptr<Report> MakeSabeghePersonelReport(Connection &c, const SabegheSelection &s, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->orientation = QPageLayout::Landscape;
    report->title = QStringLiteral("(( گزارش سابقه كار پرسنل ))");
    report->emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
    report->emptyTitle = TitleText(MessageTitle::System);
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.user = userName;
    header.title = report->title;
    const qreal top = AddStandardPageHeader(*report, header);
    // The breakdown's subtitle sits right below the standard header, and the page header is made
    // 20 taller to fit it.
    report->pageHeader().label(SabegheTitle(s), 0, top, 300, 16).named(QStringLiteral("lblTitle2")).bold();
    report->pageHeader().height = top + 20;
    report->setRecordset(SabegheItems(c, s));

    const QString group = s.breakdown == SabegheSelection::Breakdown::Section ? QStringLiteral("SecName") : QStringLiteral("DepName");
    // Two nested groups: the outer one on the same column SabegheItems sorted by, the inner one
    // per employee.
    ReportGroup &g1 = report->addGroup(group);
    g1.header.field(group, 0, 4, 300, 16).bold().named(QStringLiteral("fldGroup"));
    g1.header.height = 22;
    ReportGroup &g2 = report->addGroup(QStringLiteral("PersonelID"));
    RptColumnStyle person;
    person.headTop = 2;
    person.rowTop = person.headTop + person.headHeight;
    // The employee's headings and values both go into the inner group header, headings at 2 and
    // values right under them, so they print once per employee.
    report->columns(g2.header, g2.header,
                    {{QStringLiteral("ش. پرسنلي"), QStringLiteral("PersonelID"), 60},
                     {QStringLiteral("نام"), QStringLiteral("FirstName"), 90},
                     {QStringLiteral("نام خانوادگي"), QStringLiteral("LastName"), 120},
                     {QStringLiteral("واحد"), QStringLiteral("DepName"), 130},
                     {QStringLiteral("مكان استقرار"), QStringLiteral("SecName"), 110},
                     {QStringLiteral("سمت"), QStringLiteral("JobDesc"), 150}},
                    person);
    RptColumnStyle items;
    items.right = 15;
    // Item headings start 4 below the employee's value row, and the group header is then sized to
    // end just below them. The items fill the detail rows, indented by right = 15.
    items.headTop = person.rowTop + person.rowHeight + 4;
    report->columns(g2.header, report->detail(),
                    {{QStringLiteral("رديف"), QStringLiteral("Radif"), 30, QString(), RptAlign::Center},
                     {QStringLiteral("نام شركت"), QStringLiteral("CompanyName"), 120},
                     {QStringLiteral("سمت"), QStringLiteral("Semat"), 90},
                     {QStringLiteral("تاريخ شروع"), QStringLiteral("StartDate"), 58},
                     {QStringLiteral("تاريخ خاتمه"), QStringLiteral("EndDate"), 58},
                     {QStringLiteral("علت ترك"), QStringLiteral("ReasonLeave"), 110},
                     {QStringLiteral("سابقه مرتبط با شركت"), QStringLiteral("MBS"), 55},
                     {QStringLiteral("سابقه به روز"), QStringLiteral("SabegheDay"), 50},
                     {QStringLiteral("شهر"), QStringLiteral("City"), 60},
                     {QStringLiteral("درصد تأثير در ارزشيابي"), QStringLiteral("DarsadSabeghe"), 60}},
                    items);
    g2.header.height = items.headTop + items.headHeight;
    g2.footer.height = 6;
    return report;
}

// Returns false, leaving the outputs untouched, when either date fails to parse or the end's
// storage text sorts before the start's. Otherwise it subtracts the digits at positions 0–3, 4–5
// and 6–7, borrowing 30 days per month and 12 months per year. E.g. 13990520 to 14000310 gives 1,
// -2 and -10; days become 20 with months -3, then months become 9 with years 0.
bool SabegheDuration(const QString &from, const QString &to, int *years, int *months, int *days)
{
    const auto a = ParseShamsiDate(from);
    const auto b = ParseShamsiDate(to);
    if (!a || !b)
        return false;
    const QString sa = ShamsiStorageText(*a), sb = ShamsiStorageText(*b);
    if (sb < sa)
        return false;
    int y = sb.left(4).toInt() - sa.left(4).toInt();
    int m = sb.mid(4, 2).toInt() - sa.mid(4, 2).toInt();
    int d = sb.mid(6, 2).toInt() - sa.mid(6, 2).toInt();
    if (d < 0) {
        d += 30;
        --m;
    }
    if (m < 0) {
        m += 12;
        --y;
    }
    *years = y;
    *months = m;
    *days = d;
    return true;
}

namespace {

RowSet datesOf(Connection &c, const QString &where, const QVariantList &binds)
{
    const RowSet items = c.rows(QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, k.StartDate, k.EndDate "
                                               "FROM SabeqehKAreQabli k INNER JOIN personel p ON p.Personelid = k.Personelid WHERE ")
                                    + where + QStringLiteral(" ORDER BY p.Personelid, k.StartDate, k.SKQID"),
                                binds);
    RowSet out;
    // These column names are the fields MakeSabegheKarReport binds to.
    out.columns = {QStringLiteral("PersonelId"), QStringLiteral("Name"), QStringLiteral("Family"), QStringLiteral("FDate"),
                   QStringLiteral("TDate"),      QStringLiteral("Y"),    QStringLiteral("M"),      QStringLiteral("D")};
    for (const QVariantList &r : items.rows) {
        int y = 0, m = 0, d = 0;
        // An unparsable or reversed range still produces a row, with its dates slashed and empty
        // Y, M and D cells.
        const bool known = SabegheDuration(r[3].toString(), r[4].toString(), &y, &m, &d);
        out.rows << QVariantList{r[0], r[1], r[2], InsertDateSlashes(r[3].toString()), InsertDateSlashes(r[4].toString()),
                                 known ? QVariant(y) : QVariant(), known ? QVariant(m) : QVariant(), known ? QVariant(d) : QVariant()};
    }
    return out;
}

} // namespace

RowSet SabegheDates(Connection &c, SabegheWho who)
{
    RegisterReportProcedures();
    // The enum is passed as its integer value for sp_SabegheAll to read as its one number.
    return c.SPRecordset(QStringLiteral("sp_SabegheAll"), {static_cast<int>(who)});
}

RowSet SabegheDatesOf(Connection &c, qint64 employee)
{
    RegisterReportProcedures();
    return c.SPRecordset(QStringLiteral("sp_Sabeghe"), {employee});
}

std::unique_ptr<Report> MakeSabegheKarReport(Connection &c, const RowSet &rows, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->title = QStringLiteral("(( گزارش سابقه كار پرسنل  ))");
    report->emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
    report->emptyTitle = TitleText(MessageTitle::System);
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.user = userName;
    header.title = report->title;
    const qreal top = AddStandardPageHeader(*report, header);
    report->pageHeader().height = top + 4;
    report->setRecordset(rows);
    // datesOf sorts by employee, so each employee's items stay together under one group header.
    ReportGroup &g = report->addGroup(QStringLiteral("PersonelId"));
    ReportSection &h = g.header;
    h.label(QStringLiteral(": كد پرسنل"), 0, 4, 55, 16).bold();
    h.field(QStringLiteral("PersonelId"), 55, 4, 60, 16).named(QStringLiteral("fldPid"));
    h.label(QStringLiteral(": نام"), 125, 4, 30, 16).bold();
    h.field(QStringLiteral("Name"), 155, 4, 90, 16);
    h.label(QStringLiteral(": نام خانوادگي"), 255, 4, 70, 16).bold();
    h.field(QStringLiteral("Family"), 325, 4, 130, 16);
    RptColumnStyle style;
    style.headTop = 24;
    QList<RptColumn> cols = {{QStringLiteral("رديف"), QString(), 35, QString(), RptAlign::Center, true},
                             {QStringLiteral("تاريخ شروع"), QStringLiteral("FDate"), 75},
                             {QStringLiteral("تاريخ اتمام"), QStringLiteral("TDate"), 75},
                             {QStringLiteral("مدت - سال"), QStringLiteral("Y"), 55, QString(), RptAlign::Center, false, true},
                             {QStringLiteral("مدت - ماه"), QStringLiteral("M"), 55, QString(), RptAlign::Center, false, true},
                             {QStringLiteral("مدت - روز"), QStringLiteral("D"), 55, QString(), RptAlign::Center, false, true}};
    // The group footer is passed along with the columns, and the three duration columns carry an
    // extra true flag. Afterwards the footer is kept at least one row plus 6 high, whatever height
    // the columns gave it.
    report->columns(h, report->detail(), cols, style, &g.footer);
    h.height = style.headTop + style.headHeight;
    g.footer.height = qMax<qreal>(g.footer.height, style.rowHeight + 6);
    return report;
}

void RegisterSabegheProcedures()
{
    // 1 both, 2 active, 3 inactive employees.
    RegisterProcedure(QStringLiteral("sp_SabegheAll"), 1, [](ProcedureCall &call) {
        const int who = static_cast<int>(call.number(1));
        QString where = QStringLiteral("1 = 1");
        QVariantList binds;
        // Only 2 and 3 filter, binding Status 1 and 0 respectively. Any other number keeps 1 = 1
        // and lists everyone.
        if (who == 2 || who == 3) {
            where = QStringLiteral("p.Status = ?");
            binds << (who == 2 ? 1 : 0);
        }
        call.setRows(datesOf(call.connection(), where, binds));
        return 0;
    });
    RegisterProcedure(QStringLiteral("sp_Sabeghe"), 1, [](ProcedureCall &call) {
        // The single parameter is bound directly as the employee id.
        call.setRows(datesOf(call.connection(), QStringLiteral("p.Personelid = ?"), {call.number(1)}));
        return 0;
    });
}
