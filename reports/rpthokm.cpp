/*
 * Builds the printed personnel decree with its pay items. ReadDecreeRecords turns a
 * DecreeSelection (one decree, one employee, one unit or all active employees) into one statement
 * and shapes every column into the row set the layout binds. MakeDecreeReport wraps those records
 * in a DecreeReport, which lays out the page header, the identity and decree blocks, copies and
 * signatures, and applies the site's rules once. When the data initialises, a shared PayItemStore
 * reads the stored pay items of every record's salary decree in batches (and of the previous one
 * for the comparison layout). Each detail band then asks a PayItemsReport sub-report for its own
 * rows from that store.
 */
#include "reports/rpthokm.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/textkey.h"
#include "report/standardparts.h"
#include "session/messages.h"
#include "session/preferences.h"
#include "session/site.h"

#include <QTime>

#include <algorithm>
#include <array>

namespace {


// yyyymmdd (or yymmdd) -> yyyy/mm/dd; what is not a date stays as it is.
QString displayDate(const QVariant &stored)
{
    // The value is trimmed first, so a blank stored date comes back as an empty string rather than
    // as spaces.
    const QString s = stored.toString().trimmed();
    if (s.isEmpty())
        return s;
    QString compact = s;
    // A six-character value gets the two-digit prefix so the display routine always sees eight
    // digits: "990315" is passed on as "13990315".
    if (compact.size() == 6)
        compact.prepend(QStringLiteral("13"));
    const QString shown = ShamsiDisplayText(compact);
    // When ShamsiDisplayText cannot read the text it returns empty, and the trimmed input is shown
    // unchanged.
    return shown.isEmpty() ? s : shown;
}

// ---------------------------------------------------------------- records

// One column of the printed record: its name, the SQL that reads it and how
// the value is turned into what the layouts bind.
enum class Shape { Plain, Date, Flag, FlagNot, NoDash };
struct RecordColumn {
    QString name;
    QString sql;
    // Plain passes the database value through untouched; the other shapes are applied by shaped()
    // when the rows are copied out.
    Shape shape = Shape::Plain;
};

// The order of this list is a contract. buildRecordSql selects the columns in this order, and
// ReadDecreeRecords copies value i of each raw row into column i of the output by position.
// Inserting a column anywhere keeps both sides aligned, but a layout that reads by name must also
// be given that name.
QList<RecordColumn> recordColumns(bool inForce, bool pictures)
{
    QList<RecordColumn> c = {
        {QStringLiteral("PID"), QStringLiteral("P.Personelid")},
        {QStringLiteral("NAME"), QStringLiteral("P.PersOnelName")},
        {QStringLiteral("FAM"), QStringLiteral("P.PersonelFamily")},
    };
    // The national code and insurance number are only read when printing decrees in force, never
    // for a single decree from the editor.
    if (inForce) {
        c.append({QStringLiteral("codemelli"), QStringLiteral("P.CodeMelli")});
        c.append({QStringLiteral("numbimeh"), QStringLiteral("P.NumBimeh")});
    }
    c.append({
        {QStringLiteral("SHENAS"), QStringLiteral("P.IDNumber")},
        {QStringLiteral("BD"), QStringLiteral("P.BirthDate"), Shape::Date},
        {QStringLiteral("CS"), QStringLiteral("P.CitySodoor")},
        {QStringLiteral("CN"), QStringLiteral("C.Cityname")},
        {QStringLiteral("FN"), QStringLiteral("P.FatherName")},
        {QStringLiteral("Jns1"), QStringLiteral("P.Jensiat"), Shape::FlagNot},
        {QStringLiteral("Jns2"), QStringLiteral("P.Jensiat"), Shape::Flag},
        {QStringLiteral("VF"), QStringLiteral("VF.Vazeait")},
        {QStringLiteral("Vk"), QStringLiteral("VK.VazeaitKhedmat")},
        {QStringLiteral("RM"), QStringLiteral("RMO.ResonMoeaf"), Shape::NoDash},
        {QStringLiteral("hd"), QStringLiteral("P.HireDate"), Shape::Date},
        {QStringLiteral("A"), QStringLiteral("A.AhkamId")},
        {QStringLiteral("DS"), QStringLiteral("SA.DateStart"), Shape::Date},
        {QStringLiteral("Jb"), QStringLiteral("A.JobID")},
        {QStringLiteral("Tjb"), QStringLiteral("J.titeljob")},
        {QStringLiteral("TjbOld"), QStringLiteral("PJ.titeljob")},
        {QStringLiteral("HT"), QStringLiteral("A.HokmType")},
        {QStringLiteral("HDS"), QStringLiteral("SA.HokmDes")},
        {QStringLiteral("DSo"), QStringLiteral("SA.DateSodoor"), Shape::Date},
        {QStringLiteral("Hn"), QStringLiteral("A.Hokm_No")},
        {QStringLiteral("Gj"), QStringLiteral("SA.Rotbeh")},
        {QStringLiteral("GJOld"), QStringLiteral("PA.Rotbeh")},
        {QStringLiteral("P"), QStringLiteral("SA.Paye")},
        {QStringLiteral("R"), QStringLiteral("SA.Rotbeh_New")},
        {QStringLiteral("r"), QStringLiteral("J.groupjob")},
        {QStringLiteral("D"), QStringLiteral("D.depname")},
        {QStringLiteral("Madrak"), QStringLiteral("ST.AkharinMadrak")},
        {QStringLiteral("Reshteh"), QStringLiteral("COALESCE(RT.ReshteName, TRIM(ST.Reshteh))")},
        {QStringLiteral("SName"), QStringLiteral("S.stekhdamname")},
        {QStringLiteral("sname"), QStringLiteral("S.stekhdamname")},
        {QStringLiteral("Child"), QStringLiteral("kk.children")},
        {QStringLiteral("kindhokm"), QStringLiteral("KH.kindhokm")},
        {QStringLiteral("secname"), QStringLiteral("SEC.sectionname")},
        {QStringLiteral("mamorname"), QStringLiteral("M.MamorName")},
    });
    // The photo and logo columns exist only when the selection is in force and carries a logo. The
    // personelPic join that PP.Pic needs is added by buildRecordSql under the same condition.
    if (pictures) {
        c.append({QStringLiteral("pic"), QStringLiteral("PP.Pic")});
        // The NULL keeps the column's position in the select list; ReadDecreeRecords puts sel.logo
        // in this position of every row.
        c.append({QStringLiteral("Arm"), QStringLiteral("NULL")}); // the logo, added below
    }
    // SalaryAhkamId and PrevAhkamId are what PayItemStore::load collects and what the pay-items
    // sub-report reads from the host record.
    c.append({
        {QStringLiteral("Jobname"), QStringLiteral("JB.jobname")},
        {QStringLiteral("MadrakName"), QStringLiteral("MD.Madrak")},
        {QStringLiteral("SalaryAhkamId"), QStringLiteral("kk.salary_id")},
        {QStringLiteral("PrevAhkamId"), QStringLiteral("kk.prev_id")},
    });
    return c;
}

// The employee's last finished degree: the highest, then the latest.
const char *kLastDegree = "(SELECT s.STID FROM SavabeqTahsili s WHERE s.PersonelID = %1 AND s.IsFinished = 1 "
                          "ORDER BY s.AkharinMadrak DESC, s.ReciveDate DESC, s.StartDate DESC, s.STID DESC LIMIT 1)";

// Builds the statement in three stages: k picks the decree ids per employee, kk adds the salary
// decree before the one in force, and the outer query joins everything the columns name. Bind
// values are appended to binds in the same order as the ? marks appear in the text. Callers must
// pass an empty date for the Decree scope, as ReadDecreeRecords does.
QString buildRecordSql(const DecreeSelection &sel, const QList<RecordColumn> &cols, QVariantList &binds)
{
    const bool inForce = sel.scope != DecreeSelection::Scope::Decree;
    QString k;
    if (inForce) {
        // Per employee: the personnel decree in force (printed), the salary
        // decree in force, and the latest decree of any kind (place of work).
        const QString until = sel.date.isEmpty() ? QString() : QStringLiteral(" AND a.DateStart <= ?");
        // who is the WHERE of k; whoBinds is kept apart so its values land after the two date
        // binds.
        QString who;
        QVariantList whoBinds;
        switch (sel.scope) {
        case DecreeSelection::Scope::Employee:
            who = QStringLiteral("p.Personelid = ?");
            whoBinds << sel.key;
            break;
        // Unit and AllActive both read every active employee here; the Unit scope narrows to the
        // decree's unit only in the outer WHERE.
        case DecreeSelection::Scope::Unit:
        case DecreeSelection::Scope::AllActive:
            who = QStringLiteral("p.Status = 1");
            break;
        // The Decree scope never reaches this branch, because inForce is false for it.
        case DecreeSelection::Scope::Decree:
            break;
        }
        // The printed decree is the latest personnel decree (IsPersonel = 1) and the salary decree
        // the latest with IsPersonel = 0, each started on or before the date when one is given.
        // Ties on DateStart go to the higher AhkamId. section_decree ignores both the kind and the
        // date, so the place of work comes from the very latest decree. st_id is the last finished
        // degree, and children counts Family rows with Relation 3.
        k = QStringLiteral(
                "SELECT p.Personelid AS pid, "
                "(SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 1%1 "
                "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS printed_id, "
                "(SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 0%1 "
                "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS salary_id, "
                "(SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = p.Personelid "
                "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1) AS section_decree, "
                "%2 AS st_id, "
                "(SELECT COUNT(*) FROM Family f WHERE f.Personelid = p.Personelid AND f.Relation = 3) AS children "
                "FROM personel p WHERE %3")
                .arg(until, QString::fromLatin1(kLastDegree).arg(QStringLiteral("p.Personelid")), who);
        // The date filter appears in two subqueries, so it is bound twice; with no date, no ? is
        // emitted and nothing is bound.
        if (!sel.date.isEmpty())
            binds << sel.date << sel.date;
        binds << whoBinds;
    } else {
        // The decree itself; children born by its start date.
        k = QStringLiteral("SELECT a.PersonelID AS pid, a.AhkamId AS printed_id, a.AhkamId AS salary_id, "
                           "a.AhkamId AS section_decree, %1 AS st_id, "
                           "(SELECT COUNT(*) FROM Family f WHERE f.Personelid = a.PersonelID AND f.Relation = 3 "
                           "AND f.BirthDate <= a.DateStart) AS children "
                           "FROM Ahkam a WHERE a.AhkamId = ?")
                .arg(QString::fromLatin1(kLastDegree).arg(QStringLiteral("a.PersonelID")));
        // The one decree is its own printed, salary and section decree. Children are counted only
        // when born on or before its start date.
        binds << sel.key;
    }
    // The salary decree before the one in force.
    const QString kk = QStringLiteral(
        "SELECT k.pid, k.printed_id, k.salary_id, k.section_decree, k.st_id, k.children, "
        "(SELECT b.AhkamId FROM Ahkam b INNER JOIN Ahkam c ON c.AhkamId = k.salary_id "
        "WHERE b.PersonelID = k.pid AND b.IsPersonel = 0 "
        "AND (b.DateStart < c.DateStart OR (b.DateStart = c.DateStart AND b.AhkamId < c.AhkamId)) "
        "ORDER BY b.DateStart DESC, b.AhkamId DESC LIMIT 1) AS prev_id "
        "FROM k WHERE k.printed_id IS NOT NULL");

    // The select list follows cols, so the raw rows come back with the same column positions as
    // the records ReadDecreeRecords builds. kk drops employees with no printed decree. prev_id is
    // the latest salary decree strictly before the one in force, with AhkamId breaking a tie on
    // the same start date.
    QStringList select;
    for (const RecordColumn &c : cols)
        select << c.sql;
    // The decree's unit, post and employment type must be there when
    // printing decrees in force; the editor's decree prints whatever it has.
    const QString must = inForce ? QStringLiteral("INNER JOIN") : QStringLiteral("LEFT JOIN");
    // %4 becomes INNER JOIN or LEFT JOIN for the decree's employment type, unit and post only.
    // Every other lookup is a LEFT JOIN, so a missing code, city or degree leaves its column NULL
    // instead of dropping the employee.
    QString sql = QStringLiteral("WITH k AS (%1), kk AS (%2) SELECT %3 FROM kk "
                                 "INNER JOIN Ahkam A ON A.AhkamId = kk.printed_id "
                                 "INNER JOIN personel P ON P.Personelid = kk.pid "
                                 "%4 Stekhdam S ON S.stekhdamid = A.StekhdamID "
                                 "%4 Departeman D ON D.depid = A.DepID "
                                 "%4 jobs J ON J.jobid = A.JobID "
                                 "LEFT JOIN Ahkam SA ON SA.AhkamId = kk.salary_id "
                                 "LEFT JOIN Ahkam PA ON PA.AhkamId = kk.prev_id "
                                 "LEFT JOIN jobs PJ ON PJ.jobid = PA.JobID "
                                 "LEFT JOIN KindHokm KH ON KH.pkid = SA.HokmType "
                                 "LEFT JOIN Ahkam LA ON LA.AhkamId = kk.section_decree "
                                 "LEFT JOIN section SEC ON SEC.sectionid = LA.SectionID "
                                 "LEFT JOIN Mamor M ON M.MamorId = A.MamorID "
                                 "LEFT JOIN city C ON C.cityCode = P.CitySodoor "
                                 "LEFT JOIN tblVazeaitFamilly VF ON VF.id = P.VazeaitFamilly "
                                 "LEFT JOIN tblVazeaitKhedmat VK ON VK.id = P.VazeaitKhedmat "
                                 "LEFT JOIN tblResonMoeaf RMO ON RMO.id = P.ResonMoeaf "
                                 "LEFT JOIN Post PO ON PO.pkid = J.postid "
                                 "LEFT JOIN job JB ON JB.jobcode = PO.jobcode "
                                 "LEFT JOIN SavabeqTahsili ST ON ST.STID = kk.st_id "
                                 "LEFT JOIN tblMadrak MD ON MD.MadrakId = ST.AkharinMadrak "
                                 "LEFT JOIN tblReshteTahsili RT ON RT.RTID = ST.reshtetahsiliID ")
                      .arg(k, kk, select.join(QStringLiteral(", ")), must);
    // The photo join is only added when the picture columns were requested; without it, PP.Pic in
    // the select list would have no table to read from.
    if (!sel.logo.isEmpty() && inForce)
        sql += QStringLiteral("LEFT JOIN personelPic PP ON PP.PersonelId = P.Personelid ");
    // The unit key is bound last because its ? is the last one in the text. The filter is on the
    // printed decree's unit, not on the employee's current record.
    if (sel.scope == DecreeSelection::Scope::Unit) {
        sql += QStringLiteral("WHERE D.depid = ? ");
        binds << sel.key;
    }
    // Employee order is the print order, one page per decree.
    sql += QStringLiteral("ORDER BY P.Personelid");
    return sql;
}

// Shapes one raw value for the layouts. Dates become display text, flags become the strings
// "True"/"False" that the check boxes bind, and a lone "-" reason becomes empty.
QVariant shaped(const QVariant &v, Shape shape)
{
    switch (shape) {
    case Shape::Plain:
        return v;
    case Shape::Date:
        // A NULL date stays NULL so the field prints blank rather than the text of an empty value.
        return v.isNull() ? v : QVariant(displayDate(v));
    case Shape::Flag:
        // Anything but 1, including NULL, gives "False".
        return v.toInt() == 1 ? QStringLiteral("True") : QStringLiteral("False");
    case Shape::FlagNot:
        return v.toInt() == 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Shape::NoDash: {
        const QString s = v.toString().trimmed();
        // Only a value that is exactly "-" after trimming is blanked; any other value is returned
        // untrimmed, as stored.
        return s == QLatin1String("-") ? QString() : v.toString();
    }
    }
    return v;
}

// ---------------------------------------------------------------- pay items

struct StoredItem {
    // The decree the item belongs to; readStoredItems groups its result by this.
    qint64 decree = 0;
    // The item's typem, kept as a QVariant so a NULL type stays distinguishable from zero for the
    // group headings.
    QVariant tm;
    QString name;
    qint64 id = 0;
    qint64 amount = 0;
    qint64 order = 0; // Mazaya.rm
};

// Stored items of many decrees at once, a few hundred keys per statement.
QHash<qint64, QList<StoredItem>> readStoredItems(Connection &c, QList<qint64> decrees, bool allItems)
{
    // Result: decree id to its items. A decree with no stored items has no entry, and callers read
    // it with value(), which gives an empty list.
    QHash<qint64, QList<StoredItem>> out;
    // Sorting and de-duplicating keeps one key per decree even when salary and previous ids repeat
    // across records.
    std::sort(decrees.begin(), decrees.end());
    decrees.erase(std::unique(decrees.begin(), decrees.end()), decrees.end());
    // An id of 0 stands for no decree (NULL ids read as 0 through toLongLong), so it is never
    // queried.
    decrees.removeAll(0);
    // Keys go out in slices of 400 bound marks per statement. For example, 950 distinct decrees
    // take three statements of 400, 400 and 150 keys.
    constexpr int kChunk = 400;
    for (qsizetype from = 0; from < decrees.size(); from += kChunk) {
        const QList<qint64> part = decrees.mid(from, kChunk);
        QStringList marks;
        QVariantList binds;
        for (qint64 d : part) {
            marks << QStringLiteral("?");
            binds << d;
        }
        // Unless every item is asked for, only active benefit items of types 1 and 2 are read.
        const QString filter = allItems ? QString()
                                        : QStringLiteral(" AND m.ISmazaya = 1 AND m.isactive = 1 AND m.TypeMazId IN (1, 2)");
        // Row positions 0 to 5 below follow this select list.
        const RowSet rows = c.rows(QStringLiteral("SELECT ma.AhkamId, m.typem, m.MazayaName, m.MazayaId, ma.RiyalMazaya, m.rm "
                                                  "FROM MazayaAhkam ma INNER JOIN Mazaya m ON m.MazayaId = ma.MazayaId "
                                                  "WHERE ma.AhkamId IN (%1)%2")
                                       .arg(marks.join(QStringLiteral(", ")), filter),
                                   binds);
        for (const QVariantList &r : rows.rows) {
            StoredItem it;
            it.decree = r.value(0).toLongLong();
            it.tm = r.value(1);
            it.name = r.value(2).toString();
            it.id = r.value(3).toLongLong();
            it.amount = r.value(4).toLongLong();
            it.order = r.value(5).toLongLong();
            // Rows are appended in the order the statement returns them; payRows and
            // comparisonRows sort them afterwards.
            out[it.decree].append(it);
        }
    }
    return out;
}

// Base-wage items first (typem descending), then by amount descending (or
// by the item's print order at the site MORVANPERSONNEL).
RowSet payRows(const QList<StoredItem> &items, bool byItemOrder)
{
    // The sort works on a copy, so the stored list in PayItemStore keeps its read order.
    QList<StoredItem> sorted = items;
    // Higher typem first, so base-wage items (nonzero typem) come before benefits (zero), giving
    // the sub-report's TM groups their order. A NULL typem reads as 0 here.
    std::sort(sorted.begin(), sorted.end(), [byItemOrder](const StoredItem &a, const StoredItem &b) {
        const int ta = a.tm.toInt(), tb = b.tm.toInt();
        if (ta != tb)
            return ta > tb;
        // Within a type, the larger amount comes first, or the larger rm when ordering by print
        // order. For example, amounts 700, 1200 and 300 print as 1200, 700, 300.
        const qint64 ka = byItemOrder ? a.order : a.amount, kb = byItemOrder ? b.order : b.amount;
        if (ka != kb)
            return ka > kb;
        // Equal keys fall back to the item id, so the order is the same on every run.
        return a.id < b.id;
    });
    RowSet set;
    set.columns = {QStringLiteral("TM"), QStringLiteral("MN"), QStringLiteral("Mazayaid"), QStringLiteral("RM")};
    for (const StoredItem &it : sorted)
        set.rows.append({it.tm, it.name, it.id, it.amount});
    return set;
}

// Every active decree item with its amount now and in the previous decree,
// where either is not zero.
RowSet comparisonRows(const QList<StoredItem> &now, const QList<StoredItem> &before)
{
    // One line per item id. rm sums the amounts in the decree now and old sums those in the
    // previous one.
    struct Line {
        QVariant tm;
        QString name;
        qint64 id = 0;
        qint64 rm = 0, old = 0;
    };
    QList<Line> lines;
    // Finds the line of an item by id with a linear search, appending a new zeroed line the first
    // time an id is met. The type and name come from whichever list holds the item first, the
    // current decree before the previous one.
    auto lineOf = [&lines](const StoredItem &it) -> Line & {
        for (Line &l : lines)
            if (l.id == it.id)
                return l;
        // The reference stays valid only until the next append; each caller uses it at once.
        lines.append({it.tm, it.name, it.id, 0, 0});
        return lines.last();
    };
    // Amounts are added, not assigned, so two stored rows of the same item in one decree are
    // summed.
    for (const StoredItem &it : now)
        lineOf(it).rm += it.amount;
    // An item found only in the previous decree still gets a line, with rm 0. For example, old 200
    // gives RMChange -200.
    for (const StoredItem &it : before)
        lineOf(it).old += it.amount;
    // Same order as payRows by amount, but on the current amount: an item that has dropped to 0
    // sorts last in its type.
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        if (a.tm.toInt() != b.tm.toInt())
            return a.tm.toInt() > b.tm.toInt();
        if (a.rm != b.rm)
            return a.rm > b.rm;
        return a.id < b.id;
    });
    RowSet set;
    set.columns = {QStringLiteral("TM"), QStringLiteral("MN"), QStringLiteral("Mazayaid"), QStringLiteral("RM"),
                   QStringLiteral("RMOld"), QStringLiteral("RMChange")};
    // Lines that are zero on both sides are left out. For example, now 500 and before 300 print
    // with RMChange 200.
    for (const Line &l : lines)
        if (l.rm != 0 || l.old != 0)
            set.rows.append({l.tm, l.name, l.id, l.rm, l.old, l.rm - l.old});
    return set;
}

