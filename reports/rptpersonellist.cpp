/*
 * Builds the personnel list printout and the catalogue of reports that can be printed without a
 * window. MakePersonnelListReport filters the V_rptpersonel view by status and reads the company
 * name from the Initial table for the standard page header. It then lays out ten columns below
 * that header. HeadlessReports lists five entries of its own, then appends the catalogues returned
 * by the information, decree history and list modules, in that order.
 */
#include "reports/rptpersonellist.h"
#include "reports/rptdecreehistory.h"

#include "db/connection.h"
#include "db/textkey.h"
#include "report/standardparts.h"
#include "reports/rptheadless.h"
#include "reports/rptlistsheadless.h"
#include "session/messages.h"

std::unique_ptr<Report> MakePersonnelListReport(Connection &personnel, StaffStatus status, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->paper = RptPaper::A4;
    report->orientation = QPageLayout::Landscape;
    report->title = QStringLiteral("ليست پرسنل");
    report->emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
    report->emptyTitle = TitleText(MessageTitle::System);

    // Status is compared through its search key on both sides, so stored text in another letter
    // form of the same word still matches. All leaves both the WHERE text and the bind list empty,
    // so every row prints.
    const QString key = SearchKeySql(QStringLiteral("status"));
    QString where;
    QVariantList binds;
    if (status == StaffStatus::Active) {
        where = QStringLiteral(" WHERE %1 = ?").arg(key);
        binds << SearchKey(QStringLiteral("فعال"));
    } else if (status == StaffStatus::Inactive) {
        where = QStringLiteral(" WHERE %1 = ?").arg(key);
        binds << SearchKey(QStringLiteral("غير فعال"));
    }
    // The WHERE text is spliced in before ORDER BY, so rows come in personnel number order
    // whatever the filter.
    report->setSource(personnel,
                      QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily, FatherName, codeMelli, BirthDate, HireDate, "
                                     "LastDeparteman, status FROM V_rptpersonel%1 ORDER BY Personelid")
                          .arg(where),
                      binds);

    StandardHeader header;
    // The company name is the CompanyName of the Initial row with the smallest InitialID.
    header.company = personnel.scalar(QStringLiteral("SELECT CompanyName FROM Initial ORDER BY InitialID LIMIT 1")).toString();
    header.user = userName;
    header.title = report->title;
    const qreal top = AddStandardPageHeader(*report, header);
    RptColumnStyle style;
    // Column headings start 4 units below where AddStandardPageHeader stops, so they sit just
    // under the header.
    style.headTop = top + 4;
    // The first column is bound to no field and carries an extra true flag. The two date columns
    // pass a yyyy/mm/dd format string.
    report->columns(report->pageHeader(), report->detail(),
                    {{QStringLiteral("رديف"), QString(), 30, QString(), RptAlign::Center, true},
                     {QStringLiteral("كد پرسنل"), QStringLiteral("Personelid"), 55},
                     {QStringLiteral("نام"), QStringLiteral("PersOnelName"), 80},
                     {QStringLiteral("نام خانوادگي"), QStringLiteral("PersonelFamily"), 110},
                     {QStringLiteral("نام پدر"), QStringLiteral("FatherName"), 75},
                     {QStringLiteral("كد ملي "), QStringLiteral("codeMelli"), 70},
                     {QStringLiteral("تاريخ تولد"), QStringLiteral("BirthDate"), 60, QStringLiteral("yyyy/mm/dd")},
                     {QStringLiteral("تاريخ استخدام"), QStringLiteral("HireDate"), 60, QStringLiteral("yyyy/mm/dd")},
                     {QStringLiteral("نام واحد"), QStringLiteral("LastDeparteman"), 150},
                     {QStringLiteral("وضعيت"), QStringLiteral("status"), 55}},
                    style);
    return report;
}

// The five local entries come first, so a caller that prints the list in order shows personelList
// before the other modules' reports.
QList<HeadlessReport> HeadlessReports()
{
    return QList<HeadlessReport>{{QStringLiteral("personelList"), QStringLiteral("[--status active|inactive|all]"),
             QStringLiteral("the personnel list (landscape A4)")},
            {QStringLiteral("grid"), QStringLiteral("--table NAME [--columns a,b,c] [--title TEXT]"),
             QStringLiteral("the rows of a table or view laid out as a grid printout")},
            {QStringLiteral("decree"),
             QStringLiteral("(--employee P | --unit U | --decree AHKAMID) [--date YYYYMMDD] [--kind normal|compare|picture]"),
             QStringLiteral("the employment decrees in force at a date, one A4 page each")},
            {QStringLiteral("RptTafkikPersonel"), QStringLiteral("[--by section|unit|employment] [--user NAME]"),
             QStringLiteral("the active staff grouped by the section or unit of their latest personnel decree, or by employment type (default section)")},
            {QStringLiteral("RptlistPersonel"), QStringLiteral("[--order number|family|inactive] [--user NAME]"),
             QStringLiteral("the active staff by personnel number or family name, or the inactive staff with date and reason of leaving (default number)")}}
        + InformationHeadlessReports() + DecreeHistoryHeadlessReports()
        + ListHeadlessReports();
}
