// The rules of the supplementary lists.

#include "personnel/supplementaryrules.h"

#include <QRegularExpression>

bool EmailAddressValid(const QString &address)
{
    // Blanks around the address are ignored; the length limits apply to the trimmed text.
    const QString a = address.trimmed();
    if (a.size() < 5 || a.size() > 254)
        return false;
    // The expression is compiled once. `@` belongs to neither character class, so exactly one `@`
    // is accepted. The domain needs at least one dot, and its labels cannot start or end with a
    // hyphen.
    static const QRegularExpression re(QStringLiteral(
        "^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    if (!re.match(a).hasMatch())
        return false;
    // The text before the `@` is the local part; the regex alone allows leading, trailing or
    // doubled dots there.
    const QString local = a.section(QLatin1Char('@'), 0, 0);
    return !local.startsWith(QLatin1Char('.')) && !local.endsWith(QLatin1Char('.')) && !local.contains(QStringLiteral(".."));
}

std::optional<RuleMessage> EmailRefusal(const QString &address)
{
    if (EmailAddressValid(address))
        return std::nullopt;
    return RuleMessage{QStringLiteral("پيام سيستم"), QStringLiteral("ايميل وارد شده صحيح نيست")};
}

std::optional<RuleMessage> TeachingDatesRefusal(const QString &startDate, const QString &endDate)
{
    const QString s = startDate.trimmed(), e = endDate.trimmed();
    // Texts of one character or less count as not given, so a single date never refuses. The
    // strings are compared directly; equal dates are refused, for example 14020101 and 14020101.
    if (s.size() > 1 && e.size() > 1 && s >= e)
        return RuleMessage{QStringLiteral("هشدار "), QStringLiteral("تاريخ شروع نمي تواند از تاريخ پايان بزرگتر يا مساوي باشد.")};
    return std::nullopt;
}

ChoiceCondition CharacteristicChoices(const QVariant &kind)
{
    // An invalid, null or blank kind gives an empty condition.
    if (!kind.isValid() || kind.isNull() || kind.toString().trimmed().isEmpty())
        return {};
    return {QStringLiteral("PCD_PCMID = ?"), {kind.toLongLong()}, QString()};
}

ChoiceCondition LanguageChoices(LanguageList list, bool editing, const QVariant &owner, const QVariant &own)
{
    // "1 = 0" matches no row, so the list is empty while browsing.
    if (!editing)
        return {QStringLiteral("1 = 0"), {}, QString()};
    // Missing owner or own values are bound as -1.
    const qint64 ownValue = own.isValid() && !own.isNull() ? own.toLongLong() : -1;
    const qint64 ownerValue = owner.isValid() && !owner.isNull() ? owner.toLongLong() : -1;
    // Certificate, and any value not listed, falls through to the certificate condition after the
    // switch.
    switch (list) {
    case LanguageList::Language:
        return {QStringLiteral("(Languages.L_ID NOT IN (SELECT PL_LanguageID FROM Personel_Language WHERE PL_PersonelID = ?) OR Languages.L_ID = ?)"),
                {ownerValue, ownValue},
                QStringLiteral("Languages.L_ID")};
    case LanguageList::Skill:
        return {QStringLiteral("(LS_ID NOT IN (SELECT PLS_LSID FROM Personel_Language_Skill WHERE PLS_PLID = ?) OR LS_ID = ?)"),
                {ownerValue, ownValue},
                QStringLiteral("LS_Title")};
    case LanguageList::Certificate:
        break;
    }
    return {QStringLiteral("(LC_ID NOT IN (SELECT PLC_LCID FROM Personel_Language_Certificate WHERE PLC_PLID = ?) OR LC_ID = ?)"),
            {ownerValue, ownValue},
            QStringLiteral("LC_Title")};
}
