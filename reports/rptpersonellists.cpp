/*
 * Builds the staff lists: three grouped lists of the active staff and three plain lists, all read
 * from personel. PersonnelListSql picks the SELECT for a kind and PersonnelListTitle picks its
 * title. MakePersonnelListsReport binds that SQL to a report whose layout branches on
 * IsGroupedPersonnelList. Grouped lists take their group from a single decree row found by a
 * correlated subquery, so at most one decree is joined per employee. PersonnelListKindFromWord
 * maps the command-line words to a kind.
 */
#include "reports/rptpersonellists.h"

#include "db/connection.h"
#include "report/standardparts.h"
#include "session/messages.h"

namespace {

// The latest personnel decree of the employee in `p` (newest start, then
// newest key): its section, unit and employment type come from one row.
const QString kLastPersonnelDecree = QStringLiteral(
    "(SELECT a2.AhkamId FROM Ahkam a2 WHERE a2.PersonelID = p.Personelid AND a2.IsPersonel = 1 "
    "ORDER BY a2.DateStart DESC, a2.AhkamId DESC LIMIT 1)");
// Unlike kLastPersonnelDecree, any decree counts here as long as it names an employment type, so a
// later decree without a type does not hide the type of an earlier one. Ties on DateStart go to
// the higher AhkamId.
const QString kLastDecree = QStringLiteral(
    "(SELECT a2.AhkamId FROM Ahkam a2 WHERE a2.PersonelID = p.Personelid AND a2.StekhdamID IS NOT NULL "
    "ORDER BY a2.DateStart DESC, a2.AhkamId DESC LIMIT 1)");

// Turns an eight-character stored date into slashed form inside SQL, e.g. 14010305 becomes
// 1401/03/05. Any other length passes through unchanged, and so does NULL, because its LENGTH is
// NULL and the WHEN fails.
QString slashed(const QString &column)
{
    return QStringLiteral("CASE WHEN LENGTH(%1) = 8 THEN SUBSTR(%1, 1, 4) || '/' || SUBSTR(%1, 5, 2) || '/' || SUBSTR(%1, 7, 2) "
                          "ELSE %1 END")
        .arg(column);
}

// Wraps the unknown-group text in single quotes so it can be spliced into the SELECT as a literal
// for COALESCE.
QString quotedUnknown() { return QLatin1Char('\'') + UnknownGroupText() + QLatin1Char('\''); }

} // namespace

QString UnknownGroupText() { return QStringLiteral("نامشخص"); }

bool IsGroupedPersonnelList(PersonnelListKind kind)
{
    return kind == PersonnelListKind::BySection || kind == PersonnelListKind::ByUnit || kind == PersonnelListKind::ByEmployment;
}

QString PersonnelListTitle(PersonnelListKind kind)
{
    switch (kind) {
    case PersonnelListKind::BySection:
        return QStringLiteral(" ليست پرسنل به تفكيك اماكن استقرار واحدهاي شركت");
    case PersonnelListKind::ByUnit:
        return QStringLiteral(" ليست پرسنل به تفكيك واحدهاي شركت");
    case PersonnelListKind::ByEmployment:
        return QStringLiteral(" ليست پرسنل به تفكيك نوع استخدام ");
    case PersonnelListKind::ByNumber:
        return QStringLiteral("ليست پرسنل به ترتيب كد پرسنلي");
    case PersonnelListKind::ByFamily:
        return QStringLiteral("ليست پرسنل به ترتيب نام خانوادگي");
    // Inactive breaks out to the final return, so that title is also what any value outside the
    // listed cases gets.
    case PersonnelListKind::Inactive:
        break;
    }
    return QStringLiteral("ليست پرسنل غير فعال");
}

