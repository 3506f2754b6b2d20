#pragma once
// The user's filter on a data view: a list of conditions (field, operator,
// value or values) joined by "all" or "any", its stored text form, and the
// bound condition it becomes on the engine.
//
// The stored form (FilterClip, kept in tFilterName) is JSON that only names
// fields and operators and carries the values as plain texts:
//
//   {"kind": "dvfilter", "version": 1, "match": "all",
//    "conditions": [{"field": "PersOnelName", "op": "contains", "values": ["علی"]},
//                   {"field": "BirthDate", "op": "between", "values": ["1360/01/01", "1369/12/29"]}]}
//
// It never holds SQL. Reading it checks the kind, the version, the match,
// every operator and the number of its values, and the spelling of every
// field name; the field names are checked against the data view's own fields
// before anything is composed, and every value is bound.
//
// How values compare:
//   text    through the search key (Arabic and Persian yeh/kaf and digits
//           alike, zero-width non-joiner ignored), case-insensitive, trimmed;
//   date    on the stored yyyymmdd form; the user may type yyyy/mm/dd or
//           yyyymmdd, with Persian digits; ordering operators never match an
//           empty date;
//   number  as numbers (Persian digits accepted).
// "<>" also matches rows without a value. "between" takes both bounds
// inclusive, in either order.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class DvEngine;

enum class DvFilterOp {
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Contains,
    StartsWith,
    Between,
    IsEmpty,
    IsNotEmpty,
};

// All operators, in the order the filter window lists them.
const QList<DvFilterOp> &DvFilterOps();
// The operator's token in the stored form ("eq", "contains", ...).
QString DvFilterOpToken(DvFilterOp op);
std::optional<DvFilterOp> DvFilterOpFromToken(const QString &token);
// The operator's Persian name for the filter window.
QString DvFilterOpCaption(DvFilterOp op);
// How many values the operator takes: 0 (empty / not empty), 2 (between), else 1.
int DvFilterOpArity(DvFilterOp op);

struct DvFilterCondition {
    QString field; // the data view field's name (DvField::name())
    DvFilterOp op = DvFilterOp::Equal;
    QStringList values; // as the user typed them; DvFilterOpArity(op) of them

    friend bool operator==(const DvFilterCondition &, const DvFilterCondition &) = default;
};

struct DvFilter {
    QList<DvFilterCondition> conditions;
    bool matchAll = true; // false: any one condition is enough

    bool isEmpty() const { return conditions.isEmpty(); }
    friend bool operator==(const DvFilter &, const DvFilter &) = default;

    // The stored text form (see above).
    QString toClip() const;
    // Reads a stored text; nullopt with a reason in *error when it is not a
    // filter of this kind and version, or names an unknown operator or a
    // field name that cannot be one.
    static std::optional<DvFilter> fromClip(const QString &clip, QString *error = nullptr);
    // The same, and every field must be one of the engine's fields.
    static std::optional<DvFilter> fromClip(const QString &clip, DvEngine &engine, QString *error = nullptr);
};

inline constexpr int kDvFilterClipVersion = 1;
inline constexpr int kDvFilterMaxConditions = 50;

// The bound condition of a filter over the engine's fields (without WHERE),
// with its values in placeholder order. An empty filter gives an empty
// condition. False with a message for the user in *error when a field is not
// the engine's, a value is missing, or a date or number cannot be read.
bool ComposeFilter(DvEngine &engine, const DvFilter &filter, QString *condition, QVariantList *values, QString *error = nullptr);

// The same over rows handed over (held in memory, not in the database): the
// rows the filter keeps, compared as above (numbers where the rows hold
// numbers). An empty filter gives an empty function.
bool ComposeRowFilter(DvEngine &engine, const DvFilter &filter, std::function<bool(const QVariantList &)> *keep, QString *error = nullptr);

// Puts the filter on the engine (engine.setFilter, or the row filter of rows
// handed over); it takes effect with the
// next Refresh. On failure the engine's filter is left as it was.
bool ApplyFilter(DvEngine &engine, const DvFilter &filter, QString *error = nullptr);
// Removes the user's filter (takes effect with the next Refresh).
void ClearFilter(DvEngine &engine);
