#pragma once
// The rules of the supplementary lists of an employee (e-mail addresses,
// talents, teaching, characteristics, languages with their skills and
// certificates), without widgets.

#include "personnel/personnelrules.h"

#include <QVariant>
#include <QVariantList>

#include <optional>

// An e-mail address before a save: fewer than five characters, or not an
// address (one "@", a name before it, a domain with a dot after it, no
// blanks), is refused with "ايميل وارد شده صحيح نيست".
bool EmailAddressValid(const QString &address);
std::optional<RuleMessage> EmailRefusal(const QString &address);

// Teaching dates: both given and the start not before the end is refused.
std::optional<RuleMessage> TeachingDatesRefusal(const QString &startDate, const QString &endDate);

// The list condition of a combo (bound values for its ?).
struct ChoiceCondition {
    QString condition;
    QVariantList values;
    QString orderBy;
};

// Characteristic descriptions of the chosen kind only (all when none is chosen).
ChoiceCondition CharacteristicChoices(const QVariant &kind);

// The language lists: nothing while browsing; while adding or editing, what
// the owner does not have yet, the row's own value kept.
enum class LanguageList { Language, Skill, Certificate };
ChoiceCondition LanguageChoices(LanguageList list, bool editing, const QVariant &owner, const QVariant &own);
