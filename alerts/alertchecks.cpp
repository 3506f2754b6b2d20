/*
 * Runs the personnel alert checks as read-only queries on a database connection and returns each
 * result as an AlertList of column keys, captions and rows. A caller first builds an AlertContext
 * with LoadAlertContext, which holds the normalised date and the preference values. It then
 * filters the checks with AlertGranted, runs each one through RunAlertCheck and tests the result
 * with AlertFound. AlertChecks supplies the static table of keys, window names, access items and
 * titles. Dates are normalised to stored yyyymmdd text and compared as strings in SQL, and the
 * limits the checks derive are computed in C++ with the Shamsi calendar routines.
 */
#include "alerts/alertchecks.h"

#include "calendar/shamsi.h"
#include "contracts/contractrules.h"
#include "db/connection.h"
#include "decrees/decreerules.h"
#include "personnel/personnelrules.h"
#include "session/preferences.h"
#include "session/site.h"

#include <algorithm>

namespace {

// Parses the trimmed text as a Shamsi date and renders it again in storage form. Text that does
// not parse gives an empty string, which callers treat as no date and use to return early.
QString storedDate(const QString &text)
{
    const auto d = ParseShamsiDate(QStringView(text).trimmed());
    return d ? ShamsiStorageText(*d) : QString();
}

// The stored date `days` before (negative: after) a stored date.
QString daysBefore(const QString &date, int days)
{
    // The sign is flipped because ShamsiAddDays adds, so daysBefore(d, 365) adds -365 days. The
    // result goes through storedDate, so any output that does not parse becomes empty.
    return storedDate(ShamsiAddDays(date, -days, QStringLiteral("LONG")));
}

QString fullName(const QVariant &first, const QVariant &family)
{
    // Each part is trimmed and the two are joined with one space, so a missing first or family
    // name still leaves a leading or trailing space.
    return first.toString().trimmed() + QLatin1Char(' ') + family.toString().trimmed();
}

// Columns whose values are dates, shown yyyy/mm/dd.
bool isDateColumn(const QString &column)
{
    // The match is case-insensitive. It covers any column ending in Date (BirthDate, EndDate,
    // HireDate, FirstPostDate) and also the decree list's dateStart, and shownRow uses it to pick
    // which cells to reformat.
    return column.endsWith(QLatin1String("Date"), Qt::CaseInsensitive) || column.compare(QLatin1String("dateStart"), Qt::CaseInsensitive) == 0;
}

// The latest salary decree (on or before the date ?) of employee p.
const char *kLatestSalaryDecree = "(SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 0 AND a.DateStart <= ? "
                                  "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1)";

// Shared captions for the code, name and family columns used by most of the lists below.
const QString kCode = QStringLiteral("کد پرسنلي");
const QString kName = QStringLiteral("نام پرسنل");
const QString kFamily = QStringLiteral("نام خانوادگي پرسنل");

} // namespace

