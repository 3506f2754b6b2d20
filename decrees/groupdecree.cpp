/*
 * Issues a batch of salary decrees for the active employees and withdraws such a batch.
 * RunGroupDecree checks the start date, month, kind and section, then inside one Transaction loads
 * BaseTables as at the start date, inserts a HokmBatch row and reads active personnel in slices of
 * kSlice, keyed by personnel id, each with the columns of their latest salary decree. Per slice it
 * loads those decrees' items, the children and any pay already stored, skips employees with a
 * reason, and for the rest inserts two decree rows and catalogue items with raises applied.
 * WithdrawGroupDecree deletes the batch's decrees that nothing depends on, and
 * OpenGroupDecreeBatches lists the batches still standing.
 */
#include "decrees/groupdecree.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "decrees/decreerules.h"
#include "personnel/personnelrules.h"
#include "session/preferences.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Employees read per slice; also the size of the one IN list for decree items that is prepared
// once and reused.
constexpr int kSlice = 500;

// Every rule refusal in this file is thrown as this Procedure-kind DbError, so it leaves through
// the same path as a failed statement and rolls back any open Transaction.
DbError refused(const QString &message) { return DbError(DbError::Kind::Procedure, message); }

// Trims and parses the text and throws when it is not a Shamsi date. OpenGroupDecreeBatches does
// the same parse but returns an empty list instead of throwing.
QString storedStart(const QString &text)
{
    const std::optional<ShamsiDate> d = ParseShamsiDate(text.trimmed());
    if (!d)
        throw refused(QStringLiteral(" ثبت تاريخ شروع حکم الزامي است "));
    return ShamsiStorageText(*d);
}

// Picks the row whose period holds the date (an empty EndDate is open-ended). When several do, the
// latest StartDate wins. Dates are compared as text in SQL.
qint64 parameterOn(Connection &c, int paramId, const QString &date)
{
    return c.scalar(QStringLiteral("SELECT ParamValue FROM ParamValues WHERE ParamId = ? AND StartDate <= ? AND (EndDate = '' OR EndDate >= ?) "
                                   "ORDER BY StartDate DESC LIMIT 1"),
                    {paramId, date, date})
        .toLongLong();
}

// The base tables as at the start date, read once for the whole batch.
struct BaseTables {
    // One Mozd_E_Shoghl row, copied field by field into PayFacts when an employee's employment
    // type and group match.
    struct Wage {
        qint64 mozd = 0, fogholAdeShoghl = 0, paye = 0, rotbe = 0;
        double darsad = 0, emtiaz = 0, zarib = 0;
    };
    // item is overwritten by the row's mazayaid, so the PayItemCode::Child default stays only for
    // a value built without a row.
    struct ChildRate {
        int item = PayItemCode::Child;
        qint64 rate = 0;
    };
    // Keyed by BaseTables::key, so a missing pair leaves hasWage unset for that employee.
    QHash<qint64, Wage> wage;          // employment type << 32 | group
    QHash<int, ChildRate> child;       // employment type
    QSet<int> inPayroll;               // employment types on the payroll
    // Overwritten in load by the PkMazForSanavatJari preference, which falls back to the same 5.
    int seniorityItem = 5;
    qint64 housingMarried = 0, housingSingle = 0, goods = 0, marriage = 0;
    // Its order is the order item rows are inserted for each decree. Items outside it are never
    // written, even when the followed decree had them.
    std::vector<int> catalogue;        // active decree items of types 1 and 2, in their order
    // Keyed by item, so a second raise for the same item replaces the first.
    QHash<int, GroupDecreeRaise> raises;

    // Type in the high 32 bits and group masked into the low 32, so a negative group cannot spill
    // into the type. Type 2, group 7 gives 2·2³² + 7 = 8589934599.
    static qint64 key(qint64 type, qint64 group) { return (type << 32) | (group & 0xffffffff); }

