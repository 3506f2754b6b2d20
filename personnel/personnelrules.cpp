// The employee record's save rules, ledger code and combo rules.

#include "personnel/personnelrules.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/textkey.h"
#include "session/messages.h"
#include "session/preferences.h"
#include "session/site.h"

#include <cmath>

namespace {

const QString kWarning = QStringLiteral("هشدار ");
const QString kSiteKey = QStringLiteral("AppName_personnel");

const QString kKarkardTitle = QStringLiteral("خطا در اعلام تاريخ استخدام به بيمه");

// True only for a nonempty string of ASCII digits. Callers run AsciiDigits first, so other digit
// forms count too.
bool allDigits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

} // namespace

// Each character for which DigitValue returns d >= 0 becomes '0' + d, and any other character is
// kept. The length therefore never changes.
QString AsciiDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const int d = DigitValue(c);
        if (d >= 0)
            c = QChar(u'0' + d);
    }
    return out;
}

// Only the ends are trimmed. Inner blanks stay, and later make allDigits fail.
QString NormalisedCodeMelli(const QString &text) { return AsciiDigits(text.trimmed()); }

LedgerCodeResult PersonnelLedgerCode(const QString &personnelNumber, const QString &siteCode, qint64 branchPrefix)
{
    const QString n = AsciiDigits(personnelNumber.trimmed());
    const Site site = SiteOf(siteCode);
    const bool brune = site == Site::Brune;
    const bool wo = site == Site::Wo;
    // For sites other than Brune and Wo the number is only left-padded with zeros to ten
    // characters: "1234" gives "0000001234". A longer number is kept whole.
    if (!brune && !wo)
        return {n.rightJustified(10, QLatin1Char('0')), std::nullopt};

    // Brune and Wo need a nonzero branch prefix from the settings; without one there is a warning
    // and no code.
    if (branchPrefix == 0)
        return {QString(),
                RuleMessage{kWarning, QStringLiteral(" مقدار PrifiX براي تعيين کد تفضيلي پر سنل در جدول ستينگ شرکت خالي مي باشد .  ")}};
    // Brune also needs a number of exactly seven digits.
    if (brune && n.size() != 7)
        return {QString(), RuleMessage{kWarning, QStringLiteral(".کد پرسنلي بايد هفت رقمي باشد ")}};
    const QString prefix = QString::number(branchPrefix).trimmed();
    // Only the number's first three characters are compared with the prefix text.
    if (n.left(3) != prefix)
        return {QString(), RuleMessage{kWarning, QStringLiteral(" شروع کد پرسنلي مطابق با پيش فرض تعيين شده نمي باشد.  ") + QLatin1Char('\n')
                                                     + QStringLiteral("مقدار پيش فرض شعبه :") + prefix}};
    const qsizetype len = n.size();
    if (brune)
        return {prefix + QStringLiteral("000") + n.right(4), std::nullopt};
    // Wo with ten or more digits: the prefix, '7', then all but the first four digits. 1234567890
    // with prefix 123 gives 1237567890.
    if (len >= 10)
        return {prefix + QLatin1Char('7') + n.right(len - 4), std::nullopt};
    // Wo with fewer digits: the prefix, '7', 9 - len zeros, then all but the first three digits.
    // 12345 with prefix 123 gives 1237000045, so with a three-digit prefix both Wo forms come out
    // at ten characters.
    return {prefix + QLatin1Char('7') + QString(9 - len, QLatin1Char('0')) + n.right(len - 3), std::nullopt};
}

