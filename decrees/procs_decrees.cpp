// The decree procedures: Ahkam_Insert_WithIsPersonel / _Update_ / _Delete_
// (a salary decree and its companion personnel decree, written together),
// CheckHokmAdd (is a month still open), spHokmNoGen (decree numbers) and
// SpCalMazaya (the pay computation).
//
// Pay computation (SpCalMazaya), for a decree starting on D: the facts as
// at D (the wage row of the employment type and group dated on or before D,
// the child rate of the type on D, the children entitled on D, marital
// status on D, the parameter values on D) go through ComputedPayAmounts
// (decreerules.h); any other item is its amount on the employee's latest
// salary decree on or before D.

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "decrees/decreerules.h"
#include "personnel/personnelrules.h"
#include "session/preferences.h"

#include <QHash>
#include <QSqlQuery>

#include <cmath>
#include <mutex>

namespace {

// Each refusal of the decree procedures is a DbError of the Procedure kind, so callers catch it
// like any other database failure and show its message.
DbError refused(const QString &message) { return DbError(DbError::Kind::Procedure, message); }

// Invalid, null, and text that trims to nothing all count as blank: "  " is blank, "0" is not.
bool blank(const QVariant &v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

// Turns any date form ParseShamsiDate accepts into the storage text. A blank value gives an empty
// string, while text that does not parse refuses the whole call instead of being stored as
// nothing.
QString storedDate(const QVariant &v)
{
    if (blank(v))
        return QString();
    const std::optional<ShamsiDate> d = ParseShamsiDate(v.toString().trimmed());
    if (!d)
        throw refused(QStringLiteral("تاريخ «%1» معتبر نيست.").arg(v.toString()));
    return ShamsiStorageText(*d);
}

// A blank value stays null and a bool becomes 1 or 0. Anything else must read as a whole number
// after AsciiDigits: "12" and "12.0" give 12, while "12.5" or "abc" refuse with the column's name
// in the message.
QVariant wholeOrNull(const QVariant &v, const QString &caption)
{
    if (blank(v))
        return QVariant();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    bool ok = false;
    const double d = AsciiDigits(v.toString().trimmed()).toDouble(&ok);
    if (!ok || d != std::floor(d))
        throw refused(QStringLiteral("مقدار «%1» بايد عدد صحيح باشد: %2").arg(caption, v.toString()));
    return static_cast<qint64>(d);
}

// Values to store, in kDecreeColumns order, from arguments first..first+20.
QVariantList decreeValues(ProcedureCall &call, int first)
{
    QVariantList values;
    // Each column's conversion follows from its name. Columns starting with Date go through
    // storedDate, Hokm_No, HokmDes and userid_name stay text, and every other column must be a
    // whole number.
    for (int i = 0; i < kDecreeColumnCount; ++i) {
        const QString column = QLatin1String(kDecreeColumns[i]);
        const QVariant v = call.in(first + i);
        if (column.startsWith(QLatin1String("Date"), Qt::CaseInsensitive))
            values << storedDate(v);
        else if (column == QLatin1String("Hokm_No") || column == QLatin1String("HokmDes") || column == QLatin1String("userid_name"))
            values << (v.isNull() ? QString() : v.toString());
        else
            values << wholeOrNull(v, column);
    }
    // The checks work on converted values by position. Index 0 is the employee, 1 the start date,
    // 2 the end date, 5 the group and 9 the kind. An empty end date passes, and dates compare as
    // storage text.
    if (values.at(0).isNull())
        throw refused(QStringLiteral("ابتدا پرسنل مورد نظر خود را انتخاب كنيد"));
    if (values.at(1).toString().isEmpty())
        throw refused(QStringLiteral("تاريخ شروع حكم قرار داد را وارد كنيد"));
    if (!values.at(2).toString().isEmpty() && values.at(2).toString() < values.at(1).toString())
        throw refused(QStringLiteral("تاريخ پايان كوچكتر از تاريخ شروع ميباشد."));
    if (values.at(9).isNull())
        values[9] = 0; // decree kind "-"
    // A missing group is allowed; a given one must lie in 1..20, so 0 and 21 are both refused.
    if (!values.at(5).isNull()) {
        const qint64 group = values.at(5).toLongLong();
        if (group < 1)
            throw refused(QStringLiteral("گروه نبايد كوچكتر از 1 باشد"));
        if (group > 20)
            throw refused(QStringLiteral("گروه نبايد بزرگتر از 20 باشد"));
    }
    return values;
}

// Months compare as text with Initial.CloseMonth: with CloseMonth "140306", "140307" is open and
// "140306" is closed. An empty CloseMonth leaves every month open, and an empty month is never
// open.
bool monthOpen(Connection &c, const QString &month)
{
    const QString closed = c.scalar(QStringLiteral("SELECT CloseMonth FROM Initial")).toString().trimmed();
    return !month.isEmpty() && (closed.isEmpty() || month > closed);
}

void checkOpen(Connection &c, const QString &date, const QString &message)
{
    if (!monthOpen(c, DecreeMonth(date)))
        throw refused(message);
}

// Column names are joined in kDecreeColumns order, the same order decreeValues builds, so values
// bind positionally to the right columns.
QString columnList()
{
    QStringList names;
    for (const char *n : kDecreeColumns)
        names << QLatin1String(n);
    return names.join(QStringLiteral(", "));
}

// values is taken by copy, so setting index 16 (IsPersonel) for one row leaves the caller's list
// unchanged for the companion row.
qint64 insertRow(Connection &c, QVariantList values, int isPersonel)
{
    values[16] = isPersonel;
    QStringList marks;
    for (int i = 0; i < kDecreeColumnCount; ++i)
        marks << QStringLiteral("?");
    return c.scalar(QStringLiteral("INSERT INTO Ahkam (%1) VALUES (%2) RETURNING AhkamId").arg(columnList(), marks.join(QStringLiteral(", "))), values)
        .toLongLong();
}

struct StoredDecree {
    qint64 person = 0;
    QString start;
    int isPersonel = 0;
    QString number;
};

// Reads only what the update and delete checks need; an unknown id refuses instead of returning an
// empty decree.
StoredDecree storedDecree(Connection &c, qint64 id)
{
    const RowSet r = c.rows(QStringLiteral("SELECT PersonelID, DateStart, IsPersonel, Hokm_No FROM Ahkam WHERE AhkamId = ?"), {id});
    if (r.isEmpty())
        throw refused(QStringLiteral("حكم با شماره رديف %1 يافت نشد.").arg(id));
    return {r.value(0, 0).toLongLong(), r.value(0, 1).toString(), r.value(0, 2).toInt(), r.value(0, 3).toString()};
}

// What the payroll has already used may not change under it.
void checkChangeable(Connection &c, qint64 id, const StoredDecree &d, const QString &what)
{
    // The checks run in this order: pay computed with this decree, then any later decree of the
    // same employee of either IsPersonel value, then whether the decree's month is still open. The
    // first that fails decides the message.
    if (ComputedPayCount(c, id) > 0)
        throw refused(QStringLiteral(" به علت محاسبه حقوق با اين حكم، شما مجاز به %1 حکم نمي باشيد ").arg(what));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart > ?"), {d.person, d.start}).toInt() > 0)
        throw refused(QStringLiteral(" به علت وجود حکمهايي بزرگتر از حکم جاري ، شما مجاز به %1 حکم نمي باشيد ").arg(what));
    checkOpen(c, d.start, QStringLiteral("حکم هاي قبلي قابل ويرايش نميباشند."));
}

// Only salary decrees (IsPersonel 0) count as twins, so a companion personnel decree with the same
// start never blocks. An update passes its own id so the decree is not counted as its own twin.
void checkNoTwin(Connection &c, qint64 person, const QString &start, qint64 except)
{
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = ? AND IsPersonel = 0 AND AhkamId <> ?"),
                 {person, start, except})
            .toInt()
        > 0)
        throw refused(QStringLiteral("براي اين پرسنل حكم ديگري با همين تاريخ شروع ثبت شده است."));
}

