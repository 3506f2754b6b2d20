#pragma once
// The filter window ("فيلتر"): one window for the whole run, opened by the
// Filter button of any data view for that view. The user builds conditions
// (field, operator, value), applies or removes them, and keeps named
// filters per user and per data view in tFilterName.
//
// The saved filters are stored in their structured text form (DvFilter's
// FilterClip, never SQL); a stored text that does not read back, or that
// names a field the view does not have, is refused when chosen.

#include "dataview/dvfilter.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

class CXDataView;
class Connection;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

class FrmFilter : public QDialog {
    Q_OBJECT

public:
    explicit FrmFilter(QWidget *parent = nullptr);
    ~FrmFilter() override;

    // The signed-in user's number, under which filters are saved and listed.
    static void setCurrentUser(int userId);
    static int currentUser();
    // The connection of tFilterName (the personnel database). Without one the
    // filtered view's own connection is used.
    static void setSavedFiltersConnection(Connection *connection);

    // Prepares the window for a data view: its fields in the editor, the
    // filter it carries, the user's saved filters of this view. nullptr
    // releases the view.
    void setDataView(CXDataView *view);
    CXDataView *dataView() const { return m_view; }

    // The conditions as the editor holds them / puts a filter in the editor.
    DvFilter editorFilter() const;
    void setEditorFilter(const DvFilter &filter);

    // The buttons.
    bool DoFilter();           // "فيلتر": puts the editor's filter on the view
    void UnFilter();           // "لغو فيلتر": removes the view's filter
    bool SaveAsNew();          // "فيلتر جديد"
    bool UpdateSaved();        // "تصحيح فيلتر"
    // Loads the saved filter of the list's row into the editor.
    bool loadSavedFilter(int row);

    // The parts (screens' code and tests).
    CXDataView *savedFilters() const { return m_saved.get(); }
    QLineEdit *nameBox() const { return m_txtFilterName; }
    int conditionRows() const { return static_cast<int>(m_rows.size()); }
    QComboBox *fieldBox(int row) const;
    QComboBox *operatorBox(int row) const;
    QLineEdit *valueBox(int row) const;
    QLineEdit *secondValueBox(int row) const;
    QRadioButton *matchAllButton() const { return m_optAll; }
    QRadioButton *matchAnyButton() const { return m_optAny; }
    void addConditionRow();
    void removeConditionRow(int row);

    // The property of a data view that keeps the filter put on it, so that
    // the window shows it again.
    static const char *kFilterProperty;

public Q_SLOTS:
    // Closing ("لغو", Esc, the title bar) releases the saved-filter list.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QWidget *widget = nullptr;
        QComboBox *field = nullptr;
        QComboBox *op = nullptr;
        QLineEdit *value = nullptr;
        QLineEdit *value2 = nullptr;
    };
    void buildSavedFilters();
    void releaseSavedFilters();
    void updateValueBoxes(const Row &row);
    void message(const QString &text);
    bool saveCurrent(bool asNew);

    QPointer<CXDataView> m_view;
    std::unique_ptr<CXDataView> m_saved;
    QWidget *m_picGrid = nullptr;
    QWidget *m_picDetails = nullptr;
    QLineEdit *m_txtName = nullptr;       // bound to Name (hidden)
    QLineEdit *m_txtFilterClip = nullptr; // bound to FilterClip (hidden)
    QLineEdit *m_txtFilterName = nullptr; // the name the user types
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QRadioButton *m_optAll = nullptr;
    QRadioButton *m_optAny = nullptr;
    QList<Row> m_rows;
    QList<QPair<QString, QString>> m_fields; // (name, caption) of the view's filterable fields
    bool m_quiet = false;                    // rows moved by the program, not by the user
    bool m_pressing = false;                 // a mouse press on the list is being handled
};

// Registers the one filter window with the data views' Filter button.
void InstallFilterWindow();
// The registered window (nullptr before InstallFilterWindow).
FrmFilter *FilterWindow();
// Unregisters and deletes it.
void UninstallFilterWindow();
