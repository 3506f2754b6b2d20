/*
 * Builds five personnel list reports: guarantors, dependants, unit staff, child allowance
 * receivers and the full personnel record. Each has a Check function that returns a message for an
 * incomplete selection, plus optional row or title helpers, and a Make function that lays out a
 * Report. Filters are built as parallel lists of WHERE fragments and bound values, which whereText
 * then joins, so every chosen id reaches the query as a bound parameter. Each Make function starts
 * from NewHeadedReport, sets its rows, adds groups and columns, and ends with AddReporterFooter.
 * None of the Make functions repeats its Check, so callers run the Check first.
 */
#include "reports/rptlistreports.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "report/standardparts.h"
#include "reports/reportparts.h"
#include "reports/rptheram.h"
#include "session/messages.h"

namespace {

// Caption for the footer line that names the user who ran the report; every Make function below
// passes it to AddReporterFooter.
const QString kReporter = QStringLiteral(" گزارش گيرنده فعال :");

// Returns n question marks joined by a comma and a space, for an IN list whose values are bound
// one by one; e.g. 3 gives "?, ?, ?", and 0 gives an empty string.
QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

// The person choice's condition on a view with DepID, SecID, PersonelID.
void personWhere(const PersonChoice &w, QStringList &where, QVariantList &binds, bool withEmployee)
{
    // Unit and Section both bind w.unit, which holds a unit id or a location id depending on the
    // breakdown. All adds no condition, so every unit is listed.
    if (w.breakdown == PersonChoice::Breakdown::Unit) {
        where << QStringLiteral("DepID = ?");
        binds << w.unit;
    } else if (w.breakdown == PersonChoice::Breakdown::Section) {
        where << QStringLiteral("SecID = ?");
        binds << w.unit;
    }
    // withEmployee is false for the pick lists (ZamenEmployees, TakafolEmployees), so those lists
    // still offer every employee of the chosen unit even after one is chosen.
    if (withEmployee && w.oneEmployee) {
        where << QStringLiteral("PersonelID = ?");
        binds << w.employee;
    }
}

// Gives an empty string when nothing was collected, so callers can append it without checking;
// e.g. {"DepID = ?", "PersonelID = ?"} gives " WHERE DepID = ? AND PersonelID = ?".
QString whereText(const QStringList &where)
{
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

// Always appends exactly one literal condition and binds nothing. With neither box ticked it adds
// "1 = 0", so the query returns no rows instead of dropping the status filter.
void zamenStatus(const ZamenSelection &s, QStringList &where)
{
    if (s.active && s.inactive)
        where << QStringLiteral("Status IN (0, 1)");
    else if (s.active)
        where << QStringLiteral("Status = 1");
    else if (s.inactive)
        where << QStringLiteral("Status = 0");
    else
        where << QStringLiteral("1 = 0");
}

// Group 1 (unit or location) with its text box, the row number restarting there.
QString groupField(const PersonChoice &w)
{
    // The Section breakdown groups by location name; every other breakdown, All included, groups
    // by unit name. The Make functions sort by this column first so each group comes out as one
    // run.
    return w.breakdown == PersonChoice::Breakdown::Section ? QStringLiteral("SecName") : QStringLiteral("DepName");
}

// Caption and value in pairs laid from the right.
qreal pair(ReportSection &s, const QString &caption, const QString &field, qreal right, qreal top, qreal capW, qreal valW, qreal h = 14)
{
    // Puts a bold caption capW wide at right and the value box directly after it, named "txt" plus
    // the field. It returns the x where the next pair starts; e.g. right 0, capW 50, valW 50
    // returns 100.
    s.label(caption, right, top, capW, h).bold().pointSize(8);
    s.field(field, right + capW, top, valW, h).named(QStringLiteral("txt") + field).pointSize(8);
    return right + capW + valW;
}

} // namespace

// Checks in order: unit, then location, then employee. It returns the first message that applies,
// or an empty string when the choice is complete, and callers treat any non-empty result as a
// refusal.
QString CheckPersonChoice(const PersonChoice &c)
{
    if (c.breakdown == PersonChoice::Breakdown::Unit && c.unit < 0)
        return QStringLiteral("  لطفأ واحد مورد نظر خود را انتخاب كنيد .");
    if (c.breakdown == PersonChoice::Breakdown::Section && c.unit < 0)
        return QStringLiteral("  لطفأ مكان استقرار مورد نظر خود را انتخاب كنيد .");
    // The employee is asked for whatever the breakdown: a report "for one
    // employee" with none chosen would otherwise list everyone.
    if (c.oneEmployee && c.employee < 0)
        return QStringLiteral("  لطفأ پرسنل مورد نظر خود را انتخاب كنيد .");
    return QString();
}

// ---- guarantors ----

RowSet ZamenEmployees(Connection &c, const ZamenSelection &s)
{
    // One distinct row per employee who has guarantor rows that match the status boxes and the
    // unit or location, ordered by personnel number, for picking a single employee. The employee
    // condition itself is left out.
    QStringList where;
    QVariantList binds;
    zamenStatus(s, where);
    personWhere(s.who, where, binds, false);
    return c.rows(QStringLiteral("SELECT DISTINCT PersonelID, PersName, DepID, DepName, SecID, SecName FROM vw_rptZamen") + whereText(where)
                      + QStringLiteral(" ORDER BY PersonelID"),
                  binds);
}

// Only the Section breakdown gets the by-location title; All and Unit share the by-unit one.
QString ZamenTitle(const ZamenSelection &s)
{
    return s.who.breakdown == PersonChoice::Breakdown::Section ? QStringLiteral("  ليست ضامن هاي پرسنل به تفكيك اماكن استقرار واحدهاي شركت")
                                                               : QStringLiteral(" ليست ضامن هاي پرسنل به تفكيك  واحدهاي شركت");
}

std::unique_ptr<Report> MakeZamenReport(Connection &c, const ZamenSelection &s, const QString &userName)
{
    // NewHeadedReport writes through &top the y just below the heading it laid out. The page
    // header height is taken from it.
    qreal top = 0;
    auto report = NewHeadedReport(c, ZamenTitle(s), &top, true);
    QStringList where;
    QVariantList binds;
    zamenStatus(s, where);
    // Uses the same status and person filters as ZamenEmployees, but includes the employee
    // condition, so a one-employee choice narrows the report.
    personWhere(s.who, where, binds, true);
    const QString group = groupField(s.who);
    // Sorted by the group column and then the personnel number, so both nested groups below see
    // each unit and each employee as one contiguous run.
    report->setSource(c, QStringLiteral("SELECT * FROM vw_rptZamen") + whereText(where) + QStringLiteral(" ORDER BY ") + group
                             + QStringLiteral(", PersonelID"),
                      binds);
    report->pageHeader().height = top + 2;
    const qreal w = report->printableWidth();
    // Group 1 breaks on the unit or location name that groupField chose. Its header prints that
    // name bold across the full printable width, 18 high at top 4, in a 24-high band.
    ReportGroup &g1 = report->addGroup(group);
    g1.header.field(group, 0, 4, w, 18).named(QStringLiteral("txtGroup")).bold().pointSize(11);
    g1.header.height = 24;
    // Group 2 breaks on each employee. Its header holds the employee's details in two rows of
    // caption/value pairs, and the guarantor column headings are laid into it as well.
    ReportGroup &g2 = report->addGroup(QStringLiteral("PersonelID"));
    ReportSection &h = g2.header;
    // Row one at top 2 runs from x 0: the personnel number ends at 100, the name at 320, the
    // father's name at 440, the hire date at 560, and the phone pair at 670.
    qreal r = pair(h, QStringLiteral("ش. پرسنلي"), QStringLiteral("PersonelID"), 0, 2, 50, 50);
    r = pair(h, QStringLiteral("نام  و نام خانوادگي"), QStringLiteral("PersName"), r, 2, 80, 140);
    r = pair(h, QStringLiteral("نام پدر"), QStringLiteral("FName"), r, 2, 40, 80);
    r = pair(h, QStringLiteral("تاريخ استخدام"), QStringLiteral("HDate"), r, 2, 60, 60);
    pair(h, QStringLiteral("تلفن"), QStringLiteral("Tel"), r, 2, 30, 80);
    // Row two restarts at x 0 and top 18: the mobile ends at 130, the home address at 480 and the
    // postal code at 590.
    r = pair(h, QStringLiteral("تلفن همراه"), QStringLiteral("PersonMobile"), 0, 18, 50, 80);
    r = pair(h, QStringLiteral("آدرس منزل"), QStringLiteral("PersAddress"), r, 18, 50, 300);
    pair(h, QStringLiteral("كد پستي"), QStringLiteral("PerCodePosti"), r, 18, 40, 70);
    RptColumnStyle style;
    // headTop 36 puts the column headings in group 2's header below both detail rows (tops 2 and
    // 18, each 14 high). The columns call fills the heading section h and the detail section from
    // one list of fourteen columns, with ZPrice shown with thousands separators.
    style.headTop = 36;
    style.rowHeight = 15;
    report->columns(h, report->detail(),
                    {{QStringLiteral("رديف"), QString(), 24, QString(), RptAlign::Center, true},
                     {QStringLiteral("نام و نام خانوادگي"), QStringLiteral("ZName"), 80},
                     {QStringLiteral("نسبت"), QStringLiteral("ZRelation"), 40},
                     {QStringLiteral("شغل"), QStringLiteral("ZJob"), 50},
                     {QStringLiteral("آدرس منزل"), QStringLiteral("ZAddress"), 90},
                     {QStringLiteral("تلفن منزل"), QStringLiteral("ZHTEL"), 50},
                     {QStringLiteral("تلفن محل كار"), QStringLiteral("ZJTEL"), 50},
                     {QStringLiteral("آدرس محل كار"), QStringLiteral("ZJobAddress"), 80},
                     {QStringLiteral("تلفن همراه"), QStringLiteral("ZMobile"), 55},
                     {QStringLiteral("نوع ضمانت"), QStringLiteral("ZTypeDesc"), 45},
                     {QStringLiteral("مبلغ ضمانت"), QStringLiteral("ZPrice"), 55, QStringLiteral("#,##0")},
                     {QStringLiteral("نام بانك"), QStringLiteral("ZBank"), 45},
                     {QStringLiteral("نام شعبه"), QStringLiteral("ZBranch"), 40},
                     {QStringLiteral("شماره حساب"), QStringLiteral("ZAccount"), 60}},
                    style);
    // Must run after columns, because it walks the controls that columns created in the detail
    // section.
    for (ReportControl &ctl : report->detail().controls())
        ctl.pointSize(7);
    // The row number restarts with each unit or location (group 1).
    for (ReportControl &ctl : report->detail().controls())
        if (ctl.summary == RptSummary::Count)
            ctl.running = RptRunning::Group;
    AddReporterFooter(*report, kReporter, userName);
    return report;
}

// ---- dependants ----

namespace {

// Adds the person filter, and adds an FHasBime condition bound to the value only when insurance is
// 0 or 1. -1, and any other value, adds nothing, so dependants with and without supplementary
// insurance are listed.
void takafolWhere(const TakafolSelection &s, QStringList &where, QVariantList &binds, bool withEmployee)
{
    personWhere(s.who, where, binds, withEmployee);
    if (s.insurance == 0 || s.insurance == 1) {
        where << QStringLiteral("FHasBime = ?");
        binds << s.insurance;
    }
}

} // namespace

RowSet TakafolEmployees(Connection &c, const TakafolSelection &s)
{
    // Pick list for the dependants screen: one row per employee with family rows in the chosen
    // unit or location, with first and last name joined by a space. The insurance filter is
    // applied only in the report, not here.
    QStringList where;
    QVariantList binds;
    personWhere(s.who, where, binds, false);
    return c.rows(QStringLiteral("SELECT DISTINCT PersonelID, PersName || ' ' || PersLastName AS PersName, DepID, DepName, SecID, SecName "
                                 "FROM vw_rptPersonnelFamily")
                      + whereText(where) + QStringLiteral(" ORDER BY PersonelID"),
                  binds);
}

QString TakafolTitle(const TakafolSelection &s)
{
    // There are three insurance cases (1, 0, anything else), each with a by-location and a by-unit
    // wording.
    const bool bySection = s.who.breakdown == PersonChoice::Breakdown::Section;
    if (s.insurance == 1)
        return bySection ? QStringLiteral(" ليست افراد تحت تكفل پرسنل كه داراي بيمه مكمل مي باشند به تفكيك مكان هاي استقرار")
                         : QStringLiteral(" ليست افراد تحت تكفل پرسنل كه داراي بيمه مكمل مي باشند");
    if (s.insurance == 0)
        return bySection ? QStringLiteral(" ليست افراد تحت تكفل پرسنل كه داراي بيمه مكمل نمي باشند به تفكيك مكان هاي استقرار")
                         : QStringLiteral(" ليست افراد تحت تكفل پرسنل كه داراي بيمه تكميلي نمي باشند");
    return bySection ? QStringLiteral(" ليست افراد تحت تكفل پرسنل به تفكيك مكان هاي استقرار")
                     : QStringLiteral(" ليست افراد تحت تكفل پرسنل به تفكيك واحدهاي شركت");
}

std::unique_ptr<Report> MakeTakafolReport(Connection &c, const TakafolSelection &s, const QString &userName)
{
    qreal top = 0;
    // The fixed heading goes through NewHeadedReport, and the selection's own title is added below
    // it as a separate centred label.
    auto report = NewHeadedReport(c, QStringLiteral("(( گزارش افراد تحت تكفل  ))"), &top, true);
    // The choice's own title under the fixed heading.
    const qreal w = report->printableWidth();
    report->pageHeader().label(TakafolTitle(s), 0, top, w, 16).aligned(RptAlign::Center).named(QStringLiteral("lblChoice"));
    // Leaves 20 below top: the 16-high title label plus 4 of padding.
    report->pageHeader().height = top + 20;
    QStringList where;
    QVariantList binds;
    // Includes the employee condition, unlike TakafolEmployees.
    takafolWhere(s, where, binds, true);
    const QString group = groupField(s.who);
    // Ordered by group column, then employee, then FBD, so each employee's dependants appear in
    // FBD order under their own header.
    report->setSource(c, QStringLiteral("SELECT * FROM vw_rptPersonnelFamily") + whereText(where) + QStringLiteral(" ORDER BY ") + group
                             + QStringLiteral(", PersonelID, FBD"),
                      binds);
    ReportGroup &g1 = report->addGroup(group);
    g1.header.field(group, 0, 4, w, 18).named(QStringLiteral("txtGroup")).bold().pointSize(11);
    g1.header.height = 24;
    ReportGroup &g2 = report->addGroup(QStringLiteral("PersonelID"));
    ReportSection &h = g2.header;
    // A single row at top 2: the pairs end at 100, 270, 390, 560 and 680.
    qreal r = pair(h, QStringLiteral("ش. پرسنلي"), QStringLiteral("PersonelID"), 0, 2, 50, 50);
    r = pair(h, QStringLiteral("نام خانوادگي"), QStringLiteral("PersLastName"), r, 2, 60, 110);
    r = pair(h, QStringLiteral("نــام"), QStringLiteral("PersName"), r, 2, 30, 90);
    r = pair(h, QStringLiteral("شغل"), QStringLiteral("JobDesc"), r, 2, 30, 140);
    pair(h, QStringLiteral("كد ملي"), QStringLiteral("PersCodeMelli"), r, 2, 40, 80);
    RptColumnStyle style;
    // headTop 20 puts the headings just below that single row of pairs (top 2, 14 high).
    style.headTop = 20;
    style.rowHeight = 15;
    report->columns(h, report->detail(),
                    {{QStringLiteral("رديف"), QString(), 24, QString(), RptAlign::Center, true},
                     {QStringLiteral("نام"), QStringLiteral("FName"), 60},
                     {QStringLiteral("نام خانوادگي"), QStringLiteral("FLastName"), 70},
                     {QStringLiteral("نسبت"), QStringLiteral("Relation"), 45},
                     {QStringLiteral("تاريخ تولد"), QStringLiteral("FBD"), 55, QStringLiteral("yyyy/mm/dd")},
                     {QStringLiteral("نام پدر"), QStringLiteral("FFatherName"), 55},
                     {QStringLiteral("شماره بيمه"), QStringLiteral("FBimeNo"), 60},
                     {QStringLiteral("بيمه مكمل"), QStringLiteral("FHasBime2"), 40},
                     {QStringLiteral("گواهي 18 ساله"), QStringLiteral("FGovahi18"), 50},
                     {QStringLiteral("گواهي تا تاريخ"), QStringLiteral("FDateGovahi"), 55, QStringLiteral("yyyy/mm/dd")},
                     {QStringLiteral("ش. شناسنامه"), QStringLiteral("IDNum"), 50},
                     {QStringLiteral("وضعيت تكفل"), QStringLiteral("IsTakafol"), 45},
                     {QStringLiteral("كد ملي"), QStringLiteral("FCodeMelli"), 65}},
                    style);
    for (ReportControl &ctl : report->detail().controls())
        ctl.pointSize(7);
    // Runs once per detail row. It looks each control up by field name and rewrites its text from
    // its value, and it skips any control that is not found instead of dereferencing it.
    report->detail().onFormat = [](ReportSection &d) {
        // The certificate flag in words; no certificate, no date.
        ReportControl *cert = d.control(QStringLiteral("FGovahi18"));
        ReportControl *date = d.control(QStringLiteral("FDateGovahi"));
        ReportControl *tak = d.control(QStringLiteral("IsTakafol"));
        if (cert) {
            // Only the value 1 counts as having the certificate. Any other value, including null,
            // which toInt reads as 0, shows the other word and replaces the date with a dash.
            const bool has = cert->value.toInt() == 1;
            cert->text = has ? QStringLiteral("دارد") : QStringLiteral("ندارد");
            if (date && !has)
                date->text = QStringLiteral("-");
        }
        // Same rule: 1 prints the first word, every other value the second.
        if (tak)
            tak->text = tak->value.toInt() == 1 ? QStringLiteral("تحت تكفل") : QStringLiteral("خارج از تكفل");
    };
    AddReporterFooter(*report, kReporter, userName);
    return report;
}

// ---- unit staff ----

QString CheckPersonelDepSelection(const PersonelDepSelection &s)
{
    // Only the Unit kind is checked for a missing id.
    if (s.kind == PersonelDepSelection::Kind::Unit && s.id < 0)
        return QStringLiteral("  لطفأ واحد مورد نظر خود را انتخاب كنيد .");
    return QString();
}

QString PersonelDepTitle(const PersonelDepSelection &s)
{
    // All and Unit fall through to the default title after the switch.
    switch (s.kind) {
    case PersonelDepSelection::Kind::UnitWithSubUnits:
        return QStringLiteral(" ليست پرسنل به تفكيك  واحدهاي شركت به همراه زير واحدها");
    case PersonelDepSelection::Kind::Section:
        return QStringLiteral(" ليست پرسنل به تفكيك اماكن استقرار واحدهاي شركت");
    default:
        break;
    }
    return QStringLiteral(" ليست پرسنل به تفكيك  واحدهاي شركت");
}

std::unique_ptr<Report> MakePersonelDepReport(Connection &c, const PersonelDepSelection &s, const QString &userName)
{
    qreal top = 0;
    auto report = NewHeadedReport(c, PersonelDepTitle(s), &top);
    report->pageHeader().height = top + 2;
    QString sql = QStringLiteral("SELECT * FROM VIEWRptPersonelDep");
    QVariantList binds;
    // Names the column whose text the group header shows: dn by default, or sec after a location
    // choice.
    QString group = QStringLiteral("dn");
    switch (s.kind) {
    case PersonelDepSelection::Kind::All:
        // All units: ordered by unit id and then personnel number, so each unit forms one
        // contiguous group.
        sql += QStringLiteral(" ORDER BY DI, PID");
        break;
    case PersonelDepSelection::Kind::Unit:
        sql += QStringLiteral(" WHERE DI = ? ORDER BY PID");
        binds << s.id;
        break;
    case PersonelDepSelection::Kind::UnitWithSubUnits:
        // The unit and its direct sub-units, by personnel number.
        sql += QStringLiteral(" WHERE DI = ? OR ParentId = ? ORDER BY PID");
        // The same id is bound twice, once for each placeholder.
        binds << s.id << s.id;
        break;
    case PersonelDepSelection::Kind::Section:
        // A location choice filters on secid and switches the header text to the sec column.
        sql += QStringLiteral(" WHERE secid = ? ORDER BY PID");
        binds << s.id;
        group = QStringLiteral("sec");
        break;
    }
    report->setSource(c, sql, binds);
    const qreal w = report->printableWidth();
    // The group follows the unit (or location) id so two units of one name
    // stay apart, except with sub-units, listed by number as one list per
    // change of unit.
    ReportGroup &g = report->addGroup(group == QLatin1String("sec") ? QStringLiteral("secid") : QStringLiteral("DI"));
    // The header shows the name column (dn or sec), while the break above is on the id column.
    g.header.field(group, 0, 4, w, 18).named(QStringLiteral("txtGroup")).bold().pointSize(11);
    RptColumnStyle style;
    // headTop 24 places the column headings below the 18-high name field at top 4, so the headings
    // repeat for every group.
    style.headTop = 24;
    report->columns(g.header, report->detail(),
                    {{QStringLiteral("رديف"), QString(), 34, QString(), RptAlign::Center, true},
                     {QStringLiteral("ش. پرسنلي"), QStringLiteral("PID"), 60},
                     {QStringLiteral("نام خانوادگي"), QStringLiteral("PF"), 120},
                     {QStringLiteral("نــام"), QStringLiteral("PN"), 90},
                     {QStringLiteral("كــد شغل"), QStringLiteral("JI"), 50},
                     {QStringLiteral("عنـــوان شغل"), QStringLiteral("TJ"), 160}},
                    style);
    // A 6-high group footer leaves a gap after each unit.
    g.footer.height = 6;
    AddReporterFooter(*report, kReporter, userName);
    return report;
}

// ---- child allowance ----

QString CheckOladSelection(const OladSelection &s)
{
    // One employee needs an id; otherwise at least one location is needed. In one-employee mode
    // the location list is not checked.
    if (s.oneEmployee && s.employee < 0)
        return QStringLiteral("پرسنل مورد نظر خود را وارد كنيد");
    if (!s.oneEmployee && s.sections.isEmpty())
        return QStringLiteral(" لطفا مراكز استقرار واحد (واحدها) مورد نظر خود را وارد كنيد.");
    return QString();
}

RowSet OladRows(Connection &c, const OladSelection &s)
{
    QString filter;
    QVariantList binds;
    if (s.oneEmployee) {
        // One employee filters on the id alone; otherwise the IN list gets one placeholder per
        // location and the ids are bound in the same order. E.g. sections {4, 7} gives " AND
        // P.Sectionid IN (?, ?)" with binds 4 and 7.
        filter = QStringLiteral(" AND P.Personelid = ?");
        binds << s.employee;
    } else {
        filter = QStringLiteral(" AND P.Sectionid IN (%1)").arg(placeholders(int(s.sections.size())));
        for (qint64 id : s.sections)
            binds << id;
    }
    // Shared joins and fixed conditions: employees with Status 1 and HaveBimeh 1, and family rows
    // with Relation 3 and IsTakafol 1. The filter is appended after these, starting with AND.
    const QString common = QStringLiteral(" FROM personel AS P INNER JOIN Family AS F ON P.Personelid = F.Personelid "
                                          "INNER JOIN section s ON P.Sectionid = s.sectionid "
                                          "WHERE P.Status = 1 AND P.HaveBimeh = 1 AND F.Relation = 3 AND F.IsTakafol = 1");
    // Detail form: one row per qualifying family member, sorted by employee and then birth date.
    if (s.details)
        return c.rows(QStringLiteral("SELECT P.Personelid AS personelid, P.PersOnelName || '_' || P.PersonelFamily AS pname, "
                                     "F.familyTakafol || '_' || F.nameTakafol AS TN, F.fathername AS FN, F.BirthDate AS birthdate, "
                                     "F.Idnum AS idnum, F.Relation AS relation, F.NumBimeh AS numbimeh, s.sectionname AS sectionName")
                          + common + filter + QStringLiteral(" ORDER BY P.Personelid, F.BirthDate"),
                      binds);
    // Summary form: one row per employee. COUNT(*) of the qualifying family rows picks one of two
    // literal texts, for exactly 1 or more than 1; MIN takes values that are the same throughout
    // the group; ORDER BY 1 sorts by personelid.
    return c.rows(QStringLiteral("SELECT MIN(P.Personelid) AS personelid, MIN(P.PersOnelName) AS personelname, MIN(P.PersonelFamily) AS personelfamily, "
                                 "CASE WHEN COUNT(*) = 1 THEN 'يك فرزند' ELSE 'بيش از يك فرزند' END AS olad, MIN(s.sectionname) AS sectionName")
                      + common + filter + QStringLiteral(" GROUP BY P.Personelid ORDER BY 1"),
                  binds);
}

std::unique_ptr<Report> MakeOladReport(Connection &c, const OladSelection &s, const QString &userName)
{
    qreal top = 0;
    auto report = NewHeadedReport(c, QStringLiteral("ليست پرسنل گيرنده حق اولاد"), &top);
    // Rows are fetched once here and handed over as a recordset. The details flag must match the
    // layout below, because the detail layout reads TN, FN and idnum while the summary layout
    // reads personelname and olad.
    report->setRecordset(OladRows(c, s));
    const qreal w = report->printableWidth();
    RptColumnStyle style;
    if (s.details) {
        report->pageHeader().height = top + 2;
        ReportGroup &g = report->addGroup(QStringLiteral("personelid"));
        qreal r = pair(g.header, QStringLiteral(":كد پرسنلي"), QStringLiteral("personelid"), 0, 4, 50, 60, 16);
        r = pair(g.header, QStringLiteral(": نام و نام خانوادگـــــي"), QStringLiteral("pname"), r, 4, 100, 150, 16);
        // The location pair fills the rest of the width: r is 360 after the first two pairs, so
        // its value box is w - 420 wide and ends exactly at w.
        pair(g.header, QStringLiteral(": مكان استقرار"), QStringLiteral("sectionName"), r, 4, 60, w - r - 60, 16);
        style.headTop = 24;
        report->columns(g.header, report->detail(),
                        {{QStringLiteral("رديف"), QString(), 30, QString(), RptAlign::Center, true},
                         {QStringLiteral("نام تحت تكفل"), QStringLiteral("TN"), 140},
                         {QStringLiteral("نام پدر"), QStringLiteral("FN"), 80},
                         {QStringLiteral("تاريخ تولد"), QStringLiteral("birthdate"), 70, QStringLiteral("yyyy/mm/dd")},
                         {QStringLiteral("شماره شناسنامه"), QStringLiteral("idnum"), 80},
                         {QStringLiteral("شماره بيمه"), QStringLiteral("numbimeh"), 90}},
                        style);
        // A 6-high group footer separates employees.
        g.footer.height = 6;
    } else {
        // Summary form has no groups, so the headings go into the page header at top + 4.
        style.headTop = top + 4;
        report->columns(report->pageHeader(), report->detail(),
                        {{QStringLiteral("رديف"), QString(), 30, QString(), RptAlign::Center, true},
                         {QStringLiteral("كد پرسنلي"), QStringLiteral("personelid"), 60},
                         {QStringLiteral("نــام"), QStringLiteral("personelname"), 90},
                         {QStringLiteral("نام خانوادگـــــي"), QStringLiteral("personelfamily"), 120},
                         {QStringLiteral("مكان استقرار"), QStringLiteral("sectionName"), 120},
                         {QStringLiteral("تعـــــــداد"), QStringLiteral("olad"), 90}},
                        style);
    }
    AddReporterFooter(*report, kReporter, userName);
    return report;
}

// ---- full personnel record ----

QString CheckPersonnelInfoSelection(const PersonnelInfoSelection &s)
{
    // Unit and Employee share id, and each is refused when it is below 0. All needs no id.
    if (s.kind == PersonnelInfoSelection::Kind::Unit && s.id < 0)
        return QStringLiteral("لطفا واحد مورد نظر خود را انتخاب نماييد.");
    if (s.kind == PersonnelInfoSelection::Kind::Employee && s.id < 0)
        return QStringLiteral("لطفا پرسنل مورد نظر خود را انتخاب نماييد.");
    return QString();
}

RowSet PersonnelInfoRows(Connection &c, const PersonnelInfoSelection &s)
{
    QStringList where;
    QVariantList binds;
    // Unit filters on v.Depid and Employee on v.Personelid. A status of 0 or 1 adds a bound status
    // condition; -1 lists both.
    if (s.kind == PersonnelInfoSelection::Kind::Unit) {
        where << QStringLiteral("v.Depid = ?");
        binds << s.id;
    } else if (s.kind == PersonnelInfoSelection::Kind::Employee) {
        where << QStringLiteral("v.Personelid = ?");
        binds << s.id;
    }
    if (s.status == 0 || s.status == 1) {
        where << QStringLiteral("v.status = ?");
        binds << s.status;
    }
    // Without the picture the pic column still exists as NULL, so the image field in the layout
    // has a column to read either way.
    const QString pic = s.picture ? QStringLiteral(", pp.Pic AS pic") : QStringLiteral(", NULL AS pic");
    // %1 receives the picture column. Arm comes from the first Initial row by InitialID and
    // repeats on every row so the page header image can bind to it. The LEFT JOIN keeps employees
    // who have no picture row.
    return c.rows(QStringLiteral("SELECT v.*%1, (SELECT i.Arm FROM Initial i ORDER BY i.InitialID LIMIT 1) AS Arm FROM vwRptPersonelInfo v "
                                 "LEFT JOIN personelPic pp ON pp.PersonelId = v.Personelid")
                          .arg(pic)
                      + whereText(where) + QStringLiteral(" ORDER BY v.Personelid"),
                  binds);
}

std::unique_ptr<Report> MakePersonnelInfoReport(Connection &c, const PersonnelInfoSelection &s, const QString &userName)
{
    qreal top = 0;
    // The year in the title is the first four characters of today's long Shamsi date.
    const QString year = TodayShamsi(QStringLiteral("LONG")).left(4);
    auto report = NewHeadedReport(c, QStringLiteral("«گزارش اطلاعات پرسنلي در سال ") + year + QStringLiteral("»"), &top);
    const qreal w = report->printableWidth();
    ReportSection &ph = report->pageHeader();
    ph.label(QStringLiteral("مديريت منابع انساني"), 0, top, w, 14).aligned(RptAlign::Center).named(QStringLiteral("lblHR"));
    // The Arm image is 46 by 40 at the top of the page header, starting 50 before the end of the
    // printable width.
    ph.imageField(QStringLiteral("Arm"), w - 50, 0, 46, 40).named(QStringLiteral("imgArm"));
    ph.height = top + 18;
    report->setRecordset(PersonnelInfoRows(c, s));
    ReportSection &d = report->detail();
    const qreal photoW = 80;
    // Three caption/value columns share the width left after an 80-wide photo strip and an 8 gap;
    // e.g. w 728 gives colW 213.33 and valW 125.33.
    const qreal colW = (w - photoW - 8) / 3, capW = 88, valW = colW - capW;
    // format stays null for plain fields; only the three dates and the guarantee amount set one.
    struct Item {
        const char16_t *caption, *field;
        const char *format = nullptr;
    };
    const Item items[] = {{u": شماره پرسنلي", u"Personelid"},   {u": نام", u"PersOnelName"},          {u": نام خانوادگي", u"PersonelFamily"},
                          {u": ش. شناسنامه", u"IDNumber"},       {u": تاريخ تولد", u"BirthDate", "yyyy/mm/dd"}, {u": محل صدور", u"Cityname"},
                          {u":نام پدر", u"FatherName"},          {u": جنسيت", u"Jensiat"},             {u": تعداد اولاد", u"CountOlad"},
                          {u": وضعيت تاهل", u"Vazeait"},         {u": آخرين مدرك", u"Madrak"},         {u":رشته تحصيلي", u"Reshteh"},
                          {u": وضعيت خدمت", u"VazeaitKhedmat"},  {u":علت معافيت", u"resonMoeaf"},      {u": تاريخ استخدام", u"HireDate", "yyyy/mm/dd"},
                          {u": دين", u"din"},                    {u": شماره كارت", u"kartid"},         {u": وضعيت جسمي", u"body"},
                          {u": تلفن منزل", u"tel"},              {u":گروه خوني", u"Blood"},            {u":تاريخ ازدواج", u"WeddingDate", "yyyy/mm/dd"},
                          {u":شماره بيمه", u"NumBimeh"},         {u":كد ملي", u"CodeMelli"},           {u":تلفن همراه", u"Mobile"},
                          {u":گروه شغلي", u"Rotbeh"},            {u":مكان استقرار", u"SectionName"},   {u":واحد مدير", u"Modir"},
                          {u":سمت", u"Semat"},                   {u":نوع ضمانت", u"checkOrsefte"},     {u":مبلغ ضمانت", u"mablaghzemanat", "#,##0"},
                          {u":تلفن تماس ضروري", u"telzarory"},   {u":كد پستي", u"CodePosti"},          {u": نوع محل سکونت", u"TypeOFSokonat"}};
    const qreal step = 16;
    int i = 0;
    for (const Item &it : items) {
        // Items flow three per row: item i sits in column i % 3 at y = 6 + (i / 3) * 16, so item 4
        // is column 1 of row 1 at y 22.
        const qreal x = (i % 3) * colW, y = 6 + (i / 3) * step;
        const QString field = QString::fromUtf16(it.field);
        d.label(QString::fromUtf16(it.caption), x, y, capW, 14).bold().pointSize(8).named(QStringLiteral("lbl") + field);
        ReportControl &f = d.field(field, x + capW, y, valW, 14).named(QStringLiteral("txt") + field).pointSize(8);
        if (it.format)
            f.fmt(QLatin1String(it.format));
        ++i;
    }
    // The first y below the last item, with a partly filled row rounded up: 33 items give 6 + 11 *
    // 16 = 182.
    const qreal bottom = 6 + ((i + 2) / 3) * step;
    d.label(QStringLiteral(":آدرس منزل"), 0, bottom, capW, 14).bold().pointSize(8).named(QStringLiteral("lblAddress"));
    // The address value box runs from the caption to the photo strip.
    d.field(QStringLiteral("Address"), capW, bottom, w - photoW - capW - 8, 14).named(QStringLiteral("txtAddress")).pointSize(8);
    d.imageField(QStringLiteral("pic"), w - photoW, 6, photoW - 4, 100).named(QStringLiteral("imgPic"));
    // With bottom 182, the separator line sits at 204 and the block is 210 high.
    d.line(0, bottom + 22, w, bottom + 22, 1);
    d.height = bottom + 28;
    // Runs per employee. Each show call hides or shows the caption and the value together through
    // the lbl/txt names given above, and text compares the trimmed value.
    d.onFormat = [](ReportSection &sec) {
        const auto text = [&sec](const QString &f) {
            ReportControl *c = sec.control(QStringLiteral("txt") + f);
            return c ? c->value.toString().trimmed() : QString();
        };
        const auto show = [&sec](const QString &f, bool on) {
            for (const QString &p : {QStringLiteral("txt"), QStringLiteral("lbl")})
                if (ReportControl *c = sec.control(p + f))
                    c->visible = on;
        };
        // The marriage date and child count are hidden only when the marital status is exactly
        // that word; an empty status leaves them shown.
        const bool single = text(QStringLiteral("Vazeait")) == QStringLiteral("مجرد");
        show(QStringLiteral("WeddingDate"), !single);
        show(QStringLiteral("CountOlad"), !single);
        const bool woman = text(QStringLiteral("Jensiat")) == QStringLiteral("زن");
        // Service status is hidden for women only; the exemption reason appears only when the sex
        // is not women and the service text starts with the exempt word.
        show(QStringLiteral("VazeaitKhedmat"), !woman);
        const QString service = text(QStringLiteral("VazeaitKhedmat"));
        // "معاف" and its forms (permanent, temporary).
        show(QStringLiteral("resonMoeaf"), !woman && service.startsWith(QStringLiteral("معاف")));
    };
    d.newPage = NoPageBreak;
    AddReporterFooter(*report, kReporter, userName);
    return report;
}
