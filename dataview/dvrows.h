#pragma once
// The rows of a data view. A table with a one-column key is read as the
// ordered list of its matching keys; the rows themselves are fetched a page
// at a time when they are first shown and a bounded number of pages is kept,
// so memory follows the rows looked at, not the rows matched. Everything else
// (composite keys, complete SELECTs, rows handed over) is held in full.
//
// A long list can start from its first page alone (its first keys, then
// their rows; a child's rows in one read) and take the rest of its keys
// afterwards, in one read of the key list: what follows the last key known
// there is added, keys known already are not taken twice (a record saved
// here meanwhile). Where that key is gone or has moved (changed meanwhile),
// the list read replaces the list. Statements run again and again (a page,
// a child's rows for the next master row) are prepared once.

#include "dataview/dvquery.h"
#include "db/rowset.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include <functional>
#include <vector>

class DvRows {
public:
    static constexpr int kPageSize = 128;
    static constexpr int kMaxPages = 64;

    // Reads the keys (or the rows) of the query; with `firstPageOnly` a long
    // list reads its first page and leaves the rest of its keys to readRest().
    void load(DvQuery &query, const DvComposed &composed, bool firstPageOnly = false);
    // Rows given as they are (a procedure's rows, a complete SELECT).
    void loadAll(RowSet rows);
    void clear();

    int count() const { return m_keyed ? static_cast<int>(m_keys.size()) : static_cast<int>(m_all.size()); }
    bool keyed() const { return m_keyed; }

    // ---- a long list read a page first ----
    // Every matching key is known.
    bool complete() const { return m_complete; }
    struct More {
        int appended = 0;       // keys added at the end
        bool reordered = false; // read again: rows before the end may have moved
    };
    // Reads the rest of the keys. Throws DbError.
    More readRest();
    // Keeps what is known as the whole list (after a failed read).
    void stopReading() { m_complete = true; }
    // Whether the query matches the row with this key (asked of the database).
    bool matches(const QVariant &key);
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
    // Orders rows held in full (stable); returns the old index of each row
    // in its new place. Empty for a keyed list.
    QList<int> sortHeld(const std::function<bool(const QVariantList &, const QVariantList &)> &less);

private:
    void fetchPage(int page);
    // Runs a statement that is run again and again (a page, a child's rows
    // for the next master row) prepared once; run/runKeys read its rows
    // (the first column) whole.
    QSqlQuery &exec(const QString &sql, const QVariantList &binds);
    QVector<QVariantList> run(const QString &sql, const QVariantList &binds, int columns);
    QVector<QVariant> runKeys(const QString &sql, const QVariantList &binds);
    // The key list read replaces the list.
    More replaceKeys(QVector<QVariant> keys);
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

    // Reading the rest of a long list.
    bool m_complete = true;
    QVariant m_lastRead;         // the last key read in order still in the list
    QSet<QString> m_local;       // keys put in here meanwhile (saved new records)

    struct Prepared {
        QString sql;
        QSqlQuery query;
    };
    std::vector<Prepared> m_prepared; // most recently used last
};