    void load(Connection &c, const QString &date)
    {
        // Rows dated on or before the date, oldest first: the last one read
        // for a key is the one in force.
        const RowSet w = c.rows(QStringLiteral("SELECT StekhdamID, Groupid, mozd, darsad, FogholAdeShoghl, paye, Rotbe, Emtiaz, Zarib FROM Mozd_E_Shoghl "
                                               "WHERE dateActive <= ? ORDER BY dateActive"),
                                {date});
        // Inserting over the same key keeps the last row read, which the oldest-first order makes
        // the one in force at the date.
        for (const QVariantList &r : w.rows) {
            Wage v;
            v.mozd = r.value(2).toLongLong();
            v.darsad = r.value(3).toDouble();
            v.fogholAdeShoghl = r.value(4).toLongLong();
            v.paye = r.value(5).toLongLong();
            v.rotbe = r.value(6).toLongLong();
            v.emtiaz = r.value(7).toDouble();
            v.zarib = r.value(8).toDouble();
            wage.insert(key(r.value(0).toLongLong(), r.value(1).toLongLong()), v);
        }
        // Same oldest-first overwrite as the wage rows, giving one child rate per employment type.
        const RowSet ch = c.rows(QStringLiteral("SELECT StekhdamID, mazayaid, MyValue FROM HaghEOlad WHERE Activedate <= ? ORDER BY Activedate"), {date});
        for (const QVariantList &r : ch.rows)
            child.insert(r.value(0).toInt(), ChildRate{r.value(1).toInt(), r.value(2).toLongLong()});
        // Not dated: the payroll flag as it stands now decides which employment types are issued.
        for (const QVariantList &r : c.rows(QStringLiteral("SELECT stekhdamid FROM Stekhdam WHERE InPayroll = 1")).rows)
            inPayroll.insert(r.value(0).toInt());
        seniorityItem = PreferenceNumber(c, QStringLiteral("PkMazForSanavatJari"), 5).toInt();
        // The four parameter ids come from preferences (defaults 1 to 4). Each value is taken as
        // in force on the start date.
        housingMarried = parameterOn(c, PreferenceNumber(c, QStringLiteral("ParamidFormaskan1"), 1).toInt(), date);
        housingSingle = parameterOn(c, PreferenceNumber(c, QStringLiteral("ParamidFormaskan2"), 2).toInt(), date);
        goods = parameterOn(c, PreferenceNumber(c, QStringLiteral("ParamidKalaBon"), 3).toInt(), date);
        marriage = parameterOn(c, PreferenceNumber(c, QStringLiteral("ParamidTaahol"), 4).toInt(), date);
        // Ordered by rm, then MazayaId, so items with equal rm still get a fixed order.
        for (const QVariantList &r : c.rows(QStringLiteral("SELECT MazayaId FROM Mazaya WHERE ISmazaya = 1 AND isactive = 1 AND TypeMazId IN (1, 2) "
                                                           "ORDER BY rm, MazayaId"))
                                         .rows)
            catalogue.push_back(r.value(0).toInt());
    }
};

// A prepared statement used again and again.
class Prepared {
public:
    // Prepares once and throws the connection's failure when preparing fails, so a bad statement
    // stops the run before any employee is read.
    Prepared(Connection &c, const QString &sql) : m_c(c), m_q(c.database()), m_sql(sql)
    {
        if (!m_q.prepare(sql))
            throw c.failure(m_q.lastError(), sql);
    }
    // Rebinds every position on each call. It returns the member query, so a result is good only
    // until the next run of the same statement; callers here read it through and call finish.
    QSqlQuery &run(const QVariantList &binds)
    {
        // As Connection binds: a null QString is an empty text, NULL is
        // bound with QVariant() (or a NULL read from the database).
        for (int i = 0; i < binds.size(); ++i) {
            const QVariant &v = binds.at(i);
            if (!v.isNull() && v.typeId() == QMetaType::QString && v.toString().isNull())
                m_q.bindValue(i, QStringLiteral(""));
            else
                m_q.bindValue(i, v);
        }
        // Throws with the stored SQL text, which RunGroupDecree lets unwind and roll back the
        // whole batch.
        if (!m_q.exec())
            throw m_c.failure(m_q.lastError(), m_sql);
        return m_q;
    }

private:
    Connection &m_c;
    QSqlQuery m_q;
    QString m_sql;
};

