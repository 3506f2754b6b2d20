/*
 * Builds personnel reports from a working set of the employees at work on a chosen date: a
 * detailed listing, a per-unit count table, an age and service pyramid, two-date budget
 * comparisons, and two fixed lists (employees without a photo, and units in tree order with their
 * staff). A HeramSelection is turned into a condition by selectionWhere and combined with the CTE
 * from workingSet. Binds are collected in the same order as their placeholders appear in the SQL
 * text: CTE first, then the select list, then the WHERE. Each resulting RowSet feeds a Report
 * built from standard headers and column lists. HeramCountCaption can only return count-column
 * captions after HeramCountRows has filled the shared static caption table.
 */
#include "reports/rptheram.h"

#include "db/connection.h"
#include "db/procedures.h"
#include "orgchart/orgtree.h"
#include "report/standardparts.h"
#include "reports/reportparts.h"
#include "session/messages.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace {

// Text shown when the budget, no-photo and unit-tree reports have no rows.
const QString kEmpty = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");

// Returns n question marks joined by ", ". For example, n = 3 gives "?, ?, ?", and n = 0 gives an
// empty string, which addIn never asks for.
QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

// Adds "column IN (?, ...)" to the condition list and appends each id to binds in the same order
// as its placeholder. For example, ids {4, 7} on "sec" add "sec IN (?, ?)" with binds 4, 7.
void addIn(QStringList &where, QVariantList &binds, const QString &column, const QList<qint64> &ids)
{
    // An empty list means no filter at all, rather than an "IN ()" that would match nothing.
    if (ids.isEmpty())
        return;
    where << QStringLiteral("%1 IN (%2)").arg(column, placeholders(int(ids.size())));
    for (qint64 id : ids)
        binds << id;
}

// Whole years between two stored dates (yyyymmdd) in SQL: the difference of
// the numbers divided by 10000 counts a year only once its month and day are
// reached. Null without a full date.
QString yearsSql(const QString &column)
{
    // The single ? is the reference date, and the caller must bind it. For example, reference
    // 14020315 and birth 13700410 give 319905 / 10000 = 31, because month 03 has not yet reached
    // 04. The CASE has no ELSE, so any other length yields NULL.
    return QStringLiteral("CASE WHEN LENGTH(%1) = 8 THEN (CAST(? AS INTEGER) - CAST(%1 AS INTEGER)) / 10000 END").arg(column);
}

// The employees at work on the date: hired by it, and active or gone on or
// after it. `p` is the personel row.
QString atWorkSql()
{
    // Two binds, both the date: hire on or before it, and a leaving record with flagStatus 0 dated
    // on or after it. Status 1 always counts once hired. Status 0 counts only with such a record.
    // Any other status is never counted.
    return QStringLiteral("p.HireDate <= ? AND (p.Status = 1 OR (p.Status = 0 AND EXISTS (SELECT 1 FROM UnActive u "
                          "WHERE u.PersonelID = p.Personelid AND u.flagStatus = 0 AND u.TarkDate >= ?)))");
}

// A CTE text together with the values for its placeholders, in text order.
struct Working {
    QString cte; // WITH ... h AS (...)
    QVariantList binds;
};

// The working set as a CTE named h. `full` adds the decree in force on the
// date, the education, the contract and the texts; without it h has only
// what the counts by age and service need.
Working workingSet(const QString &date, bool full)
{
    // The caller must bind this CTE ahead of any placeholders that follow it in the final SQL.
    Working w;
    if (!full) {
        // tt is 1 when a wedding date is recorded on or before the date, or when there is no
        // wedding date but VazeaitFamilly is 1. Otherwise it is 0.
        w.cte = QStringLiteral("WITH h AS (SELECT p.Personelid AS pid, p.Status AS status, p.HireDate AS HireDate, p.BirthDate AS bdate, "
                               "p.Jensiat AS jj, CASE WHEN (p.WeddingDate <> '' AND p.WeddingDate <= ?) OR (p.WeddingDate = '' AND p.VazeaitFamilly = 1) "
                               "THEN 1 ELSE 0 END AS tt FROM personel p WHERE %1) ")
                    .arg(atWorkSql());
        // Three placeholders: the wedding date in tt, then the two in atWorkSql.
        w.binds << date << date << date;
        return w;
    }
    // hp picks one record per employee as of the date: the decree with the latest DateStart (ties
    // to the higher AhkamId), the education with the highest AkharinMadrak among those received by
    // then or without a receive date, dependants counted but capped at 2, the end of the latest
    // contract started by then, and the latest leaving date. h then LEFT JOINs the text tables, so
    // an employee without a decree still appears, with null dep, sec and grad.
    w.cte = QStringLiteral(
                "WITH hp AS (SELECT p.Personelid AS pid, p.PersonelFamily || ' ' || p.PersOnelName AS name, p.Status AS status, "
                "COALESCE((SELECT u.TarkDate FROM UnActive u WHERE u.PersonelID = p.Personelid AND u.flagStatus = 0 "
                "ORDER BY u.TarkDate DESC, u.UnAcID DESC LIMIT 1), '') AS Td, "
                "p.HireDate AS HireDate, p.BirthDate AS bdate, p.Jensiat AS jj, "
                "CASE WHEN (p.WeddingDate <> '' AND p.WeddingDate <= ?) OR (p.WeddingDate = '' AND p.VazeaitFamilly = 1) THEN 1 ELSE 0 END AS tt, "
                "p.VazeaitKhedmat AS khid, "
                "(SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.DateStart <= ? "
                "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS hid, "
                "(SELECT s.STID FROM SavabeqTahsili s WHERE s.PersonelID = p.Personelid AND (s.ReciveDate = '' OR s.ReciveDate <= ?) "
                "ORDER BY s.AkharinMadrak DESC, s.ReciveDate DESC, s.STID DESC LIMIT 1) AS stid, "
                "(SELECT CASE WHEN COUNT(*) > 2 THEN 2 ELSE COUNT(*) END FROM Family f WHERE f.Personelid = p.Personelid "
                "AND f.IsTakafol = 1 AND (f.BirthDate = '' OR f.BirthDate <= ?)) AS tedadtakafol, "
                "COALESCE((SELECT g.edate FROM Garardad g WHERE g.personelid = p.Personelid AND g.Sdate <= ? "
                "ORDER BY g.Sdate DESC, g.gararid DESC LIMIT 1), '') AS EndDate "
                "FROM personel p WHERE %1), "
                "h AS (SELECT hp.pid, hp.name, hp.status, hp.Td, hp.HireDate, hp.bdate, hp.jj, "
                "CASE hp.jj WHEN 1 THEN 'زن' ELSE 'مرد' END AS j, hp.tt, CASE hp.tt WHEN 1 THEN 'متاهل' ELSE 'مجرد' END AS t, "
                "COALESCE(vk.VazeaitKhedmat, '') AS kh, COALESCE(jb.titeljob, '') AS JD, a.StekhdamID AS StekhdamId, "
                "COALESCE(d.depname, '') AS depname, COALESCE(dm.depname, '') AS DepModir, a.DepID AS dep, a.SectionID AS sec, "
                "COALESCE(sc.sectionname, '') AS secname, COALESCE(md.Madrak, '') AS tahsil, st.AkharinMadrak AS tahsilid, "
                "COALESCE(r.titelRade, '') AS rade, jb.radeid AS radeid, a.Rotbeh AS grad, COALESCE(sk.stekhdamname, '') AS stekhdam, "
                "COALESCE(rt.ReshteName, TRIM(st.Reshteh), '') AS reshte, hp.tedadtakafol, hp.EndDate, COALESCE(st.nameMakan, '') AS UniPlace "
                "FROM hp LEFT JOIN Ahkam a ON a.AhkamId = hp.hid "
                "LEFT JOIN Departeman d ON d.depid = a.DepID LEFT JOIN Departeman dm ON dm.depid = d.ModirId "
                "LEFT JOIN section sc ON sc.sectionid = a.SectionID LEFT JOIN jobs jb ON jb.jobid = a.JobID "
                "LEFT JOIN Sath_E_Sazemani r ON r.radeid = jb.radeid LEFT JOIN Stekhdam sk ON sk.stekhdamid = a.StekhdamID "
                "LEFT JOIN SavabeqTahsili st ON st.STID = hp.stid LEFT JOIN tblMadrak md ON md.MadrakId = st.AkharinMadrak "
                "LEFT JOIN tblReshteTahsili rt ON rt.RTID = st.reshtetahsiliID LEFT JOIN tblVazeaitKhedmat vk ON vk.id = hp.khid) ")
                .arg(atWorkSql());
    // Seven placeholders in text order: wedding, decree, education, family, contract, then the two
    // from atWorkSql.
    w.binds << date << date << date << date << date << date << date;
    return w;
}

