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
    // PostgreSQL: the system catalogue itself (the information schema views
    // answer the same in a hundred times the time).
    const QString lower = name.toLower();
    const RowSet cols = c.rows(QStringLiteral("SELECT a.attname, format_type(a.atttypid, NULL) FROM pg_attribute a "
                                              "JOIN pg_class r ON r.oid = a.attrelid JOIN pg_namespace n ON n.oid = r.relnamespace "
                                              "WHERE n.nspname = current_schema() AND r.relname = ? AND a.attnum > 0 AND NOT a.attisdropped "
                                              "ORDER BY a.attnum"),
                               {lower});
    if (cols.isEmpty())
        return t;
    t.exists = true;
    for (int i = 0; i < cols.size(); ++i) {
        t.columns << cols.value(i, 0).toString();
        t.types << cols.value(i, 1).toString().toLower();
    }
    const RowSet pk = c.rows(QStringLiteral("SELECT a.attname FROM pg_constraint k JOIN pg_class r ON r.oid = k.conrelid "
                                            "JOIN pg_namespace n ON n.oid = r.relnamespace "
                                            "CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS u(attnum, ord) "
                                            "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.attnum "
                                            "WHERE n.nspname = current_schema() AND r.relname = ? AND k.contype = 'p' ORDER BY u.ord"),
                             {lower});
    for (int i = 0; i < pk.size(); ++i)
        t.primaryKey << pk.value(i, 0).toString();
    const RowSet fks = c.rows(QStringLiteral("SELECT a.attname, fr.relname, fa.attname FROM pg_constraint k "
                                             "JOIN pg_class r ON r.oid = k.conrelid JOIN pg_namespace n ON n.oid = r.relnamespace "
                                             "JOIN pg_class fr ON fr.oid = k.confrelid "
                                             "CROSS JOIN LATERAL unnest(k.conkey, k.confkey) WITH ORDINALITY AS u(attnum, fattnum, ord) "
                                             "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.attnum "
                                             "JOIN pg_attribute fa ON fa.attrelid = k.confrelid AND fa.attnum = u.fattnum "
                                             "WHERE n.nspname = current_schema() AND r.relname = ? AND k.contype = 'f' ORDER BY k.conname, u.ord"),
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