QString PersonnelListSql(PersonnelListKind kind)
{
    // Groups are ordered by the same row's key as their text (an employee
    // without one last), so a group is never split.
    const QString unknownLast = QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1, p.Personelid");
    switch (kind) {
    case PersonnelListKind::BySection:
        // With %3 built from s.sectionid, the order becomes CASE WHEN s.sectionid IS NULL THEN 1
        // ELSE 0 END, s.sectionid, p.Personelid. Within a group, employees follow personnel
        // number. Both joins are LEFT, so an active employee with no decree or no section still
        // prints, under the unknown text.
        return QStringLiteral("SELECT p.Personelid AS PID, p.PersonelFamily AS PF, p.PersOnelName AS PN, "
                              "COALESCE(s.sectionname, %1) AS G, s.sectionid AS GID FROM personel p "
                              "LEFT JOIN Ahkam a ON a.AhkamId = %2 LEFT JOIN section s ON s.sectionid = a.SectionID "
                              "WHERE p.Status = 1 ORDER BY %3")
            .arg(quotedUnknown(), kLastPersonnelDecree, unknownLast.arg(QStringLiteral("s.sectionid")));
    case PersonnelListKind::ByUnit:
        return QStringLiteral("SELECT p.Personelid AS PID, p.PersonelFamily AS PF, p.PersOnelName AS PN, "
                              "COALESCE(d.depname, %1) AS G, d.depid AS GID FROM personel p "
                              "LEFT JOIN Ahkam a ON a.AhkamId = %2 LEFT JOIN Departeman d ON d.depid = a.DepID "
                              "WHERE p.Status = 1 ORDER BY %3")
            .arg(quotedUnknown(), kLastPersonnelDecree, unknownLast.arg(QStringLiteral("d.depid")));
    // The group key here is t.stekhdamid, the id of the joined type, so an employee whose type
    // comes from a decree and one whose type comes from the record share a group when the ids
    // match.
    case PersonnelListKind::ByEmployment:
        // The employment type of the latest decree that names one, else the
        // one on the employee's record.
        return QStringLiteral("SELECT p.Personelid AS PID, p.PersonelFamily AS PF, p.PersOnelName AS PN, "
                              "COALESCE(t.stekhdamname, %1) AS G, t.stekhdamid AS GID FROM personel p "
                              "LEFT JOIN Ahkam a ON a.AhkamId = %2 "
                              "LEFT JOIN Stekhdam t ON t.stekhdamid = COALESCE(a.StekhdamID, p.StekhdamId) "
                              "WHERE p.Status = 1 ORDER BY %3")
            .arg(quotedUnknown(), kLastDecree, unknownLast.arg(QStringLiteral("t.stekhdamid")));
    case PersonnelListKind::ByNumber:
        return QStringLiteral("SELECT p.Personelid AS PID, p.KartId AS KID, p.Semat AS S, p.PersonelFamily AS PF, p.PersOnelName AS PN "
                              "FROM personel p WHERE p.Status = 1 ORDER BY p.Personelid");
    case PersonnelListKind::ByFamily:
        // The sort uses the _key columns of family and then first name, with personnel number
        // last, so equal names keep a fixed order.
        return QStringLiteral("SELECT p.Personelid AS PID, p.KartId AS KID, p.Semat AS S, p.PersonelFamily AS PF, p.PersOnelName AS PN "
                              "FROM personel p WHERE p.Status = 1 ORDER BY p.PersonelFamily_key, p.PersOnelName_key, p.Personelid");
    case PersonnelListKind::Inactive:
        break;
    }
    // The inner join on UnActive rows with flagStatus = 0 yields one line per such row, so an
    // employee with two qualifying rows prints twice, ordered by leaving date and then UnAcID. A
    // missing reason prints as an empty string rather than NULL.
    return QStringLiteral("SELECT p.Personelid AS PID, p.KartId AS KID, p.PersonelFamily AS PF, p.PersOnelName AS PN, "
                          "%1 AS TD, COALESCE(r.Dalil, '') AS AT, %2 AS hdate "
                          "FROM personel p INNER JOIN UnActive u ON u.PersonelID = p.Personelid "
                          "LEFT JOIN vwUnactiveDalil r ON r.Id = u.AlatTark "
                          "WHERE p.Status = 0 AND u.flagStatus = 0 ORDER BY p.Personelid, u.TarkDate, u.UnAcID")
        .arg(slashed(QStringLiteral("u.TarkDate")), slashed(QStringLiteral("p.HireDate")));
}