// The selection's condition on h (empty: none).
QString selectionWhere(Connection &c, const HeramSelection &s, QVariantList &binds, bool *needsFull)
{
    // Column names refer to h. Each condition appends its binds immediately, so binds stay in the
    // same order as the joined text.
    QStringList where;
    addIn(where, binds, QStringLiteral("sec"), s.sections);
    addIn(where, binds, QStringLiteral("dep"), HeramUnits(c, s));
    addIn(where, binds, QStringLiteral("radeid"), s.levels);
    addIn(where, binds, QStringLiteral("tahsilid"), s.educations);
    addIn(where, binds, QStringLiteral("StekhdamId"), s.employmentTypes);
    // Worked out before the marital and sex conditions are added. It is true when any filter needs
    // a column that only the full h has (sec, dep, radeid, tahsilid, StekhdamId, grad,
    // tedadtakafol). tt and jj exist in both forms.
    const bool decreeParts = !where.isEmpty() || (s.grade >= 1 && s.grade <= 20) || (s.dependants >= 0 && s.dependants <= 2);
    // Values outside 0..1 for married and sex, outside 1..20 for grade and outside 0..2 for
    // dependants mean "no filter".
    if (s.married == 0 || s.married == 1) {
        where << QStringLiteral("tt = ?");
        binds << s.married;
    }
    if (s.sex == 0 || s.sex == 1) {
        where << QStringLiteral("jj = ?");
        binds << s.sex;
    }
    if (s.grade >= 1 && s.grade <= 20) {
        where << QStringLiteral("grad = ?");
        binds << s.grade;
    }
    if (s.dependants >= 0 && s.dependants <= 2) {
        where << QStringLiteral("tedadtakafol = ?");
        binds << s.dependants;
    }
    // May be null: HeramRowsSql always uses the full set and passes nullptr.
    if (needsFull)
        *needsFull = decreeParts;
    return where.join(QStringLiteral(" AND "));
}

} // namespace

// Expands each given unit to itself and all units below it, reading the whole Departeman table. An
// empty input returns empty without querying.
QList<qint64> UnitsWithSubUnits(Connection &c, const QList<qint64> &units)
{
    if (units.isEmpty())
        return {};
    QHash<qint64, QList<qint64>> children;
    // Rows whose parent is null or is the unit itself are skipped, so a self-parent cannot loop.
    for (const QVariantList &r : c.rows(QStringLiteral("SELECT depid, ParentID FROM Departeman ORDER BY depid")).rows)
        if (!r[1].isNull() && r[1].toLongLong() != r[0].toLongLong())
            children[r[1].toLongLong()] << r[0].toLongLong();
    QList<qint64> out;
    QSet<qint64> seen;
    for (qint64 unit : units) {
        // Depth-first preorder: children are put in front of the stack, so a unit's whole subtree
        // comes before its next sibling. For example, with 2→{5,6} and 5→{9}, input {2} gives 2,
        // 5, 9, 6.
        QList<qint64> stack{unit};
        while (!stack.isEmpty()) {
            const qint64 id = stack.takeFirst();
            if (seen.contains(id))
                continue; // whole ids: 1 is not taken for present because 12 is
            // seen also drops a listed unit that already came out under another listed unit, and
            // stops cycles in ParentID.
            seen.insert(id);
            out << id;
            stack = children.value(id) + stack;
        }
    }
    return out;
}

// Without withSubUnits the list is used exactly as given.
QList<qint64> HeramUnits(Connection &c, const HeramSelection &s)
{
    return s.withSubUnits ? UnitsWithSubUnits(c, s.units) : s.units;
}

// Always uses the full working set. Binds are the CTE's seven followed by the selection's,
// matching their order in the text.
BoundSql HeramRowsSql(Connection &c, const HeramSelection &s)
{
    Working w = workingSet(s.date, true);
    QVariantList binds = w.binds;
    const QString where = selectionWhere(c, s, binds, nullptr);
    BoundSql out;
    // Employees without a unit sort last, then by unit id, then by personnel id.
    out.sql = w.cte
        + QStringLiteral("SELECT pid, name, status, Td, HireDate, bdate, jj, j, tt, t, kh, JD, StekhdamId, depname, DepModir, dep, sec, secname, "
                         "tahsil, tahsilid, rade, radeid, grad, stekhdam, reshte, tedadtakafol, EndDate, UniPlace FROM h ")
        + (where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where)
        + QStringLiteral(" ORDER BY CASE WHEN dep IS NULL THEN 1 ELSE 0 END, dep, pid");
    out.binds = binds;
    return out;
}