// The pay items of every record of a print, read when the print starts.
struct PayItemStore {
    // Decides both which keys load() reads and how rowsFor() builds the rows.
    PayItemLayout layout = PayItemLayout::RptMozd;
    bool allItems = false;
    bool byItemOrder = false;
    QHash<qint64, QList<StoredItem>> items;

    // Must run before any sub-report asks for rows; DecreeReport calls it from onDataInitialize.
    // All pay items of the print are read at once instead of one statement per decree.
    void load(Connection &c, const RowSet &records)
    {
        const int salary = records.column(QStringLiteral("SalaryAhkamId"));
        const int previous = records.column(QStringLiteral("PrevAhkamId"));
        QList<qint64> keys;
        for (const QVariantList &r : records.rows) {
            keys << r.value(salary).toLongLong();
            // Only the comparison layout needs the previous salary decree's items.
            if (layout == PayItemLayout::RptMozdNew)
                keys << r.value(previous).toLongLong();
        }
        // Replaces whatever was loaded before, so a print that initialises twice reads afresh.
        items = readStoredItems(c, keys, allItems);
    }
    // Decrees that were not loaded, or that have no items, give an empty row set, and the
    // sub-report prints nothing for them.
    RowSet rowsFor(qint64 salary, qint64 previous) const
    {
        if (layout == PayItemLayout::RptMozdNew)
            return comparisonRows(items.value(salary), items.value(previous));
        return payRows(items.value(salary), byItemOrder);
    }
};

