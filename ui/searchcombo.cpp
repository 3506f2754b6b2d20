/*
 * Makes an editable combo's entries findable by any part of their normalised search form. Changes
 * to the combo's model only mark a shadow model stale. That model is rebuilt on the next edit,
 * with each item holding its key and its combo row. A pick maps back to that row and sets the
 * combo. FindEntry is a separate stateless lookup.
 */
#include "ui/searchcombo.h"

#include "db/textkey.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

namespace {
// The completer filters on kKeyRole (the SearchKey form), and kRowRole carries the combo row back
// on a pick.
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kRowRole = Qt::UserRole + 2;
} // namespace

SearchCompleter::SearchCompleter(QComboBox *combo, std::function<void(int row)> chosen)
    : QObject(combo), m_combo(combo), m_keys(new QStandardItemModel(this)), m_completer(new QCompleter(this)), m_chosen(std::move(chosen))
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Removing the combo's own completer leaves this completer as the only one working on the line
    // edit.
    combo->setCompleter(nullptr);
    m_completer->setModel(m_keys);
    m_completer->setCompletionRole(kKeyRole);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setWidget(combo->lineEdit());

    QAbstractItemModel *entries = combo->model();
    auto stale = [this] { m_stale = true; };
    connect(entries, &QAbstractItemModel::rowsInserted, this, stale);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(entries, &QAbstractItemModel::modelReset, this, stale);
    connect(entries, &QAbstractItemModel::dataChanged, this, stale);

    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_stale)
            rebuild();
        // The typed text passes through the same SearchKey as the stored keys, so both sides
        // compare in one form.
        m_completer->setCompletionPrefix(SearchKey(text.trimmed()));
        if (!text.trimmed().isEmpty())
            m_completer->complete();
    });
    connect(m_completer, QOverload<const QModelIndex &>::of(&QCompleter::activated), this, [this](const QModelIndex &index) {
        // The completer hands over an index in its filtered proxy, and mapping it to the source
        // gives the row in m_keys.
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model());
        const QModelIndex source = proxy ? proxy->mapToSource(index) : index;
        const int row = m_keys->data(m_keys->index(source.row(), 0), kRowRole).toInt();
        // A row stored before entries were removed can exceed the combo's current count.
        if (row < 0 || row >= m_combo->count())
            return;
        m_combo->setCurrentIndex(row);
        m_combo->setEditText(m_combo->itemText(row));
        if (m_chosen)
            m_chosen(row);
    });
}

void SearchCompleter::rebuild()
{
    m_keys->clear();
    for (int row = 0; row < m_combo->count(); ++row) {
        auto *item = new QStandardItem(m_combo->itemText(row));
        item->setData(SearchKey(m_combo->itemText(row)), kKeyRole);
        item->setData(row, kRowRole);
        m_keys->appendRow(item);
    }
    m_stale = false;
}

int SearchCompleter::FindEntry(const QComboBox *combo, const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return -1;
    // The raw exact match wins; otherwise the first row whose trimmed key equals the key is
    // returned.
    const int exact = combo->findText(wanted, Qt::MatchExactly);
    if (exact >= 0)
        return exact;
    const QString key = SearchKey(wanted);
    for (int row = 0; row < combo->count(); ++row)
        if (SearchKey(combo->itemText(row).trimmed()) == key)
            return row;
    return -1;
}