RowSet HeramRows(Connection &c, const HeramSelection &s)
{
    const BoundSql q = HeramRowsSql(c, s);
    return c.rows(q.sql, q.binds);
}

// Lays out one landscape row per employee from rows the caller supplies, with an automatic
// row-number column first. showPost chooses whether the last column shows the job title (JD) or
// the service status (kh).
std::unique_ptr<Report> MakeHeramTafzilReport(Connection &c, const RowSet &rows, bool showPost, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->title = QStringLiteral("گزارش تفضيلي پرسنلي");
    report->orientation = QPageLayout::Landscape;
    report->margins = QMarginsF(14, 20, 14, 20);
    report->emptyText = QStringLiteral("هيچ اطلاعاتي براي چاپ وجود ندارد ");
    report->emptyTitle = TitleText(MessageTitle::System);
    report->onInitialize = [](Report &r) { SetupReportWindow(r); };
    report->setRecordset(rows);
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.title = report->title;
    const qreal top = AddStandardPageHeader(*report, header);
    RptColumnStyle style;
    style.headTop = top + 4;
    style.headHeight = 26;
    style.rowHeight = 15;
    // Display format passed to the birth, hire and contract-end columns, whose stored values are
    // yyyymmdd.
    const QString date = QStringLiteral("yyyy/mm/dd");
    QList<RptColumn> cols{{QStringLiteral("رديف"), QString(), 22, QString(), RptAlign::Center, true},
                          {QStringLiteral("واحد"), QStringLiteral("depname"), 58},
                          {QStringLiteral("كد پرسنلي"), QStringLiteral("pid"), 34},
                          {QStringLiteral("واحد مدير"), QStringLiteral("DepModir"), 50},
                          {QStringLiteral("نام و نام خانوادگي"), QStringLiteral("name"), 70},
                          {QStringLiteral("مقطع تحصيلي"), QStringLiteral("tahsil"), 40},
                          {QStringLiteral("سطح سازماني"), QStringLiteral("rade"), 40},
                          {QStringLiteral("گريد"), QStringLiteral("grad"), 20},
                          {QStringLiteral("نوع استخدام"), QStringLiteral("stekhdam"), 42},
                          {QStringLiteral("محل استقرار"), QStringLiteral("secname"), 44},
                          {QStringLiteral("رشته و گرايش"), QStringLiteral("reshte"), 44},
                          {QStringLiteral("محل تحصيل"), QStringLiteral("UniPlace"), 40},
                          {QStringLiteral("تاريخ تولد"), QStringLiteral("bdate"), 40, date},
                          {QStringLiteral("وضعيت تاهل"), QStringLiteral("t"), 28},
                          {QStringLiteral("تعداد افراد تحت تكفل"), QStringLiteral("tedadtakafol"), 28},
                          {QStringLiteral("تاريخ استخدام"), QStringLiteral("HireDate"), 40, date},
                          {QStringLiteral("تاريخ اتمام قرارداد"), QStringLiteral("EndDate"), 40, date},
                          showPost ? RptColumn(QStringLiteral("شغل"), QStringLiteral("JD"), 52)
                                   : RptColumn(QStringLiteral("وضعيت خدمت"), QStringLiteral("kh"), 52)};
    // Whichever variant is built, that last column's control gets the same name.
    for (RptColumn &col : cols)
        if (col.field == QLatin1String("JD") || col.field == QLatin1String("kh"))
            col.name = QStringLiteral("txtSwitch");
    report->columns(report->pageHeader(), report->detail(), cols, style);
    // Detail text is shrunk to fit eighteen columns across the page.
    for (ReportControl &ctl : report->detail().controls())
        ctl.pointSize(6.5);
    // Only the column captions, which start at headTop, are shrunk and wrapped within their
    // 26-point height. The standard page header above them keeps its font.
    for (ReportControl &ctl : report->pageHeader().controls())
        if (ctl.top >= style.headTop) {
            ctl.pointSize(6.5);
            ctl.wordWrap = true;
        }
    AddReporterFooter(*report, QStringLiteral(" گزارش گيرنده فعال :"), userName);
    return report;
}

// ---- count table ----

namespace {

// key is the output column name, caption its display text, and counts decides whether row i of
// HeramRows adds one to it.
struct CountColumn {
    QString key, caption;
    std::function<bool(const RowSet &, int)> counts;
};

// Rebuilt from the code tables on every call, so the columns follow each site's own codes and
// order.
QList<CountColumn> countColumns(Connection &c)
{
    QList<CountColumn> cols;
    // Matches when the row's value is not null and equals v as an integer. An employee with a null
    // education, level, grade, type or location is counted in none of that family's columns.
    const auto numberIs = [](const QString &col, const QVariant &v) {
        return [col, v](const RowSet &rows, int i) {
            const QVariant x = rows.value(i, col);
            return !x.isNull() && x.toLongLong() == v.toLongLong();
        };
    };
    // Education levels, organisational levels, grades, employment types and
    // locations as the code tables hold them, so every site's own codes count.
    for (const QVariantList &r : c.rows(QStringLiteral("SELECT MadrakId, Madrak FROM tblMadrak WHERE MadrakId > 0 ORDER BY MadrakId")).rows)
        cols << CountColumn{QStringLiteral("madrak%1").arg(r[0].toLongLong()), r[1].toString(), numberIs(QStringLiteral("tahsilid"), r[0])};
    for (const QVariantList &r : c.rows(QStringLiteral("SELECT radeid, titelRade FROM Sath_E_Sazemani ORDER BY radeid")).rows)
        cols << CountColumn{QStringLiteral("rade%1").arg(r[0].toLongLong()), r[1].toString(), numberIs(QStringLiteral("radeid"), r[0])};
    // Grades are fixed at 1..20, matching the grade filter's range in selectionWhere.
    for (int g = 1; g <= 20; ++g)
        cols << CountColumn{QStringLiteral("g%1").arg(g), g == 20 ? QStringLiteral("گريد20 ") : QStringLiteral("گريد%1").arg(g),
                            numberIs(QStringLiteral("grad"), g)};
    for (const QVariantList &r : c.rows(QStringLiteral("SELECT stekhdamid, stekhdamname FROM Stekhdam ORDER BY stekhdamid")).rows)
        cols << CountColumn{QStringLiteral("stekhdam%1").arg(r[0].toLongLong()), r[1].toString(), numberIs(QStringLiteral("StekhdamId"), r[0])};
    for (const QVariantList &r : c.rows(QStringLiteral("SELECT sectionid, sectionname FROM section ORDER BY sectionid")).rows)
        cols << CountColumn{QStringLiteral("sec%1").arg(r[0].toLongLong()), r[1].toString(), numberIs(QStringLiteral("sec"), r[0])};
    // A null tedadtakafol reads as 0 through toInt, so it would fall under "no dependants". In the
    // full h it is a COUNT and is never null.
    cols << CountColumn{QStringLiteral("takafol"), QStringLiteral("تحت تكفل دارد"),
                        [](const RowSet &rows, int i) { return rows.value(i, QStringLiteral("tedadtakafol")).toInt() > 0; }};
    cols << CountColumn{QStringLiteral("notTakafol"), QStringLiteral("تحت تكفل ندارد"),
                        [](const RowSet &rows, int i) { return rows.value(i, QStringLiteral("tedadtakafol")).toInt() == 0; }};
    cols << CountColumn{QStringLiteral("mojarad"), QStringLiteral("مجرد"), numberIs(QStringLiteral("tt"), 0)};
    cols << CountColumn{QStringLiteral("motahekl"), QStringLiteral("متاهل"), numberIs(QStringLiteral("tt"), 1)};
    // jj 1 is counted as women and 0 as men, the same reading HeramPyramid uses.
    cols << CountColumn{QStringLiteral("zan"), QStringLiteral("زن "), numberIs(QStringLiteral("jj"), 1)};
    cols << CountColumn{QStringLiteral("mard"), QStringLiteral(" مرد "), numberIs(QStringLiteral("jj"), 0)};
    return cols;
}

// One table for the whole process. It starts with the two fixed columns and gains a caption each
// time HeramCountRows runs. Entries are never removed, so captions from an earlier call stay.
QHash<QString, QString> &countCaptions()
{
    static QHash<QString, QString> captions{{QStringLiteral("depid"), QStringLiteral("كد واحد")},
                                            {QStringLiteral("depname"), QStringLiteral(" واحد ")}};
    return captions;
}

} // namespace