std::unique_ptr<Report> MakePersonnelListsReport(Connection &personnel, PersonnelListKind kind, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->setPaperCode(9);
    report->title = PersonnelListTitle(kind);
    report->emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
    report->emptyTitle = TitleText(MessageTitle::System);
    report->onInitialize = [](Report &r) { SetupReportWindow(r); };
    // PersonnelListSql has no placeholders, so no bind list is passed.
    report->setSource(personnel, PersonnelListSql(kind));

    StandardHeader header;
    header.company = personnel.scalar(QStringLiteral("SELECT CompanyName FROM Initial ORDER BY InitialID LIMIT 1")).toString();
    header.title = report->title;
    const qreal top = AddStandardPageHeader(*report, header);
    // The printable width sizes the full-width group text and the footer label.
    const qreal w = report->printableWidth();

    RptColumnStyle style;
    if (IsGroupedPersonnelList(kind)) {
        // Group text, then the headings; the row number counts in the group.
        ReportGroup &g = report->addGroup(QStringLiteral("G"));
        // The group header shows the G text across the full width, 18 high from 4. The headings
        // follow at 24, so they repeat under every group instead of appearing in the page header.
        g.header.field(QStringLiteral("G"), 0, 4, w, 18).named(QStringLiteral("txtTiT")).bold().pointSize(11);
        style.headTop = 24;
        report->columns(g.header, report->detail(),
                        {{QStringLiteral("رديف"), QString(), 40, QString(), RptAlign::Center, true},
                         {QStringLiteral("شماره پرسنلي"), QStringLiteral("PID"), 80},
                         {QStringLiteral(" نـام خـانوادگـي"), QStringLiteral("PF"), 170},
                         {QStringLiteral("نــام "), QStringLiteral("PN"), 130}},
                        style);
        // A 6-unit group footer leaves space between consecutive groups.
        g.footer.height = 6;
    } else {
        style.headTop = top + 4;
        // Plain lists put the headings in the page header, below the standard header, and start
        // from five common columns.
        QList<RptColumn> cols{{QStringLiteral("رديف"), QString(), 34, QString(), RptAlign::Center, true},
                              {QStringLiteral("ش پرسنلي"), QStringLiteral("PID"), 62},
                              {QStringLiteral(" نـام خـانوادگـي"), QStringLiteral("PF"), 120},
                              {QStringLiteral("نــام "), QStringLiteral("PN"), 90},
                              {QStringLiteral("ش كارت"), QStringLiteral("KID"), 60}};
        // Inactive appends leaving date, reason and hire date, and ByNumber appends the post
        // column. ByFamily prints just the common five.
        if (kind == PersonnelListKind::Inactive) {
            cols.append({QStringLiteral("تاريخ ترك"), QStringLiteral("TD"), 62});
            cols.append({QStringLiteral("علت ترك"), QStringLiteral("AT"), 80});
            cols.append({QStringLiteral("تاريخ استخدام"), QStringLiteral("hdate"), 62});
        } else if (kind == PersonnelListKind::ByNumber) {
            cols.append({QStringLiteral("سمت"), QStringLiteral("S"), 150});
        }
        report->columns(report->pageHeader(), report->detail(), cols, style);
    }
    ReportSection &foot = report->pageFooter();
    foot.height = 18;
    // The user name is appended to the fixed label text, so an empty name leaves just the label.
    foot.label(QStringLiteral(" گزارش گيرنده فعال :") + userName, 0, 2, w, 14).named(QStringLiteral("txtuser"));
    return report;
}

bool PersonnelListKindFromWord(const QString &word, bool grouped, PersonnelListKind *kind)
{
    // Case and surrounding spaces are ignored, so " Unit " matches unit.
    const QString w = word.trimmed().toLower();
    // grouped selects which word set applies: number is rejected when grouped is true, and section
    // when it is false. On rejection *kind is left unchanged.
    if (grouped) {
        if (w == QLatin1String("section"))
            *kind = PersonnelListKind::BySection;
        else if (w == QLatin1String("unit"))
            *kind = PersonnelListKind::ByUnit;
        else if (w == QLatin1String("employment"))
            *kind = PersonnelListKind::ByEmployment;
        else
            return false;
        return true;
    }
    if (w == QLatin1String("number"))
        *kind = PersonnelListKind::ByNumber;
    else if (w == QLatin1String("family"))
        *kind = PersonnelListKind::ByFamily;
    else if (w == QLatin1String("inactive"))
        *kind = PersonnelListKind::Inactive;
    else
        return false;
    return true;
}
