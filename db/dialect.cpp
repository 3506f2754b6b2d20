/*
 * Picks the shared dialect of an engine and expands the engine-neutral schema placeholders into
 * that engine's own spellings: the type texts come from the subclass, and each search key comes
 * from SearchKeySql.
 */
#include "db/dialect.h"

#include "db/textkey.h"

#include <QRegularExpression>

const Dialect &SqliteDialectInstance();
const Dialect &PostgresDialectInstance();

Dialect::~Dialect() = default;

const Dialect &Dialect::of(Engine engine)
{
    // Any engine other than Postgres gets the SQLite dialect.
    return engine == Engine::Postgres ? PostgresDialectInstance() : SqliteDialectInstance();
}

QString Dialect::expandSchema(const QString &sql) const
{
    QString out = sql;
    out.replace(QLatin1String("{IDENTITY}"), identityType());
    out.replace(QLatin1String("{BLOB}"), blobType());
    // Column names may carry a dot, so {SEARCHKEY(p.Name)} becomes SearchKeySql("p.Name"); the
    // text between matches is copied through unchanged.
    static const QRegularExpression key(QStringLiteral("\\{SEARCHKEY\\(([A-Za-z_][A-Za-z0-9_.]*)\\)\\}"));
    QString expanded;
    qsizetype last = 0;
    auto it = key.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        expanded += QStringView(out).mid(last, m.capturedStart() - last);
        expanded += SearchKeySql(m.captured(1));
        last = m.capturedEnd();
    }
    expanded += QStringView(out).mid(last);
    return expanded;
}

QString Dialect::ciEquals(const QString &column) const { return QStringLiteral("LOWER(%1) = LOWER(?)").arg(column); }