// ---------------------------------------------------------------- sub-layouts

const QString kBaseWageHeading = QStringLiteral("مــزد مبنـــا ");
const QString kBenefitsHeading = QStringLiteral("مـزايـــا");
const QString kNoTypeHeading = QStringLiteral("مزد و مزايا");
const QString kBaseWageTotal = QStringLiteral("جــمع مزد مبنا");
const QString kGrandTotal = QStringLiteral("جــمع كل مزد و مزايا");

// The pay-items sub-report of one decree. It groups the rows by TM, prints a heading per group,
// one line per item, and a group footer with totals. The comparison form adds the previous amount
// and the change as two further columns.
class PayItemsReport : public Report {
public:
    PayItemsReport(PayItemLayout layout, const RowSet &rows)
    {
        title = PayItemLayoutName(layout);
        // A decree with no pay items still prints, as an empty sub-report.
        checkEmpty = false;
        setRecordset(rows);
        const bool compare = layout == PayItemLayout::RptMozdNew;
        // "##,###" leaves a zero empty; the comparison shows its zeros and
        // negative changes.
        const QString money = compare ? QStringLiteral("#,##0") : QStringLiteral("##,###");
        // The widths add up to the sub-report's frame in the decree: 170 + 95 + 30 = 295 for the
        // normal form, and 295 + 2 × 95 = 485 with the two comparison columns.
        const qreal nameW = 170, amountW = 95, unitW = 30, row = 14;
        const QColor head(230, 230, 230);

        ReportSection &h = reportHeader();
        h.label(QStringLiteral("عنـوان"), 0, 0, nameW, 15).aligned(RptAlign::Center).bold().framed().filled(head);
        h.label(QStringLiteral("مبلــغ"), nameW, 0, amountW + unitW, 15).aligned(RptAlign::Center).bold().framed().filled(head);
        if (compare) {
            h.label(QStringLiteral("حكم قبل"), nameW + amountW + unitW, 0, amountW, 15).aligned(RptAlign::Center).bold().framed().filled(head);
            h.label(QStringLiteral("تغيير"), nameW + 2 * amountW + unitW, 0, amountW, 15).aligned(RptAlign::Center).bold().framed().filled(head);
        }

        // Grouping on TM relies on the rows arriving sorted by TM, as payRows and comparisonRows
        // produce them.
        ReportGroup &g = addGroup(QStringLiteral("TM"));
        g.header.label(QString(), 0, 1, nameW, row).named(QStringLiteral("lblGroup")).bold();
        // A NULL or blank TM gives the combined heading; otherwise a nonzero TM is the base wage
        // and zero is the benefits.
        g.header.onFormat = [](ReportSection &s) {
            const QVariant tm = s.report().value(QStringLiteral("TM"));
            QString text;
            if (tm.isNull() || tm.toString().trimmed().isEmpty())
                text = kNoTypeHeading;
            else
                text = tm.toInt() != 0 ? kBaseWageHeading : kBenefitsHeading;
            s[QStringLiteral("lblGroup")].text = text;
        };

        ReportSection &d = detail();
        d.field(QStringLiteral("MN"), 0, 0, nameW, row).named(QStringLiteral("txtMN"));
        d.field(QStringLiteral("RM"), nameW, 0, amountW, row).fmt(money).aligned(RptAlign::Leading).named(QStringLiteral("txtRM"));
        d.label(QStringLiteral("ريال"), nameW + amountW, 0, unitW, row).aligned(RptAlign::Center);
        if (compare) {
            d.field(QStringLiteral("RMOld"), nameW + amountW + unitW, 0, amountW, row).fmt(money).aligned(RptAlign::Leading);
            d.field(QStringLiteral("RMChange"), nameW + 2 * amountW + unitW, 0, amountW, row).fmt(money).aligned(RptAlign::Leading);
        }

        ReportSection &f = g.footer;
        // The rule spans the amount column and, in the comparison form, the two extra columns as
        // well.
        f.line(0, 0.5, nameW + amountW + unitW + (compare ? 2 * amountW : 0), 0.5, 0.5);
        f.label(QString(), 0, 2, nameW, row).named(QStringLiteral("lblTotal")).bold();
        // Two sum fields share one position: sumGroup totals the current group and sumAll runs
        // over everything printed so far. The footer's onFormat shows just one of them.
        f.field(QStringLiteral("RM"), nameW, 2, amountW, row).sum().fmt(money).aligned(RptAlign::Leading).bold().named(QStringLiteral("sumGroup"));
        f.field(QStringLiteral("RM"), nameW, 2, amountW, row).sum(RptRunning::All).fmt(money).aligned(RptAlign::Leading).bold().named(QStringLiteral("sumAll"));
        f.label(QStringLiteral("ريال"), nameW + amountW, 2, unitW, row).aligned(RptAlign::Center).bold();
        if (compare) {
            f.field(QStringLiteral("RMOld"), nameW + amountW + unitW, 2, amountW, row).sum().fmt(money).aligned(RptAlign::Leading).bold().named(QStringLiteral("sumOldGroup"));
            f.field(QStringLiteral("RMOld"), nameW + amountW + unitW, 2, amountW, row).sum(RptRunning::All).fmt(money).aligned(RptAlign::Leading).bold().named(QStringLiteral("sumOldAll"));
            f.field(QStringLiteral("RMChange"), nameW + 2 * amountW + unitW, 2, amountW, row).sum().fmt(money).aligned(RptAlign::Leading).bold().named(QStringLiteral("sumChangeGroup"));
            f.field(QStringLiteral("RMChange"), nameW + 2 * amountW + unitW, 2, amountW, row).sum(RptRunning::All).fmt(money).aligned(RptAlign::Leading).bold().named(QStringLiteral("sumChangeAll"));
        }
        // Three extra points below the totals separate one group from the next.
        f.height += 3;
        // After the base wage its own total; after the other items the
        // total of everything so far.
        f.onFormat = [compare](ReportSection &s) {
            const QVariant tm = s.report().value(QStringLiteral("TM"));
            // Same test as the heading, so the base-wage group is the one whose footer shows its
            // own total. For example, base items 1,000 and benefits 400 print 1,000 under the base
            // wage and 1,400 under the benefits.
            const bool base = !tm.isNull() && !tm.toString().trimmed().isEmpty() && tm.toInt() != 0;
            s[QStringLiteral("lblTotal")].text = base ? kBaseWageTotal : kGrandTotal;
            s[QStringLiteral("sumGroup")].visible = base;
            s[QStringLiteral("sumAll")].visible = !base;
            if (compare) {
                s[QStringLiteral("sumOldGroup")].visible = base;
                s[QStringLiteral("sumOldAll")].visible = !base;
                s[QStringLiteral("sumChangeGroup")].visible = base;
                s[QStringLiteral("sumChangeAll")].visible = !base;
            }
        };
    }
};