// One output row per unit: depid and depname, then one count per column from countColumns, in that
// order. An employee can add to several columns, one in each family (education, level, grade, and
// so on).
RowSet HeramCountRows(Connection &c, const QString &date, const QList<qint64> &units)
{
    HeramSelection s;
    s.date = date;
    s.units = units;
    // Sub-units are not expanded here; the units are used exactly as passed.
    s.withSubUnits = false; // the ids are the merged list already
    const RowSet rows = HeramRows(c, s);
    const QList<CountColumn> cols = countColumns(c);
    RowSet out;
    out.columns << QStringLiteral("depid") << QStringLiteral("depname");
    for (const CountColumn &col : cols) {
        out.columns << col.key;
        // Stores the caption for HeramCountCaption to look up later.
        countCaptions().insert(col.key, col.caption);
    }
    // Employees with a null dep share key -1, and their row keeps a null depid.
    QMap<qint64, int> rowOfUnit; // by unit id (no unit: -1)
    for (int i = 0; i < rows.size(); ++i) {
        const QVariant dep = rows.value(i, QStringLiteral("dep"));
        const qint64 unit = dep.isNull() ? -1 : dep.toLongLong();
        auto it = rowOfUnit.find(unit);
        if (it == rowOfUnit.end()) {
            // A new unit's row starts with every count at 0, so all rows have the same width.
            QVariantList r{dep, rows.value(i, QStringLiteral("depname")).toString()};
            for (int k = 0; k < cols.size(); ++k)
                r << 0;
            out.rows << r;
            it = rowOfUnit.insert(unit, int(out.rows.size()) - 1);
        }
        // Count k sits at index k + 2, after depid and depname.
        QVariantList &r = out.rows[*it];
        for (int k = 0; k < cols.size(); ++k)
            if (cols[k].counts(rows, i))
                r[k + 2] = r[k + 2].toInt() + 1;
    }
    // By unit code, employees without a unit last.
    std::stable_sort(out.rows.begin(), out.rows.end(), [](const QVariantList &a, const QVariantList &b) {
        // A null depid sorts after any number. stable_sort keeps the first-seen order among equal
        // ids.
        if (a[0].isNull() != b[0].isNull())
            return b[0].isNull();
        return a[0].toLongLong() < b[0].toLongLong();
    });
    return out;
}

// Falls back to the key itself for any key HeramCountRows has not registered yet.
QString HeramCountCaption(const QString &key)
{
    return countCaptions().value(key, key);
}

// ---- the pyramid chart ----

QStringList AgeBandLabels()
{
    // Index 6 is the unknown band. The order must match the indexes ageBand returns.
    return {QStringLiteral("كمتر از 20 سال"), QStringLiteral("20 تا 29 سال"), QStringLiteral("30 تا 39 سال"), QStringLiteral("40 تا 49 سال"),
            QStringLiteral("50 تا 59 سال"), QStringLiteral("60 سال و بيشتر"), QStringLiteral("نامشخص")};
}

// Index 7 is the unknown band. The order must match serviceBand.
QStringList ServiceBandLabels()
{
    return {QStringLiteral("كمتر از 5 سال"), QStringLiteral("5 تا 9 سال"), QStringLiteral("10 تا 14 سال"), QStringLiteral("15 تا 19 سال"),
            QStringLiteral("20 تا 24 سال"), QStringLiteral("25 تا 29 سال"), QStringLiteral("30 سال و بيشتر"), QStringLiteral("نامشخص")};
}

namespace {

// For example, 35 years gives 35 / 10 - 1 = 2, 20 gives 1, 59 gives 4, 19 gives 0, 60 gives 5, and
// null gives 6.
int ageBand(const QVariant &years)
{
    if (years.isNull())
        return 6;
    const int y = years.toInt();
    return y < 20 ? 0 : y >= 60 ? 5 : y / 10 - 1;
}

// For example, 12 years gives 12 / 5 = 2, 29 gives 5, 30 and up give 6, and null or negative give
// 7.
int serviceBand(const QVariant &years)
{
    if (years.isNull() || years.toInt() < 0)
        return 7;
    const int y = years.toInt();
    return y >= 30 ? 6 : y / 5;
}

// Two placeholders, age then service, each bound to the reference date. Grouping by age, service
// and sex keeps the result small.
QString countingSelect()
{
    return QStringLiteral("SELECT %1 AS age, %2 AS svc, jj, COUNT(*) AS n FROM h ").arg(yearsSql(QStringLiteral("bdate")), yearsSql(QStringLiteral("HireDate")));
}

} // namespace

