/*
 * Turns user filter conditions (a field, an operator and typed values) into one of two forms: a
 * parameterized SQL condition with bind values, or a predicate run over rows held in memory when
 * the engine reports rows handed over. It also saves filters to compact JSON text and reads them
 * back. One operator table supplies each operator's token, caption and value count to the SQL
 * builder, the in-memory builder and the JSON reader. Each condition compares as a date, a number
 * or text. For SQL, the kind comes from the column type in the engine's metadata; for held rows,
 * it comes from the first non-null value. ApplyFilter picks the path with rowsHandedOver and
 * installs the result on the engine, and ClearFilter resets both forms.
 */
#include "dataview/dvfilter.h"

#include "calendar/shamsi.h"
#include "dataview/dvengine.h"
#include "db/textkey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Written under "kind" in saved JSON and required on read, so other JSON text is refused.
const QString kKind = QStringLiteral("dvfilter");
// Per-value character limit, enforced only when reading saved filters.
constexpr int kMaxValueLength = 1000;

// One operator entry: arity is how many typed values the operator consumes (0, 1 or 2), and token
// is its saved name.
struct OpInfo {
    DvFilterOp op;
    const char *token;
    QString caption;
    int arity;
};

const QList<OpInfo> &opTable()
{
    // Built once on first use; its order is the order DvFilterOps reports.
    static const QList<OpInfo> table{
        {DvFilterOp::Equal, "eq", QStringLiteral("مساوي"), 1},
        {DvFilterOp::NotEqual, "ne", QStringLiteral("نامساوي"), 1},
        {DvFilterOp::Less, "lt", QStringLiteral("كوچكتر از"), 1},
        {DvFilterOp::Greater, "gt", QStringLiteral("بزرگتر از"), 1},
        {DvFilterOp::LessEqual, "le", QStringLiteral("كوچكتر يا مساوي"), 1},
        {DvFilterOp::GreaterEqual, "ge", QStringLiteral("بزرگتر يا مساوي"), 1},
        {DvFilterOp::Contains, "contains", QStringLiteral("شامل"), 1},
        {DvFilterOp::StartsWith, "startsWith", QStringLiteral("شروع با"), 1},
        {DvFilterOp::Between, "between", QStringLiteral("بين"), 2},
        {DvFilterOp::IsEmpty, "isEmpty", QStringLiteral("خالي"), 0},
        {DvFilterOp::IsNotEmpty, "isNotEmpty", QStringLiteral("خالي نباشد"), 0},
    };
    return table;
}

const OpInfo &infoOf(DvFilterOp op)
{
    // Linear search; an operator missing from the table falls back to the first entry, so token,
    // caption and arity are always available.
    for (const OpInfo &i : opTable())
        if (i.op == op)
            return i;
    return opTable().first();
}

bool plausibleFieldName(const QString &name)
{
    // An ASCII letter or underscore, then up to 63 letters, digits or underscores: "amount_2"
    // passes, while "2amount" and "a-b" fail. It is checked both when composing and when reading
    // saved filters.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return re.match(name).hasMatch();
}

bool fail(QString *error, const QString &text)
{
    // Lets callers write "return fail(error, ...)"; a null error pointer just skips the message.
    if (error)
        *error = text;
    return false;
}

enum class ValueKind { Text, Number, Date };

bool isNumericType(QString type)
{
    // Drops any size suffix, trims and lowers before lookup, so "NUMERIC(12,2)" becomes "numeric".
    // Empty or unknown types are not numeric.
    type = type.section(QLatin1Char('('), 0, 0).trimmed().toLower();
    static const QStringList numeric{
        QStringLiteral("integer"), QStringLiteral("int"),     QStringLiteral("smallint"), QStringLiteral("bigint"),
        QStringLiteral("tinyint"), QStringLiteral("int2"),    QStringLiteral("int4"),     QStringLiteral("int8"),
        QStringLiteral("numeric"), QStringLiteral("decimal"), QStringLiteral("real"),     QStringLiteral("double precision"),
        QStringLiteral("double"),  QStringLiteral("float"),   QStringLiteral("float4"),   QStringLiteral("float8"),
    };
    return numeric.contains(type);
}