// A function-local static built once on the first call. Its order matches the AlertCheck enum.
// Entries that share a rightItem are gated by the same access item, for example the
// child-allowance and seniority checks, or the two small-child checks.
const QList<AlertCheckInfo> &AlertChecks()
{
    static const QList<AlertCheckInfo> checks{
        {AlertCheck::ChildrenOver18, QStringLiteral("children-over-18"), QStringLiteral("FrmEtmamOlad"), QStringLiteral("FrmEtmamOlad"),
         QStringLiteral("اتمام حق اولاد"),
         QStringLiteral("حق اولاد  در حکم حقوقي پرسنل زيربه دليل داشتن فرزند بالاي 18 سال  بايد تغيير کند !!!")},
        {AlertCheck::Contracts, QStringLiteral("contracts"), QStringLiteral("FrmEtmamgarardad"), QStringLiteral("FrmEtmamgarardad"),
         QStringLiteral("هشدار پرسنل فاقد قرارداد"),
         QStringLiteral("نمايش پرسنل فاقد قرارداد    ،    قرارداد فاقد امضاء    و    پرسنلي كه قرارداد انها به اتمام رسيده است   !!")},
        {AlertCheck::NewDecrees, QStringLiteral("new-decrees"), QStringLiteral("FrmCheckNewHokm"), QStringLiteral("FrmCheckNewHokm"),
         QStringLiteral("هشدار تغيير حکم پرسنلي"), QString()},
        {AlertCheck::ChildAllowance, QStringLiteral("child-allowance"), QStringLiteral("frmcheckHagheOlad"), QStringLiteral("AlarmSanavat"),
         QStringLiteral("پرسنل فاقد حق اولاد"), QStringLiteral("نمايش   پرسنلي كه در قرارداد انها حق اولاد درنظر گرفته نشده است   !!")},
        {AlertCheck::Seniority, QStringLiteral("seniority"), QStringLiteral("frmCheckSanavat"), QStringLiteral("AlarmSanavat"),
         QStringLiteral("هشدار پرسنل فاقد سنوات"), QStringLiteral("نمايش   پرسنلي كه در قرارداد انها سنوات درنظر گرفته نشده است   !!")},
        {AlertCheck::Birthdays, QStringLiteral("birthdays"), QStringLiteral("frmCheckBirthdate"), QStringLiteral("AlarmBirthDay"),
         QStringLiteral("هشدار پرسنل داراي تاريخ تولد در 5 روز آينده"), QStringLiteral("نمايش پرسنل فعالي كه تاريخ تولد آنها در 5 روز آينده مي باشد!!!")},
        {AlertCheck::StatusHistory, QStringLiteral("status-history"), QStringLiteral("FrmCheckPersonelStatus"), QStringLiteral("FrmCheckPersonelStatus"),
         QStringLiteral("هشدار وضعيت پرسنل"), QString()},
        {AlertCheck::WomenChildUnder6, QStringLiteral("women-child-under-6"), QStringLiteral("frmCheckFamilyOld"), QStringLiteral("AlarmFamilyOld"),
         QStringLiteral("پرسنل خانم كه فرزند زير 6 سال دارند"), QStringLiteral("نمايش ") + QStringLiteral("پرسنل خانم كه فرزند زير 6 سال دارند") + QStringLiteral(" !!  ")},
        {AlertCheck::WomenChildUnder2, QStringLiteral("women-child-under-2"), QStringLiteral("frmCheckFamilyOld"), QStringLiteral("AlarmFamilyOld"),
         QStringLiteral("پرسنل خانم كه فرزند زير 2 سال دارند"), QStringLiteral("نمايش ") + QStringLiteral("پرسنل خانم كه فرزند زير 2 سال دارند") + QStringLiteral(" !!  ")},
        {AlertCheck::PostPermanence, QStringLiteral("post-permanence"), QStringLiteral("frmcheckMandegariPost"), QStringLiteral("AlarmMandegariPost"),
         QStringLiteral("هشدار ماندگاري پست "), QStringLiteral("نمايش  پرسنلي كه بايد به حکم کارگزيني آنها ماندگاري پست اضافه گردد    !!")},
    };
    return checks;
}

const AlertCheckInfo &AlertInfo(AlertCheck check)
{
    // Linear search over the table. An AlertCheck value with no entry falls back to the first
    // entry instead of failing.
    for (const AlertCheckInfo &i : AlertChecks())
        if (i.check == check)
            return i;
    return AlertChecks().front();
}

AlertContext LoadAlertContext(Connection &personnel, const QString &asOf)
{
    AlertContext x;
    // A blank asOf means today. Otherwise the given text is normalised, so an unparsable asOf
    // leaves x.asOf empty.
    x.asOf = asOf.trimmed().isEmpty() ? storedDate(TodayShamsi(QStringLiteral("LONG"))) : storedDate(asOf);
    // Both site flags come from this single lookup, so at most one of them is set.
    const Site site = SiteOfDatabase(personnel);
    x.siteMiro = site == Site::Miro;
    x.siteZ = site == Site::Z;
    // A negative preference is clamped to 0, which means only decrees starting on the date itself.
    x.newDecreeDays = std::max(0, PreferenceNumber(personnel, QStringLiteral("ModateHoshdargharardad"), 0).toInt());
    x.contractDays = ContractWarningDays(personnel);
    const QString establish = storedDate(PreferenceText(personnel, QStringLiteral("EstablishDateCompany"), QString()).toString());
    // An absent or unparsable establishment date falls back to the fixed value 13510101, so page 5
    // of the status-history check always has a lower bound.
    x.establishDate = establish.isEmpty() ? QStringLiteral("13510101") : establish;
    // A missing (or the old "999999") conclusion date sets no upper limit.
    x.conclusionDate = storedDate(PreferenceText(personnel, QStringLiteral("ConclusionDateCompany"), QString()).toString());
    // Pay-item ids for seniority, post allowance and post permanence. The fallbacks 5, 8 and 9
    // match the defaults of the AlertContext members.
    x.seniorityItem = PreferenceNumber(personnel, QStringLiteral("PkMazForSanavatJari"), 5).toInt();
    x.postItem = PreferenceNumber(personnel, QStringLiteral("PkMazForHaghPost"), 8).toInt();
    x.permanenceItem = PreferenceNumber(personnel, QStringLiteral("PkMazForMandegariPost"), 9).toInt();
    return x;
}

