#include "dataview/dvrows.h"

#include "db/connection.h"

void DvRows::clear()
{
    m_keys.clear();
    m_pages.clear();
    m_recent.clear();
    m_all.clear();
    m_keyed = false;
}

void DvRows::load(DvQuery &query, const DvComposed &composed)
{
    clear();
    m_query = &query;
    m_connection = &query.connection();
    m_composed = composed;
    const QVariantList where = query.whereValues();
    if (composed.keyColumns.size() == 1) {
        m_keyed = true;
        QSqlQuery q = m_connection->exec(query.keysSql(composed), where);
        while (q.next())
            m_keys << q.value(0);
        return;
    }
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
        QSqlQuery q = m_connection->exec(m_query->rowsByKeySql(m_composed, static_cast<int>(keys.size())), keys);
        const int columns = static_cast<int>(m_composed.selectItems.size());
        const int keyPos = m_composed.keyPos.value(0);
        // Rows come back in any order: place them by key.
        QHash<QString, int> where;
        for (int i = 0; i < keys.size(); ++i)
            where.insert(keys.at(i).toString(), i);
        while (q.next()) {
            const auto it = where.constFind(q.value(keyPos).toString());
            if (it == where.constEnd())
                continue;
            QVariantList r;
            r.reserve(columns);
            for (int c = 0; c < columns; ++c)
                r << q.value(c);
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
    if (!m_pages.contains(page))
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
        m_keys.remove(index);
        m_pages.clear();
        m_recent.clear();
    } else {
        m_all.remove(index);
    }
}