// Counts employees by age band and by service band, split by sex, under the selection.
PyramidCounts HeramPyramid(Connection &c, const HeramSelection &s)
{
    QVariantList whereBinds;
    bool full = false;
    // Called first to learn whether the filters need the full h. Its binds are kept apart because
    // they must come after the CTE's and the select list's.
    const QString where = selectionWhere(c, s, whereBinds, &full);
    const Working w = workingSet(s.date, full);
    QVariantList binds = w.binds;
    // The two dates for the age and service placeholders in countingSelect.
    binds << s.date << s.date;
    binds += whereBinds;
    const QString sql = w.cte + countingSelect() + (where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where)
        + QStringLiteral(" GROUP BY 1, 2, 3");
    // Every band is pre-filled with zero so each label appears even when no one falls in it.
    PyramidCounts out;
    for (const QString &l : AgeBandLabels())
        out.age << PyramidBand{l, 0, 0};
    for (const QString &l : ServiceBandLabels())
        out.service << PyramidBand{l, 0, 0};
    for (const QVariantList &r : c.rows(sql, binds).rows) {
        const int n = r[3].toInt();
        // Anything other than 1, including null, is counted as a man.
        const bool woman = r[2].toInt() == 1;
        (woman ? out.age[ageBand(r[0])].women : out.age[ageBand(r[0])].men) += n;
        (woman ? out.service[serviceBand(r[1])].women : out.service[serviceBand(r[1])].men) += n;
        out.total += n;
    }
    return out;
}

// The same grouped counts taken straight from personel with no selection. Four binds in text
// order: age, service, hire date and leaving date.
BoundSql BarePyramidSql(const QString &date)
{
    BoundSql q;
    q.sql = QStringLiteral("SELECT %1 AS age, %2 AS svc, p.Jensiat AS jj, COUNT(*) AS n FROM personel p WHERE %3 GROUP BY 1, 2, 3")
                .arg(yearsSql(QStringLiteral("p.BirthDate")), yearsSql(QStringLiteral("p.HireDate")), atWorkSql());
    q.binds << date << date << date << date;
    return q;
}

// The chart is made of labels in the report header. The detail is hidden, and a one-row recordset
// lets the report print once. With checkEmpty off, a zero total still draws the empty pyramids.
std::unique_ptr<Report> MakeHeramChartReport(Connection &c, const PyramidCounts &counts, const QString &date, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->setPaperCode(9);
    report->title = QStringLiteral("هرم پرسنلي");
    report->checkEmpty = false;
    report->onInitialize = [](Report &r) { SetupReportWindow(r); };
    // One row of data: the chart is drawn in the report header.
    RowSet one;
    one.columns << QStringLiteral("n");
    one.rows << QVariantList{counts.total};
    report->setRecordset(one);
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.title = QStringLiteral("هرم پرسنلي تا تاريخ ") + Report::formatValue(date, QStringLiteral("yyyy/mm/dd"));
    AddStandardPageHeader(*report, header);
    const qreal w = report->printableWidth();
    ReportSection &body = report->reportHeader();
    qreal y = 6;
    const QColor menColor(70, 110, 180), womenColor(200, 90, 130);
    // The band-name column is labelW wide in the middle, with half the remaining width on each
    // side. For example, w = 540 gives half = 225 and barMax = 225 - 34 - 6 = 185, leaving room
    // for the count next to each bar.
    const qreal labelW = 90, half = (w - labelW) / 2, countW = 34, barMax = half - countW - 6, rowH = 20;
    // Legend.
    // The legend over the bars' sides: men on the right, women on the left.
    body.label(QString(), half - 40, y + 3, 12, 10).filled(menColor).named(QStringLiteral("lgMen"));
    body.label(QStringLiteral("مردان"), half - 24, y, 40, 16).named(QStringLiteral("lblMen"));
    body.label(QString(), half + labelW + 28, y + 3, 12, 10).filled(womenColor).named(QStringLiteral("lgWomen"));
    body.label(QStringLiteral("زنان"), half + labelW + 44, y, 40, 16).named(QStringLiteral("lblWomen"));
    y += 22;
    // Draws one pyramid and moves y past it. The prefix keeps control names distinct between the
    // age and service pyramids.
    const auto drawPyramid = [&](const QString &title, const QList<PyramidBand> &bands, const QString &prefix) {
        body.label(title, 0, y, w, 18).aligned(RptAlign::Center).bold().pointSize(11).named(prefix + QStringLiteral("Title"));
        y += 22;
        // Starting at 1 avoids dividing by zero when every band is empty.
        int largest = 1;
        for (const PyramidBand &b : bands)
            largest = std::max({largest, b.men, b.women});
        // Oldest (longest) band on top, as a pyramid stands.
        for (int i = int(bands.size()) - 1; i >= 0; --i) {
            const PyramidBand &b = bands[i];
            // Only the last, unknown band may be skipped. An empty middle band is still drawn,
            // with zero-length bars.
            if (i == bands.size() - 1 && b.men == 0 && b.women == 0)
                continue; // no unknown band when every date is known
            const QString n = prefix + QString::number(i);
            // Men to the right of the band's name, women to the left.
            body.label(b.label, half, y, labelW, rowH - 2).aligned(RptAlign::Center).framed().named(n + QStringLiteral("Label"));
            // Bars are scaled to the largest count in this pyramid. For example, with largest 40
            // and 10 men, the men's bar is 185 × 10 / 40 = 46.25.
            const qreal menW = barMax * b.men / largest, womenW = barMax * b.women / largest;
            if (menW > 0)
                body.label(QString(), half - menW, y + 2, menW, rowH - 6).filled(menColor).named(n + QStringLiteral("MenBar"));
            body.label(QString::number(b.men), half - menW - countW - 2, y, countW, rowH - 2).aligned(RptAlign::Center).named(n + QStringLiteral("Men"));
            if (womenW > 0)
                body.label(QString(), half + labelW, y + 2, womenW, rowH - 6).filled(womenColor).named(n + QStringLiteral("WomenBar"));
            body.label(QString::number(b.women), half + labelW + womenW + 2, y, countW, rowH - 2).aligned(RptAlign::Center)
                .named(n + QStringLiteral("Women"));
            y += rowH;
        }
        // The totals include the unknown band even when it was not drawn.
        int men = 0, women = 0;
        for (const PyramidBand &b : bands) {
            men += b.men;
            women += b.women;
        }
        body.label(QStringLiteral("جمع مردان: %1").arg(men), half - 120, y + 2, 110, 16).aligned(RptAlign::Center)
            .named(prefix + QStringLiteral("MenTotal"));
        body.label(QStringLiteral("جمع زنان: %1").arg(women), half + labelW + 10, y + 2, 110, 16).aligned(RptAlign::Center)
            .named(prefix + QStringLiteral("WomenTotal"));
        y += 30;
    };
    drawPyramid(QStringLiteral("هرم سني پرسنل"), counts.age, QStringLiteral("age"));
    drawPyramid(QStringLiteral("هرم سابقه خدمت پرسنل"), counts.service, QStringLiteral("svc"));
    // Grows the header to hold both pyramids.
    body.height = y;
    report->detail().height = 0;
    report->detail().visible = false;
    AddReporterFooter(*report, QStringLiteral(" گزارش گيرنده فعال :"), userName);
    return report;
}

