#include "dbmeta.h"

#include "connection.h"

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
    if (it == m_tables.end())
        it = m_tables.insert(key, read(name));
    return it.value();
}

TableMeta DbMeta::read(const QString &name)
{
    TableMeta t;
    Connection &c = m_connection;
    if (c.dialect().isSqlite()) {
        // Pragmas take no bound values; the name is checked against the
        // catalogue first and only its own spelling is used.
        const QVariant real = c.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND LOWER(name) = LOWER(?)"), {name});
        if (real.isNull())
            return t;
        const QString table = real.toString();
        t.exists = true;
        const RowSet cols = c.rows(QStringLiteral("SELECT name, pk, type FROM pragma_table_xinfo(?) ORDER BY cid"), {table});
        QList<QPair<int, QString>> pk;
        for (int i = 0; i < cols.size(); ++i) {
            t.columns << cols.value(i, 0).toString();
            t.types << cols.value(i, 2).toString().toLower();
            if (cols.value(i, 1).toInt() > 0)
                pk << qMakePair(cols.value(i, 1).toInt(), cols.value(i, 0).toString());
        }
        std::sort(pk.begin(), pk.end());
        for (const auto &p : pk)
            t.primaryKey << p.second;
        const RowSet fks = c.rows(QStringLiteral("SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?) ORDER BY id, seq"), {table});
        for (int i = 0; i < fks.size(); ++i)
            t.foreignKeys << ForeignKey{fks.value(i, 0).toString(), fks.value(i, 1).toString(), fks.value(i, 2).toString()};
        return t;
    }
    const QString lower = name.toLower();
    const RowSet cols = c.rows(QStringLiteral("SELECT column_name, data_type FROM information_schema.columns WHERE table_schema = current_schema() "
                                              "AND table_name = ? ORDER BY ordinal_position"),
                               {lower});
    if (cols.isEmpty())
        return t;
    t.exists = true;
    for (int i = 0; i < cols.size(); ++i) {
        t.columns << cols.value(i, 0).toString();
        t.types << cols.value(i, 1).toString().toLower();
    }
    const RowSet pk = c.rows(QStringLiteral(
        "SELECT k.column_name FROM information_schema.table_constraints tc "
        "JOIN information_schema.key_column_usage k ON k.constraint_name = tc.constraint_name AND k.table_schema = tc.table_schema "
        "WHERE tc.table_schema = current_schema() AND tc.table_name = ? AND tc.constraint_type = 'PRIMARY KEY' ORDER BY k.ordinal_position"),
        {lower});
    for (int i = 0; i < pk.size(); ++i)
        t.primaryKey << pk.value(i, 0).toString();
    const RowSet fks = c.rows(QStringLiteral(
        "SELECT kcu.column_name, ccu.table_name, ccu.column_name FROM information_schema.table_constraints tc "
        "JOIN information_schema.key_column_usage kcu ON kcu.constraint_name = tc.constraint_name AND kcu.table_schema = tc.table_schema "
        "JOIN information_schema.referential_constraints rc ON rc.constraint_name = tc.constraint_name AND rc.constraint_schema = tc.table_schema "
        "JOIN information_schema.key_column_usage ccu ON ccu.constraint_name = rc.unique_constraint_name "
        "AND ccu.table_schema = rc.unique_constraint_schema AND ccu.ordinal_position = kcu.position_in_unique_constraint "
        "WHERE tc.table_schema = current_schema() AND tc.table_name = ? AND tc.constraint_type = 'FOREIGN KEY' "
        "ORDER BY tc.constraint_name, kcu.ordinal_position"),
        {lower});
    for (int i = 0; i < fks.size(); ++i)
        t.foreignKeys << ForeignKey{fks.value(i, 0).toString(), fks.value(i, 1).toString(), fks.value(i, 2).toString()};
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