// The right is read on the check's rightItem, so checks that share an item get the same answer.
// With right 8, only status history and the two small-child checks pass. With right 15, every
// check passes except the small-child ones, children-over-18 when siteMiro is set, and post
// permanence unless siteZ is set.
bool AlertGranted(AlertCheck check, const AlertContext &context, const std::function<int(const QString &)> &right)
{
    const int r = right(AlertInfo(check).rightItem);
    switch (check) {
    case AlertCheck::ChildrenOver18:
        return !context.siteMiro && r == 15;
    case AlertCheck::StatusHistory:
        return r == 15 || r == 1 || r == 8;
    case AlertCheck::WomenChildUnder6:
    case AlertCheck::WomenChildUnder2:
        return r == 8;
    case AlertCheck::PostPermanence:
        return context.siteZ && r == 15;
    default:
        return r == 15;
    }
}

// Walks the column list rather than the row, so a short row gives empty cells through
// QVariantList::value. Date cells are trimmed and passed to ShamsiDisplayText, falling back to the
// trimmed raw text when that returns nothing, as for an empty date. The row index must be in range
// for rows.at.
QStringList AlertList::shownRow(int row) const
{
    QStringList out;
    const QVariantList &values = rows.at(row);
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant v = values.value(i);
        if (isDateColumn(columns.at(i))) {
            const QString shown = ShamsiDisplayText(v.toString().trimmed());
            out << (shown.isEmpty() ? v.toString().trimmed() : shown);
        } else {
            out << v.toString();
        }
    }
    return out;
}

// ---- 1. children over 18 ----

AlertList ChildrenOver18(Connection &c, const QString &asOf)
{
    // Columns and captions are set before the limit check, so an early return still carries its
    // headings.
    AlertList out;
    out.columns = {QStringLiteral("Personelid"), QStringLiteral("Name"), QStringLiteral("ChildName"), QStringLiteral("BirthDate")};
    out.captions = {kCode, kName, QStringLiteral("نام اولاد"), QStringLiteral("تاريخ تولد")};
    // Children born before this limit are candidates. The query narrows them down and
    // ChildAllowanceEntitled makes the final decision.
    const QString limit = daysBefore(asOf, kChildAllowanceAgeDays);
    if (limit.isEmpty())
        return out;
    // Keeps children born before the limit who have no certificate, or whose certificate date is
    // before asOf. The binds are limit and then asOf, in placeholder order.
    const RowSet r = c.rows(QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, f.nameTakafol, f.familyTakafol, f.BirthDate, "
                                           "f.govahi18, f.dategovahi18 FROM personel p INNER JOIN Family f ON f.Personelid = p.Personelid "
                                           "WHERE p.Status = 1 AND p.flagBimehOlad = 1 AND f.Relation = 3 AND f.IsTakafol = 1 "
                                           "AND f.BirthDate <> '' AND f.BirthDate < ? AND (f.govahi18 <> 1 OR f.dategovahi18 < ?) "
                                           "ORDER BY p.Personelid, f.BirthDate"),
                            {limit, asOf});
    for (const QVariantList &row : r.rows) {
        // The children's-allowance rule itself decides (same as the decree's count).
        ChildAllowanceFacts child;
        // Set true because the WHERE clause already required flagBimehOlad = 1 and IsTakafol = 1
        // for every row.
        child.insuranceFlag = true;
        child.supported = true;
        child.birthDate = row.value(5).toString().trimmed();
        child.certificate = row.value(6).toInt() == 1;
        child.certificateDate = row.value(7).toString().trimmed();
        // Children the rule still counts are skipped. One row is added per remaining child, so an
        // employee with two such children appears twice.
        if (ChildAllowanceEntitled(child, asOf))
            continue;
        out.rows << QVariantList{row.value(0), fullName(row.value(1), row.value(2)), fullName(row.value(3), row.value(4)), child.birthDate};
    }
    return out;
}

// ---- 2. contracts ----

AlertList ContractsDue(Connection &c, const QString &asOf, int days)
{
    AlertList out;
    out.columns = {QStringLiteral("Personelid"), QStringLiteral("Name"), QStringLiteral("ContractType"), QStringLiteral("EndDate"),
                   QStringLiteral("Signed")};
    out.captions = {kCode, kName, QStringLiteral("نوع قرارداد"), QStringLiteral("پايان قرارداد"), QStringLiteral("امضاء قرارداد")};
    // ContractAlerts does the selection. Signed is blank for an employee with no contract, and
    // otherwise holds one of two fixed texts chosen by signedCopy.
    for (const ContractAlert &a : ContractAlerts(c, asOf, days))
        out.rows << QVariantList{a.personelId, a.name, a.typeName, a.endDate,
                                 a.hasContract ? (a.signedCopy ? QStringLiteral("دارد") : QStringLiteral("ندارد")) : QString()};
    return out;
}