std::optional<RuleMessage> ReEmploymentBan(Connection &connection, const QString &codeMelli, qint64 ownPersonelId)
{
    // The list is fed by other firms too: their codes may carry Persian
    // digits or blanks, so both sides are compared in their search form.
    // This firm's own rows carry its company number (NULL without one).
    const RowSet r = connection.rows(QStringLiteral("SELECT Pname, companyname FROM personnelLS WHERE %1 = ? "
                                                    "AND NOT (PersonelId = ? AND COALESCE(Companyid, -1) = "
                                                    "COALESCE((SELECT i.CompanyID FROM Initial i LIMIT 1), -1)) "
                                                    "ORDER BY Companyid, PersonelId")
                                         .arg(SearchKeySql(QStringLiteral("TRIM(Codemelli)"))),
                                     {NormalisedCodeMelli(codeMelli), ownPersonelId});
    // With no match there is no ban. Otherwise the first row in Companyid, PersonelId order
    // supplies the person and the company named in the message.
    if (r.isEmpty())
        return std::nullopt;
    const QString text = QStringLiteral("  کد ملي مورد نظر متعلق به ") + r.value(0, 0).toString() + QStringLiteral(" مي باشد .") + QLatin1Char('\n')
                         + QStringLiteral("استخدام مجدد اين  پرسنل توسط شرکت  ") + r.value(0, 1).toString()
                         + QStringLiteral(" ممنوع اعلام شده است .") + QLatin1Char('\n');
    return RuleMessage{QStringLiteral("هشدار سيستم "), text};
}

bool ChildAllowanceEntitled(const ChildAllowanceFacts &child, const QString &date)
{
    // A child counts only if the insurance and supported flags are set, both dates are present,
    // and the birth date is not after the date. Dates are compared as text, so both must be in the
    // same stored format.
    if (!child.insuranceFlag || !child.supported || child.birthDate.isEmpty() || date.isEmpty() || child.birthDate > date)
        return false;
    const std::optional<int> age = ShamsiDaysBetween(child.birthDate, date);
    // If the day count cannot be computed, the child is not entitled.
    if (!age)
        return false;
    // Up to kChildAllowanceAgeDays of age the child is entitled. Beyond that, only with a
    // certificate dated on or after the date.
    if (*age <= kChildAllowanceAgeDays)
        return true;
    return child.certificate && !child.certificateDate.isEmpty() && child.certificateDate >= date;
}

int EntitledChildrenOn(Connection &connection, qint64 personelId, const QString &date)
{
    // Each Family row with Relation 3 for the employee carries the employee's flagBimehOlad
    // through the join, and each row is judged on its own by ChildAllowanceEntitled.
    const RowSet rows = connection.rows(QStringLiteral("SELECT p.flagBimehOlad, f.BirthDate, f.IsTakafol, f.govahi18, f.dategovahi18 "
                                                       "FROM Family f INNER JOIN personel p ON p.Personelid = f.Personelid "
                                                       "WHERE f.Personelid = ? AND f.Relation = 3"),
                                        {personelId});
    int count = 0;
    for (const QVariantList &row : rows.rows) {
        ChildAllowanceFacts child;
        child.insuranceFlag = row.value(0).toInt() == 1;
        child.birthDate = row.value(1).toString().trimmed();
        child.supported = row.value(2).toInt() == 1;
        child.certificate = row.value(3).toInt() == 1;
        child.certificateDate = row.value(4).toString().trimmed();
        if (ChildAllowanceEntitled(child, date))
            ++count;
    }
    return count;
}

bool NationalCodeCheckDigitOk(const QString &codeMelli)
{
    const QString code = NormalisedCodeMelli(codeMelli);
    if (code.size() != 10 || !allDigits(code))
        return false;
    // Ten equal digits are refused before the sum. For example, 1111111111 would pass it: the sum
    // 54 mod 11 = 10 needs check digit 1.
    if (code.count(code.at(0)) == 10)
        return false;
    int sum = 0;
    // The first nine digits are weighted 10 down to 2. Example: 1234567890 gives a sum of 210, and
    // 210 mod 11 = 1, so the check digit must be 1 and 1234567891 passes.
    for (int i = 0; i < 9; ++i)
        sum += (code.at(i).unicode() - u'0') * (10 - i);
    const int r = sum % 11;
    const int check = code.at(9).unicode() - u'0';
    return r < 2 ? check == r : check == 11 - r;
}