QString columnType(DvEngine &engine, const QString &table, const QString &column)
{
    // An empty table or column name yields an empty type. Columns match ignoring case, and the
    // type is read from the same index in types; a missing one is also empty.
    if (table.isEmpty() || column.isEmpty())
        return QString();
    const TableMeta &t = engine.meta().table(table);
    for (int i = 0; i < t.columns.size(); ++i)
        if (t.columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return t.types.value(i);
    return QString();
}

// What the field's shown value is compared as.
ValueKind kindOf(DvEngine &engine, DvField &f)
{
    // A date field compares as a date whatever its column type.
    if (f.isDate())
        return ValueKind::Date;
    const FieldName &n = f.fieldName();
    QString type;
    if (n.kind == FieldName::Kind::Column) {
        // An unqualified column is looked up in the view when one is set, otherwise in the table.
        const QString source = engine.ViewName.isEmpty() ? engine.TableName : engine.ViewName;
        type = columnType(engine, n.table.isEmpty() ? source : n.table, n.column);
    } else if (n.kind == FieldName::Kind::Lookup) {
        // For a lookup, the type of the lookup table's shown column decides the kind.
        type = columnType(engine, f.place().lookupTable, f.place().lookupShown);
    }
    // Any other field kind, or a column without a known numeric type, compares as text.
    return isNumericType(type) ? ValueKind::Number : ValueKind::Text;
}

QString likeEscaped(const QString &text)
{
    // Prefixes backslash, percent and underscore with a backslash so typed text matches literally
    // under LIKE ... ESCAPE '\'; for example "50%_off" becomes "50\%\_off".
    QString out;
    out.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// The text form of an expression as filters compare it.
QString textKey(const QString &expr)
{
    // A NULL becomes '' and any type is cast to text before the search-key normalisation, then
    // trimmed and lowered. The column side is thus normalised like values passed through SearchKey
    // and LOWER.
    return QStringLiteral("LOWER(TRIM(%1))").arg(SearchKeySql(QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(expr)));
}

QString sqlOperator(DvFilterOp op)
{
    // Only the six equality and ordering operators have SQL symbols; any other returns empty,
    // which composeOne reports as an unknown operator.
    switch (op) {
    case DvFilterOp::Equal:
        return QStringLiteral("=");
    case DvFilterOp::NotEqual:
        return QStringLiteral("<>");
    case DvFilterOp::Less:
        return QStringLiteral("<");
    case DvFilterOp::Greater:
        return QStringLiteral(">");
    case DvFilterOp::LessEqual:
        return QStringLiteral("<=");
    case DvFilterOp::GreaterEqual:
        return QStringLiteral(">=");
    default:
        return QString();
    }
}

// A number typed by the user: the bound value and its placeholder.
bool readNumber(const QString &typed, QVariant *value, QString *mark)
{
    // After SearchKey, the Arabic decimal separator becomes a dot, and Arabic thousands separators
    // and commas are dropped; "1,250٫5" becomes "1250.5".
    QString s = SearchKey(typed).trimmed();
    s.replace(QChar(0x066B), QLatin1Char('.')); // Arabic decimal separator
    s.remove(QChar(0x066C));                    // Arabic thousands separator
    s.remove(QLatin1Char(','));
    // An optional sign, then digits with an optional fraction, or a fraction with a leading dot.
    // Empty text, exponents and stray characters are refused.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!re.match(s).hasMatch())
        return false;
    bool ok = false;
    // A whole number that fits in 64 bits binds as BIGINT. Otherwise, for example "12.5" or a
    // longer digit run, the text itself is bound and cast to NUMERIC, so no precision is lost
    // through a double.
    const qlonglong n = s.toLongLong(&ok);
    if (ok) {
        *value = n;
        *mark = QStringLiteral("CAST(? AS BIGINT)");
    } else {
        *value = s;
        *mark = QStringLiteral("CAST(? AS NUMERIC)");
    }
    return true;
}

// One converted value: value goes into the bind list, and mark is the SQL placeholder expression
// that takes it.
struct Bound {
    QVariant value;
    QString mark;
    double order = 0; // for putting between's bounds in order (numbers)
};

// Builds one parenthesised SQL predicate and appends its bind values in placeholder order. It
// returns false with a message for an unknown field, a column with no expression, a missing value
// or a value that does not parse.
bool composeOne(DvEngine &engine, const DvFilterCondition &c, QString *sql, QVariantList *binds, QString *error)
{
    DvField *f = engine.field(c.field);
    // The field must both exist in the engine and have a name matching the plain-identifier
    // pattern.
    if (!f || !plausibleFieldName(c.field))
        return fail(error, QStringLiteral("ستون «%1» در اين فهرست نيست.").arg(c.field));
    const int index = f->index();
    const QString expr = engine.fieldExpression(index);
    // An empty expression means the field has no SQL form to put in a WHERE condition.
    if (expr.isEmpty())
        return fail(error, QStringLiteral("بر ستون «%1» نمي توان فيلتر گذاشت.").arg(f->Caption));
    const int arity = DvFilterOpArity(c.op);
    // Only the first arity values are read; any extra ones are ignored.
    if (c.values.size() < arity)
        return fail(error, QStringLiteral("«%1»: مقدار شرط را وارد كنيد.").arg(f->Caption));
    QStringList typed;
    for (int i = 0; i < arity; ++i) {
        const QString v = c.values.at(i).trimmed();
        if (v.isEmpty())
            return fail(error, QStringLiteral("«%1»: مقدار شرط را وارد كنيد.").arg(f->Caption));
        typed << v;
    }

    // Empty means NULL or whitespace-only text; neither empty test binds a value.
    if (c.op == DvFilterOp::IsEmpty) {
        *sql = QStringLiteral("(%1 IS NULL OR TRIM(CAST(%1 AS TEXT)) = '')").arg(expr);
        return true;
    }
    if (c.op == DvFilterOp::IsNotEmpty) {
        *sql = QStringLiteral("(%1 IS NOT NULL AND TRIM(CAST(%1 AS TEXT)) <> '')").arg(expr);
        return true;
    }

    const ValueKind kind = kindOf(engine, *f);

    // Contains and starts-with look at the text, whatever the column holds
    // (a date at its stored digits).
    if (c.op == DvFilterOp::Contains || c.op == DvFilterOp::StartsWith) {
        // Slashes are dropped for dates so typed "1403/01" is sought among stored digits.
        QString wanted = SearchKey(typed.first());
        if (kind == ValueKind::Date)
            wanted.remove(QLatin1Char('/'));
        // Contains on "abc" binds "%abc%", while StartsWith binds "abc%"; LOWER on the bind
        // matches the lowered column key.
        const QString pattern = (c.op == DvFilterOp::Contains ? QStringLiteral("%") : QString()) + likeEscaped(wanted) + QStringLiteral("%");
        *sql = QStringLiteral("(%1 LIKE LOWER(?) ESCAPE '\\')").arg(textKey(expr));
        *binds << pattern;
        return true;
    }

    // The values as the column compares them.
    QList<Bound> bounds;
    for (const QString &v : typed) {
        Bound b;
        switch (kind) {
        case ValueKind::Date: {
            // Each date must parse. It is bound as storage text behind a plain placeholder, so
            // comparisons run between storage strings.
            const auto d = ParseShamsiDate(v);
            if (!d)
                return fail(error, QStringLiteral("«%1»: تاريخ «%2» معتبر نيست (مانند 1403/01/15).").arg(f->Caption, v));
            b.value = ShamsiStorageText(*d);
            b.mark = QStringLiteral("?");
            break;
        }
        case ValueKind::Number:
            if (!readNumber(v, &b.value, &b.mark))
                return fail(error, QStringLiteral("«%1»: «%2» عدد نيست.").arg(f->Caption, v));
            // order is used only to order Between bounds; the bound value keeps its full
            // precision.
            b.order = b.value.toDouble();
            break;
        case ValueKind::Text:
            // Text is normalised here and lowered in SQL, matching textKey on the column side.
            b.value = SearchKey(v);
            b.mark = QStringLiteral("LOWER(?)");
            break;
        }
        bounds << b;
    }

    // Text compares its normalised key; a NULL date becomes '' for comparison; numbers use the raw
    // expression.
    const QString lhs = kind == ValueKind::Text ? textKey(expr) : (kind == ValueKind::Date ? QStringLiteral("COALESCE(%1, '')").arg(expr) : expr);
    // An ordering test never matches a missing date.
    const QString dateGuard = kind == ValueKind::Date ? QStringLiteral("%1 <> '' AND ").arg(expr) : QString();

    if (c.op == DvFilterOp::Between) {
        Bound low = bounds.at(0), high = bounds.at(1);
        // Reversed numeric or date bounds are swapped, so 10 to 1 means 1 to 10. Text bounds stay
        // in typed order.
        const bool reversed = kind == ValueKind::Number ? low.order > high.order : low.value.toString() > high.value.toString();
        if (reversed && kind != ValueKind::Text)
            std::swap(low, high);
        *sql = QStringLiteral("(%1%2 >= %3 AND %2 <= %4)").arg(dateGuard, lhs, low.mark, high.mark);
        *binds << low.value << high.value;
        return true;
    }

    const QString op = sqlOperator(c.op);
    // Any remaining operator without a SQL symbol ends composition with an error.
    if (op.isEmpty())
        return fail(error, QStringLiteral("عملگر شرط «%1» شناخته نيست.").arg(f->Caption));
    // In SQL, NULL <> x is not true, so numbers need an explicit IS NULL. Text and date sides
    // already turn NULL into '', which differs from any non-empty bound.
    if (c.op == DvFilterOp::NotEqual) {
        // Rows without a value are "not equal" too.
        *sql = kind == ValueKind::Number ? QStringLiteral("(%1 IS NULL OR %1 <> %2)").arg(expr, bounds.first().mark)
                                         : QStringLiteral("(%1 <> %2)").arg(lhs, bounds.first().mark);
    } else if (c.op == DvFilterOp::Equal) {
        *sql = QStringLiteral("(%1 = %2)").arg(lhs, bounds.first().mark);
    } else {
        *sql = QStringLiteral("(%1%2 %3 %4)").arg(dateGuard, lhs, op, bounds.first().mark);
    }
    *binds << bounds.first().value;
    return true;
}

} // namespace

const QList<DvFilterOp> &DvFilterOps()
{
    // Built once from the operator table, in table order.
    static const QList<DvFilterOp> ops = [] {
        QList<DvFilterOp> l;
        for (const OpInfo &i : opTable())
            l << i.op;
        return l;
    }();
    return ops;
}

// An operator missing from the table gets the first entry's token.
QString DvFilterOpToken(DvFilterOp op) { return QString::fromLatin1(infoOf(op).token); }

std::optional<DvFilterOp> DvFilterOpFromToken(const QString &token)
{
    // Tokens match exactly and case-sensitively; any other text yields nullopt.
    for (const OpInfo &i : opTable())
        if (token == QLatin1String(i.token))
            return i.op;
    return std::nullopt;
}

QString DvFilterOpCaption(DvFilterOp op) { return infoOf(op).caption; }

int DvFilterOpArity(DvFilterOp op) { return infoOf(op).arity; }

// Each condition writes exactly arity values, padding missing ones with empty strings. A Between
// holding only "5" is saved with values ["5",""].
QString DvFilter::toClip() const
{
    QJsonArray list;
    for (const DvFilterCondition &c : conditions) {
        QJsonArray values;
        for (int i = 0; i < DvFilterOpArity(c.op); ++i)
            values << c.values.value(i);
        list << QJsonObject{{QStringLiteral("field"), c.field}, {QStringLiteral("op"), DvFilterOpToken(c.op)}, {QStringLiteral("values"), values}};
    }
    const QJsonObject root{
        {QStringLiteral("kind"), kKind},
        {QStringLiteral("version"), kDvFilterClipVersion},
        {QStringLiteral("match"), matchAll ? QStringLiteral("all") : QStringLiteral("any")},
        {QStringLiteral("conditions"), list},
    };
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

std::optional<DvFilter> DvFilter::fromClip(const QString &clip, QString *error)
{
    // Shared start of the structural error messages; each check below adds its own detail.
    const QString damaged = QStringLiteral("متن فيلتر ذخيره شده خراب است");
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(clip.toUtf8(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        fail(error, damaged + QStringLiteral("."));
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("kind")).toString() != kKind) {
        fail(error, damaged + QStringLiteral(" (نوع ناشناخته)."));
        return std::nullopt;
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    // JSON numbers read as doubles, so the version must be a number equal to kDvFilterClipVersion.
    // Any other version gets its own message.
    if (!version.isDouble() || version.toDouble() != kDvFilterClipVersion) {
        fail(error, QStringLiteral("فيلتر ذخيره شده با نسخه ديگري از برنامه ساخته شده است."));
        return std::nullopt;
    }
    DvFilter f;
    const QString match = root.value(QStringLiteral("match")).toString();
    if (match == QLatin1String("all"))
        f.matchAll = true;
    else if (match == QLatin1String("any"))
        f.matchAll = false;
    else {
        fail(error, damaged + QStringLiteral(" (نحوه تركيب شرطها)."));
        return std::nullopt;
    }
    const QJsonValue list = root.value(QStringLiteral("conditions"));
    // The condition list must be an array no longer than kDvFilterMaxConditions.
    if (!list.isArray() || list.toArray().size() > kDvFilterMaxConditions) {
        fail(error, damaged + QStringLiteral(" (فهرست شرطها)."));
        return std::nullopt;
    }
    for (const QJsonValue &item : list.toArray()) {
        // A non-object item reads as an empty object, and the isObject test below refuses it.
        const QJsonObject o = item.toObject();
        DvFilterCondition c;
        c.field = o.value(QStringLiteral("field")).toString();
        if (!item.isObject() || !plausibleFieldName(c.field)) {
            fail(error, damaged + QStringLiteral(" (نام ستون)."));
            return std::nullopt;
        }
        const auto op = DvFilterOpFromToken(o.value(QStringLiteral("op")).toString());
        if (!op) {
            fail(error, damaged + QStringLiteral(" (عملگر ناشناخته)."));
            return std::nullopt;
        }
        c.op = *op;
        const QJsonValue values = o.value(QStringLiteral("values"));
        // The value count must equal the operator's arity exactly, unlike composition, which
        // tolerates extra values.
        if (!values.isArray() || values.toArray().size() != DvFilterOpArity(c.op)) {
            fail(error, damaged + QStringLiteral(" (مقدارهاي شرط)."));
            return std::nullopt;
        }
        for (const QJsonValue &v : values.toArray()) {
            // Every value must be a string of at most kMaxValueLength characters; numbers or nulls
            // are refused.
            if (!v.isString() || v.toString().size() > kMaxValueLength) {
                fail(error, damaged + QStringLiteral(" (مقدارهاي شرط)."));
                return std::nullopt;
            }
            c.values << v.toString();
        }
        f.conditions << c;
    }
    return f;
}

std::optional<DvFilter> DvFilter::fromClip(const QString &clip, DvEngine &engine, QString *error)
{
    // Structure is checked first, then each field against this engine.
    std::optional<DvFilter> f = fromClip(clip, error);
    if (!f)
        return f;
    for (const DvFilterCondition &c : f->conditions) {
        DvField *field = engine.field(c.field);
        // With rows handed over, the field only has to exist, since filtering runs in memory.
        // Otherwise it also needs a SQL expression.
        if (!field || (!engine.rowsHandedOver() && engine.fieldExpression(field->index()).isEmpty())) {
            fail(error, QStringLiteral("فيلتر ذخيره شده ستون «%1» را دارد كه در اين فهرست نيست.").arg(c.field));
            return std::nullopt;
        }
    }
    return f;
}

namespace {

// How a column of rows handed over compares: dates where the field says so,
// numbers where the rows hold numbers, texts otherwise.
ValueKind heldKind(DvEngine &engine, DvField &f)
{
    // The field's date flag wins, as in kindOf.
    if (f.isDate())
        return ValueKind::Date;
    // Rows are scanned in order, and the first non-null valid value decides. A QString "12" makes
    // the column text; no rows or all nulls also give text.
    for (int r = 0; r < engine.DataRows(); ++r) {
        const QVariant v = engine.FieldValue(f.index(), r);
        if (v.isNull() || !v.isValid())
            continue;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return ValueKind::Number;
        default:
            return ValueKind::Text;
        }
    }
    return ValueKind::Text;
}

// A NULL becomes empty text, then gets the same normalisation, trimming and lowering that textKey
// applies in SQL.
QString heldText(const QVariant &v) { return SearchKey(v.isNull() ? QString() : v.toString()).trimmed().toLower(); }

// One condition over rows held in memory, with the comparisons the database
// makes for a table's rows.
bool composeHeld(DvEngine &engine, const DvFilterCondition &c, std::function<bool(const QVariantList &)> *test, QString *error)
{
    DvField *f = engine.field(c.field);
    if (!f || !plausibleFieldName(c.field))
        return fail(error, QStringLiteral("ستون «%1» در اين فهرست نيست.").arg(c.field));
    // pos is this field's index inside each row list; an index past the end reads as a null value
    // and so as empty.
    const int pos = f->place().valuePos;
    const int arity = DvFilterOpArity(c.op);
    QStringList typed;
    for (int i = 0; i < arity; ++i) {
        // value(i) reads missing values as empty, so they fail the same emptiness check as blank
        // ones.
        const QString v = c.values.value(i).trimmed();
        if (v.isEmpty())
            return fail(error, QStringLiteral("«%1»: مقدار شرط را وارد كنيد.").arg(f->Caption));
        typed << v;
    }
    // Mirrors the SQL empty test: null, or text that is blank after trimming.
    const auto isEmpty = [pos](const QVariantList &row) { return row.value(pos).isNull() || row.value(pos).toString().trimmed().isEmpty(); };
    if (c.op == DvFilterOp::IsEmpty) {
        *test = isEmpty;
        return true;
    }
    if (c.op == DvFilterOp::IsNotEmpty) {
        *test = [isEmpty](const QVariantList &row) { return !isEmpty(row); };
        return true;
    }
    const ValueKind kind = heldKind(engine, *f);
    if (c.op == DvFilterOp::Contains || c.op == DvFilterOp::StartsWith) {
        // Lowered here because no SQL LOWER applies in memory.
        QString wanted = SearchKey(typed.first()).toLower();
        if (kind == ValueKind::Date)
            wanted.remove(QLatin1Char('/'));
        const bool contains = c.op == DvFilterOp::Contains;
        *test = [pos, wanted, contains](const QVariantList &row) {
            const QString text = heldText(row.value(pos));
            return contains ? text.contains(wanted) : text.startsWith(wanted);
        };
        return true;
    }
    // Values as comparable texts (dates stored yyyymmdd) or numbers.
    QList<QVariant> bounds;
    for (const QString &v : typed) {
        switch (kind) {
        case ValueKind::Date: {
            const auto d = ParseShamsiDate(v);
            if (!d)
                return fail(error, QStringLiteral("«%1»: تاريخ «%2» معتبر نيست (مانند 1403/01/15).").arg(f->Caption, v));
            bounds << ShamsiStorageText(*d);
            break;
        }
        case ValueKind::Number: {
            // A nullopt or empty result from DvNumberText counts as not a number.
            const std::optional<QString> n = DvNumberText(v);
            if (!n || n->isEmpty())
                return fail(error, QStringLiteral("«%1»: «%2» عدد نيست.").arg(f->Caption, v));
            // Compared as doubles, so very long or high-precision numbers are rounded.
            bounds << n->toDouble();
            break;
        }
        case ValueKind::Text:
            bounds << SearchKey(v).toLower();
            break;
        }
    }
    // -1, 0, 1 against a bound; nullopt when the row has no comparable value.
    const auto compare = [pos, kind](const QVariantList &row, const QVariant &bound) -> std::optional<int> {
        const QVariant v = row.value(pos);
        // Each row value goes through the same DvNumberText conversion; a null or non-numeric
        // value gives nullopt.
        if (kind == ValueKind::Number) {
            const std::optional<QString> n = DvNumberText(v.toString());
            if (v.isNull() || !n || n->isEmpty())
                return std::nullopt;
            const double a = n->toDouble(), b = bound.toDouble();
            return a < b ? -1 : (a > b ? 1 : 0);
        }
        if (kind == ValueKind::Date) {
            const QString stored = v.toString().trimmed();
            if (stored.isEmpty())
                return std::nullopt;
            // A stored date that parses is converted to storage text before comparing; one that
            // does not parse is compared as stored.
            const auto d = ParseShamsiDate(stored);
            const QString a = d ? ShamsiStorageText(*d) : stored;
            return a.compare(bound.toString());
        }
        // The compare result is reduced to -1, 0 or 1.
        const int c = heldText(v).compare(bound.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    if (c.op == DvFilterOp::Between) {
        QVariant low = bounds.at(0), high = bounds.at(1);
        // As in SQL, numeric and date bounds are swapped when reversed, and text bounds are kept
        // as typed.
        const bool reversed = kind == ValueKind::Number ? low.toDouble() > high.toDouble() : low.toString() > high.toString();
        if (reversed && kind != ValueKind::Text)
            std::swap(low, high);
        *test = [compare, low, high](const QVariantList &row) {
            const auto a = compare(row, low), b = compare(row, high);
            // A row without a comparable value never falls inside the range.
            return a && b && *a >= 0 && *b <= 0;
        };
        return true;
    }
    const DvFilterOp op = c.op;
    const QVariant bound = bounds.first();
    *test = [compare, op, bound](const QVariantList &row) {
        const std::optional<int> r = compare(row, bound);
        if (!r)
            return op == DvFilterOp::NotEqual; // "<>" also matches rows without a value
        switch (op) {
        case DvFilterOp::Equal:
            return *r == 0;
        case DvFilterOp::NotEqual:
            return *r != 0;
        case DvFilterOp::Less:
            return *r < 0;
        case DvFilterOp::Greater:
            return *r > 0;
        case DvFilterOp::LessEqual:
            return *r <= 0;
        case DvFilterOp::GreaterEqual:
            return *r >= 0;
        default:
            return false;
        }
    };
    return true;
}

} // namespace

// Compiles each condition with composeHeld and stops at the first error. An empty filter yields a
// null keep, meaning no row filtering. Otherwise keep combines the tests: under all it stops at
// the first false test, under any at the first true one.
bool ComposeRowFilter(DvEngine &engine, const DvFilter &filter, std::function<bool(const QVariantList &)> *keep, QString *error)
{
    // The same condition limit as the JSON reader, applied to filters built in code.
    if (filter.conditions.size() > kDvFilterMaxConditions)
        return fail(error, QStringLiteral("شرطهاي فيلتر بيش از اندازه است."));
    QList<std::function<bool(const QVariantList &)>> tests;
    for (const DvFilterCondition &c : filter.conditions) {
        std::function<bool(const QVariantList &)> test;
        if (!composeHeld(engine, c, &test, error))
            return false;
        tests << test;
    }
    if (tests.isEmpty()) {
        *keep = nullptr;
        return true;
    }
    const bool all = filter.matchAll;
    *keep = [tests, all](const QVariantList &row) {
        for (const auto &t : tests) {
            const bool ok = t(row);
            if (all && !ok)
                return false;
            if (!all && ok)
                return true;
        }
        // Reaching the end means every test passed under all (true) or none passed under any
        // (false).
        return all;
    };
    return true;
}

bool ComposeFilter(DvEngine &engine, const DvFilter &filter, QString *condition, QVariantList *values, QString *error)
{
    // Rows handed over are filtered where they are held.
    if (engine.rowsHandedOver()) {
        std::function<bool(const QVariantList &)> keep;
        // The predicate is built only to check the filter and produce errors. It is dropped here,
        // and an empty condition with no values is returned; ApplyFilter installs the predicate
        // itself.
        if (!ComposeRowFilter(engine, filter, &keep, error))
            return false;
        if (condition)
            condition->clear();
        if (values)
            values->clear();
        return true;
    }
    QStringList parts;
    QVariantList binds;
    // The count is checked before any condition is composed.
    if (filter.conditions.size() > kDvFilterMaxConditions)
        return fail(error, QStringLiteral("شرطهاي فيلتر بيش از اندازه است."));
    for (const DvFilterCondition &c : filter.conditions) {
        QString sql;
        if (!composeOne(engine, c, &sql, &binds, error))
            return false;
        parts << sql;
    }
    if (condition)
        *condition = parts.join(filter.matchAll ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    // Values are in placeholder order, since each composeOne appended its binds in turn.
    if (values)
        *values = binds;
    return true;
}

bool ApplyFilter(DvEngine &engine, const DvFilter &filter, QString *error)
{
    QString condition;
    QVariantList values;
    // Rows held in memory get a predicate through setRowFilter; otherwise the SQL condition and
    // its values go to setFilter.
    if (engine.rowsHandedOver()) {
        std::function<bool(const QVariantList &)> keep;
        if (!ComposeRowFilter(engine, filter, &keep, error))
            return false;
        engine.setRowFilter(std::move(keep));
        return true;
    }
    if (!ComposeFilter(engine, filter, &condition, &values, error))
        return false;
    engine.setFilter(condition, values);
    return true;
}

void ClearFilter(DvEngine &engine)
{
    // Both the SQL condition and the in-memory predicate are reset, whichever was in use.
    engine.setFilter(QString(), {});
    engine.setRowFilter(nullptr);
}