// ---- 3. new decrees ----

AlertList NewDecrees(Connection &c, const QString &asOf, int days)
{
    AlertList out;
    out.columns = {QStringLiteral("Personelid"), QStringLiteral("PersOnelName"), QStringLiteral("PersonelFamily"), QStringLiteral("Hokm_no"),
                   QStringLiteral("Kindhokm"),   QStringLiteral("dateStart"),    QStringLiteral("SectionName")};
    out.captions = {QStringLiteral("كد پرسنلي"), QStringLiteral("نام"), QStringLiteral("نام خانوادگي"), QStringLiteral("شماره حکم"),
                    QStringLiteral("حکم جديد"),  QStringLiteral("تاريخ شروع حکم"), QStringLiteral("مکان استقرار")};
    // Negative days are clamped to 0. For example, days 7 selects decrees starting from seven days
    // before asOf through asOf, both ends inclusive through BETWEEN.
    const QString from = daysBefore(asOf, std::max(0, days));
    if (from.isEmpty())
        return out;
    // The rows come straight from vwCheckNewHokm in the seven columns listed in out.columns.
    // ispersonel = 1 keeps personnel decrees, unlike the IsPersonel = 0 salary decrees the other
    // checks look at.
    out.rows = c.rows(QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily, Hokm_no, Kindhokm, dateStart, SectionName "
                                     "FROM vwCheckNewHokm WHERE ispersonel = 1 AND dateStart BETWEEN ? AND ? ORDER BY dateStart, Personelid, AhkamId"),
                      {from, asOf})
                   .rows;
    return out;
}

// ---- 4. children's allowance missing on the decree ----

AlertList MissingChildAllowance(Connection &c, const QString &asOf)
{
    AlertList out;
    out.columns = {QStringLiteral("Personelid"), QStringLiteral("PersOnelName"), QStringLiteral("PersonelFamily")};
    out.captions = {kCode, kName, kFamily};
    // The limit is asOf less kChildAllowanceAgeDays, and a child born on or after it is still
    // within the age limit.
    const QString limit = daysBefore(asOf, kChildAllowanceAgeDays);
    // The binds follow placeholder order: asOf for the latest-decree subquery, asOf as the birth
    // cut-off, limit, asOf for the certificate date, and then the child pay-item code. Employees
    // with no salary decree have a NULL LastAhkam and are left out.
    if (limit.isEmpty())
        return out;
    // Children entitled as ChildAllowanceEntitled counts them: born by the
    // date, at most 6570 days old or with a certificate valid on the date.
    // Each employee's latest decree is looked up once (the list is made
    // first, MATERIALIZED), not again for every condition on it.
    out.rows = c.rows(QStringLiteral("WITH x AS MATERIALIZED ("
                                     "SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, %1 AS LastAhkam FROM personel p "
                                     "WHERE p.Status = 1 AND p.flagBimehOlad = 1 AND EXISTS (SELECT 1 FROM Family f WHERE f.Personelid = p.Personelid "
                                     "AND f.Relation = 3 AND f.IsTakafol = 1 AND f.BirthDate <> '' AND f.BirthDate <= ? "
                                     "AND (f.BirthDate >= ? OR (f.govahi18 = 1 AND f.dategovahi18 <> '' AND f.dategovahi18 >= ?)))) "
                                     "SELECT x.Personelid, x.PersOnelName, x.PersonelFamily FROM x WHERE x.LastAhkam IS NOT NULL AND NOT EXISTS (SELECT 1 FROM MazayaAhkam m WHERE m.AhkamId = x.LastAhkam "
                                     "AND m.MazayaId = ? AND m.RiyalMazaya > 0) ORDER BY x.Personelid")
                          .arg(QLatin1String(kLatestSalaryDecree)),
                      {asOf, asOf, limit, asOf, PayItemCode::Child})
                   .rows;
    return out;
}

// ---- 5. seniority missing on the decree ----