// ---- budget counts ----

QString BudgetLayoutName(BudgetKind kind)
{
    // TedadInVahed, and any value not listed, gets the same layout name.
    switch (kind) {
    case BudgetKind::Madrak:
        return QStringLiteral("rptmadrak");
    case BudgetKind::Sabeghe:
        return QStringLiteral("rptsabeghe");
    case BudgetKind::Sen:
        return QStringLiteral("rptsen");
    case BudgetKind::TedadInVahed:
        break;
    }
    return QStringLiteral("rpttedadinvahed");
}

// Counts employees by class at each of two dates using the full working set with no filters. Each
// class row holds its texts, then the count at date1, then the count at date2.
RowSet BudgetRows(Connection &c, BudgetKind kind, const QString &date1, const QString &date2)
{
    // Class key (for the order), class texts, count up to each date.
    struct Cls {
        QVariantList texts;
        int n[2] = {0, 0};
    };
    // QMap keeps the keys sorted, and the output rows follow that order.
    QMap<QString, Cls> classes;
    const QString dates[2] = {date1, date2};
    QHash<qint64, QString> parentName;
    // Maps each unit to its parent's name, or to its own name when it has no parent or is its own
    // parent.
    if (kind == BudgetKind::TedadInVahed)
        for (const QVariantList &r : c.rows(QStringLiteral("SELECT d.depid, COALESCE(pd.depname, d.depname) FROM Departeman d "
                                                           "LEFT JOIN Departeman pd ON pd.depid = d.ParentID AND pd.depid <> d.depid"))
                                         .rows)
            parentName.insert(r[0].toLongLong(), r[1].toString());
    for (int k = 0; k < 2; ++k) {
        HeramSelection s;
        s.date = dates[k];
        const RowSet rows = HeramRows(c, s);
        const int cAge = rows.column(QStringLiteral("bdate")), cHire = rows.column(QStringLiteral("HireDate"));
        // The same whole-year arithmetic as yearsSql, on the integer form of the date.
        const int date = dates[k].toInt();
        const auto years = [date](const QVariant &v) -> QVariant {
            const QString t = v.toString();
            return t.size() == 8 ? QVariant((date - t.toInt()) / 10000) : QVariant();
        };
        for (int i = 0; i < rows.size(); ++i) {
            QString key;
            QVariantList texts;
            switch (kind) {
            case BudgetKind::Madrak: {
                const QVariant id = rows.value(i, QStringLiteral("tahsilid"));
                // Six-digit zero padding makes string order equal numeric order: id 3 gives
                // "000003". A missing education uses 9999, so it comes last.
                key = QStringLiteral("%1").arg(id.isNull() ? 9999 : id.toInt(), 6, 10, QLatin1Char('0'));
                const QString name = rows.value(i, QStringLiteral("tahsil")).toString();
                texts << (name.isEmpty() ? QStringLiteral("نامشخص") : name);
                break;
            }
            case BudgetKind::Sabeghe: {
                const int b = serviceBand(years(rows.value(i, cHire)));
                // A single-digit band number, so string order equals band order.
                key = QString::number(b);
                texts << ServiceBandLabels().at(b);
                break;
            }
            case BudgetKind::Sen: {
                const int b = ageBand(years(rows.value(i, cAge)));
                key = QString::number(b);
                texts << AgeBandLabels().at(b);
                break;
            }
            case BudgetKind::TedadInVahed: {
                const QVariant dep = rows.value(i, QStringLiteral("dep"));
                const QString sec = rows.value(i, QStringLiteral("secname")).toString();
                const QString unit = rows.value(i, QStringLiteral("depname")).toString();
                const QString parent = dep.isNull() ? QString() : parentName.value(dep.toLongLong());
                // Sorted by location, then parent unit, then unit. The 0x1f separator stops
                // different splits, such as "ab"+"c" and "a"+"bc", from forming the same key.
                key = sec + QChar(0x1f) + parent + QChar(0x1f) + unit;
                texts << sec << parent << unit;
                break;
            }
            }
            Cls &cl = classes[key];
            cl.texts = texts;
            // A class found at only one date keeps 0 for the other.
            cl.n[k] += 1;
        }
    }
    RowSet out;
    switch (kind) {
    case BudgetKind::Madrak:
        out.columns = {QStringLiteral("madrak"), QStringLiteral("pids"), QStringLiteral("pids2")};
        break;
    case BudgetKind::Sabeghe:
        out.columns = {QStringLiteral("groupsab"), QStringLiteral("p1"), QStringLiteral("p2")};
        break;
    case BudgetKind::Sen:
        out.columns = {QStringLiteral("groupsen"), QStringLiteral("p1"), QStringLiteral("p2")};
        break;
    case BudgetKind::TedadInVahed:
        // The texts fill these in order: location into sec, parent name into dep, and the unit's
        // own name into pdep.
        out.columns = {QStringLiteral("sec"), QStringLiteral("dep"), QStringLiteral("pdep"), QStringLiteral("c1"), QStringLiteral("c2")};
        break;
    }
    for (const Cls &cl : std::as_const(classes))
        out.rows << (QVariantList(cl.texts) << cl.n[0] << cl.n[1]);
    return out;
}

// Unlike the existing comment's example, a date of any length other than 8 or 6 gives year 0, so
// the title shows year 1.
QString BudgetTitle(const QString &date2)
{
    // The year after the second date's, in full (two digits would turn 1399
    // into 100).
    const int year = date2.size() == 8 ? date2.left(4).toInt() : date2.size() == 6 ? 1300 + date2.left(2).toInt() : 0;
    return QStringLiteral("برنامه و بودجه سال") + QStringLiteral(" ") + QStringLiteral(" %1").arg(year + 1);
}

