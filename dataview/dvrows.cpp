#include "dataview/dvrows.h"

#include "db/connection.h"

#include <algorithm>

namespace {

// Statements a list keeps prepared: its first rows, its pages, a last short page.
constexpr int kPrepared = 4;
// Keys before the last key read that must stand before it in the key list
// read later as they do here (else rows moved meanwhile).
constexpr int kCheckedBefore = 8;

} // namespace

void DvRows::clear()
{
    m_keys.clear();
    m_pages.clear();
    m_recent.clear();
    m_all.clear();
    m_keyed = false;
    m_complete = true;
    m_lastRead = QVariant();
    m_local.clear();
}

QSqlQuery &DvRows::exec(const QString &sql, const QVariantList &binds)
{
    m_connection->ensureUsable();
    QSqlDatabase db = m_connection->database();
    if (!db.isOpen())
        throw DbError(DbError::Kind::Connection, QStringLiteral("the connection is not open"));
    auto found = std::find_if(m_prepared.begin(), m_prepared.end(), [&](const Prepared &p) { return p.sql == sql; });
    bool fresh = false;
    if (found != m_prepared.end() && found->query.driver() != db.driver()) {
        m_prepared.erase(found);
        found = m_prepared.end();
    }
    if (found == m_prepared.end()) {
        Prepared p{sql, QSqlQuery(db)};
        p.query.setForwardOnly(true);
        if (!p.query.prepare(sql))
            throw m_connection->failure(p.query.lastError(), sql.left(200));
        if (m_prepared.size() >= kPrepared)
            m_prepared.erase(m_prepared.begin());
        m_prepared.push_back(std::move(p));
        fresh = true;
    } else {
        std::rotate(found, found + 1, m_prepared.end());
    }
    QSqlQuery &q = m_prepared.back().query;
    for (int i = 0; i < binds.size(); ++i) {
        // As Connection::exec binds: a null QString is an empty text, QVariant() is NULL.
        const QVariant &v = binds.at(i);
        q.bindValue(i, !v.isNull() && v.typeId() == QMetaType::QString && v.toString().isNull() ? QVariant(QStringLiteral("")) : v);
    }
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        m_prepared.pop_back();
        // A statement prepared before the connection was opened again is
        // prepared once more; a fresh one failing is the statement's fault.
        if (!fresh && !m_connection->dialect().connectionLost(error))
            return exec(sql, binds);
        throw m_connection->failure(error, sql.left(200));
    }
    return q;
}

QVector<QVariantList> DvRows::run(const QString &sql, const QVariantList &binds, int columns)
{
    QSqlQuery &q = exec(sql, binds);
    QVector<QVariantList> rows;
    while (q.next()) {
        QVariantList r;
        r.reserve(columns);
        for (int c = 0; c < columns; ++c)
            r << q.value(c);
        rows << r;
    }
    q.finish();
    return rows;
}

QVector<QVariant> DvRows::runKeys(const QString &sql, const QVariantList &binds)
{
    QSqlQuery &q = exec(sql, binds);
    QVector<QVariant> keys;
    while (q.next())
        keys << q.value(0);
    q.finish();
    return keys;
}

void DvRows::load(DvQuery &query, const DvComposed &composed, bool firstPageOnly)
{
    clear();
    m_query = &query;
    m_connection = &query.connection();
    m_composed = composed;
    const QVariantList where = query.whereValues();
    // A child whose master has no current row has none: nothing to read.
    const bool none = query.linked && (query.linkValues.isEmpty() || query.linkValues.size() != query.linkColumns.size());
    if (composed.keyColumns.size() == 1) {
        m_keyed = true;
        if (none)
            return;
        if (firstPageOnly) {
            // One row more than a page tells whether there are more.
            QVariantList binds = where;
            binds << kPageSize + 1;
            if (query.linked) {
                // A child's rows: few as a rule, read straight.
                const QVector<QVariantList> rows = run(query.firstRowsSql(composed), binds, static_cast<int>(composed.selectItems.size()));
                const int keyPos = composed.keyPos.value(0);
                m_keys.reserve(rows.size());
                for (const QVariantList &r : rows)
                    m_keys << r.value(keyPos);
                for (int page = 0; page * kPageSize < rows.size(); ++page) {
                    m_pages.insert(page, rows.mid(page * kPageSize, kPageSize));
                    m_recent << page;
                }
            } else {
                // The first keys from the narrow key read, then their rows.
                m_keys = runKeys(query.firstKeysSql(composed), binds);
                if (!m_keys.isEmpty())
                    fetchPage(0);
            }
            m_complete = m_keys.size() <= kPageSize;
            m_lastRead = m_keys.isEmpty() ? QVariant() : m_keys.last();
            return;
        }
        m_keys = runKeys(query.keysSql(composed), where);
        return;
    }
    if (none)
        return;
    QSqlQuery q = m_connection->exec(query.selectSql(composed), where);
    const int columns = static_cast<int>(composed.selectItems.size());
    while (q.next()) {
        QVariantList r;
        r.reserve(columns);
        for (int i = 0; i < columns; ++i)
            r << q.value(i);
        m_all << r;
    }
}

