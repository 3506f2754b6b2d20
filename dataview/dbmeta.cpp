#include "dataview/dbmeta.h"

#include "db/connection.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// The tables read of each database, with the schema stamp they were read under.
struct KeptCatalogue {
    QString stamp;
    QHash<QString, TableMeta> tables;
};

QMutex &keptLock()
{
    static QMutex m;
    return m;
}

QHash<QString, KeptCatalogue> &kept()
{
    static QHash<QString, KeptCatalogue> k;
    return k;
}

// What tells one database from another: its engine and where it is.
QString databaseOf(const Connection &c)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(c.dialect().driverName(), c.SQLServerName, QString::number(c.Port), c.SQLDatabaseName, c.databaseFile());
}

} // namespace

bool TableMeta::hasColumn(const QString &name) const
{
    return !columnName(name).isEmpty();
}

QString TableMeta::columnName(const QString &name) const
{
    for (const QString &c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

bool TableMeta::isText(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0) {
            const QString t = types.value(i);
            return t.contains(QLatin1String("char")) || t.contains(QLatin1String("text")) || t.contains(QLatin1String("clob"));
        }
    return false;
}

bool TableMeta::isNumber(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0) {
            const QString t = types.value(i);
            for (const char *kind : {"int", "numeric", "decimal", "real", "double", "float", "money"})
                if (t.contains(QLatin1String(kind)))
                    return true;
            return false;
        }
    return false;
}

const ForeignKey *TableMeta::foreignKeyOn(const QString &column) const
{
    for (const ForeignKey &fk : foreignKeys)
        if (fk.column.compare(column, Qt::CaseInsensitive) == 0)
            return &fk;
    return nullptr;
}

QList<ForeignKey> TableMeta::foreignKeysTo(const QString &table) const
{
    QList<ForeignKey> out;
    for (const ForeignKey &fk : foreignKeys)
        if (fk.referencedTable.compare(table, Qt::CaseInsensitive) == 0)
            out << fk;
    return out;
}

const TableMeta &DbMeta::table(const QString &name)
{
    const QString key = name.toLower();
    auto it = m_tables.find(key);
    if (it != m_tables.end())
        return it.value();
    if (sharedValid()) {
        QMutexLocker lock(&keptLock());
        const KeptCatalogue &k = kept()[m_database];
        const auto found = k.tables.constFind(key);
        if (found != k.tables.constEnd())
            return m_tables.insert(key, found.value()).value();
    }
    TableMeta t = read(name);
    // A table that is not there is asked for again next time: it may be
    // made meanwhile.
    if (m_shared && t.exists) {
        QMutexLocker lock(&keptLock());
        kept()[m_database].tables.insert(key, t);
    }
    return m_tables.insert(key, std::move(t)).value();
}

void DbMeta::forget()
{
    m_tables.clear();
    m_database.clear();
    m_shared = false;
}

bool DbMeta::sharedValid()
{
    if (!m_database.isEmpty())
        return m_shared;
    m_database = databaseOf(m_connection);
    m_shared = false;
    const QString stampQuery = m_connection.dialect().catalogueStampQuery();
    if (stampQuery.isEmpty())
        return false;
    QString stamp;
    try {
        const RowSet r = m_connection.rows(stampQuery);
        if (r.size() != 1)
            return false;
        for (int i = 0; i < r.columns.size(); ++i)
            stamp += r.value(0, i).toString() + QLatin1Char('|');
    } catch (const DbError &) {
        return false; // read each table afresh, as without a kept catalogue
    }
    QMutexLocker lock(&keptLock());
    KeptCatalogue &k = kept()[m_database];
    if (k.stamp != stamp) {
        k.stamp = stamp;
        k.tables.clear();
    }
    m_shared = true;
    return true;
}

TableMeta DbMeta::read(const QString &name)
{
    const CatalogTable c = m_connection.dialect().readTable(m_connection, name);
    TableMeta t;
    t.exists = c.exists;
    t.columns = c.columns;
    t.types = c.types;
    t.primaryKey = c.primaryKey;
    for (const CatalogForeignKey &f : c.foreignKeys)
        t.foreignKeys << ForeignKey{f.column, f.refTable, f.refColumn};
    return t;
}

QString DbMeta::displayColumn(const QString &name)
{
    const TableMeta &t = table(name);
    if (!t.exists)
        return QString();
    // Prefer a column that reads like a name or title; else the first
    // column that is neither key nor search key.
    static const QStringList hints{QStringLiteral("name"), QStringLiteral("title"), QStringLiteral("titel"), QStringLiteral("sharh"),
                                   QStringLiteral("desc"), QStringLiteral("onvan")};
    for (const QString &c : t.columns) {
        const QString l = c.toLower();
        if (l.endsWith(QLatin1String("_key")) || t.primaryKey.contains(c, Qt::CaseInsensitive))
            continue;
        for (const QString &h : hints)
            if (l.contains(h))
                return c;
    }
    for (const QString &c : t.columns)
        if (!c.toLower().endsWith(QLatin1String("_key")) && !t.primaryKey.contains(c, Qt::CaseInsensitive))
            return c;
    return t.primaryKey.value(0, t.columns.value(0));
}
