#pragma once
// An editable combo whose entries are found by any part of their text,
// whichever letter forms (ي/ی, ك/ک) and digits were typed or stored: the
// list of matches opens as the user types, and an entry typed out in full
// in the other letter form still names that entry.

#include <QObject>

#include <functional>

class QComboBox;
class QCompleter;
class QStandardItemModel;

class SearchCompleter : public QObject {
    Q_OBJECT
public:
    // Attached to `combo` (editable) and owned by it. `chosen` runs when an
    // entry is picked from the list of matches (the combo's current index is
    // then that entry).
    explicit SearchCompleter(QComboBox *combo, std::function<void(int row)> chosen = {});
    QCompleter *completer() const { return m_completer; }

    // The combo's entry whose text is `text` in the normalised search form
    // (exact text first); -1 when none.
    static int FindEntry(const QComboBox *combo, const QString &text);

private:
    void rebuild();

    QComboBox *m_combo;
    QStandardItemModel *m_keys;
    QCompleter *m_completer;
    std::function<void(int)> m_chosen;
    bool m_stale = true;
};
