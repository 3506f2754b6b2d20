/*
 * Looks up values in a copied result by row and by column name or index. It also fills such a copy
 * by reading every remaining row of an executed query, so the query can be closed afterwards.
 */
#include "db/rowset.h"

#include <QSqlRecord>

int RowSet::column(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RowSet::value(int row, const QString &name) const
{
    return value(row, column(name));
}

// An out-of-range row or column, or a row shorter than the column list, gives an invalid QVariant
// instead of failing. An unknown name reaches here as -1.
QVariant RowSet::value(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0)
        return QVariant();
    const QVariantList &r = rows.at(row);
    return column < r.size() ? r.at(column) : QVariant();
}

RowSet RowSet::fromQuery(QSqlQuery &query)
{
    RowSet set;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        set.columns << record.fieldName(i);
    // The column names are read once from the record, and each row then takes exactly that many
    // values.
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        set.rows << row;
    }
    return set;
}
