#pragma once
// Rows copied out of a query or a procedure: column names and values. The
// source can be closed as soon as they are read.

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct RowSet {
    QStringList columns;
    QList<QVariantList> rows;

    int size() const { return static_cast<int>(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // Case-insensitive; -1 when there is no such column.
    int column(const QString &name) const;
    QVariant value(int row, const QString &name) const;
    QVariant value(int row, int column) const;

    // Reads every remaining row of an executed query.
    static RowSet fromQuery(QSqlQuery &query);
};
