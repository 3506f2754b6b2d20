#pragma once
// What the data views need to know about tables: their columns, primary key
// and foreign keys, read from the database's own catalogue (SQLite pragmas,
// PostgreSQL's information schema). Kept per view, and on SQLite per
// database as well: every view of a screen asks for the same tables, read
// once while the file's schema counter stays as it was.

#include <QHash>
#include <QString>
#include <QStringList>

class Connection;

struct ForeignKey {
    QString column;          // in the referencing table
    QString referencedTable;
    QString referencedColumn;
};

struct TableMeta {
    bool exists = false;
    QStringList columns;     // as the catalogue spells them (lower case on PostgreSQL)
    QStringList types;       // declared type of each column, lower case
    QStringList primaryKey;
    QList<ForeignKey> foreignKeys;
    // Column names compared without regard to case.
    bool hasColumn(const QString &name) const;
    QString columnName(const QString &name) const; // the catalogue's spelling, or empty
    // Whether a column holds text (an empty entry then stays an empty text;
    // for other columns it is no value).
    bool isText(const QString &column) const;
    // Whether a column holds numbers (integers, decimals, reals).
    bool isNumber(const QString &column) const;
    // The foreign key on this column, if there is one.
    const ForeignKey *foreignKeyOn(const QString &column) const;
    // Foreign keys from this table to `table`.
    QList<ForeignKey> foreignKeysTo(const QString &table) const;
};

class DbMeta {
public:
    explicit DbMeta(Connection &connection) : m_connection(connection) {}
    // Cached; names compared without regard to case. The tables other views
    // read already are taken over when the schema has not changed since.
    const TableMeta &table(const QString &name);
    void forget();
    // The column a table's rows are shown by in a lookup: the first text
    // column that is not the key (e.g. Cityname for City), else the key.
    QString displayColumn(const QString &table);

private:
    TableMeta read(const QString &name);
    // Whether the tables kept for the database still stand (checked once).
    bool sharedValid();
    Connection &m_connection;
    QHash<QString, TableMeta> m_tables;
    QString m_database; // the kept tables' database; empty: not checked yet
    bool m_shared = false;
};