std::unique_ptr<Report> MakeBudgetReport(Connection &c, BudgetKind kind, const QString &date1, const QString &date2, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->setPaperCode(9);
    report->title = BudgetTitle(date2);
    report->emptyText = kEmpty;
    report->emptyTitle = TitleText(MessageTitle::System);
    report->onInitialize = [](Report &r) { SetupReportWindow(r); };
    const RowSet rows = BudgetRows(c, kind, date1, date2);
    report->setRecordset(rows);
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.title = report->title;
    const qreal top = AddStandardPageHeader(*report, header);
    const auto head = [](const QString &d) { return QStringLiteral(" تعداد پرسنل تا ") + Report::formatValue(d, QStringLiteral("yyyy/mm/dd")); };
    QList<RptColumn> cols;
    // The per-unit kind has no total line; the other three add one in the report footer.
    const bool totals = kind != BudgetKind::TedadInVahed;
    switch (kind) {
    case BudgetKind::Madrak:
        cols = {{QStringLiteral("مدرک تحصيلي"), QStringLiteral("madrak"), 180},
                {head(date1), QStringLiteral("pids"), 110, QString(), RptAlign::Center, false, true},
                {head(date2), QStringLiteral("pids2"), 110, QString(), RptAlign::Center, false, true}};
        break;
    case BudgetKind::Sabeghe:
    case BudgetKind::Sen:
        cols = {{kind == BudgetKind::Sen ? QStringLiteral("سن") : QStringLiteral("سابقه کار در شرکت"),
                 kind == BudgetKind::Sen ? QStringLiteral("groupsen") : QStringLiteral("groupsab"), 180},
                {head(date1), QStringLiteral("p1"), 110, QString(), RptAlign::Center, false, true},
                {head(date2), QStringLiteral("p2"), 110, QString(), RptAlign::Center, false, true}};
        break;
    case BudgetKind::TedadInVahed:
        cols = {{QStringLiteral("مکان استقرار"), QStringLiteral("sec"), 110},
                {QStringLiteral("واحد"), QStringLiteral("dep"), 110},
                {QStringLiteral("زير واحد"), QStringLiteral("pdep"), 110},
                {head(date1), QStringLiteral("c1"), 90, QString(), RptAlign::Center},
                {head(date2), QStringLiteral("c2"), 90, QString(), RptAlign::Center}};
        break;
    }
    RptColumnStyle style;
    style.headTop = top + 4;
    report->columns(report->pageHeader(), report->detail(), cols, style, totals ? &report->reportFooter() : nullptr);
    if (totals) {
        // The total line's caption in the class column.
        ReportSection &f = report->reportFooter();
        // 180 is the width of the class column, so the caption sits under it.
        f.label(QStringLiteral("جمع"), 0, 0, 180, style.rowHeight).framed().bold().named(QStringLiteral("lblTotal"));
    }
    AddReporterFooter(*report, QStringLiteral(" گزارش گيرنده فعال :"), userName);
    return report;
}

// Registers four named two-argument procedures, each returning the BudgetRows of one kind for its
// two text arguments.
void RegisterBudgetProcedures()
{
    const struct {
        const char *name;
        BudgetKind kind;
    } procs[] = {{"SP_Boodje_Madrak", BudgetKind::Madrak},
                 {"SP_Boodje_sabeghe", BudgetKind::Sabeghe},
                 {"SP_Boodje_sen", BudgetKind::Sen},
                 {"sp_Boodje_tedaddarVahed", BudgetKind::TedadInVahed}};
    for (const auto &p : procs) {
        // Copied out of the loop element so each callback captures its own kind by value.
        const BudgetKind kind = p.kind;
        // A name that is already registered is left alone, so calling this again adds nothing.
        if (FindProcedure(QLatin1String(p.name)))
            continue;
        RegisterProcedure(QLatin1String(p.name), 2, [kind](ProcedureCall &call) {
            call.setRows(BudgetRows(call.connection(), kind, call.text(1), call.text(2)));
            return 0;
        });
    }
}

// ---- fixed lists ----

std::unique_ptr<Report> MakeNoPhotoReport(Connection &c, const QString &userName)
{
    // Lists employees from the v_notpics view in two column sets side by side on each page.
    auto report = std::make_unique<Report>();
    report->setPaperCode(9);
    report->title = QStringLiteral("(( ليســــت  پرسنــــل فاقد عكس در سيستم پرسنلي ))");
    report->emptyText = kEmpty;
    report->emptyTitle = TitleText(MessageTitle::System);
    report->onInitialize = [](Report &r) { SetupReportWindow(r); };
    report->setSource(c, QStringLiteral("SELECT pid, pf, PN FROM v_notpics ORDER BY 1"));
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.title = report->title;
    const qreal top = AddStandardPageHeader(*report, header);
    const qreal w = report->printableWidth();
    // Two column sets per page, filled down then across.
    const qreal setW = w / 2 - 6;
    const QList<RptColumn> cols{{QStringLiteral("رديف"), QString(), 30, QString(), RptAlign::Center, true},
                                {QStringLiteral("پرسنلي"), QStringLiteral("pid"), 50},
                                {QStringLiteral("نـام خانوادگي"), QStringLiteral("pf"), setW - 170},
                                {QStringLiteral("نــام"), QStringLiteral("PN"), 90}};
    RptColumnStyle style;
    style.headTop = top + 4;
    report->columns(report->pageHeader(), report->detail(), cols, style);
    // The second set of captions starts just past the middle of the page.
    style.right = w / 2 + 6;
    // The second columns() call is wanted only for its page-header captions. Its detail controls
    // go into this throwaway section.
    ReportSection scratch(RptSectionKind::Detail, report.get());
    report->columns(report->pageHeader(), scratch, cols, style);
    // The single detail layout is printed in two columns, filling the first half down before
    // moving to the second.
    report->detail().columnCount = 2;
    report->detail().columnOrder = ReportSection::ColumnOrder::DownThenAcross;
    AddReporterFooter(*report, QStringLiteral(" گزارش گيرنده فعال :"), userName);
    return report;
}