AlertList MissingSeniority(Connection &c, const QString &asOf, int seniorityItem)
{
    AlertList out;
    out.columns = {QStringLiteral("Personelid"), QStringLiteral("PersOnelName"), QStringLiteral("PersonelFamily"), QStringLiteral("HireDate"),
                   QStringLiteral("Days")};
    out.captions = {kCode, kName, kFamily, QStringLiteral("تاريخ استخدام"), QStringLiteral("جمع كاركرد از تاريخ استخدام")};
    // hiredBy is asOf less kSeniorityDueDays. A hire date on or before it counts as a full period
    // of service.
    const QString hiredBy = daysBefore(asOf, kSeniorityDueDays);
    if (hiredBy.isEmpty())
        return out;
    // Employees with no salary decree at all are excluded by LastAhkam IS NOT NULL. The binds are
    // asOf for the latest decree, hiredBy, and then the seniority item.
    const RowSet r = c.rows(QStringLiteral("WITH x AS MATERIALIZED ("
                                           "SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, p.HireDate, %1 AS LastAhkam FROM personel p "
                                           "WHERE p.Status = 1 AND p.HireDate <> '' AND p.HireDate <= ?) "
                                           "SELECT x.Personelid, x.PersOnelName, x.PersonelFamily, x.HireDate FROM x WHERE x.LastAhkam IS NOT NULL AND NOT EXISTS (SELECT 1 FROM MazayaAhkam m WHERE m.AhkamId = x.LastAhkam "
                                           "AND m.MazayaId = ? AND m.RiyalMazaya > 0) ORDER BY x.Personelid")
                                .arg(QLatin1String(kLatestSalaryDecree)),
                            {asOf, hiredBy, seniorityItem});
    // The row is taken by value so the Days column can be appended to it. A hire date that
    // ShamsiDaysBetween cannot measure shows as 0 days.
    for (QVariantList row : r.rows) {
        row << ShamsiDaysBetween(row.value(3).toString().trimmed(), asOf).value_or(0);
        out.rows << row;
    }
    return out;
}

// ---- 6. birthdays ----

QStringList BirthdayWindowKeys(const QString &asOf)
{
    QStringList keys;
    // A bad asOf gives no keys, and BirthdaysAhead turns that into an empty list.
    const QString start = storedDate(asOf);
    if (start.isEmpty())
        return keys;
    // The loop is inclusive, so it covers asOf plus the next kBirthdayLookAheadDays days, six days
    // in all.
    for (int i = 0; i <= kBirthdayLookAheadDays; ++i) {
        const QString day = i == 0 ? start : storedDate(ShamsiAddDays(start, i, QStringLiteral("LONG")));
        // A date that is not exactly eight characters is skipped rather than turned into a
        // malformed key.
        if (day.size() != 8)
            continue;
        // The key is the mmdd part of yyyymmdd, the same text that SUBSTR(BirthDate, 5, 4) takes
        // in the query.
        keys << day.mid(4, 4);
        // Born on Esfand 30: in a common year the birthday is kept on Esfand 29.
        if (day.mid(4, 4) == QLatin1String("1229") && !IsShamsiLeap(day.left(4).toInt()))
            keys << QStringLiteral("1230");
    }
    // removeDuplicates keeps the first occurrences in order, so each key's index still follows the
    // day order that BirthdaysAhead sorts by.
    keys.removeDuplicates();
    return keys;
}

AlertList BirthdaysAhead(Connection &c, const QString &asOf)
{
    AlertList out;
    out.columns = {QStringLiteral("Personelid"), QStringLiteral("Sex"), QStringLiteral("PersOnelName"), QStringLiteral("PersonelFamily"),
                   QStringLiteral("BirthDate"), QStringLiteral("SectionName")};
    out.captions = {QStringLiteral("كد پرسنلي"), QStringLiteral("خانم / آقاي"), QStringLiteral("نام"), QStringLiteral("نام خانوادگي"),
                    QStringLiteral("تاريخ تولد"), QStringLiteral("مکان استقرار")};
    const QStringList keys = BirthdayWindowKeys(asOf);
    if (keys.isEmpty())
        return out;
    // One placeholder per key, so the keys in the IN list are bound values and never spliced in as
    // text.
    QStringList marks;
    QVariantList binds;
    for (const QString &k : keys) {
        marks << QStringLiteral("?");
        binds << k;
    }
    // The section is that of the employee's latest decree of any kind. It falls back to the
    // personnel record's own section when there is no decree.
    const RowSet r = c.rows(QStringLiteral("SELECT p.Personelid, p.Jensiat, p.PersOnelName, p.PersonelFamily, p.BirthDate, "
                                           "COALESCE((SELECT s.sectionname FROM Ahkam a INNER JOIN section s ON s.sectionid = a.SectionID "
                                           "WHERE a.PersonelID = p.Personelid ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1), "
                                           "(SELECT s.sectionname FROM section s WHERE s.sectionid = p.Sectionid)) "
                                           "FROM personel p WHERE p.Status = 1 AND p.BirthDate <> '' AND SUBSTR(p.BirthDate, 5, 4) IN (%1)")
                                .arg(marks.join(QStringLiteral(", "))),
                            binds);
    QList<QVariantList> rows = r.rows;
    // Soonest birthday first (the window may run over the year's end).
    auto order = [&keys](const QVariantList &row) { return keys.indexOf(row.value(4).toString().mid(4, 4)); };
    // Equal ranks fall back to the numeric personnel id, and stable_sort keeps the query order for
    // any rows still tied.
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList &x, const QVariantList &y) {
        const int a = order(x), b = order(y);
        return a != b ? a < b : x.value(0).toLongLong() < y.value(0).toLongLong();
    });
    // Jensiat 1 gets the title used for women, the same value the small-child checks filter on,
    // and every other value gets the men's title. A null section becomes an empty string.
    for (const QVariantList &row : rows)
        out.rows << QVariantList{row.value(0), row.value(1).toInt() == 1 ? QStringLiteral("خانم") : QStringLiteral("آقاي"), row.value(2),
                                 row.value(3), row.value(4), row.value(5).isNull() ? QVariant(QString()) : row.value(5)};
    return out;
}