DvRows::More DvRows::readRest()
{
    if (m_complete || !m_keyed || !m_query)
        return More();
    QVector<QVariant> keys = runKeys(m_query->keysSql(m_composed), m_query->whereValues());
    // Where the last key read stands in the list read: where it stood here,
    // unless rows came or went before it meanwhile.
    const int mine = m_lastRead.isValid() ? static_cast<int>(m_keys.lastIndexOf(m_lastRead)) : -1;
    int at = -1;
    if (mine >= 0) {
        const QString last = m_lastRead.toString();
        if (mine < keys.size() && keys.at(mine).toString() == last)
            at = mine;
        for (int i = 0; at < 0 && i < keys.size(); ++i)
            if (keys.at(i).toString() == last)
                at = i;
    }
    // The keys read before it here stand before it there too (else rows
    // were changed meanwhile and may have moved).
    for (int checked = 0, here = mine, there = at; at >= 0 && checked < kCheckedBefore; ++checked) {
        do
            --here;
        while (here >= 0 && m_local.contains(m_keys.at(here).toString()));
        if (here < 0)
            break;
        --there;
        if (there < 0 || keys.at(there).toString() != m_keys.at(here).toString())
            at = -1;
    }
    if (at < 0)
        return replaceKeys(std::move(keys));
    QSet<QString> known;
    for (const QVariant &k : std::as_const(m_keys))
        known.insert(k.toString());
    const int before = count();
    for (int i = at + 1; i < keys.size(); ++i)
        if (!known.contains(keys.at(i).toString()))
            m_keys << keys.at(i);
    m_complete = true;
    m_local.clear();
    More more;
    more.appended = count() - before;
    return more;
}

DvRows::More DvRows::replaceKeys(QVector<QVariant> keys)
{
    // A record saved here that the condition does not match keeps its place.
    if (!m_local.isEmpty()) {
        QSet<QString> read;
        for (const QVariant &k : std::as_const(keys))
            read.insert(k.toString());
        for (int i = 0; i < m_keys.size(); ++i) {
            const QString k = m_keys.at(i).toString();
            if (m_local.contains(k) && !read.contains(k))
                keys.insert(qMin(i, static_cast<int>(keys.size())), m_keys.at(i));
        }
    }
    const int before = count();
    bool same = keys.size() >= before;
    for (int i = 0; same && i < before; ++i)
        same = keys.at(i).toString() == m_keys.at(i).toString();
    m_keys = std::move(keys);
    m_complete = true;
    m_local.clear();
    More more;
    if (same) {
        more.appended = count() - before;
    } else {
        m_pages.clear();
        m_recent.clear();
        more.reordered = true;
    }
    return more;
}

bool DvRows::matches(const QVariant &key)
{
    if (!m_keyed || !m_query)
        return false;
    QVariantList binds = m_query->whereValues();
    binds << key;
    return !runKeys(m_query->keyMatchesSql(m_composed), binds).isEmpty();
}

void DvRows::loadAll(RowSet rows)
{
    clear();
    m_query = nullptr;
    m_all.reserve(rows.size());
    for (QVariantList &r : rows.rows)
        m_all << std::move(r);
}

