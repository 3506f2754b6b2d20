// SP_Personel_Insert / SP_Personel_Update / SP_Personel_Delete: the writes of
// the employee record (argument list in personnelrules.h).

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "personnel/personnelrules.h"
#include "session/preferences.h"

#include <QSqlQuery>

#include <limits>

// Implements the three procedures that write the personel table. Insert and update first pass
// their 48 arguments through storedValues, which reads each position by its Column kind in
// columnOf and throws a procedure DbError on any bad value, so nothing is written. Insert then
// refuses a number already in use, fills an empty ledger code and inserts every column. Update
// sets every column except the key. Delete locks the employee's row, looks for rows in each
// dependents() table and deletes only when none is found. This array's order must stay aligned
// with columnOf and with the argument positions.
const char *const kPersonnelProcedureColumns[kPersonnelProcedureArguments] = {
    "CodeMelli",      "Personelid",    "PersOnelName", "PersonelFamily", "FatherName",    "BirthDate",  "realBirthDate", "IDNumber",
    "Jensiat",        "CodePosti",     "VazeaitKhedmat", "ResonMoeaf",   "CitySodoor",    "CityCode",   "Din",           "Body",
    "booldGroup",     "VazeaitFamilly", "flagBimehOlad", "NumBimeh",     "HireDate",      "WeddingDate", "TypeOFSokonat", "Ejareh",
    "Rahn",           "Tel",           "TelZarory",    "KartId",         "Address",       "Address2",   "EMail",         "Mobile",
    "BimehId",        "StekhdamId",    "Groupid",      "Status",         "Semat",         "MaliatType", "AccountNo",     "BankName",
    "Sectionid",      "HaveBimeh",     "Dayskhedmat",  "isjanbaz",       "persTafzilyid", "userid_name", "vamsandogh",   "CitySokonat",
};