// ---- 7. status history ----

QStringList StatusHistoryPageCaptions()
{
    // Six captions, where entry i labels page i of StatusHistoryProblems. StatusHistoryPageBanners
    // follows the same order.
    return {QStringLiteral("وضعيت نادرست"), QStringLiteral("تاريخ خالي"), QStringLiteral(" شروع با غيرفعالي"), QStringLiteral("تكراري"),
            QStringLiteral("فاقد تاريخ استخدام"), QStringLiteral("قبل از تاسيس")};
}

QStringList StatusHistoryPageBanners()
{
    return {QStringLiteral("نمايش پرسنلي كه وضعيتشان با جدول فعال و غيرفعال كردن پرسنل يكسان نيست!!"),
            QStringLiteral("نمايش پرسنلي كه وضعيتشان تاريخ خالي دارد!!"),
            QStringLiteral("نمايش پرسنلي كه شروع وضعيتشان با غيرفعالي است!!"),
            QStringLiteral("نمايش پرسنلي كه وضعيت تكراري دارند!!"),
            QStringLiteral("نمايش پرسنلي كه تاريخ استخدام ندارند!!"),
            QStringLiteral("نمايش پرسنلي كه وضعيتي قبل از تاريخ تاسيس شركت دارند!!")};
}

// Runs six queries in a fixed order and always returns six lists, including empty ones.
// StatusHistoryMask and the caption and banner lists rely on these positions.
QList<AlertList> StatusHistoryProblems(Connection &c, const QString &establishDate, const QString &conclusionDate)
{
    const QStringList plain{QStringLiteral("Personelid"), QStringLiteral("PersOnelName"), QStringLiteral("PersonelFamily")};
    const QStringList plainCaptions{kCode, kName, kFamily};
    QList<AlertList> pages;
    // page() runs a three-column query and appends it with the shared columns and captions. Page 0
    // is built by hand because it adds two status columns.
    auto page = [&](const QString &sql, const QVariantList &binds = {}) {
        AlertList l;
        l.columns = plain;
        l.captions = plainCaptions;
        l.rows = c.rows(sql, binds).rows;
        pages << l;
    };
    // 0: personel.Status differs from the latest row's status (0 without rows).
    {
        AlertList l;
        l.columns = plain + QStringList{QStringLiteral("StatusCurrentName"), QStringLiteral("StatusTrustName")};
        l.captions = plainCaptions + QStringList{QStringLiteral("وضعيت جاري پرسنل"), QStringLiteral("وضعيت صحيح پرسنل")};
        // The latest UnActive row, by TarkDate and then UnAcID, gives the expected status, with
        // ABS turning a negative flag positive. An employee with no rows expects 0, so an active
        // employee without any history is listed.
        const RowSet r = c.rows(QStringLiteral("SELECT x.Personelid, x.PersOnelName, x.PersonelFamily, x.Status, x.st FROM (SELECT p.Personelid, p.PersOnelName, "
                                               "p.PersonelFamily, p.Status, COALESCE((SELECT ABS(u.flagStatus) FROM UnActive u WHERE u.PersonelID = p.Personelid "
                                               "ORDER BY u.TarkDate DESC, u.UnAcID DESC LIMIT 1), 0) AS st FROM personel p) x "
                                               "WHERE x.Status <> x.st ORDER BY x.Personelid"));
        // A status of 1 is shown as active, and any other value as inactive.
        auto name = [](const QVariant &v) { return v.toInt() == 1 ? QStringLiteral("فعال") : QStringLiteral("غيرفعال"); };
        for (const QVariantList &row : r.rows)
            l.rows << QVariantList{row.value(0), row.value(1), row.value(2), name(row.value(3)), name(row.value(4))};
        pages << l;
    }
    // 1: a history row without a date.
    page(QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily FROM personel p WHERE EXISTS "
                        "(SELECT 1 FROM UnActive u WHERE u.PersonelID = p.Personelid AND LENGTH(TRIM(u.TarkDate)) < 8) ORDER BY p.Personelid"));
    // 2: the first row (by date, then key) is inactive.
    page(QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily FROM personel p WHERE (SELECT u.flagStatus FROM UnActive u "
                        "WHERE u.PersonelID = p.Personelid ORDER BY u.TarkDate, u.UnAcID LIMIT 1) = 0 ORDER BY p.Personelid"));
    // 3: a row repeats the status of the row before it.
    page(QStringLiteral("WITH seq AS (SELECT PersonelID, ABS(flagStatus) AS st, LAG(ABS(flagStatus)) OVER (PARTITION BY PersonelID "
                        "ORDER BY TarkDate, UnAcID) AS prev FROM UnActive) SELECT p.Personelid, p.PersOnelName, p.PersonelFamily FROM personel p "
                        "WHERE p.Personelid IN (SELECT PersonelID FROM seq WHERE st = prev) ORDER BY p.Personelid"));
    // 4: no hire date.
    page(QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily FROM personel WHERE LENGTH(TRIM(HireDate)) < 8 ORDER BY Personelid"));
    // 5: a row dated before the firm was established (or after it closed).
    if (conclusionDate.isEmpty())
        page(QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily FROM personel p WHERE EXISTS (SELECT 1 FROM UnActive u "
                            "WHERE u.PersonelID = p.Personelid AND LENGTH(TRIM(u.TarkDate)) = 8 AND u.TarkDate < ?) ORDER BY p.Personelid"),
             {establishDate});
    else
        page(QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily FROM personel p WHERE EXISTS (SELECT 1 FROM UnActive u "
                            "WHERE u.PersonelID = p.Personelid AND LENGTH(TRIM(u.TarkDate)) = 8 AND (u.TarkDate < ? OR u.TarkDate > ?)) "
                            "ORDER BY p.Personelid"),
             {establishDate, conclusionDate});
    return pages;
}

