#pragma once
// The few places where SQLite and PostgreSQL differ, kept in one object. All
// other SQL of the system is written once in the subset both understand, with
// bound parameters.

#include <QString>

enum class Engine { Sqlite, Postgres };

class Dialect {
public:
    explicit Dialect(Engine engine) : m_engine(engine) {}
    Engine engine() const { return m_engine; }
    bool isSqlite() const { return m_engine == Engine::Sqlite; }
    bool isPostgres() const { return m_engine == Engine::Postgres; }
    QString driverName() const;

    // Schema texts: {IDENTITY} (an auto-filled integer key), {BLOB},
    // {SEARCHKEY(column)} (the normalised search key expression).
    QString expandSchema(const QString &sql) const;

    // One row, one column: today's date on the server as 'yyyy-mm-dd'.
    QString serverDateQuery() const;
    // A case-insensitive equality test of a column against one bound value.
    QString ciEquals(const QString &column) const;
    // A case-insensitive LIKE of a column against one bound pattern.
    QString ciLike(const QString &column) const;
    // Equality in which NULL equals NULL, against one bound value.
    QString nullSafeEquals(const QString &column) const;

private:
    Engine m_engine;
};