// ---------------------------------------------------------------- layouts

struct CaptionPair {
    QString caption;
    QString field;
    qreal captionWidth;
    qreal fieldWidth;
};

// One decree per page, built from the records of ReadDecreeRecords. The report holds the
// connection by reference, so the Connection must outlive the report, including its sub-reports
// and the organisational-level lookups made while formatting.
class DecreeReport : public Report {
public:
    DecreeReport(Connection &c, DecreeLayout layout, const RowSet &records, const DecreePrintSettings &settings, bool allItems)
        : m_c(c), m_layout(layout), m_settings(settings), m_site(SiteOf(settings.siteCode))
    {
        title = DecreeLayoutName(layout);
        setPaperCode(9);
        margins = QMarginsF(28, 24, 28, 24);
        font = QFont(QStringLiteral("Tahoma"), 9);
        setRecordset(records);
        SetupReportWindow(*this);
        // The store must exist before buildDetail, whose sub-report factory copies this shared
        // pointer; the factory and the report then keep the same store alive.
        m_store = std::make_shared<PayItemStore>();
        m_store->layout = PayItemLayoutOf(layout);
        m_store->allItems = allItems;
        // The site MORVANPERSONNEL orders its pay items by their print
        // order, in the normal sub-layout only.
        m_store->byItemOrder = m_store->layout == PayItemLayout::RptMozd && m_site == Site::Morvan;
        // The header and detail are laid out here, once; the per-decree changes happen in the
        // onFormat handlers.
        buildPageHeader();
        buildDetail();
        // m_records is read when the data initialises, after the assignment below; the pay items
        // of all records are loaded in one pass before the first page.
        onDataInitialize = [this](Report &) { m_store->load(m_c, m_records); };
        // The page header's logo handler also reads the first record's Arm column from this copy.
        m_records = records;
        onReportStart = [this](Report &r) { reportStart(r); };
    }

private:
    Connection &m_c;
    DecreeLayout m_layout;
    DecreePrintSettings m_settings;
    Site m_site = Site::Other;
    RowSet m_records;
    std::shared_ptr<PayItemStore> m_store;
    QByteArray m_logo;