// Must list the same columns in the same order as marks(kDecreeColumnCount) has placeholders, or
// the insert binds shift.
QString decreeColumns()
{
    QStringList names;
    for (const char *n : kDecreeColumns)
        names << QLatin1String(n);
    return names.join(QStringLiteral(", "));
}

// marks(3) gives "?, ?, ?"; marks(0) gives an empty string.
QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// One row of the slice query. values keeps the followed decree's columns; below, index 1 is read
// as its start, 5 as group, 6 rank, 7 step and 8 employment type.
struct Employee {
    qint64 person = 0;
    QString name;
    int marital = 0;
    QString wedding;
    bool insuranceFlag = false;
    qint64 decree = 0; // the latest salary decree, 0 when none
    QVariantList values; // its columns, kDecreeColumns order
};

} // namespace

// An eight-character today drops its first two characters and a six-character text is split in
// pairs, so "12345678" shows as "34/56/78". Any other length is shown as given.
QString GroupDecreeStamp(int userId, const QString &userName, const QString &time, const QString &todayShamsi)
{
    const QString d = todayShamsi.size() == 8 ? todayShamsi.mid(2) : todayShamsi;
    const QString shown = d.size() == 6 ? d.left(2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4, 2) : d;
    return QStringLiteral(" SYSTEM :  ") + QString::number(userId) + QStringLiteral(" - ") + userName + QStringLiteral(" _ ") + time
           + QStringLiteral(" _ ") + shown;
}

// Zero and negative amounts come back unchanged, with no fixed amount added. 1,000,000 at 7.5 %
// plus 20,000: milli is 7500, and 1,000,000·7500 / 100000 gives 75,000 via RoundHalfEven, so the
// result is 1,095,000.
qint64 RaisedAmount(qint64 amount, const GroupDecreeRaise &raise)
{
    if (amount <= 0)
        return amount;
    // The percentage in thousandths of a percent, so that 7.5 % is exact.
    const qint64 milli = static_cast<qint64>(std::llround(raise.percent * 1000.0));
    return amount + RoundHalfEven(amount * milli, 100000) + raise.amount;
}