void DvRows::fetchPage(int page)
{
    const int first = page * kPageSize;
    const int last = qMin(count(), first + kPageSize);
    QVariantList keys;
    keys.reserve(last - first);
    for (int i = first; i < last; ++i)
        keys << m_keys.at(i);
    QVector<QVariantList> rows(last - first);
    if (!keys.isEmpty()) {
        const int columns = static_cast<int>(m_composed.selectItems.size());
        const int keyPos = m_composed.keyPos.value(0);
        // Rows come back in any order: place them by key.
        QHash<QString, int> where;
        for (int i = 0; i < keys.size(); ++i)
            where.insert(keys.at(i).toString(), i);
        for (const QVariantList &r : run(m_query->rowsByKeySql(m_composed, static_cast<int>(keys.size())), keys, columns)) {
            const auto it = where.constFind(r.value(keyPos).toString());
            if (it != where.constEnd())
                rows[it.value()] = r;
        }
    }
    m_pages.insert(page, rows);
    m_recent.removeOne(page);
    m_recent << page;
    while (m_recent.size() > kMaxPages)
        m_pages.remove(m_recent.takeFirst());
}

const QVariantList &DvRows::row(int index)
{
    if (index < 0 || index >= count())
        return m_empty;
    if (!m_keyed)
        return m_all.at(index);
    const int page = index / kPageSize;
    const auto held = m_pages.constFind(page);
    // A page read when the keys known ended inside it is read again for the rows after.
    if (held == m_pages.constEnd() || held->size() <= index % kPageSize)
        fetchPage(page);
    else if (m_recent.last() != page) {
        m_recent.removeOne(page);
        m_recent << page;
    }
    return m_pages[page][index % kPageSize];
}

QVariant DvRows::key(int index) const
{
    if (index < 0 || index >= count())
        return QVariant();
    if (m_keyed)
        return m_keys.at(index);
    const int pos = m_composed.keyPos.value(0, -1);
    return pos >= 0 ? m_all.at(index).value(pos) : QVariant();
}

int DvRows::indexOfKey(const QVariant &key) const
{
    const QString k = key.toString();
    for (int i = 0; i < count(); ++i)
        if (this->key(i).toString() == k)
            return i;
    return -1;
}

void DvRows::reloadRow(int index)
{
    if (!m_keyed || index < 0 || index >= count())
        return;
    const int page = index / kPageSize;
    m_pages.remove(page);
    m_recent.removeOne(page);
}

void DvRows::setRow(int index, const QVariantList &values)
{
    if (m_keyed)
        reloadRow(index);
    else if (index >= 0 && index < m_all.size())
        m_all[index] = values;
}

void DvRows::insertKey(int index, const QVariant &key)
{
    index = qBound(0, index, count());
    if (m_keyed) {
        if (!m_complete)
            m_local.insert(key.toString()); // not where the key list has it
        m_keys.insert(index, key);
        // Pages from here on have shifted.
        m_pages.clear();
        m_recent.clear();
    }
}

void DvRows::removeRow(int index)
{
    if (index < 0 || index >= count())
        return;
    if (m_keyed) {
        if (!m_complete) {
            // The last key read goes: the one read before it takes its place.
            const QString k = m_keys.at(index).toString();
            if (!m_local.remove(k) && k == m_lastRead.toString()) {
                m_lastRead = QVariant();
                for (int i = index - 1; i >= 0 && !m_lastRead.isValid(); --i)
                    if (!m_local.contains(m_keys.at(i).toString()))
                        m_lastRead = m_keys.at(i);
            }
        }
        m_keys.remove(index);
        m_pages.clear();
        m_recent.clear();
    } else {
        m_all.remove(index);
    }
}

QList<int> DvRows::sortHeld(const std::function<bool(const QVariantList &, const QVariantList &)> &less)
{
    QList<int> order;
    if (m_keyed)
        return order;
    order.reserve(m_all.size());
    for (int i = 0; i < m_all.size(); ++i)
        order << i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(m_all.at(a), m_all.at(b)); });
    QVector<QVariantList> sorted;
    sorted.reserve(m_all.size());
    for (int i : std::as_const(order))
        sorted << m_all.at(i);
    m_all = std::move(sorted);
    return order;
}