    bool isMorvanLayout() const { return m_layout == DecreeLayout::ActRptHokmMorvan; }
    bool isPictureLayout() const { return m_layout == DecreeLayout::ActrpthokmPic; }
    bool isComparison() const { return m_layout == DecreeLayout::ActRptHokmWithChanges; }

    // When nothing is to be printed it returns at once. The comparison form skips the hire-date
    // check.
    void reportStart(Report &r)
    {
        if (Eof())
            return; // the engine says there is nothing to print
        if (isComparison())
            return;
        // The first decree must not start before the hire date.
        const QString hired = r.value(QStringLiteral("hd")).toString();
        const QString start = r.value(QStringLiteral("DS")).toString();
        // Only the first record is checked. The two values are the display texts made by
        // displayDate and are compared as text; an empty start date passes.
        if (!start.isEmpty() && hired > start) {
            showMessage(QStringLiteral("براي كد پرسنلي ") + r.value(QStringLiteral("PID")).toString()
                            + QStringLiteral(" تاريخ شروع حكم از تاريخ استخدام كوچكتر مي باشد "),
                        TitleText(MessageTitle::System));
            // The whole print stops after the message, not just this decree.
            Cancel();
        }
    }

    // ---- page header

    // Which header logo shows at this site, and whether the company name does.
    bool siteHasLogo() const
    {
        // The normal and picture-free layouts show the site logo at three sites; the site's own
        // form allows a longer list.
        static const QList<Site> normal = {Site::Wo, Site::Qu, Site::Ye};
        static const QList<Site> morvan = {Site::Wo, Site::Qu, Site::Ye, Site::Miro, Site::Morvan, Site::Brune, Site::Xi, Site::Ov, Site::Elm, Site::Z, Site::Personal};
        // The picture and comparison layouts never show the site logo, whatever the site.
        if (isPictureLayout() || isComparison())
            return false;
        return (isMorvanLayout() ? morvan : normal).contains(m_site);
    }
    bool showsCompanyName() const
    {
        static const QList<Site> named = {Site::Qu, Site::Ye, Site::Miro, Site::Morvan, Site::Brune, Site::Xi, Site::Ov, Site::Elm, Site::Z, Site::Personal};
        // The Wo site never shows the company name, in any layout.
        if (m_site == Site::Wo)
            return false;
        // On the site's own form, only the listed sites keep the name; every other layout keeps it
        // at every site but Wo.
        if (isMorvanLayout())
            return named.contains(m_site);
        return true; // designed with the name; the listed sites keep it
    }

    void buildPageHeader()
    {
        ReportSection &h = pageHeader();
        const qreal w = printableWidth();
        // The site logo and the company logo sit in the same frame; the header's onFormat shows at
        // most one of them.
        h.image(QImage(), w - 70, 0, 70, 52).named(QStringLiteral("imgSiteLogo"));
        h.image(QImage(), w - 70, 0, 70, 52).named(QStringLiteral("imgArm"));
        h.label(m_settings.companyName, 90, 0, w - 180, 20).named(QStringLiteral("lblCompany")).aligned(RptAlign::Center).bold().pointSize(12);
        h.label(QStringLiteral("(( حـــــكم كارگزينـــي)) "), 90, 22, w - 180, 22).named(QStringLiteral("lblHeading"))
            .aligned(RptAlign::Center).bold().pointSize(14);
        h.label(QStringLiteral(":تاريـخ "), 0, 4, 38, 14).named(QStringLiteral("lblDateCaption"));
        h.label(QString(), 38, 4, 120, 14).named(QStringLiteral("lblDate"));
        h.label(QStringLiteral(" : ساعت  "), 0, 20, 38, 14).named(QStringLiteral("lblTimeCaption"));
        h.label(QString(), 38, 20, 120, 14).named(QStringLiteral("lblTime"));
        // Only the site's own form has the second fixed image, placed beside the logo frame.
        if (isMorvanLayout())
            h.image(QImage(), w - 150, 0, 70, 52).named(QStringLiteral("imgMorvanFixed"));
        h.line(0, 56, w, 56, 0.8);
        h.height = 60;

        // Visibility and images that depend only on the site and layout are set once here, not per
        // page.
        h[QStringLiteral("lblCompany")].visible = showsCompanyName();
        ReportControl &logo = h[QStringLiteral("imgSiteLogo")];
        logo.visible = siteHasLogo();
        // The site logo is looked up by the site's code in the settings; a site with no entry gets
        // a null image.
        logo.image = m_settings.siteLogos.value(SiteCode(m_site));
        // control() returns null when the fixed image was not added, so this only applies to the
        // site's own form.
        if (ReportControl *fixed = h.control(QStringLiteral("imgMorvanFixed")))
            fixed->image = m_settings.siteLogos.value(QStringLiteral("MORVANPERSONNEL_FIXED"));
        // Date and time are taken at format time, so each page shows when it was printed.
        h.onFormat = [this](ReportSection &s) {
            const QString today = TodayShamsi(QStringLiteral("LONG"));
            s[QStringLiteral("lblDate")].text = WeekdayOfShamsi(today, QStringLiteral("LONG")) + QLatin1Char(' ') + ShamsiDisplayText(today);
            s[QStringLiteral("lblTime")].text = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
            // The company logo of the record (the same on every record).
            ReportControl &arm = s[QStringLiteral("imgArm")];
            // The company logo is read from the first record once and then kept, since
            // ReadDecreeRecords puts the same logo in every row. The company logo shows unless a
            // visible site logo actually has an image.
            if (arm.image.isNull()) {
                const int col = m_records.column(QStringLiteral("Arm"));
                if (col >= 0 && !m_records.rows.isEmpty())
                    arm.image = QImage::fromData(m_records.rows.first().value(col).toByteArray());
            }
            // A site logo takes the place of the company's.
            arm.visible = !(s[QStringLiteral("imgSiteLogo")].visible && !s[QStringLiteral("imgSiteLogo")].image.isNull());
        };
    }

    // ---- detail

    // A caption and its field, right to left; returns the next free `right`.
    qreal pair(ReportSection &d, const QString &caption, const QString &field, qreal right, qreal top, qreal cw, qreal fw)
    {
        // Controls are named "lbl" and "txt" plus the field, which is how formatDecree and
        // applySiteRules find them later, for example txtMadrak.
        d.label(caption, right, top, cw, 15).bold().pointSize(8.5).named(QStringLiteral("lbl") + field);
        d.field(field, right + cw, top, fw, 15).named(QStringLiteral("txt") + field);
        // The next pair starts 4 points after this one. For example, a pair at 0 with widths 62
        // and 134 returns 200, the value the decree number row continues from.
        return right + cw + fw + 4;
    }