// The next decree number of `year` ("1404/57").
QString drawNumber(Connection &c, int year)
{
    // For example, year 1404 with the counter at 56 draws "1404/57".
    return QString::number(year) + QLatin1Char('/') + QString::number(AdvanceDecreeNumbers(c, year, 1));
}

} // namespace

// The counter row is locked by its update until the caller's transaction
// ends, so two workstations never draw the same number, and a transaction
// that is rolled back gives its numbers back.
qint64 AdvanceDecreeNumbers(Connection &c, int year, qint64 count)
{
    // The row of the year starts above every number already given that year
    // (decrees typed in by hand or brought over from elsewhere).
    const QString prefix = QString::number(year) + QLatin1Char('/');
    // The counter is seeded only once per year: the scan of existing numbers runs only while the
    // year has no HokmNumbers row.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM HokmNumbers WHERE HokmYear = ?"), {year}).toInt() == 0) {
        qint64 highest = 0;
        const RowSet given = c.rows(QStringLiteral("SELECT Hokm_No FROM Ahkam WHERE Hokm_No LIKE ?"), {prefix + QLatin1Char('%')});
        for (const QVariantList &row : given.rows) {
            bool ok = false;
            // The text after the prefix is read as a number: "1404/12" gives 12, while "1404/12a"
            // or an empty tail does not parse and is skipped.
            const qint64 n = AsciiDigits(row.value(0).toString().mid(prefix.size()).trimmed()).toLongLong(&ok);
            if (ok)
                highest = std::max(highest, n);
        }
        // ON CONFLICT DO NOTHING lets two sessions seed the same year at once without failing; the
        // row inserted first stands.
        c.exec(QStringLiteral("INSERT INTO HokmNumbers (HokmYear, LastNo) VALUES (?, ?) ON CONFLICT (HokmYear) DO NOTHING"), {year, highest});
    }
    // The update takes the row lock, and the read after it returns the last number of the block.
    // With LastNo 56 and count 3, the caller owns 57, 58 and 59 and gets 59.
    c.exec(QStringLiteral("UPDATE HokmNumbers SET LastNo = LastNo + ? WHERE HokmYear = ?"), {count, year});
    return c.scalar(QStringLiteral("SELECT LastNo FROM HokmNumbers WHERE HokmYear = ?"), {year}).toLongLong();
}