GroupDecreeResult RunGroupDecree(Connection &c, const GroupDecreeOptions &o)
{
    RegisterDecreeProcedures();
    GroupDecreeResult result;
    // Every check up to the Transaction runs before anything is written, so a refusal leaves no
    // batch row behind.
    const QString start = storedStart(o.start);
    const QString month = DecreeMonth(start);
    if (!DecreeMonthOpen(c, month))
        throw refused(QStringLiteral("تاريخ حکم کوچکتر از ماه محاسبه کارکرد است."));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM KindHokm WHERE pkid = ?"), {o.kind}).toInt() == 0)
        throw refused(QStringLiteral("نوع حکم انتخاب شده معتبر نيست."));
    // Section 0 means all employees; any other value must exist.
    if (o.section != 0 && c.scalar(QStringLiteral("SELECT COUNT(*) FROM section WHERE sectionid = ?"), {o.section}).toInt() == 0)
        throw refused(QStringLiteral(" انتخاب گروهي از پرسنل الزامي است. "));
    // The year comes from the first four characters of today. It picks the numbering row and the
    // number prefix, not the start date.
    const QString today = TodayShamsi(QStringLiteral("LONG"));
    const int year = today.left(4).toInt();
    // Decrees keep 100 characters of the stamp, while the batch row below keeps 200.
    const QString stamp = o.stamp.left(100);

    // Everything after this, the batch row and the number advance included, is undone by any throw
    // or early return before commit.
    Transaction t(c);
    BaseTables base;
    base.load(c, start);
    // Raises passed by the caller replace the MazayaInAutoHokm table completely; they are not
    // merged with it.
    if (o.raisesGiven) {
        for (const GroupDecreeRaise &r : o.raises)
            base.raises.insert(r.item, r);
    } else {
        for (const QVariantList &r : c.rows(QStringLiteral("SELECT MazayaId, IncPercent, IncPrice FROM MazayaInAutoHokm")).rows)
            base.raises.insert(r.value(0).toInt(), GroupDecreeRaise{r.value(0).toInt(), r.value(1).toDouble(), r.value(2).toLongLong()});
    }

    // The same filter and trailing section bind go into both the count and the slice query.
    const QString sectionFilter = o.section != 0 ? QStringLiteral(" AND p.Sectionid = ?") : QString();
    QVariantList countBinds;
    if (o.section != 0)
        countBinds << o.section;
    // total only feeds the progress callback; result.considered counts what the slices actually
    // return.
    const int total = c.scalar(QStringLiteral("SELECT COUNT(*) FROM personel p WHERE p.Status = 1") + sectionFilter, countBinds).toInt();

    // Inserted first so each decree can carry its id; the totals and numbers are filled in at the
    // end.
    const qint64 batchId = c.scalar(QStringLiteral("INSERT INTO HokmBatch (DateStart, HokmType, SectionID, HokmDes, Stamp) VALUES (?, ?, ?, ?, ?) "
                                                   "RETURNING BatchId"),
                                    {start, o.kind, o.section, o.description, o.stamp.left(200)})
                              .toLongLong();
    // Numbers are handed out locally from one past what AdvanceDecreeNumbers returns for a count
    // of 0, and the count used is only passed to it at the end.
    const qint64 firstNo = AdvanceDecreeNumbers(c, year, 0) + 1;

    QStringList aliased;
    for (const char *n : kDecreeColumns)
        aliased << QStringLiteral("a.") + QLatin1String(n);
    // A slice is read along the personnel number ("+" keeps the status out
    // of the index choice): read through the status index, every slice
    // would look up the latest decree of every active employee after it
    // before sorting them, the whole batch taking time in the square of
    // its size.
    Prepared employees(c, QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, p.VazeaitFamilly, p.WeddingDate, p.flagBimehOlad, "
                                         "a.AhkamId, %1 FROM personel p LEFT JOIN Ahkam a ON a.AhkamId = "
                                         "(SELECT l.AhkamId FROM Ahkam l WHERE l.PersonelID = p.Personelid AND l.IsPersonel = 0 "
                                         "ORDER BY l.DateStart DESC, l.AhkamId DESC LIMIT 1) "
                                         "WHERE +p.Status = 1 AND p.Personelid > ?%2 ORDER BY p.Personelid LIMIT %3")
                                      .arg(aliased.join(QStringLiteral(", ")), sectionFilter)
                                      .arg(kSlice));
    // Reads the whole id range lo..hi, which can include people outside the slice. Rows are keyed
    // by id and looked up only for slice members.
    Prepared family(c, QStringLiteral("SELECT Personelid, BirthDate, IsTakafol, govahi18, dategovahi18 FROM Family "
                                      "WHERE Relation = 3 AND Personelid >= ? AND Personelid <= ?"));
    // Anyone with stored pay from the decree month on, except items of type 3, is skipped. ShDate
    // is compared with the month as text.
    Prepared paid(c, QStringLiteral("SELECT DISTINCT PersonelId FROM StoreHoghogh WHERE PersonelId >= ? AND PersonelId <= ? AND ShDate >= ? "
                                    "AND MazayaId NOT IN (SELECT MazayaId FROM Mazaya WHERE TypeMazId = 3)"));
    Prepared insertDecree(c, QStringLiteral("INSERT INTO Ahkam (%1, BatchId) VALUES (%2, ?) RETURNING AhkamId").arg(decreeColumns(), marks(kDecreeColumnCount)));
    Prepared insertItem(c, QStringLiteral("INSERT INTO MazayaAhkam (AhkamId, MazayaId, RiyalMazaya) VALUES (?, ?, ?)"));
    // Prepared only on the first slice whose every employee has a decree; other sizes get a
    // statement prepared for that slice alone.
    std::unique_ptr<Prepared> itemsFull;

    // Starting below every id makes the first slice begin at the lowest personnel id. Each later
    // slice starts after the previous slice's highest id.
    qint64 last = std::numeric_limits<qint64>::min();
    int done = 0;
    qint64 nextNo = firstNo;
    const QString prefix = QString::number(year) + QLatin1Char('/');
    std::vector<Employee> slice;
    slice.reserve(kSlice);
    for (;;) {
        QVariantList binds{last};
        if (o.section != 0)
            binds << o.section;
        QSqlQuery &q = employees.run(binds);
        slice.clear();
        while (q.next()) {
            Employee e;
            e.person = q.value(0).toLongLong();
            e.name = q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString();
            e.marital = q.value(3).toInt();
            e.wedding = q.value(4).toString();
            e.insuranceFlag = q.value(5).toInt() == 1;
            e.decree = q.value(6).isNull() ? 0 : q.value(6).toLongLong();
            for (int i = 0; i < kDecreeColumnCount; ++i)
                e.values << q.value(7 + i);
            slice.push_back(std::move(e));
        }
        // Finished before the other statements run, so this result is not left open.
        q.finish();
        if (slice.empty())
            break;
        // The slice is ordered by Personelid, so front and back bound its ids for the family and
        // pay queries.
        const qint64 lo = slice.front().person, hi = slice.back().person;
        last = hi;

        // The followed decrees' items, the children and the pay already
        // computed, for this slice.
        QHash<qint64, std::vector<std::pair<int, qint64>>> items;
        {
            QVariantList ids;
            for (const Employee &e : slice)
                if (e.decree != 0)
                    ids << e.decree;
            if (!ids.isEmpty()) {
                const QString sql = QStringLiteral("SELECT AhkamId, MazayaId, RiyalMazaya FROM MazayaAhkam WHERE AhkamId IN (%1)");
                QSqlQuery *iq = nullptr;
                std::unique_ptr<Prepared> partial;
                // Equal to kSlice only when the slice is full and every employee in it has a
                // decree.
                if (ids.size() == kSlice) {
                    if (!itemsFull)
                        itemsFull = std::make_unique<Prepared>(c, sql.arg(marks(kSlice)));
                    iq = &itemsFull->run(ids);
                } else {
                    partial = std::make_unique<Prepared>(c, sql.arg(marks(ids.size())));
                    iq = &partial->run(ids);
                }
                // Items are grouped under their decree id, each in the order the database returned
                // them.
                while (iq->next())
                    items[iq->value(0).toLongLong()].emplace_back(iq->value(1).toInt(), iq->value(2).toLongLong());
                iq->finish();
            }
        }
        QHash<qint64, std::vector<ChildAllowanceFacts>> children;
        {
            QSqlQuery &fq = family.run({lo, hi});
            while (fq.next()) {
                ChildAllowanceFacts f;
                f.birthDate = fq.value(1).toString().trimmed();
                f.supported = fq.value(2).toInt() == 1;
                f.certificate = fq.value(3).toInt() == 1;
                f.certificateDate = fq.value(4).toString().trimmed();
                children[fq.value(0).toLongLong()].push_back(f);
            }
            fq.finish();
        }
        QSet<qint64> paidFrom;
        {
            QSqlQuery &pq = paid.run({lo, hi, month});
            while (pq.next())
                paidFrom.insert(pq.value(0).toLongLong());
            pq.finish();
        }

        // Skip checks run in order: no decree, a followed decree starting on or after the batch
        // start, pay already computed, then a group or employment type missing or off the payroll.
        // Each skipped employee uses no number.
        for (Employee &e : slice) {
            // Counts skipped employees too.
            ++result.considered;
            if (e.decree == 0) {
                result.skipped.push_back({e.person, e.name, QStringLiteral("حکم حقوقي ندارد")});
                continue;
            }
            const QString followedStart = e.values.at(1).toString();
            // A text comparison of stored dates, so a followed decree on the same start date is
            // also skipped.
            if (followedStart >= start) {
                result.skipped.push_back(
                    {e.person, e.name, QStringLiteral("آخرين حکم از %1 است و حکم گروهي بايد بعد از آن باشد").arg(ShamsiDisplayText(followedStart))});
                continue;
            }
            if (paidFrom.contains(e.person)) {
                result.skipped.push_back({e.person, e.name, QStringLiteral("حقوق ماه %1 يا بعد از آن محاسبه شده است").arg(month)});
                continue;
            }
            const QVariant group = e.values.at(5), employment = e.values.at(8);
            if (group.isNull() || employment.isNull() || !base.inPayroll.contains(employment.toInt())) {
                result.skipped.push_back({e.person, e.name, QStringLiteral("نوع استخدام يا گروه حکم قبلي مشمول حقوق نيست")});
                continue;
            }

            // The pay computation of the decree editor on the start date.
            PayFacts facts;
            // Step and rank come from the followed decree even when no wage row matches.
            facts.step = e.values.at(7).toLongLong();
            facts.rank = e.values.at(6).toLongLong();
            const auto w = base.wage.constFind(BaseTables::key(employment.toLongLong(), group.toLongLong()));
            if (w != base.wage.constEnd()) {
                facts.hasWage = true;
                facts.mozd = w->mozd;
                facts.darsad = w->darsad;
                facts.fogholAdeShoghl = w->fogholAdeShoghl;
                facts.paye = w->paye;
                facts.rotbe = w->rotbe;
                facts.emtiaz = w->emtiaz;
                facts.zarib = w->zarib;
                facts.seniorityItem = base.seniorityItem;
            }
            const auto ch = base.child.constFind(employment.toInt());
            if (ch != base.child.constEnd()) {
                facts.hasChildRate = true;
                facts.childItem = ch->item;
                facts.childRate = ch->rate;
                int entitled = 0;
                // f is a copy, so the insurance flag set here does not touch the children hash.
                for (ChildAllowanceFacts f : children.value(e.person)) {
                    f.insuranceFlag = e.insuranceFlag;
                    if (ChildAllowanceEntitled(f, start))
                        ++entitled;
                }
                facts.entitledChildren = entitled;
            }
            facts.married = MarriedOn(e.marital, e.wedding, start);
            facts.housingMarried = base.housingMarried;
            facts.housingSingle = base.housingSingle;
            facts.goods = base.goods;
            facts.marriage = base.marriage;
            QHash<int, qint64> computed;
            for (const auto &[item, value] : ComputedPayAmounts(facts))
                computed.insert(item, value);
            // A positive rate replaces the computed seniority with step times rate: step 12 at
            // 50,000 gives 600,000.
            if (o.seniorityRate > 0)
                computed.insert(base.seniorityItem, facts.step * o.seniorityRate);
            // Moves seniority into BaseWage (creating it if absent) and zeroes the seniority item.
            // RaisedAmount leaves 0 as it is, so that item is then never written.
            if (o.seniorityIntoBase && computed.contains(base.seniorityItem)) {
                computed[PayItemCode::BaseWage] += computed.value(base.seniorityItem);
                computed.insert(base.seniorityItem, 0);
            }
            // totalBefore adds every item of the followed decree, including those outside the
            // catalogue that the new decree drops.
            QHash<int, qint64> carried;
            for (const auto &[item, value] : items.value(e.decree)) {
                carried.insert(item, value);
                result.totalBefore += value;
            }

            // The new salary decree and its companion.
            QVariantList values = e.values;
            values[1] = start;
            values[2] = QString();
            values[3] = today;
            values[4] = prefix + QString::number(nextNo);
            values[9] = o.kind;
            values[13] = o.description;
            values[16] = 0;
            values[18] = stamp;
            QVariantList binds = values;
            binds << batchId;
            // Only this first row's id receives the item rows.
            QSqlQuery &iq = insertDecree.run(binds);
            if (!iq.next())
                throw refused(QStringLiteral("حکم ثبت نشد."));
            const qint64 id = iq.value(0).toLongLong();
            iq.finish();
            // A second row, identical except column 16 set to 1, sharing the same number and batch
            // id; it gets no items.
            binds[16] = 1;
            insertDecree.run(binds).finish();
            // Numbers advance only for issued decrees, so firstNumber and lastNumber bound one
            // consecutive run.
            if (result.firstNumber.isEmpty())
                result.firstNumber = values.at(4).toString();
            result.lastNumber = values.at(4).toString();
            ++nextNo;

            for (int item : base.catalogue) {
                // A computed amount wins over the carried one, and an item in neither starts at 0.
                // A carried 500,000 with a 10 % raise becomes 550,000.
                qint64 amount = computed.contains(item) ? computed.value(item) : carried.value(item, 0);
                const auto r = base.raises.constFind(item);
                if (r != base.raises.constEnd())
                    amount = RaisedAmount(amount, *r);
                // Zero amounts get no row, while negative ones are written and added to
                // totalAfter.
                if (amount == 0)
                    continue;
                insertItem.run({id, item, amount});
                result.totalAfter += amount;
            }
            ++result.count;
            if (o.afterEmployee)
                o.afterEmployee(result.count);
        }
        done += static_cast<int>(slice.size());
        // Checked once per slice, after the whole slice is written. A false return zeroes count
        // and leaves batchId unset.
        if (o.progress && !o.progress(done, total)) {
            result.cancelled = true;
            result.count = 0;
            return result; // the transaction is rolled back on the way out
        }
    }

    // The full run happens, so counts, totals and skipped are real, but the rollback leaves
    // batchId unset and draws no numbers.
    if (o.dryRun)
        return result; // rolled back: nothing written, no number used
    // Draws exactly the numbers used, all from the year reached at 292.
    if (result.count > 0)
        AdvanceDecreeNumbers(c, year, result.count);
    c.exec(QStringLiteral("UPDATE HokmBatch SET DecreeCount = ?, TotalBefore = ?, TotalAfter = ?, FirstNo = ?, LastNo = ? WHERE BatchId = ?"),
           {result.count, result.totalBefore, result.totalAfter, result.firstNumber, result.lastNumber, batchId});
    t.commit();
    // Set only after commit, so a nonzero batchId means the batch is stored.
    result.batchId = batchId;
    return result;
}