RuleMessage NationalCodeCheckDigitRefusal()
{
    return RuleMessage{TitleText(MessageTitle::UserError),
                       QStringLiteral("  کد ملي وارد شده معتبر نمي باشد (رقم کنترل آن درست نيست) . لطفا کد ملي را بررسي نمائيد . ")};
}

std::optional<RuleMessage> DependantNationalCodeRefusal(const QString &codeMeli)
{
    // An empty code is accepted for a dependant. A nonempty one must be ten digits with a valid
    // check digit.
    const QString code = NormalisedCodeMelli(codeMeli);
    if (code.isEmpty())
        return std::nullopt;
    if (code.size() != 10 || !allDigits(code))
        return RuleMessage{TitleText(MessageTitle::UserError), QStringLiteral("  کد ملي فرد تحت تکفل بايد ده رقم باشد . ")};
    if (!NationalCodeCheckDigitOk(code))
        return NationalCodeCheckDigitRefusal();
    return std::nullopt;
}

QList<StoredNationalCode> NationalCodesFailingTheCheck(Connection &connection)
{
    QList<StoredNationalCode> out;
    // Employees first, then dependants, each in key order. Blank codes are skipped, and each
    // failing code is listed as stored, before normalisation.
    const auto collect = [&](StoredNationalCode::Kind kind, const QString &sql) {
        const RowSet rows = connection.rows(sql);
        for (int r = 0; r < rows.size(); ++r) {
            const QString code = rows.value(r, 3).toString();
            if (code.trimmed().isEmpty() || NationalCodeCheckDigitOk(code))
                continue;
            // Columns 1 and 2 give the first name and then the family name, in both queries.
            const QString name = (rows.value(r, 1).toString().trimmed() + QLatin1Char(' ') + rows.value(r, 2).toString().trimmed()).trimmed();
            out << StoredNationalCode{kind, rows.value(r, 0).toLongLong(), name, code};
        }
    };
    collect(StoredNationalCode::Employee,
            QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily, CodeMelli FROM personel ORDER BY Personelid"));
    collect(StoredNationalCode::Dependant,
            QStringLiteral("SELECT PKSN, nameTakafol, familyTakafol, CodeMeli FROM Family ORDER BY PKSN"));
    return out;
}

std::optional<RuleMessage> HireDateChangeRefusal(Connection &connection, qint64 personelId, const QString &remembered, const QString &current)
{
    const QString r = remembered.trimmed();
    if (!r.isEmpty()) {
        // With a remembered hire date, an unchanged date passes without a query. A changed one is
        // refused while any Karkard row has S_Date equal to the remembered date.
        if (current.trimmed() == r)
            return std::nullopt;
        // Karkard rows from the hire date on were reported to the insurance
        // with that date: the date stays until they are removed.
        const qint64 n = connection
                             .scalar(QStringLiteral("SELECT COUNT(*) FROM Karkard WHERE PersonelID = ? AND S_Date = ?"), {personelId, r})
                             .toLongLong();
        if (n > 0)
            return RuleMessage{TitleText(MessageTitle::Warning),
                               kKarkardTitle + QLatin1Char('\n')
                                   + QStringLiteral("تاريخ استخدام به دليل ركورد وابسته در جدول كاركرد نمي تواند تغيير كند . لطفا ابتدا كاركرد پرسنل را حذف نمائيد ")};
        return std::nullopt;
    }
    // With no remembered date, any Karkard row of the employee is refused.
    const qint64 n = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Karkard WHERE PersonelID = ?"), {personelId}).toLongLong();
    if (n > 0)
        return RuleMessage{TitleText(MessageTitle::UserError), kKarkardTitle + QLatin1Char('\n')
                                           + QStringLiteral(" براي اين پرسنل بدون داشتن تاريخ استخدام كاركرد وارد شده است . ") + QLatin1Char('\n')
                                           + QStringLiteral("لطفا با واحد IT گروه صنعتي زرموند  تماس حاصل نمائيد")};
    return std::nullopt;
}

ComboCondition ReasonListCondition(const QVariant &serviceStatus)
{
    // A null or blank status gives an empty condition. Otherwise the status is bound as a number:
    // " 2 " binds 2, and text that is not a number binds 0.
    const QString v = serviceStatus.isNull() ? QString() : serviceStatus.toString().trimmed();
    if (v.isEmpty())
        return {};
    return {QStringLiteral(" RM_Status = 1 and VazeaitKhedmatID = ?"), {AsciiDigits(v).toLongLong()}};
}

HousingControls HousingAndWeddingRule(int dataViewState, const QVariant &housingType, const QVariant &maritalStatus)
{
    HousingControls h;
    // Only states 1 and 2 count as editing. Outside them, or with no housing type, applies stays
    // false and the controls are left alone.
    const bool editing = dataViewState == 1 || dataViewState == 2;
    if (!editing || housingType.isNull() || housingType.toString().trimmed().isEmpty())
        return h;
    h.applies = true;
    // Housing type 2 enables the rent, and any marital status above 0 enables the wedding date.
    h.rentEnabled = AsciiDigits(housingType.toString().trimmed()).toLongLong() == 2;
    h.weddingDateEnabled = AsciiDigits(maritalStatus.toString().trimmed()).toLongLong() > 0;
    return h;
}

bool ApplyGenderRule(PersonnelRecord &record)
{
    // For Jensiat 1, the service status and exemption reason are cleared and false is returned, so
    // the save check skips the service rules. Any other value returns true and leaves the record
    // unchanged.
    if (record.Jensiat != 1)
        return true;
    record.VazeaitKhedmat = 0;
    record.ResonMoeaf = 0;
    return false;
}

// ---- PersonnelSaveCheck -------------------------------------------------------------

PersonnelSaveCheck::PersonnelSaveCheck(Connection &connection)
    : m_connection(connection), m_siteCode(PreferenceText(connection, kSiteKey, QString()).toString().trimmed())
{
}

PersonnelSaveCheck::PersonnelSaveCheck(Connection &connection, const QString &siteCode) : m_connection(connection), m_siteCode(siteCode.trimmed()) {}

// The prefix is read from the preferences at each call, with 0 when absent. PersonnelLedgerCode
// refuses a 0 prefix for Brune and Wo.
qint64 PersonnelSaveCheck::branchPrefix() const { return PreferenceNumber(m_connection, kSiteKey, 0).toLongLong(); }

QList<RuleMessage> PersonnelSaveCheck::check(PersonnelRecord &record, Mode mode, const QString &rememberedHireDate) const
{
    // Most checks stop at the first refusal. The postal-code and Karkard refusals are added
    // without stopping, so the list can hold two messages. The record is changed in place: the
    // service fields and persTafzilyid on add.
    QList<RuleMessage> out;

    // 1-2. Military service (men only).
    if (ApplyGenderRule(record)) {
        if (record.VazeaitKhedmat == 0) {
            out << RuleMessage{TitleText(MessageTitle::UserError), QStringLiteral("وضعيت خدمت مشخص نيست!")};
            return out;
        }
        // Only service statuses 2 and 3 need an exemption reason. For any other status the reason
        // is cleared.
        if (record.VazeaitKhedmat != 2 && record.VazeaitKhedmat != 3) {
            record.ResonMoeaf = 0;
        } else if (record.ResonMoeaf == 0) {
            // The message names the status, from the record's text or, when that is empty, looked
            // up by its id.
            QString shown = record.VazeaitKhedmatText;
            if (shown.isEmpty())
                shown = m_connection.scalar(QStringLiteral("SELECT VazeaitKhedmat FROM tblVazeaitKhedmat WHERE id = ?"), {record.VazeaitKhedmat})
                            .toString();
            out << RuleMessage{TitleText(MessageTitle::UserError), QStringLiteral("وضعيت ") + shown + QStringLiteral(" مشخص نيست!")};
            return out;
        }
    }

    // 3. National code: ten digits (Persian digits accepted).
    const QString code = NormalisedCodeMelli(record.CodeMelli);
    if (code.size() != 10 || !allDigits(code)) {
        out << RuleMessage{TitleText(MessageTitle::UserError), QStringLiteral("  لطفا کد ملي را بصورت کامل وارد نمائيد . ")};
        return out;
    }

    // 4. Re-employment ban; the edited employee's own row is not a match.
    const qint64 own = mode == Editing ? AsciiDigits(record.Personelid.trimmed()).toLongLong() : 0;
    if (auto ban = ReEmploymentBan(m_connection, code, own)) {
        out << *ban;
        return out;
    }

    // 5. The check digit.
    if (!NationalCodeCheckDigitOk(code)) {
        out << NationalCodeCheckDigitRefusal();
        return out;
    }

    // 6. Postal code (refused; the other checks still run).
    if (record.CodePosti.trimmed().size() > 10)
        out << RuleMessage{TitleText(MessageTitle::UserError), QStringLiteral("  . كد پستي نمي تواند بيش از 10 رقم باشد ")};

    // 7. Hire date.
    if (record.HireDate.trimmed().isEmpty()) {
        out << RuleMessage{TitleText(MessageTitle::UserError), QStringLiteral("  تاريخ استخدام نمي تواند خالي بماند. ")};
        return out;
    }

    if (mode == Adding) {
        // 8. Personnel ledger code.
        const LedgerCodeResult ledger = PersonnelLedgerCode(record.Personelid, m_siteCode, branchPrefix());
        if (ledger.refusal) {
            out << *ledger.refusal;
            return out;
        }
        record.persTafzilyid = ledger.code;
    } else {
        // 9. Hire date against the work records.
        if (auto refusal = HireDateChangeRefusal(m_connection, AsciiDigits(record.Personelid.trimmed()).toLongLong(), rememberedHireDate,
                                                 record.HireDate))
            out << *refusal;
    }
    return out;
}

QStringList PersonnelSaveCheck::messages(PersonnelRecord &record, Mode mode, const QString &rememberedHireDate) const
{
    QStringList texts;
    // The same checks with the same effects on the record; only the texts are kept, in the same
    // order.
    for (const RuleMessage &m : check(record, mode, rememberedHireDate))
        texts << m.text;
    return texts;
}

// ---- Sub-records of the employee file ---------------------------------------------

namespace {

// Null, invalid, or text that is blank after trimming all count as blank.
bool isBlank(const QVariant &v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

// An integer code as a combo or a typed text holds it; `fallback` when it is none.
qint64 codeOf(const QVariant &v, qint64 fallback = 0)
{
    // Example: "12" gives 12, while "abc" or a blank gives the fallback.
    if (isBlank(v))
        return fallback;
    bool ok = false;
    const qint64 n = AsciiDigits(v.toString().trimmed()).toLongLong(&ok);
    return ok ? n : fallback;
}

// A bound as the message shows it: 25, 12.5.
QString boundText(double v) { return QString::number(v, 'g', 15); }

} // namespace

std::optional<RuleMessage> NationalCodeLeaveCheck(Connection &connection, const QString &codeMelli, qint64 ownPersonelId)
{
    const QString code = NormalisedCodeMelli(codeMelli);
    // A code shorter than ten is refused here. A longer one passes this test but then fails the
    // check-digit test, which needs exactly ten.
    if (code.size() < 10 || !allDigits(code))
        return RuleMessage{TitleText(MessageTitle::UserError), QStringLiteral("  لطفا کي ملي را بصورت کامل وارد نمائيد . ")};
    if (auto ban = ReEmploymentBan(connection, code, ownPersonelId))
        return ban;
    if (!NationalCodeCheckDigitOk(code))
        return NationalCodeCheckDigitRefusal();
    return std::nullopt;
}

std::optional<RuleMessage> HireDateWarning(Connection &connection)
{
    // Lists employees with a number of DefaultHireDate = 1 rows other than one. Employees with no
    // such row are not listed, because the grouping only sees employees that have at least one.
    const RowSet rows = connection.rows(QStringLiteral("SELECT Name FROM V_Personel WHERE PersonelID IN "
                                                       "(SELECT PersonelID FROM UnActive WHERE DefaultHireDate = 1 "
                                                       "GROUP BY PersonelID HAVING COUNT(*) <> 1) ORDER BY PersonelID"));
    if (rows.isEmpty())
        return std::nullopt;
    QString list;
    for (int r = 0; r < rows.size(); ++r)
        list += QLatin1Char('\n') + rows.value(r, 0).toString() + QStringLiteral(" ,");
    list.chop(1); // the very last comma
    return RuleMessage{QStringLiteral("هشدار"), QStringLiteral("براي اين پرسنل تاريخ استخدام بطور صحيح تعريف نشده است") + QLatin1Char('\n') + list};
}

DegreeControls DegreeControlsFor(const QVariant &degree)
{
    const qint64 d = codeOf(degree);
    DegreeControls c;
    // Degree codes 6 to 10 enable the university, and 5 to 10 the field of study. A blank or
    // non-numeric degree gives 0 and enables neither.
    c.university = d >= 6 && d <= 10;
    c.fieldOfStudy = d >= 5 && d <= 10;
    return c;
}

QList<RuleMessage> EducationSaveRefusals(const QVariant &isFinished, const QVariant &degree, const QString &receiveDate)
{
    QList<RuleMessage> out;
    // Only an IsFinished of exactly 0 is checked. Non-numeric text falls back to 1 and passes.
    if (isBlank(isFinished) || codeOf(isFinished, 1) != 0)
        return out;
    QString date = receiveDate;
    // The mask characters are removed, so an empty masked date counts as empty.
    date.remove(QLatin1Char('_')).remove(QLatin1Char('/'));
    if (!date.trimmed().isEmpty())
        out << RuleMessage{TitleText(MessageTitle::UserError), QStringLiteral("نمي توانيد هم تاريخ اخذ مدرك داشته باشيد هم دانشجو باشيد!")};
    if (!IsUniversityDegree(degree))
        out << RuleMessage{TitleText(MessageTitle::UserError), QStringLiteral("براي اين مقطع دانشجو نميتوان ثبت كرد")};
    return out;
}

std::optional<int> WorkHistoryDays(const QString &startDate, const QString &endDate)
{
    const auto start = ParseShamsiDate(startDate.trimmed());
    const auto end = ParseShamsiDate(endDate.trimmed());
    // Both dates must parse. They are compared in storage form, and an end that is not after the
    // start gives 0 days.
    if (!start || !end)
        return std::nullopt;
    const QString s = ShamsiStorageText(*start), e = ShamsiStorageText(*end);
    if (!(s < e))
        return 0;
    return ShamsiDaysBetween(s, e);
}

// Days become months of 30 days, rounded to one decimal: 45 days gives 1.5 and 100 days gives 3.3.
double WorkHistoryMonths(int days) { return std::round(days / 30.0 * 10.0) / 10.0; }

WorkHistoryLimits ReadWorkHistoryLimits(Connection &connection)
{
    WorkHistoryLimits l;
    const RowSet rows = connection.rows(QStringLiteral("SELECT PrefKey, PrefIntValue1, PrefIntValue2 FROM PreferenceRotbeBandi "
                                                       "WHERE PrefKey IN (?, ?) ORDER BY PrefId"),
                                        {QStringLiteral("SabeghKarMortabetBaGrooh"), QStringLiteral("SabeghKarGhabli")});
    bool related = false, other = false;
    for (int r = 0; r < rows.size(); ++r) {
        const QString key = rows.value(r, 0).toString();
        const double lo = rows.value(r, 1).toDouble(), hi = rows.value(r, 2).toDouble();
        // Only the first row for each key, in PrefId order, is taken. A missing key leaves its
        // pair at the WorkHistoryLimits defaults.
        if (key == QLatin1String("SabeghKarMortabetBaGrooh") && !related) {
            l.relatedMin = lo;
            l.relatedMax = hi;
            related = true;
        } else if (key == QLatin1String("SabeghKarGhabli") && !other) {
            l.otherMin = lo;
            l.otherMax = hi;
            other = true;
        }
    }
    return l;
}

std::optional<RuleMessage> WorkHistoryPercentRefusal(const WorkHistoryLimits &limits, bool related, const QVariant &percent)
{
    if (isBlank(percent))
        return std::nullopt;
    bool ok = false;
    // Persian digits and the Arabic decimal separator are accepted, so a percent written with them
    // reads like 12.5.
    const double p = AsciiDigits(percent.toString().trimmed()).replace(QChar(0x066B), QLatin1Char('.')).toDouble(&ok);
    const double lo = related ? limits.relatedMin : limits.otherMin;
    const double hi = related ? limits.relatedMax : limits.otherMax;
    // Both bounds are inclusive. Text that is not a number is refused with the same range message.
    if (ok && p >= lo && p <= hi)
        return std::nullopt;
    const QString head = related ? QStringLiteral(" مقدار درصد سابقه كار مرتبط با شركت پرسنل طبق تنظيمات سيستم بايد در محدوده ")
                                 : QStringLiteral(" مقدار درصد سابق كار قبلي پرسنل طبق تنظيمات سيستم بايد در محدوده ");
    return RuleMessage{TitleText(MessageTitle::UserError), head + boundText(lo) + QStringLiteral(" تا ") + boundText(hi) + QStringLiteral(" باشد ")};
}

// Entry i's message is texts[i] in GuarantorMissingFields, so both lists must keep the same order.
const char *const kGuarantorRequired[kGuarantorRequiredFields] = {
    "FirstName", "LastName", "Relation", "HomeAddress", "JobAddress", "JobTel", "Job",
    "TypeJobId", "ZemanatTypeId", "WarrantyDate", "WarrantyName", "HomeTel", "ZemanatPrice"};

// value is called once for each required field name. Every missing field is listed, one per line,
// in a single message.
std::optional<RuleMessage> GuarantorMissingFields(const std::function<QVariant(const QString &)> &value)
{
    static const QStringList texts = {
        QStringLiteral(" نام ضامن نمي تواند خالي باشد "),
        QStringLiteral(" نام خانوادگي نمي تواند خالي باشد "),
        QStringLiteral(" نسبت با پرسنل نمي تواند خالي باشد"),
        QStringLiteral("آدرس منزل نمي تواند خالي باشد  "),
        QStringLiteral(" آدرس محل کار نمي تواند خالي باشد "),
        QStringLiteral("تلفن محل کار نمي تواند خالي باشد "),
        QStringLiteral("عنوان شغل نمي تواند خالي باشد "),
        QStringLiteral(" نوع شغل نمي تواند خالي باشد  "),
        QStringLiteral("نوع ضمانت نمي تواند خالي باشد "),
        QStringLiteral("تاريخ اخذ ضمانت نمي تواند خالي باشد "),
        QStringLiteral("نام اخذ کننده ضمانت نمي تواند خالي باشد "),
        QStringLiteral(" تلفن منزل  نمي تواند خالي باشد "),
        QStringLiteral(" مبلغ ضمانت نمي تواند خالي باشد "),
    };
    QString missing;
    for (int i = 0; i < kGuarantorRequiredFields; ++i) {
        QVariant v = value(QLatin1String(kGuarantorRequired[i]));
        QString text = v.toString();
        if (i == 9) // an empty date control still shows its mask
            text.remove(QLatin1Char('_')).remove(QLatin1Char('/'));
        // A null value, or text that is blank after trimming, counts as missing.
        if (v.isNull() || text.trimmed().isEmpty())
            missing += texts.at(i) + QLatin1Char('\n');
    }
    if (missing.isEmpty())
        return std::nullopt;
    return RuleMessage{QStringLiteral(" هشدار سيستم "), QStringLiteral("رکورد نمي تواند ذخيره گردد.") + QLatin1Char('\n') + missing};
}
