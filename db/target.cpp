#include "db/target.h"

#include "db/connection.h"

#include <QDir>
#include <QRegularExpression>

DatabaseTarget DatabaseTarget::sqlite(const QString &folder)
{
    DatabaseTarget t;
    t.engine = Engine::Sqlite;
    t.folder = QDir(folder).absolutePath();
    return t;
}

std::optional<DatabaseTarget> DatabaseTarget::postgres(const QString &text, QString *error)
{
    DatabaseTarget t;
    t.engine = Engine::Postgres;
    QStringList other;
    static const QRegularExpression prefixPattern(QStringLiteral("^[a-z][a-z0-9_]{0,30}$"));
    for (const QString &pair : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            if (error)
                *error = QStringLiteral("\"%1\" is not key=value").arg(pair);
            return std::nullopt;
        }
        const QString key = pair.left(eq).toLower();
        const QString value = pair.mid(eq + 1);
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) {
            t.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            t.port = value.toInt(&ok);
            if (!ok || t.port <= 0 || t.port > 65535) {
                if (error)
                    *error = QStringLiteral("bad port %1").arg(value);
                return std::nullopt;
            }
        } else if (key == QLatin1String("user")) {
            t.user = value;
        } else if (key == QLatin1String("password")) {
            t.password = value;
        } else if (key == QLatin1String("dbprefix")) {
            if (!prefixPattern.match(value).hasMatch()) {
                if (error)
                    *error = QStringLiteral("dbprefix must be lower-case letters, digits and _ (starting with a letter)");
                return std::nullopt;
            }
            t.prefix = value;
        } else if (key == QLatin1String("dbname")) {
            if (error)
                *error = QStringLiteral("dbname is not used: the database names are fixed (use dbprefix=)");
            return std::nullopt;
        } else {
            other << pair;
        }
    }
    if (t.host.isEmpty()) {
        if (error)
            *error = QStringLiteral("host= is missing");
        return std::nullopt;
    }
    t.options = other.join(QLatin1Char(';'));
    return t;
}

QString DatabaseTarget::databaseName(DatabaseKind kind) const { return Dialect::of(engine).databaseName(prefix, DatabaseBaseName(kind)); }

QString DatabaseTarget::serverAddress() const { return Dialect::of(engine).serverAddress(*this); }

std::unique_ptr<Connection> DatabaseTarget::connection(DatabaseKind kind) const
{
    auto c = std::make_unique<Connection>(engine);
    c->SQLDatabaseName = databaseName(kind);
    Dialect::of(engine).placeConnection(*this, *c);
    return c;
}

QString DatabaseTarget::describe() const { return Dialect::of(engine).describe(*this); }