namespace {

// Arguments 1 to kDecreeColumnCount are the columns. The new salary decree's id goes out in the
// next argument and is also returned.
int insertDecree(ProcedureCall &call)
{
    Connection &c = call.connection();
    QVariantList values = decreeValues(call, 1);
    const qint64 person = values.at(0).toLongLong();
    const QString start = values.at(1).toString();
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = ?"), {person}).toInt() == 0)
        throw refused(QStringLiteral("پرسنل با کد %1 يافت نشد.").arg(person));
    // The start month must still be open, and no other salary decree of the employee may start on
    // the same day.
    checkOpen(c, start, QStringLiteral("تاريخ حکم کوچکتر از ماه محاسبه کارکرد است."));
    checkNoTwin(c, person, start, 0);
    // A new decree gets its number here, inside the save's transaction: a
    // save that fails leaves no number used. A number given by the caller
    // (decrees brought over from elsewhere) is kept.
    if (values.at(4).toString().trimmed().isEmpty()) {
        const QString issued = values.at(3).toString();
        // The year is the first four characters of the issue date, or of today when none is given:
        // an issue date "14040512" draws from 1404.
        values[4] = drawNumber(c, (issued.isEmpty() ? TodayShamsi(QStringLiteral("LONG")) : issued).left(4).toInt());
    }
    // The salary decree, then its companion personnel decree.
    const qint64 id = insertRow(c, values, 0);
    // Both rows carry the same values and number and differ only in IsPersonel; the companion's id
    // is not kept.
    insertRow(c, values, 1);
    call.out(kDecreeColumnCount + 1, id);
    return static_cast<int>(id);
}

// Argument 1 is the decree's id and the columns follow from argument 2. The checks against the
// stored decree run before the new values are converted.
int updateDecree(ProcedureCall &call)
{
    Connection &c = call.connection();
    const qint64 id = call.number(1);
    const StoredDecree before = storedDecree(c, id);
    checkChangeable(c, id, before, QStringLiteral("ويرايش"));
    QVariantList values = decreeValues(call, 2);
    if (values.at(0).toLongLong() != before.person)
        throw refused(QStringLiteral("پرسنل حكم را نمي توان تغيير داد."));
    checkOpen(c, values.at(1).toString(), QStringLiteral("تاريخ حکم کوچکتر از ماه محاسبه کارکرد است."));
    checkNoTwin(c, before.person, values.at(1).toString(), id);
    // A decree keeps the number it was issued with, whatever the caller sends.
    values[4] = before.number;

    QStringList sets;
    for (const char *n : kDecreeColumns)
        sets << QLatin1String(n) + QStringLiteral(" = ?");
    // The updated row keeps whether it is a salary or a personnel decree, whatever the caller sent
    // in that position.
    values[16] = before.isPersonel;
    QVariantList binds = values;
    binds << id;
    c.exec(QStringLiteral("UPDATE Ahkam SET %1 WHERE AhkamId = ?").arg(sets.join(QStringLiteral(", "))), binds);
    // The companion follows (made again when an older program left none).
    if (before.isPersonel == 0) {
        values[16] = 1;
        QVariantList companion = values;
        // The companion is found by the stored employee and start date, because the new values may
        // move the start.
        companion << before.person << before.start;
        QSqlQuery q = c.exec(QStringLiteral("UPDATE Ahkam SET %1 WHERE PersonelID = ? AND DateStart = ? AND IsPersonel = 1").arg(sets.join(QStringLiteral(", "))),
                             companion);
        // No matched row means there was no companion, so one is inserted from the new values.
        if (q.numRowsAffected() == 0)
            insertRow(c, values, 1);
    }
    return 0;
}

int deleteDecree(ProcedureCall &call)
{
    Connection &c = call.connection();
    const qint64 id = call.number(1);
    const StoredDecree d = storedDecree(c, id);
    checkChangeable(c, id, d, QStringLiteral("حذف"));
    // A decree's items are deleted before the decree itself. For a salary decree, the companion
    // personnel decree with the same employee and start, and its items, go too; deleting a
    // personnel decree leaves its salary decree in place.
    c.exec(QStringLiteral("DELETE FROM MazayaAhkam WHERE AhkamId = ?"), {id});
    c.exec(QStringLiteral("DELETE FROM Ahkam WHERE AhkamId = ?"), {id});
    if (d.isPersonel == 0) {
        c.exec(QStringLiteral("DELETE FROM MazayaAhkam WHERE AhkamId IN (SELECT AhkamId FROM Ahkam WHERE PersonelID = ? AND DateStart = ? AND IsPersonel = 1)"),
               {d.person, d.start});
        c.exec(QStringLiteral("DELETE FROM Ahkam WHERE PersonelID = ? AND DateStart = ? AND IsPersonel = 1"), {d.person, d.start});
    }
    return 0;
}

// A month given as yyyymm, or yymm read as 13yy.
QString monthKey(const QString &text)
{
    // For example, "0307" gives "130307", "140307" stays as it is, and "14030715" gives "140307".
    // Any other length gives an empty key, which monthOpen treats as closed.
    const QString t = AsciiDigits(text.trimmed());
    if (t.size() == 4)
        return QStringLiteral("13") + t;
    if (t.size() == 6 || t.size() == 8)
        return t.left(6);
    return QString();
}

// Returns 1 when the month in argument 1 is still open for decrees, 0 otherwise.
int checkHokmAdd(ProcedureCall &call) { return monthOpen(call.connection(), monthKey(call.text(1))) ? 1 : 0; }

int hokmNoGen(ProcedureCall &call)
{
    Connection &c = call.connection();
    // Argument 2 supplies the year (today when blank). The full number goes out in argument 3, and
    // the return value is its part after the slash: 57 for "1404/57".
    const QString today = storedDate(call.in(2));
    const int year = (today.isEmpty() ? TodayShamsi(QStringLiteral("LONG")) : today).left(4).toInt();
    const QString number = drawNumber(c, year);
    call.out(3, number);
    return number.mid(number.indexOf(QLatin1Char('/')) + 1).toInt();
}

// ---- the pay computation ----

std::optional<qint64> wholeNumber(const QString &text)
{
    // Unlike wholeOrNull, a bad value gives no number instead of refusing, so SpCalMazaya can
    // answer with an empty list.
    const QString t = AsciiDigits(text.trimmed());
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || d != std::floor(d))
        return std::nullopt;
    return static_cast<qint64>(d);
}