    void buildDetail()
    {
        ReportSection &d = detail();
        // Each record starts on a new page.
        d.newPage = PageBreakBefore; // one page per decree
        const qreal w = printableWidth();
        // The comparison form also leaves room for the photo, though only the picture records
        // carry the pic column.
        const bool picture = isPictureLayout() || isComparison();
        const qreal photoW = 80;
        // The identity block; the picture, when printed, beside it on the left.
        const qreal body = picture ? w - photoW - 4 : w;
        // The identity block is three equal columns of the body width. third() places a pair in
        // column i, and the field takes what remains of the column after the caption and the
        // 4-point gap.
        const qreal col = body / 3;
        const qreal step = 18;

        qreal y = 6;
        auto third = [&](int i, const QString &caption, const QString &field, qreal cw) {
            pair(d, caption, field, i * col, y, cw, col - cw - 4);
        };
        // The frame is six rows of 18 points plus 8, that is 116 points high.
        d.box(0, 0, w, 6 * step + 8);
        third(0, QStringLiteral(" :شماره پرسنلي  "), QStringLiteral("PID"), 80);
        third(1, QStringLiteral(":نام  "), QStringLiteral("NAME"), 34);
        third(2, QStringLiteral(":  نام خانوادگي "), QStringLiteral("FAM"), 72);
        y += step;
        third(0, QStringLiteral(":نام پدر"), QStringLiteral("FN"), 50);
        third(1, QStringLiteral(":شماره شناسنامه "), QStringLiteral("SHENAS"), 82);
        third(2, QStringLiteral(":محل صدور"), QStringLiteral("CN"), 56);
        y += step;
        third(0, QStringLiteral(":تاريخ تولد"), QStringLiteral("BD"), 60);
        // The two sex check boxes bind the Jns2 and Jns1 flags that shaped() turned into
        // "True"/"False".
        d.label(QStringLiteral(":جنــسيت"), col, y, 52, 15).bold().pointSize(8.5);
        d.checkBox(QStringLiteral("Jns2"), col + 54, y, 40, 15).text = QStringLiteral("زن");
        d.checkBox(QStringLiteral("Jns1"), col + 96, y, 44, 15).text = QStringLiteral("مـرد");
        third(2, QStringLiteral(":وضعيت تأهل"), QStringLiteral("VF"), 64);
        y += step;
        third(0, QStringLiteral(" :تاريخ استخدام "), QStringLiteral("hd"), 80);
        d.label(QStringLiteral(":تعداد اولاد"), col, y, 64, 15).bold().pointSize(8.5);
        d.field(QStringLiteral("Child"), col + 66, y, 22, 15).named(QStringLiteral("txtChild")).aligned(RptAlign::Center);
        d.label(QStringLiteral("نفر"), col + 90, y, 26, 15);
        third(2, QStringLiteral(":نوع استخدام"), QStringLiteral("sname"), 66);
        y += step;
        // On the site's own form the field of study is left out, so the degree pair stands alone.
        qreal right = pair(d, QStringLiteral(":آخرين مدرك تحصيلي"), QStringLiteral("Madrak"), 0, y, 100, 100);
        if (!isMorvanLayout())
            pair(d, QStringLiteral(":رشته تحصيلي"), QStringLiteral("Reshteh"), right, y, 70, body - right - 70);
        y += step;
        right = pair(d, QStringLiteral(":وضعيت خدمت نظام وظيفه"), QStringLiteral("Vk"), 0, y, 130, 96);
        // The exemption reason fills the rest of the body width after the service-status pair.
        d.field(QStringLiteral("RM"), right, y, body - right, 15).named(QStringLiteral("txtRM"));
        // The photo spans the six identity rows on the left of the frame.
        if (picture)
            d.imageField(QStringLiteral("pic"), w - photoW, 4, photoW - 4, 6 * step).named(QStringLiteral("imgPic"));

        // The decree.
        y = 6 * step + 18;
        // The decree block starts below the identity frame: y = 6 × 18 + 18 = 126, and its frame
        // begins 5 points higher, at 121.
        const qreal top = y - 5;
        right = pair(d, QStringLiteral(":نوع حـــكم "), QStringLiteral("kindhokm"), 0, y, 62, 134);
        right = pair(d, QStringLiteral(":تاريخ اجراي حكـم"), QStringLiteral("DS"), right, y, 90, 66);
        pair(d, QStringLiteral(" :تاريخ صدور"), QStringLiteral("DSo"), right, y, 64, w - right - 64);
        y += step;
        // The decree number.
        d.label(QStringLiteral(":شماره حكم"), 0, y, 62, 15).bold().pointSize(8.5).named(QStringLiteral("lblHokmNo"));
        d.field(QStringLiteral("Hn"), 62, y, 134, 15).named(QStringLiteral("txtHokmNo"));
        // 200 continues the decree number row right after the caption and field just placed (62 +
        // 134 + 4).
        right = 200;
        // The comparison form prints new against old for the post and the group, then the base and
        // the rank, instead of the job code and level rows.
        if (isComparison()) {
            y += step;
            right = pair(d, QStringLiteral(":سمت جديد"), QStringLiteral("Tjb"), 0, y, 62, w / 2 - 66);
            pair(d, QStringLiteral(":سمت قديم"), QStringLiteral("TjbOld"), right, y, 62, w - right - 62);
            y += step;
            right = pair(d, QStringLiteral(":گروه جديد"), QStringLiteral("Gj"), 0, y, 62, w / 2 - 66);
            pair(d, QStringLiteral(":گروه قديم"), QStringLiteral("GJOld"), right, y, 62, w - right - 62);
            y += step;
            right = pair(d, QStringLiteral(":پايه"), QStringLiteral("P"), 0, y, 62, w / 2 - 66);
            pair(d, QStringLiteral(":رتبـه "), QStringLiteral("R"), right, y, 62, w - right - 62);
        } else {
            pair(d, QStringLiteral(":عنوان پست "), QStringLiteral("Tjb"), right, y, 62, w - right - 62);
            y += step;
            right = pair(d, QStringLiteral(":كـد شغل"), QStringLiteral("Jb"), 0, y, 62, 60);
            // The site's own form has no organisational level and no group, base and rank row.
            if (!isMorvanLayout()) {
                // The caption and the level apart, as every other pair.
                d.label(QStringLiteral(" : سطح سازماني"), right, y, 80, 15).bold().pointSize(8.5).named(QStringLiteral("lblLevel"));
                d.field(QStringLiteral("r"), right + 84, y, 106, 15).named(QStringLiteral("txtLevel"));
                right += 84 + 106 + 4;
            }
            // The post's job, shown by site.
            d.field(QStringLiteral("Jobname"), right, y, w - right, 15).named(QStringLiteral("lblJobTitle")).withPattern(QStringLiteral(":  عنوان شغل %1"));
            d[QStringLiteral("lblJobTitle")].visible = false;
            if (!isMorvanLayout()) {
                y += step;
                const qreal third3 = w / 3;
                pair(d, QStringLiteral(":گروه"), QStringLiteral("Gj"), 0, y, 40, third3 - 44);
                pair(d, QStringLiteral(":پايه"), QStringLiteral("P"), third3, y, 40, third3 - 44);
                pair(d, QStringLiteral(":رتبـه "), QStringLiteral("R"), 2 * third3, y, 40, third3 - 44);
            }
        }
        y += step;
        pair(d, QStringLiteral(":واحـد سازماني"), QStringLiteral("D"), 0, y, 80, w - 84);
        y += step;
        right = pair(d, QStringLiteral(":مکان استقرار"), QStringLiteral("secname"), 0, y, 74, 200);
        pair(d, QStringLiteral(": مامور به"), QStringLiteral("mamorname"), right, y, 60, w - right - 60);
        y += step;
        d.label(QStringLiteral(" :  شرح حكم "), 0, y, 62, 15).bold().pointSize(8.5);
        // The description field is 30 points high with wrapping switched off and the text set at
        // the top.
        d.field(QStringLiteral("HDS"), 62, y, w - 62, 30).named(QStringLiteral("txtHDS")).wrapping(false);
        d[QStringLiteral("txtHDS")].vAlign = Qt::AlignTop;
        y += 34;
        // The decree frame is drawn after the rows, since its height depends on how many rows the
        // layout added.
        d.box(0, top, w, y - top);

        // Pay items.
        y += 8;
        const PayItemLayout sub = PayItemLayoutOf(m_layout);
        // The frame width matches the column widths of PayItemsReport, and the sub-report is
        // centred on the page.
        const qreal subW = sub == PayItemLayout::RptMozdNew ? 485 : 295;
        auto store = m_store;
        // The factory runs per decree, taking the record's salary and previous ids from the host.
        // It builds a fresh PayItemsReport from rows already in the store, without a statement of
        // its own.
        d.subReport(
             [store](Report &host) -> std::unique_ptr<Report> {
                 const RowSet rows = store->rowsFor(host.value(QStringLiteral("SalaryAhkamId")).toLongLong(),
                                                    host.value(QStringLiteral("PrevAhkamId")).toLongLong());
                 return std::make_unique<PayItemsReport>(store->layout, rows);
             },
             (w - subW) / 2, y, subW, 30)
            .named(QStringLiteral("subPayItems"));
        y += 40;

        // Copies.
        const qreal copyW = 110;
        d.label(QStringLiteral(":نسخـه"), 0, y, 40, 15).bold().named(QStringLiteral("lblCopy"));
        d.checkBox(QString(), 44, y, copyW, 15).named(QStringLiteral("chkCopy1"));
        d.checkBox(QString(), 44 + copyW, y, copyW, 15).named(QStringLiteral("chkCopy2"));
        d.checkBox(QString(), 44 + 2 * copyW, y, copyW, 15).named(QStringLiteral("chkCopy3"));
        // This caption survives applySiteRules only on the site's own form at the Morvan site.
        d[QStringLiteral("chkCopy2")].text = QStringLiteral("مالي"); // design caption
        y += 28;

        // Signatures.
        const qreal block = w / 3;
        // Three signature blocks of a third of the width each. The names and titles are filled
        // from the settings by applySiteRules.
        for (int i = 0; i < 3; ++i) {
            const qreal r = i * block;
            d.line(r + 20, y, r + block - 20, y, 0.5).named(QStringLiteral("lnSign%1").arg(i + 1));
            d.label(QStringLiteral(".  :نام و نام خانوادگي "), r, y + 4, block, 14).aligned(RptAlign::Center).named(QStringLiteral("lblSignCaption%1").arg(i + 1));
            d.label(QString(), r, y + 19, block, 14).aligned(RptAlign::Center).bold().named(QStringLiteral("lblEmza%1").arg(i + 1));
            d.label(QString(), r, y + 34, block, 14).aligned(RptAlign::Center).named(QStringLiteral("lblEmzaCap%1").arg(i + 1));
        }
        // The detail ends 52 points below the signature lines, enough for the line, caption, name
        // and title.
        d.height = y + 52;

        // The site rules must run after every control they name has been created.
        applySiteRules(d);
        d.onFormat = [this](ReportSection &s) { formatDecree(s); };
    }