int StatusHistoryMask(const QList<AlertList> &pages)
{
    // Page i adds 10 to the power i+1. For example, non-empty pages 0 and 3 give 10 + 10000 =
    // 10010, and all six pages give 1111110.
    int mask = 0, digit = 10;
    for (const AlertList &p : pages) {
        if (!p.rows.isEmpty())
            mask += digit;
        digit *= 10;
    }
    return mask;
}

// ---- 8, 9. women with a small child ----

AlertList WomenWithSmallChild(Connection &c, const QString &asOf, int ageDays)
{
    AlertList out;
    out.columns = {QStringLiteral("Personelid"), QStringLiteral("PersOnelName"), QStringLiteral("PersonelFamily"), QStringLiteral("BirthDate")};
    out.captions = {kCode, kName, kFamily, QStringLiteral("تاريخ تولد")};
    // bornAfter is asOf less ageDays. A child born strictly after it and on or before asOf is
    // younger than ageDays, for example 720 days for the under-2 check.
    const QString bornAfter = daysBefore(asOf, ageDays);
    if (bornAfter.isEmpty())
        return out;
    // One row per qualifying child, so a woman with two small children appears twice. Unlike the
    // child-allowance checks, this query does not require IsTakafol.
    out.rows = c.rows(QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, f.BirthDate FROM personel p "
                                     "INNER JOIN Family f ON f.Personelid = p.Personelid WHERE p.Status = 1 AND p.Jensiat = 1 AND f.Relation = 3 "
                                     "AND f.BirthDate > ? AND f.BirthDate <= ? ORDER BY p.Personelid, f.BirthDate"),
                      {bornAfter, asOf})
                   .rows;
    return out;
}

// ---- 10. post permanence ----