qint64 parameterOn(Connection &c, int paramId, const QString &date)
{
    // Picks the value in force on the date: started on or before it, and open-ended (empty
    // EndDate) or ending on or after it. Of several such values, the latest start wins.
    return c.scalar(QStringLiteral("SELECT ParamValue FROM ParamValues WHERE ParamId = ? AND StartDate <= ? AND (EndDate = '' OR EndDate >= ?) "
                                   "ORDER BY StartDate DESC LIMIT 1"),
                    {paramId, date, date})
        .toLongLong();
}

int calMazaya(ProcedureCall &call)
{
    Connection &c = call.connection();
    RowSet out;
    out.columns = QStringList{QStringLiteral("mazValId"), QStringLiteral("MazValue"), QStringLiteral("MazayaName"), QStringLiteral("Typemazid"),
                              QStringLiteral("IsComputed")};
    // Arguments are 1 employee, 2 group, 3 employment type, 4 step, 5 rank and 6 date. Step and
    // rank default to 0, and a blank date means today.
    const std::optional<qint64> person = wholeNumber(call.text(1));
    const std::optional<qint64> group = wholeNumber(call.text(2));
    const std::optional<qint64> employment = wholeNumber(call.text(3));
    const qint64 step = wholeNumber(call.text(4)).value_or(0);
    const qint64 rank = wholeNumber(call.text(5)).value_or(0);
    QString date = blank(call.in(6)) ? QString() : storedDate(call.in(6));
    if (date.isEmpty())
        date = TodayShamsi(QStringLiteral("LONG"));
    // Without an employee, group or employment type, the answer is the column headings with no
    // rows.
    if (!person || !group || !employment) {
        call.setRows(out);
        return 0;
    }
    // An employment type whose InPayroll is not 1 also gets no rows.
    if (c.scalar(QStringLiteral("SELECT InPayroll FROM Stekhdam WHERE stekhdamid = ?"), {*employment}).toInt() != 1) {
        call.setRows(out);
        return 0;
    }

    PayFacts facts;
    facts.step = step;
    facts.rank = rank;
    // The wage row is the newest one dated on or before the date for this employment type and
    // group. Without one, hasWage stays false and the wage facts keep their defaults.
    const RowSet wage = c.rows(QStringLiteral("SELECT mozd, darsad, FogholAdeShoghl, paye, Rotbe, Emtiaz, Zarib FROM Mozd_E_Shoghl "
                                              "WHERE StekhdamID = ? AND Groupid = ? AND dateActive <= ? ORDER BY dateActive DESC LIMIT 1"),
                               {*employment, *group, date});
    if (!wage.isEmpty()) {
        facts.hasWage = true;
        facts.mozd = wage.value(0, 0).toLongLong();
        facts.darsad = wage.value(0, 1).toDouble();
        facts.fogholAdeShoghl = wage.value(0, 2).toLongLong();
        facts.paye = wage.value(0, 3).toLongLong();
        facts.rotbe = wage.value(0, 4).toLongLong();
        facts.emtiaz = wage.value(0, 5).toDouble();
        facts.zarib = wage.value(0, 6).toDouble();
        // The seniority item's id comes from the PkMazForSanavatJari preference, 5 when it is not
        // set.
        facts.seniorityItem = PreferenceNumber(c, QStringLiteral("PkMazForSanavatJari"), 5).toInt();
    }
    const RowSet child = c.rows(QStringLiteral("SELECT mazayaid, MyValue FROM HaghEOlad WHERE StekhdamID = ? AND Activedate <= ? "
                                               "ORDER BY Activedate DESC LIMIT 1"),
                                {*employment, date});
    if (!child.isEmpty()) {
        facts.hasChildRate = true;
        facts.childItem = child.value(0, 0).toInt();
        facts.childRate = child.value(0, 1).toLongLong();
        // Entitled children are counted only when the employment type has a child rate in force on
        // the date.
        facts.entitledChildren = EntitledChildrenOn(c, *person, date);
    }
    const RowSet family = c.rows(QStringLiteral("SELECT VazeaitFamilly, WeddingDate FROM personel WHERE Personelid = ?"), {*person});
    facts.married = !family.isEmpty() && MarriedOn(family.value(0, 0).toInt(), family.value(0, 1).toString(), date);
    facts.housingMarried = parameterOn(c, PreferenceNumber(c, QStringLiteral("ParamidFormaskan1"), 1).toInt(), date);
    facts.housingSingle = parameterOn(c, PreferenceNumber(c, QStringLiteral("ParamidFormaskan2"), 2).toInt(), date);
    facts.goods = parameterOn(c, PreferenceNumber(c, QStringLiteral("ParamidKalaBon"), 3).toInt(), date);
    facts.marriage = parameterOn(c, PreferenceNumber(c, QStringLiteral("ParamidTaahol"), 4).toInt(), date);
    QHash<int, qint64> amount;
    for (const auto &[item, value] : ComputedPayAmounts(facts))
        amount.insert(item, value);

    // Items set by hand carry over from the decree in force.
    QHash<int, qint64> carried;
    // The decree followed is the newest salary decree starting on or before the date; two starting
    // on the same day resolve to the higher AhkamId.
    const RowSet previous = c.rows(QStringLiteral("SELECT MazayaId, RiyalMazaya FROM MazayaAhkam WHERE AhkamId = "
                                                  "(SELECT AhkamId FROM Ahkam WHERE PersonelID = ? AND IsPersonel = 0 AND DateStart <= ? "
                                                  "ORDER BY DateStart DESC, AhkamId DESC LIMIT 1)"),
                                   {*person, date});
    for (const QVariantList &row : previous.rows)
        carried.insert(row.value(0).toInt(), row.value(1).toLongLong());

    const RowSet catalogue = c.rows(QStringLiteral("SELECT MazayaId, MazayaName, TypeMazId FROM Mazaya WHERE ISmazaya = 1 AND isactive = 1 "
                                                   "AND TypeMazId IN (1, 2) ORDER BY rm, MazayaId"));
    // One row for each active item of type 1 or 2, in rm order. A computed amount wins over a
    // carried one, an item in neither gets 0, IsComputed tells which applied, and names are cut to
    // 60 characters. Computed or carried items outside this catalogue are dropped.
    for (const QVariantList &item : catalogue.rows) {
        const int id = item.value(0).toInt();
        const qint64 value = amount.contains(id) ? amount.value(id) : carried.value(id, 0);
        out.rows << QVariantList{id, value, item.value(1).toString().left(60), item.value(2).toInt(), amount.contains(id) ? 1 : 0};
    }
    call.setRows(out);
    return 0;
}

} // namespace

void RegisterDecreeProcedures()
{
    // call_once runs the registrations only on the first call, even when several threads call at
    // once.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterProcedure(QStringLiteral("Ahkam_Insert_WithIsPersonel"), kDecreeColumnCount + 1, insertDecree);
        RegisterProcedure(QStringLiteral("Ahkam_Update_WithIsPersonel"), kDecreeColumnCount + 1, updateDecree);
        RegisterProcedure(QStringLiteral("Ahkam_Delete_WithIsPersonel"), 1, deleteDecree);
        RegisterProcedure(QStringLiteral("CheckHokmAdd"), 1, checkHokmAdd);
        RegisterProcedure(QStringLiteral("spHokmNoGen"), 3, hokmNoGen);
        RegisterProcedure(QStringLiteral("SpCalMazaya"), 6, calMazaya);
    });
}