    // What the site changes once, before the first decree.
    void applySiteRules(ReportSection &d)
    {
        // signatureName and signatureTitle are indexed 0 to 2, one per block.
        for (int i = 0; i < 3; ++i) {
            d[QStringLiteral("lblEmza%1").arg(i + 1)].text = m_settings.signatureName[i];
            d[QStringLiteral("lblEmzaCap%1").arg(i + 1)].text = m_settings.signatureTitle[i];
        }
        QStringList copies = {QStringLiteral("شاغل- صورتي"), QStringLiteral("مالي - آبي"), QStringLiteral("منابع انساني- سفيد")};
        // The Wo site uses plain copy names; every other site keeps the colour names.
        if (m_site == Site::Wo)
            copies = {QStringLiteral("شاغل"), QStringLiteral("مالي"), QStringLiteral("اداري")};
        // Index 1 is skipped only on the site's own form at that site, keeping the finance caption
        // set in buildDetail.
        for (int i = 0; i < 3; ++i) {
            // The site's own Morvan form keeps its design caption for finance.
            if (i == 1 && isMorvanLayout() && m_site == Site::Morvan)
                continue;
            d[QStringLiteral("chkCopy%1").arg(i + 1)].text = copies[i];
        }
        // At the Qu site the copies and signature lines are hidden; the signature captions, names
        // and titles stay.
        if (m_site == Site::Qu) {
            for (const QString &name : {QStringLiteral("chkCopy1"), QStringLiteral("chkCopy2"), QStringLiteral("chkCopy3"),
                                        QStringLiteral("lblCopy"), QStringLiteral("lnSign1"),
                                        QStringLiteral("lnSign2"), QStringLiteral("lnSign3")})
                d[name].visible = false;
        }
        // The job title shows on the normal layout at every site but Wo and Z; the Z rule below
        // sets its own pattern.
        if (m_layout == DecreeLayout::ActRptHokm && m_site != Site::Wo && m_site != Site::Z)
            d[QStringLiteral("lblJobTitle")].visible = true;
        // At the Z site the picture layout shows it too, with a shorter caption pattern.
        if ((m_layout == DecreeLayout::ActRptHokm || isPictureLayout()) && m_site == Site::Z) {
            ReportControl &job = d[QStringLiteral("lblJobTitle")];
            job.visible = true;
            job.pattern = QStringLiteral("عنوان شغل:%1");
        }
    }

    // Per decree.
    void formatDecree(ReportSection &s)
    {
        // The last degree as text.
        ReportControl &degree = s[QStringLiteral("txtMadrak")];
        // The degree is read from the control's bound value, the code that came from
        // ST.AkharinMadrak.
        const QVariant code = degree.value;
        QString text = DegreeCodeText(code);
        bool isCode = false;
        const int n = code.toString().trimmed().toInt(&isCode);
        // A numeric code outside 0 to 9 has no fixed text, so the degree's name from tblMadrak is
        // used when present. A non-numeric value is printed as it is.
        if (isCode && (n < 0 || n > 9)) {
            const QString name = value(QStringLiteral("MadrakName")).toString();
            if (!name.isEmpty())
                text = name;
        }
        degree.text = text;
        // The organisational level at the site ZPERSONAL.
        if (m_site == Site::Z && (m_layout == DecreeLayout::ActRptHokm || isPictureLayout())) {
            // The level field does not exist on the site's own form, hence the null check. This
            // runs a statement for every decree printed.
            if (ReportControl *level = s.control(QStringLiteral("txtLevel")))
                level->text = organisationalLevel(value(QStringLiteral("A")).toLongLong());
        }
    }

    // The level of the decree's post whose job group equals the decree's Rotbeh. With several
    // matches, the one with the lowest jobattribute pkid wins.
    QString organisationalLevel(qint64 decree)
    {
        const bool pictures = isPictureLayout();
        // The picture layout shows the job's name; the normal one shows the level's title from
        // Sath_E_Sazemani. Both are followed by the attribute code.
        const QString sql = pictures
            ? QStringLiteral("SELECT jb.jobname, ja.Attrcode FROM Ahkam ah INNER JOIN jobs j ON ah.JobID = j.jobid "
                             "INNER JOIN Post po ON j.postid = po.pkid INNER JOIN job jb ON jb.jobcode = po.jobcode "
                             "INNER JOIN jobattribute ja ON ja.jobcode = jb.jobcode "
                             "WHERE ah.AhkamId = ? AND ja.jobgroup = ah.Rotbeh ORDER BY ja.pkid LIMIT 1")
            : QStringLiteral("SELECT ss.titelRade, ja.Attrcode FROM Ahkam ah INNER JOIN jobs j ON ah.JobID = j.jobid "
                             "INNER JOIN Post po ON j.postid = po.pkid INNER JOIN job jb ON jb.jobcode = po.jobcode "
                             "INNER JOIN jobattribute ja ON ja.jobcode = jb.jobcode "
                             "INNER JOIN Sath_E_Sazemani ss ON ss.radeid = po.radeid "
                             "WHERE ah.AhkamId = ? AND ja.jobgroup = ah.Rotbeh ORDER BY ja.pkid LIMIT 1");
        const RowSet r = m_c.rows(sql, {decree});
        // A decree with no matching post attribute prints an empty level.
        if (r.isEmpty())
            return QString();
        // The title and the attribute code are joined by two spaces.
        return r.value(0, 0).toString() + QStringLiteral("  ") + r.value(0, 1).toString();
    }
};

} // namespace

// ---------------------------------------------------------------- public

QString DecreeLayoutName(DecreeLayout layout)
{
    // These names are the layouts' titles and the ones PayItemLayoutOf and callers refer to.
    switch (layout) {
    case DecreeLayout::ActRptHokm: return QStringLiteral("ActRptHokm");
    case DecreeLayout::ActrpthokmPic: return QStringLiteral("ActrpthokmPic");
    case DecreeLayout::ActRptHokmMorvan: return QStringLiteral("ActRptHokmMorvan");
    case DecreeLayout::ActRptHokmWithChanges: return QStringLiteral("ActRptHokmWithChanges");
    }
    return QString();
}

QString PayItemLayoutName(PayItemLayout layout)
{
    switch (layout) {
    case PayItemLayout::RptMozd: return QStringLiteral("RptMozd");
    case PayItemLayout::rptmozPic: return QStringLiteral("rptmozPic");
    case PayItemLayout::RptMozdNew: return QStringLiteral("RptMozdNew");
    }
    return QString();
}

// The comparison print wins over the site. Otherwise the Morvan site always gets its own form,
// even when a picture print was asked for.
DecreeLayout ChooseDecreeLayout(const QString &siteCode, DecreePrintKind kind)
{
    if (kind == DecreePrintKind::Compare)
        return DecreeLayout::ActRptHokmWithChanges;
    if (SiteOf(siteCode) == Site::Morvan)
        return DecreeLayout::ActRptHokmMorvan;
    return kind == DecreePrintKind::Picture ? DecreeLayout::ActrpthokmPic : DecreeLayout::ActRptHokm;
}

