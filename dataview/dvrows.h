#pragma once
// The rows of a data view. A table with a one-column key is read as the
// ordered list of its matching keys; the rows themselves are fetched a page
// at a time when they are first shown and a bounded number of pages is kept,
// so memory follows the rows looked at, not the rows matched. Everything else
// (composite keys, complete SELECTs, rows handed over) is held in full.

#include "dataview/dvquery.h"
#include "db/rowset.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

class DvRows {
public:
    static constexpr int kPageSize = 128;
    static constexpr int kMaxPages = 64;

    // Reads the keys (or the rows) of the query.
    void load(DvQuery &query, const DvComposed &composed);
    // Rows given as they are (a procedure's rows, a complete SELECT).
    void loadAll(RowSet rows);
    void clear();

    int count() const { return m_keyed ? static_cast<int>(m_keys.size()) : static_cast<int>(m_all.size()); }
    bool keyed() const { return m_keyed; }
    // The row's values by select position; an empty list when out of range.
    const QVariantList &row(int index);
    QVariant key(int index) const;
    int indexOfKey(const QVariant &key) const;
    // After a write: re-reads one row (keyed), or puts the given values in.
    void reloadRow(int index);
    void setRow(int index, const QVariantList &values);
    void insertKey(int index, const QVariant &key);
    void removeRow(int index);
    int pagesHeld() const { return static_cast<int>(m_pages.size()); }

private:
    void fetchPage(int page);
    Connection *m_connection = nullptr;
    QString m_byKeySql;          // for a full page
    DvQuery *m_query = nullptr;
    DvComposed m_composed;
    bool m_keyed = false;
    QVector<QVariant> m_keys;
    QHash<int, QVector<QVariantList>> m_pages;
    QList<int> m_recent;         // least recently used first
    QVector<QVariantList> m_all;
    QVariantList m_empty;
};