GroupDecreeWithdrawal WithdrawGroupDecree(Connection &c, qint64 batchId)
{
    RegisterDecreeProcedures();
    GroupDecreeWithdrawal w;
    Transaction t(c);
    // The read carries the dialect's row-lock clause, taken inside the Transaction.
    const RowSet batch = c.rows(QStringLiteral("SELECT DateStart, Withdrawn, FirstNo, LastNo FROM HokmBatch WHERE BatchId = ?") + c.dialect().lockRowsClause(),
                                {batchId});
    if (batch.isEmpty())
        throw refused(QStringLiteral("دسته احکام %1 يافت نشد.").arg(batchId));
    // An already withdrawn batch is refused rather than withdrawn twice.
    if (batch.value(0, 1).toInt() != 0)
        throw refused(QStringLiteral("دسته احکام %1 قبلا حذف شده است.").arg(batchId));
    const QString start = batch.value(0, 0).toString();
    if (!DecreeMonthOpen(c, DecreeMonth(start)))
        throw refused(QStringLiteral("حکم هاي قبلي قابل ويرايش نميباشند."));

    // An employee's batch decree stays when pay has been computed with it or
    // a later decree follows it.
    const QString kept = QStringLiteral("(EXISTS (SELECT 1 FROM Ahkam b WHERE b.PersonelID = %1.PersonelID AND b.BatchId = ? "
                                        "AND EXISTS (SELECT 1 FROM StoreHoghogh s WHERE s.ahkamid = b.AhkamId)) "
                                        "OR EXISTS (SELECT 1 FROM Ahkam l WHERE l.PersonelID = %1.PersonelID AND l.DateStart > ?))");
    // Only column IsPersonel = 0 rows are counted, one per employee issued.
    w.kept = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam a WHERE a.BatchId = ? AND a.IsPersonel = 0 AND ") + kept.arg(QStringLiteral("a")),
                      {batchId, batchId, start})
                 .toInt();
    // Items go first: the subquery finds their decrees only while those rows still exist.
    c.exec(QStringLiteral("DELETE FROM MazayaAhkam WHERE AhkamId IN (SELECT a.AhkamId FROM Ahkam a WHERE a.BatchId = ? AND NOT ")
               + kept.arg(QStringLiteral("a")) + QStringLiteral(")"),
           {batchId, batchId, start});
    // Counted before the decree delete, which would otherwise leave nothing to count.
    w.removed = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam a WHERE a.BatchId = ? AND a.IsPersonel = 0"), {batchId}).toInt() - w.kept;
    // Deletes both rows of each employee not kept, whatever their IsPersonel value.
    c.exec(QStringLiteral("DELETE FROM Ahkam WHERE AhkamId IN (SELECT a.AhkamId FROM Ahkam a WHERE a.BatchId = ? AND NOT ") + kept.arg(QStringLiteral("a"))
               + QStringLiteral(")"),
           {batchId, batchId, start});

    // The numbers go back when nobody has drawn one since.
    const QString first = batch.value(0, 2).toString(), last = batch.value(0, 3).toString();
    // Numbers go back only when nothing is kept. With Y/101 to Y/150 issued, LastNo returns to 100
    // only if it still reads 150; otherwise nothing changes.
    if (w.kept == 0 && !first.isEmpty()) {
        const int year = first.section(QLatin1Char('/'), 0, 0).toInt();
        const qint64 firstNo = first.section(QLatin1Char('/'), 1).toLongLong();
        const qint64 lastNo = last.section(QLatin1Char('/'), 1).toLongLong();
        c.exec(QStringLiteral("UPDATE HokmNumbers SET LastNo = ? WHERE HokmYear = ? AND LastNo = ?"), {firstNo - 1, year, lastNo});
    }
    // Marked withdrawn even when some decrees were kept, so the same batch cannot be withdrawn
    // again.
    c.exec(QStringLiteral("UPDATE HokmBatch SET Withdrawn = 1 WHERE BatchId = ?"), {batchId});
    t.commit();
    return w;
}

// An unparsable date gives an empty list. Kind 0 matches any kind, while the section must match
// exactly. Newest batches come first.
std::vector<qint64> OpenGroupDecreeBatches(Connection &c, const QString &start, int kind, int section)
{
    std::vector<qint64> out;
    const std::optional<ShamsiDate> d = ParseShamsiDate(start.trimmed());
    if (!d)
        return out;
    const RowSet r = c.rows(QStringLiteral("SELECT BatchId FROM HokmBatch WHERE Withdrawn = 0 AND DateStart = ? AND (? = 0 OR HokmType = ?) AND SectionID = ? "
                                           "ORDER BY BatchId DESC"),
                            {ShamsiStorageText(*d), kind, kind, section});
    for (const QVariantList &row : r.rows)
        out.push_back(row.value(0).toLongLong());
    return out;
}