// Both the normal layout and the site's own form use the normal pay-items form.
PayItemLayout PayItemLayoutOf(DecreeLayout layout)
{
    switch (layout) {
    case DecreeLayout::ActrpthokmPic: return PayItemLayout::rptmozPic;
    case DecreeLayout::ActRptHokmWithChanges: return PayItemLayout::RptMozdNew;
    case DecreeLayout::ActRptHokm:
    case DecreeLayout::ActRptHokmMorvan: break;
    }
    return PayItemLayout::RptMozd;
}

// The company name is read from the first Initial row by InitialID.
DecreePrintSettings ReadDecreePrintSettings(Connection &personnel)
{
    DecreePrintSettings s;
    const SitePreferences p = ReadPreferences(personnel);
    s.siteCode = p.SiteCode;
    s.signatureName[0] = p.SignatureName1;
    s.signatureName[1] = p.SignatureName2;
    s.signatureName[2] = p.SignatureName3;
    s.signatureTitle[0] = p.SignatureTitle1;
    s.signatureTitle[1] = p.SignatureTitle2;
    s.signatureTitle[2] = p.SignatureTitle3;
    // scalar() on an empty Initial table gives an invalid QVariant, whose toString() is empty, so
    // the header prints no name.
    s.companyName = personnel.scalar(QStringLiteral("SELECT CompanyName FROM Initial ORDER BY InitialID LIMIT 1")).toString();
    return s;
}

// The logo bytes come from the same first Initial row; callers pass them on as
// DecreeSelection::logo.
QByteArray ReadCompanyLogo(Connection &personnel)
{
    return personnel.scalar(QStringLiteral("SELECT Arm FROM Initial ORDER BY InitialID LIMIT 1")).toByteArray();
}

// Normalises the selection, builds and runs the statement, and copies each raw row into the column
// order of recordColumns. The result's names are the RecordColumn names the layouts bind.
RowSet ReadDecreeRecords(Connection &personnel, const DecreeSelection &selection)
{
    DecreeSelection sel = selection;
    const bool inForce = sel.scope != DecreeSelection::Scope::Decree;
    // A date that ParseShamsiDate reads is turned into storage text; one it cannot read is used
    // trimmed, as typed.
    if (inForce && !sel.date.trimmed().isEmpty()) {
        const auto parsed = ParseShamsiDate(sel.date.trimmed());
        sel.date = parsed ? ShamsiStorageText(*parsed) : sel.date.trimmed();
    } else {
        // The Decree scope always drops the date, since buildRecordSql binds no date for it.
        sel.date.clear();
    }
    // Pictures are only printed for decrees in force with a logo supplied. The logo's presence
    // switches on both the photo join and the Arm column.
    const bool pictures = inForce && !sel.logo.isEmpty();
    const QList<RecordColumn> cols = recordColumns(inForce, pictures);
    QVariantList binds;
    const QString sql = buildRecordSql(sel, cols, binds);
    const RowSet raw = personnel.rows(sql, binds);
    RowSet out;
    for (const RecordColumn &c : cols)
        out.columns << c.name;
    // Arm's position is looked up by name; -1 means no logo column, so no index matches it.
    const int arm = pictures ? static_cast<int>(out.columns.indexOf(QStringLiteral("Arm"))) : -1;
    out.rows.reserve(raw.rows.size());
    for (const QVariantList &r : raw.rows) {
        QVariantList row;
        row.reserve(cols.size());
        // Each value is shaped by its column's Shape, except the Arm column, which gets the
        // selection's logo bytes.
        for (int i = 0; i < cols.size(); ++i)
            row << (i == arm ? QVariant(sel.logo) : shaped(r.value(i), cols[i].shape));
        out.rows.append(std::move(row));
    }
    return out;
}

// The pay items of one decree outside a print, with the same rules as the store: the comparison
// layout reads both decrees, and the others only the salary decree.
RowSet ReadDecreePayItems(Connection &personnel, PayItemLayout layout, qint64 salaryAhkamId, qint64 previousAhkamId,
                          bool allItems, const QString &siteCode)
{
    const QList<qint64> keys = layout == PayItemLayout::RptMozdNew ? QList<qint64>{salaryAhkamId, previousAhkamId}
                                                                     : QList<qint64>{salaryAhkamId};
    const auto items = readStoredItems(personnel, keys, allItems);
    if (layout == PayItemLayout::RptMozdNew)
        return comparisonRows(items.value(salaryAhkamId), items.value(previousAhkamId));
    // Ordering by print order applies only to the normal form at the Morvan site, matching
    // DecreeReport's store.
    return payRows(items.value(salaryAhkamId), layout == PayItemLayout::RptMozd && SiteOf(siteCode) == Site::Morvan);
}

QString DegreeCodeText(const QVariant &code)
{
    // Index n is the text for code n. Code 0 shows as a dash.
    static const std::array<const char16_t *, 10> texts = {u"-", u"بيسواد", u"ابتدايي", u"سيكل", u"زير ديپلم",
                                                           u"ديپلم", u"فوق ديپلم", u"كارشناسي", u"كارشناسي ارشد", u"دكترا"};
    const QString s = code.toString().trimmed();
    bool ok = false;
    const int n = s.toInt(&ok);
    // The code is trimmed before parsing, so " 5" maps like "5".
    if (ok && n >= 0 && n <= 9)
        return QString::fromUtf16(texts[static_cast<size_t>(n)]);
    // Anything else comes back as the original value's text, untrimmed.
    return code.toString();
}

// The connection is kept by the report and used while it prints, so it must stay open until
// printing ends.
std::unique_ptr<Report> MakeDecreeReport(Connection &personnel, DecreeLayout layout, const RowSet &records,
                                         const DecreePrintSettings &settings, bool allItems)
{
    return std::make_unique<DecreeReport>(personnel, layout, records, settings, allItems);
}

// Prints the selection with the layout the site and kind choose, reading only the filtered pay
// items.
std::unique_ptr<Report> MakeDecreePrint(Connection &personnel, const DecreeSelection &selection, DecreePrintKind kind,
                                        const DecreePrintSettings &settings)
{
    const RowSet records = ReadDecreeRecords(personnel, selection);
    return MakeDecreeReport(personnel, ChooseDecreeLayout(settings.siteCode, kind), records, settings, false);
}

// Reports why a decree cannot be printed, or ok. An empty or non-numeric key asks the user to
// choose a decree.
DecreePrintCheck CheckDecreeForPrint(Connection &personnel, const QString &ahkamId)
{
    DecreePrintCheck check;
    const QString key = ahkamId.trimmed();
    bool numeric = false;
    const qint64 id = key.toLongLong(&numeric);
    if (key.isEmpty() || !numeric) {
        check.message = QStringLiteral("بايد يك حكم را انتخاب نماييد");
        return check;
    }
    // A row comes back only when the decree exists and starts on or after the employee's hire
    // date.
    const QVariant found = personnel.scalar(QStringLiteral("SELECT A.AhkamId FROM Ahkam A INNER JOIN personel P ON P.Personelid = A.PersonelID "
                                                           "WHERE A.AhkamId = ? AND P.HireDate <= A.DateStart"),
                                            {id});
    // No row covers both a decree that starts before the hire date and an id that matches no
    // decree; both get the same message.
    if (!found.isValid() || found.isNull()) {
        check.message = QStringLiteral("تاريخ اين حكم از تاريخ استخدام كوچكتر است");
        return check;
    }
    if (found.toLongLong() != id) {
        check.message = QStringLiteral("بدليل اينكه تاريخ اين حكم از تاريخ استخدام كوچكتر است قابل چاپ نمي باشد.");
        return check;
    }
    check.ok = true;
    return check;
}

// The editor's print always uses the normal layout, whatever the site. It reads every stored pay
// item of the decree, not just the active benefits.
std::unique_ptr<Report> MakeEditorDecreePrint(Connection &personnel, qint64 ahkamId, const DecreePrintSettings &settings)
{
    DecreeSelection sel;
    sel.scope = DecreeSelection::Scope::Decree;
    sel.key = ahkamId;
    const RowSet records = ReadDecreeRecords(personnel, sel);
    return MakeDecreeReport(personnel, DecreeLayout::ActRptHokm, records, settings, true);
}
