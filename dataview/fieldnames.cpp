#include "dataview/fieldnames.h"

#include <QRegularExpression>

namespace {

bool isIdentifier(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Splits "head as alias" at the last " as " outside braces.
void splitAlias(QString &text, QString &alias)
{
    int depth = 0;
    qsizetype found = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}'))
            --depth;
        else if (depth == 0 && c.isSpace()) {
            const QString rest = text.mid(i).trimmed();
            if (rest.startsWith(QLatin1String("as "), Qt::CaseInsensitive) && i + 1 < text.size())
                found = i;
        }
    }
    if (found < 0)
        return;
    const QString tail = text.mid(found).trimmed();
    alias = tail.mid(3).trimmed();
    text = text.left(found).trimmed();
}

bool splitQualified(const QString &s, QString &table, QString &column)
{
    const QStringList parts = s.split(QLatin1Char('.'));
    if (parts.size() == 1 && isIdentifier(parts.at(0))) {
        table.clear();
        column = parts.at(0);
        return true;
    }
    if (parts.size() == 2 && isIdentifier(parts.at(0)) && isIdentifier(parts.at(1))) {
        table = parts.at(0);
        column = parts.at(1);
        return true;
    }
    return false;
}

QString unbracket(QString s)
{
    // [Countries].C_ID and [section] appear in old texts: plain names here.
    s.remove(QLatin1Char('['));
    s.remove(QLatin1Char(']'));
    return s.trimmed();
}

} // namespace

QString FieldName::key() const
{
    if (!alias.isEmpty())
        return alias;
    return column;
}

FieldName ParseFieldName(const QString &input)
{
    FieldName f;
    QString text = input.trimmed();
    splitAlias(text, f.alias);
    if (!f.alias.isEmpty() && !isIdentifier(f.alias)) {
        f.error = QStringLiteral("bad alias \"%1\"").arg(f.alias);
        return f;
    }
    if (text.startsWith(QLatin1Char('{'))) {
        if (!text.endsWith(QLatin1Char('}')) || f.alias.isEmpty()) {
            f.error = QStringLiteral("a computed column is written {expression} as alias");
            return f;
        }
        f.kind = FieldName::Kind::Computed;
        f.expression = text.mid(1, text.size() - 2).trimmed();
        f.valid = !f.expression.isEmpty();
        if (!f.valid)
            f.error = QStringLiteral("empty expression");
        return f;
    }
    const qsizetype arrow = text.indexOf(QLatin1String("->"));
    if (arrow < 0) {
        if (!splitQualified(unbracket(text), f.table, f.column)) {
            f.error = QStringLiteral("\"%1\" is not a column name").arg(text);
            return f;
        }
        f.kind = FieldName::Kind::Column;
        f.valid = true;
        return f;
    }
    const QString left = unbracket(text.left(arrow));
    const QString right = text.mid(arrow + 2).trimmed();
    if (!splitQualified(left, f.table, f.column)) {
        f.error = QStringLiteral("\"%1\" is not a key column").arg(left);
        return f;
    }
    if (right.startsWith(QLatin1Char('{'))) {
        if (!right.endsWith(QLatin1Char('}'))) {
            f.error = QStringLiteral("unclosed expression");
            return f;
        }
        f.kind = FieldName::Kind::LookupExpr;
        f.expression = right.mid(1, right.size() - 2).trimmed();
        f.valid = !f.expression.isEmpty();
        if (!f.valid)
            f.error = QStringLiteral("empty expression");
        return f;
    }
    if (!splitQualified(unbracket(right), f.lookupTable, f.lookupColumn)) {
        f.error = QStringLiteral("\"%1\" is not a column of a joined table").arg(right);
        return f;
    }
    f.kind = FieldName::Kind::Lookup;
    f.valid = true;
    return f;
}

ControlSpec ParseControlSpec(const QString &input)
{
    ControlSpec c;
    const QString text = input.trimmed();
    if (text.isEmpty())
        return c;
    const QString lower = text.toLower();
    if (lower.startsWith(QLatin1String("frame"))) {
        const qsizetype open = text.indexOf(QLatin1Char('('));
        const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open || !text.mid(5, open - 5).trimmed().isEmpty()) {
            c.kind = ControlSpec::Kind::Unknown;
            return c;
        }
        for (const QString &option : text.mid(open + 1, close - open - 1).split(QLatin1Char(',')))
            c.options << option.trimmed();
        c.kind = ControlSpec::Kind::OptionFrame;
        return c;
    }
    // "Disable", "TextBox <disable>", "Textbox <disabled>", "TextBox->disabled":
    // a text box that shows but never edits.
    if (lower == QLatin1String("disable") || lower.contains(QLatin1String("<disable")) || lower.contains(QLatin1String("->disable")))
        c.kind = ControlSpec::Kind::ReadOnlyText;
    else if (lower == QLatin1String("textbox"))
        c.kind = ControlSpec::Kind::TextBox;
    else if (lower == QLatin1String("datacombo"))
        c.kind = ControlSpec::Kind::DataCombo;
    else if (lower == QLatin1String("checkbox"))
        c.kind = ControlSpec::Kind::CheckBox;
    else
        c.kind = ControlSpec::Kind::Unknown;
    return c;
}