AlertList PostPermanenceDue(Connection &c, const QString &asOf, int postItem, int permanenceItem)
{
    AlertList out;
    out.columns = {QStringLiteral("Personelid"), QStringLiteral("PersOnelName"), QStringLiteral("PersonelFamily"), QStringLiteral("PostAllowance"),
                   QStringLiteral("FirstPostDate"), QStringLiteral("Days"), QStringLiteral("Permanence")};
    out.captions = {kCode, kName, kFamily, QStringLiteral("حق پست"), QStringLiteral("تاريخ اولين حق پست"), QStringLiteral("روز"),
                    QStringLiteral("ماندگاري پست")};
    // More than 335 days of post allowance (the decree editor's offer).
    const QString firstBefore = daysBefore(asOf, 335);
    if (firstBefore.isEmpty())
        return out;
    // The post CTE ranks each employee's salary decrees that carry the post item and keeps the
    // newest (rn = 1). The firstpost CTE finds the earliest decree of any kind that pays a
    // positive post amount. An employee is listed when the newest decree still pays post, the
    // first payment is before firstBefore, and that newest decree has no non-zero permanence item.
    const RowSet r = c.rows(QStringLiteral("WITH post AS (SELECT a.PersonelID, a.AhkamId, m.RiyalMazaya, ROW_NUMBER() OVER (PARTITION BY a.PersonelID "
                                           "ORDER BY a.DateStart DESC, a.AhkamId DESC) AS rn FROM Ahkam a INNER JOIN MazayaAhkam m ON m.AhkamId = a.AhkamId "
                                           "WHERE a.IsPersonel = 0 AND m.MazayaId = ? AND a.DateStart <= ?), "
                                           "firstpost AS (SELECT a.PersonelID, MIN(a.DateStart) AS d FROM Ahkam a INNER JOIN MazayaAhkam m "
                                           "ON m.AhkamId = a.AhkamId WHERE m.MazayaId = ? AND m.RiyalMazaya > 0 AND a.DateStart <= ? GROUP BY a.PersonelID) "
                                           "SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, x.RiyalMazaya, f.d FROM personel p "
                                           "INNER JOIN post x ON x.PersonelID = p.Personelid AND x.rn = 1 "
                                           "INNER JOIN firstpost f ON f.PersonelID = p.Personelid "
                                           "WHERE p.Status = 1 AND x.RiyalMazaya > 0 AND f.d < ? AND NOT EXISTS (SELECT 1 FROM MazayaAhkam m2 "
                                           "WHERE m2.AhkamId = x.AhkamId AND m2.MazayaId = ? AND m2.RiyalMazaya <> 0) ORDER BY p.Personelid"),
                            {postItem, asOf, postItem, asOf, firstBefore, permanenceItem});
    // Days runs from the first post date to asOf, and is 0 when it cannot be measured. Permanence
    // is PostPermanenceAmount of the current post amount.
    for (const QVariantList &row : r.rows) {
        const qint64 post = row.value(3).toLongLong();
        out.rows << QVariantList{row.value(0), row.value(1), row.value(2), post, row.value(4),
                                 ShamsiDaysBetween(row.value(4).toString(), asOf).value_or(0), PostPermanenceAmount(post)};
    }
    return out;
}

// ---- all ----

QList<AlertList> RunAlertCheck(Connection &c, AlertCheck check, const AlertContext &x)
{
    // Every check except status history returns a one-element list, so callers can pass any result
    // to AlertFound. The final return covers values outside the switch.
    switch (check) {
    case AlertCheck::ChildrenOver18:
        return {ChildrenOver18(c, x.asOf)};
    case AlertCheck::Contracts:
        return {ContractsDue(c, x.asOf, x.contractDays)};
    case AlertCheck::NewDecrees:
        return {NewDecrees(c, x.asOf, x.newDecreeDays)};
    case AlertCheck::ChildAllowance:
        return {MissingChildAllowance(c, x.asOf)};
    case AlertCheck::Seniority:
        return {MissingSeniority(c, x.asOf, x.seniorityItem)};
    case AlertCheck::Birthdays:
        return {BirthdaysAhead(c, x.asOf)};
    case AlertCheck::StatusHistory:
        return StatusHistoryProblems(c, x.establishDate, x.conclusionDate);
    case AlertCheck::WomenChildUnder6:
        return {WomenWithSmallChild(c, x.asOf, kSmallChildDays6)};
    case AlertCheck::WomenChildUnder2:
        return {WomenWithSmallChild(c, x.asOf, kSmallChildDays2)};
    case AlertCheck::PostPermanence:
        return {PostPermanenceDue(c, x.asOf, x.postItem, x.permanenceItem)};
    }
    return {};
}

bool AlertFound(const QList<AlertList> &lists)
{
    // True when any list has at least one row. An empty list of lists gives false.
    return std::any_of(lists.begin(), lists.end(), [](const AlertList &l) { return !l.rows.isEmpty(); });
}