namespace {

// Every refusal is thrown as this one error kind, so the caller shows its text as a procedure
// message, and the throw leaves the procedure before any statement that writes.
DbError refused(const QString &message) { return DbError(DbError::Kind::Procedure, message); }

// Text is kept as given, Code is trimmed with ASCII digits, Date is parsed into storage text,
// Number is an integer with a fallback for blank, Reference is an integer or NULL for blank, and
// Key is a required positive integer.
enum class Kind { Text, Code, Date, Number, Reference, Key };

struct Column {
    Kind kind;
    // Only Status has a fallback other than 0, so a blank status stores 1 while other blank
    // numbers store 0.
    qint64 fallback = 0; // Number: stored for NULL
    QString caption;
};

// How each argument is stored (positions as in kPersonnelProcedureColumns).
const Column &columnOf(int i)
{
    // Entry i describes argument i + 1 and column kPersonnelProcedureColumns[i]. The caption is
    // the field name used in refusals.
    static const Column columns[kPersonnelProcedureArguments] = {
        {Kind::Code, 0, QStringLiteral("كد ملي")},
        {Kind::Key, 0, QStringLiteral("کد پرسنلي")},
        {Kind::Text, 0, QStringLiteral("نام")},
        {Kind::Text, 0, QStringLiteral("نام خانوادگي")},
        {Kind::Text, 0, QStringLiteral("نام پدر")},
        {Kind::Date, 0, QStringLiteral("تاريخ تولد شناسنامه")},
        {Kind::Date, 0, QStringLiteral("تاريخ تولد واقعي")},
        {Kind::Code, 0, QStringLiteral("شماره شناسنامه")},
        {Kind::Number, 0, QStringLiteral("جنسيت")},
        {Kind::Code, 0, QStringLiteral("كد پستي")},
        {Kind::Number, 0, QStringLiteral("وضعيت خدمت")},
        {Kind::Number, 0, QStringLiteral("دليل وضعيت")},
        {Kind::Reference, 0, QStringLiteral("محل صدور")},
        {Kind::Reference, 0, QStringLiteral("محل تولد")},
        {Kind::Reference, 0, QStringLiteral("دين")},
        {Kind::Reference, 0, QStringLiteral("وضعيت جسماني")},
        {Kind::Reference, 0, QStringLiteral("گروه خوني")},
        {Kind::Number, 0, QStringLiteral("وضعيت تاهل")},
        {Kind::Number, 0, QStringLiteral("720 روز بيمه")},
        {Kind::Code, 0, QStringLiteral("شماره بيمه")},
        {Kind::Date, 0, QStringLiteral("تاريخ استخدام")},
        {Kind::Date, 0, QStringLiteral("تاريخ ازدواج")},
        {Kind::Reference, 0, QStringLiteral("نوع محل سکونت")},
        {Kind::Number, 0, QStringLiteral("مبلغ اجاره")},
        {Kind::Number, 0, QStringLiteral("مبلغ رهن")},
        {Kind::Code, 0, QStringLiteral("تلفن")},
        {Kind::Code, 0, QStringLiteral("تلفن ضروري")},
        {Kind::Code, 0, QStringLiteral("شماره كارت")},
        {Kind::Text, 0, QStringLiteral("آدرس")},
        {Kind::Text, 0, QStringLiteral("آدرس بستگان")},
        {Kind::Text, 0, QStringLiteral("پست الكترونيكي")},
        {Kind::Code, 0, QStringLiteral("تلفن همراه")},
        {Kind::Reference, 0, QStringLiteral("نوع بيمه")},
        {Kind::Reference, 0, QStringLiteral("نوع استخدام")},
        {Kind::Reference, 0, QStringLiteral("گروه")},
        {Kind::Number, 1, QStringLiteral("وضعيت")},
        {Kind::Text, 0, QStringLiteral("سمت")},
        {Kind::Reference, 0, QStringLiteral("نوع ماليات")},
        {Kind::Code, 0, QStringLiteral("شماره حساب")},
        {Kind::Text, 0, QStringLiteral("بانک")},
        {Kind::Reference, 0, QStringLiteral("قسمت")},
        {Kind::Number, 0, QStringLiteral("بيمه دارد")},
        {Kind::Number, 0, QStringLiteral("روزهاي خدمت")},
        {Kind::Number, 0, QStringLiteral("جانباز")},
        {Kind::Code, 0, QStringLiteral("كد تفضيلي")},
        {Kind::Text, 0, QStringLiteral("كاربر")},
        {Kind::Number, 0, QStringLiteral("وام صندوق")},
        {Kind::Reference, 0, QStringLiteral("شهر محل سكونت")},
    };
    // i is not range-checked; storedValues only passes 0 to 47.
    return columns[i];
}

// Null, invalid and whitespace-only values are all blank, so " " is treated like a missing value.
bool isBlank(const QVariant &v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

qint64 numberOrRefuse(const QVariant &v, const Column &c)
{
    // Bool comes first because a bool converts to the text "true" or "false", which toLongLong
    // would reject.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    bool ok = false;
    // Persian or Arabic-Indic digits are converted before parsing, so "۱۲" gives 12. Text such as
    // "12a" leaves ok false and the value is refused.
    const qint64 n = AsciiDigits(v.toString().trimmed()).toLongLong(&ok);
    if (!ok)
        throw refused(QStringLiteral("مقدار «%1» بايد عدد باشد: %2").arg(c.caption, v.toString()));
    return n;
}

// The values to store, in argument order.
QVariantList storedValues(ProcedureCall &call)
{
    QVariantList values;
    for (int i = 0; i < kPersonnelProcedureArguments; ++i) {
        const Column &c = columnOf(i);
        // call.in is 1-based, hence i + 1.
        const QVariant v = call.in(i + 1);
        switch (c.kind) {
        case Kind::Text:
            values << (v.isNull() ? QString() : v.toString());
            break;
        case Kind::Code:
            values << (v.isNull() ? QString() : AsciiDigits(v.toString().trimmed()));
            break;
        case Kind::Date: {
            const QString text = v.isNull() ? QString() : v.toString().trimmed();
            // An empty or blank date is stored as empty text, which is the "no date" value.
            if (text.isEmpty()) {
                values << QString();
            } else if (const auto d = ParseShamsiDate(text)) {
                values << ShamsiStorageText(*d);
            } else {
                // A date the calendar cannot read refuses the whole call, naming the field by its
                // caption and quoting the text.
                throw refused(QStringLiteral("«%1» تاريخ معتبر نيست: %2").arg(c.caption, text));
            }
            break;
        }
        case Kind::Number:
            // For example, a blank Status stores 1, a blank Jensiat stores 0, and "x" in Ejareh is
            // refused.
            values << (isBlank(v) ? c.fallback : numberOrRefuse(v, c));
            break;
        case Kind::Reference:
            // A blank reference becomes an invalid QVariant, which is bound as NULL rather than 0.
            values << (isBlank(v) ? QVariant() : QVariant(numberOrRefuse(v, c)));
            break;
        case Kind::Key: {
            // A blank key becomes 0, so it gets the same refusal as a zero or negative number.
            const qint64 id = isBlank(v) ? 0 : numberOrRefuse(v, c);
            if (id <= 0)
                throw refused(QStringLiteral("کد پرسنلي را وارد نمائيد."));
            values << id;
            break;
        }
        }
    }
    // Indexes 2 and 3 are the name and the family name. They are checked after the loop, so a bad
    // value in any column is reported before a missing name.
    if (values.at(2).toString().trimmed().isEmpty() || values.at(3).toString().trimmed().isEmpty())
        throw refused(QStringLiteral("نام و نام خانوادگي پرسنل را وارد نمائيد."));
    return values;
}

bool exists(Connection &c, qint64 id)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = ?"), {id}).toLongLong() > 0;
}

int insertPersonnel(ProcedureCall &call)
{
    Connection &c = call.connection();
    QVariantList values = storedValues(call);
    // Index 1 is the key, and storedValues has already checked that it is positive.
    const qint64 id = values.at(1).toLongLong();
    // Checking first gives its own message for a duplicate personnel number.
    if (exists(c, id))
        throw refused(QStringLiteral("کد پرسنلي %1 قبلا ثبت شده است.").arg(id));
    // Index 44 is persTafzilyid. A ledger code the caller supplies is kept; only an empty one is
    // computed, from the text and the number of the same preference.
    if (values.at(44).toString().isEmpty()) {
        const LedgerCodeResult ledger = PersonnelLedgerCode(QString::number(id), PreferenceText(c, QStringLiteral("AppName_personnel"), QString()).toString(),
                                                            PreferenceNumber(c, QStringLiteral("AppName_personnel"), 0).toLongLong());
        if (ledger.refusal)
            throw refused(ledger.refusal->text);
        values[44] = ledger.code;
    }
    // The column names and placeholders are built from the array, so their order matches the
    // values list.
    QStringList columns, marks;
    for (const char *name : kPersonnelProcedureColumns) {
        columns << QLatin1String(name);
        marks << QStringLiteral("?");
    }
    c.exec(QStringLiteral("INSERT INTO personel (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), values);
    // The result is the new number when it fits an int, otherwise 0. For example, 3000000000
    // returns 0.
    return id <= std::numeric_limits<int>::max() ? int(id) : 0;
}

int updatePersonnel(ProcedureCall &call)
{
    Connection &c = call.connection();
    QVariantList values = storedValues(call);
    const qint64 id = values.at(1).toLongLong();
    QStringList sets;
    QVariantList binds;
    for (int i = 0; i < kPersonnelProcedureArguments; ++i) {
        // The key is skipped in the SET list and appended last as the WHERE bind. So binds holds
        // 47 values and then the id.
        if (i == 1)
            continue;
        sets << QLatin1String(kPersonnelProcedureColumns[i]) + QStringLiteral(" = ?");
        binds << values.at(i);
    }
    binds << id;
    QSqlQuery q = c.exec(QStringLiteral("UPDATE personel SET %1 WHERE Personelid = ?").arg(sets.join(QStringLiteral(", "))), binds);
    // No matching row means no employee has that number, and the call is refused.
    if (q.numRowsAffected() != 1)
        throw refused(QStringLiteral("پرسنل با کد %1 يافت نشد.").arg(id));
    return 0;
}

// What an employee may still have, with the name the refusal gives it.
struct Dependent {
    const char *table;
    const char *column;
    QString what;
};

// Two tables share the language name. The contains check in deletePersonnel lists it only once.
const QList<Dependent> &dependents()
{
    static const QList<Dependent> list = {
        {"Ahkam", "PersonelID", QStringLiteral("حکم")},
        {"Garardad", "personelid", QStringLiteral("قرارداد")},
        {"StoreHoghogh", "PersonelId", QStringLiteral("حقوق محاسبه شده")},
        {"Karkard", "PersonelID", QStringLiteral("كاركرد")},
        {"UnActive", "PersonelID", QStringLiteral("سابقه وضعيت (فعال / غير فعال)")},
        {"Family", "Personelid", QStringLiteral("افراد تحت تکفل")},
        {"SavabeqTahsili", "PersonelID", QStringLiteral("سوابق تحصيلي")},
        {"SabeqehKAreQabli", "Personelid", QStringLiteral("سابقه کار")},
        {"Language", "Personelid", QStringLiteral("زبان خارجي")},
        {"Personel_Language", "PL_PersonelID", QStringLiteral("زبان خارجي")},
        {"Amozeshi", "Personelid", QStringLiteral("دوره آموزشي")},
        {"KasrMadarek", "personelId", QStringLiteral("كسري مدارك")},
        {"Zamen", "personelId", QStringLiteral("ضامن / معرف")},
        {"Personel_Nationalities", "PN_PersonelID", QStringLiteral("مليت")},
        {"Personel_Emails", "PE_PersonelID", QStringLiteral("پست الكترونيكي")},
        {"PersonelMadarek", "PersonelID", QStringLiteral("مدارک")},
        {"TarfiTanbih", "Personelid", QStringLiteral("تشويق و تنبيه")},
        {"Vision", "PersonelID", QStringLiteral("اهداف")},
        {"Sport", "PersonelID", QStringLiteral("ورزش")},
        {"TeachingExperience", "PersonelID", QStringLiteral("سابقه تدريس")},
        {"PersonelSkill", "PersonelID", QStringLiteral("مهارت")},
        {"PersonelPaper", "PersonelID", QStringLiteral("مقاله")},
        {"Personel_Characteristics", "PC_PersonelID", QStringLiteral("ويژگي")},
        {"personelPic", "PersonelId", QStringLiteral("عكس")},
    };
    return list;
}

int deletePersonnel(ProcedureCall &call)
{
    Connection &c = call.connection();
    const QVariant v = call.in(1);
    bool ok = false;
    // ok stays false for a blank value, so blank, non-numeric and non-positive numbers all get the
    // same refusal.
    const qint64 id = isBlank(v) ? 0 : AsciiDigits(v.toString().trimmed()).toLongLong(&ok);
    if (!ok || id <= 0)
        throw refused(QStringLiteral("کد پرسنلي را وارد نمائيد."));
    // Hold the row while its records are counted: on PostgreSQL a record
    // added meanwhile waits for this transaction (and then finds no
    // employee).
    if (c.rows(QStringLiteral("SELECT Personelid FROM personel WHERE Personelid = ?") + c.dialect().lockRowsClause(), {id}).isEmpty())
        throw refused(QStringLiteral("پرسنل با کد %1 يافت نشد.").arg(id));
    // Checked before deleting: most of these tables would otherwise follow
    // the employee out silently (their keys cascade).
    QStringList present;
    // Every table in the list is checked, skipping only names already found, so the refusal names
    // all kinds of record still present and not just the first.
    for (const Dependent &d : dependents()) {
        if (present.contains(d.what))
            continue;
        // Table and column names come only from the constant list. Each check stops at the first
        // matching row.
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(QLatin1String(d.table), QLatin1String(d.column));
        if (!c.rows(sql, {id}).isEmpty())
            present << d.what;
    }
    if (!present.isEmpty())
        throw refused(QStringLiteral("اين پرسنل قابل حذف نيست؛ براي او اين اطلاعات ثبت شده است: %1.\nابتدا آنها را حذف نمائيد.")
                          .arg(present.join(QStringLiteral("، "))));
    // The count check here covers the row disappearing between the lock and the delete.
    QSqlQuery q = c.exec(QStringLiteral("DELETE FROM personel WHERE Personelid = ?"), {id});
    if (q.numRowsAffected() != 1)
        throw refused(QStringLiteral("پرسنل با کد %1 يافت نشد.").arg(id));
    return 0;
}

} // namespace

// Insert and update each take the 48 arguments; delete takes only the personnel number.
void RegisterPersonnelProcedures()
{
    RegisterProcedure(QStringLiteral("SP_Personel_Insert"), kPersonnelProcedureArguments, insertPersonnel);
    RegisterProcedure(QStringLiteral("SP_Personel_Update"), kPersonnelProcedureArguments, updatePersonnel);
    RegisterProcedure(QStringLiteral("SP_Personel_Delete"), 1, deletePersonnel);
}