// Lists the active units as a tree, numbering rows from 1 in did. For example, if A has children B
// (leaf), C (with D) and E (leaf), the order is A, B, E, C, D.
RowSet UnitsInTreeOrder(Connection &c)
{
    const QList<OrgUnitRow> units = ActiveUnits(c);
    QHash<qint64, const OrgUnitRow *> byId;
    QHash<qint64, QList<const OrgUnitRow *>> children;
    for (const OrgUnitRow &u : units)
        byId.insert(u.id, &u);
    QList<const OrgUnitRow *> roots;
    for (const OrgUnitRow &u : units) {
        // A unit whose parent is missing, is itself, or is not active starts its own tree.
        const bool root = u.parent.isNull() || u.parent.toLongLong() == u.id || !byId.contains(u.parent.toLongLong());
        if (root)
            roots << &u;
        else
            children[u.parent.toLongLong()] << &u;
    }
    RowSet out;
    out.columns = {QStringLiteral("did"), QStringLiteral("mydepid"), QStringLiteral("depname")};
    QSet<qint64> done;
    // done stops a unit from being listed twice, including when a parent cycle would otherwise
    // revisit it.
    std::function<void(const OrgUnitRow *)> visit = [&](const OrgUnitRow *u) {
        if (done.contains(u->id))
            return;
        done.insert(u->id);
        out.rows << QVariantList{int(out.rows.size()) + 1, u->id, u->name};
        // The leaf sub-units first, then the subtrees of the others.
        const QList<const OrgUnitRow *> kids = children.value(u->id);
        for (const OrgUnitRow *k : kids)
            if (children.value(k->id).isEmpty() && !done.contains(k->id)) {
                done.insert(k->id);
                out.rows << QVariantList{int(out.rows.size()) + 1, k->id, k->name};
            }
        for (const OrgUnitRow *k : kids)
            if (!children.value(k->id).isEmpty())
                visit(k);
    };
    for (const OrgUnitRow *r : roots)
        visit(r);
    return out;
}

namespace {

// Sub-report listing the status-1 employees whose latest decree overall (any date) places them in
// the unit. The host report supplies the column captions.
class SubChart : public Report {
public:
    SubChart(Connection &c, qint64 unit, qreal width)
    {
        checkEmpty = false;
        setSource(c,
                  QStringLiteral("SELECT p.Personelid AS id, p.PersOnelName || ' _ ' || p.PersonelFamily AS name, %1 AS d, "
                                 "COALESCE(s.sectionname, '') AS sec, p.Semat AS semat FROM Ahkam a "
                                 "INNER JOIN personel p ON p.Personelid = a.PersonelID LEFT JOIN section s ON s.sectionid = a.SectionID "
                                 "WHERE a.DepID = ? AND p.Status = 1 AND a.AhkamId = (SELECT a2.AhkamId FROM Ahkam a2 "
                                 "WHERE a2.PersonelID = p.Personelid ORDER BY a2.DateStart DESC, a2.AhkamId DESC LIMIT 1) ORDER BY 1")
                      .arg(ShownDateSql(QStringLiteral("p.HireDate"))),
                  {unit});
        RptColumnStyle style;
        style.rowHeight = 15;
        style.frames = true;
        // Captions go into a throwaway header, because the host already prints them.
        ReportSection scratch(RptSectionKind::PageHeader, this);
        columns(scratch, detail(),
                {{QStringLiteral("رديف"), QString(), 30, QString(), RptAlign::Center, true},
                 {QStringLiteral("كد"), QStringLiteral("id"), 50},
                 {QStringLiteral("نـام خـانوادگـي و نام"), QStringLiteral("name"), 150},
                 {QStringLiteral("استخدام"), QStringLiteral("d"), 60},
                 {QStringLiteral("مكان استقرار"), QStringLiteral("sec"), 90},
                 {QStringLiteral("سمت"), QStringLiteral("semat"), std::max<qreal>(60, width - 380)}},
                style);
        reportHeader().height = 16;
        reportHeader().label(QStringLiteral(".پرسنلي در اين واحد وجود ندارد"), 0, 0, 300, 15).named(QStringLiteral("lblNone"));
        // The "none" line shows only when the unit's query returned no rows. checkEmpty is off, so
        // an empty sub-report does not show the empty message.
        onReportStart = [](Report &r) { r.reportHeader().visible = r.Eof(); };
    }
};

} // namespace

// Prints one block per unit in tree order: the unit's row number, id and name, a caption row, then
// a SubChart with its employees.
std::unique_ptr<Report> MakeUnitTreeListReport(Connection &c, const QString &userName)
{
    auto report = std::make_unique<Report>();
    report->setPaperCode(9);
    report->title = QStringLiteral("گزارش پرسنل واحدها با مكان استقرار");
    report->emptyText = kEmpty;
    report->emptyTitle = QStringLiteral("سيستم حقوق و دستمزد");
    report->onInitialize = [](Report &r) { SetupReportWindow(r); };
    report->setRecordset(UnitsInTreeOrder(c));
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.title = report->title;
    const qreal top = AddStandardPageHeader(*report, header);
    // Grows the page header to at least the standard header plus a gap, since no column captions
    // are added to it here.
    report->pageHeader().height = std::max<qreal>(report->pageHeader().height, top + 4);
    const qreal w = report->printableWidth();
    ReportSection &d = report->detail();
    d.field(QStringLiteral("did"), 0, 4, 30, 16).named(QStringLiteral("txtdid")).bold();
    d.field(QStringLiteral("mydepid"), 32, 4, 50, 16).named(QStringLiteral("txtmydepid")).bold();
    d.field(QStringLiteral("depname"), 84, 4, w - 84, 16).named(QStringLiteral("txtdepname")).bold().pointSize(11);
    const QStringList caps{QStringLiteral("رديف"), QStringLiteral("كد"), QStringLiteral("نـام خـانوادگـي و نام"), QStringLiteral("استخدام"),
                           QStringLiteral("مكان استقرار"), QStringLiteral("سمت")};
    // Must match the widths SubChart gives its columns, so the captions line up with the
    // sub-report's cells.
    const qreal widths[] = {30, 50, 150, 60, 90, std::max<qreal>(60, w - 380)};
    qreal x = 0;
    for (int i = 0; i < caps.size(); ++i) {
        d.label(caps[i], x, 22, widths[i], 16).framed().bold().filled(QColor(225, 225, 225)).named(QStringLiteral("lblCap%1").arg(i));
        x += widths[i];
    }
    // The factory keeps this pointer, so c must outlive any printing that builds sub-reports.
    Connection *conn = &c;
    // Builds a fresh SubChart for the current host row's unit id each time it is called.
    d.subReport([conn, w](Report &host) { return std::make_unique<SubChart>(*conn, host.value(QStringLiteral("mydepid")).toLongLong(), w); }, 0, 38,
                w, 16)
        .named(QStringLiteral("Rptsubchart"));
    d.height = 60;
    AddReporterFooter(*report, QStringLiteral(" گزارش گيرنده فعال :"), userName);
    return report;
}
