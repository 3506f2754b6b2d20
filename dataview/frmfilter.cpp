/*
 * The single filter window shared by all data views. setDataView fills the condition editor from
 * the view's fields and the filter clip stored on the view. It also builds a second CXDataView
 * over tFilterName listing this user's saved filters for that view. DoFilter turns the editor rows
 * into a DvFilter, applies it to the view's engine and keeps its clip in a view property.
 * saveCurrent writes named clips through the saved-filter view, and choosing a list row loads one
 * back. The file-level statics hold the user, the saved-filter connection and the window installed
 * by InstallFilterWindow; setDataView must run before the commands do anything.
 */
#include "dataview/frmfilter.h"

#include "dataview/cxdataview.h"
#include "dataview/dvengine.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used in the saved-filter WHERE clause and stored on new saved filters; 0 until setCurrentUser.
int s_currentUser = 0;
// Not owned here; null falls back to the filtered view's connection in buildSavedFilters.
Connection *s_savedConnection = nullptr;
// A QPointer, so FilterWindow and the Filter handler see null once the window is deleted.
QPointer<FrmFilter> s_window;

// Field positions in the saved-filter view.
enum SavedField { kSN = 0, kName = 1, kUserID = 2, kDataViewID = 3, kFilterClip = 4 };

} // namespace

// A dynamic property on the data view holding the clip of the filter last applied through this
// window; empty means none.
const char *FrmFilter::kFilterProperty = "dvFilterClip";

void FrmFilter::setCurrentUser(int userId) { s_currentUser = userId; }
int FrmFilter::currentUser() { return s_currentUser; }
void FrmFilter::setSavedFiltersConnection(Connection *connection) { s_savedConnection = connection; }

// Ends by adding one empty condition row, so the editor always shows at least one row.
FrmFilter::FrmFilter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFilter"));
    setWindowTitle(QStringLiteral("فيلتر"));
    setLayoutDirection(Qt::RightToLeft);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    resize(720, 520);

    auto *main = new QVBoxLayout(this);

    // The conditions.
    auto *conditions = new QGroupBox(QStringLiteral("شرطهاي فيلتر"), this);
    auto *condLayout = new QVBoxLayout(conditions);
    m_rowsBox = new QWidget(conditions);
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    condLayout->addWidget(m_rowsBox);
    auto *condButtons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("افزودن شرط"), conditions);
    add->setObjectName(QStringLiteral("cmdAddCondition"));
    connect(add, &QPushButton::clicked, this, [this] { addConditionRow(); });
    m_optAll = new QRadioButton(QStringLiteral("همه شرطها برقرار باشد"), conditions);
    m_optAll->setObjectName(QStringLiteral("optAll"));
    m_optAny = new QRadioButton(QStringLiteral("يكي از شرطها كافي است"), conditions);
    m_optAny->setObjectName(QStringLiteral("optAny"));
    m_optAll->setChecked(true);
    condButtons->addWidget(add);
    condButtons->addSpacing(12);
    condButtons->addWidget(m_optAll);
    condButtons->addWidget(m_optAny);
    condButtons->addStretch();
    condLayout->addLayout(condButtons);
    main->addWidget(conditions);

    // The saved filters: a list, the hidden details and the name box.
    auto *saved = new QGroupBox(QStringLiteral("فيلترهاي ذخيره شده"), this);
    auto *savedLayout = new QVBoxLayout(saved);
    m_picGrid = new QWidget(saved);
    m_picGrid->setObjectName(QStringLiteral("picGrid"));
    m_picGrid->setMinimumHeight(140);
    savedLayout->addWidget(m_picGrid, 1);
    m_picDetails = new QWidget(saved);
    m_picDetails->setObjectName(QStringLiteral("picDetails"));
    m_txtName = new QLineEdit(m_picDetails);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtFilterClip = new QLineEdit(m_picDetails);
    m_txtFilterClip->setObjectName(QStringLiteral("txtFilterClip"));
    // The details panel holds line edits bound to Name and FilterClip; saveCurrent fills them, but
    // they are never shown.
    m_picDetails->hide();
    savedLayout->addWidget(m_picDetails);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("نام فيلتر:"), saved));
    m_txtFilterName = new QLineEdit(saved);
    m_txtFilterName->setObjectName(QStringLiteral("txtFilterName"));
    m_txtFilterName->setMaxLength(100);
    nameRow->addWidget(m_txtFilterName, 1);
    savedLayout->addLayout(nameRow);
    main->addWidget(saved, 1);

    // The commands.
    auto *buttons = new QHBoxLayout;
    // autoDefault is off, so pressing Enter in a text box does not press one of these buttons.
    auto makeButton = [&](const char *name, const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    makeButton("cmdFilter", QStringLiteral("فيلتر"), [this] { DoFilter(); });
    makeButton("cmdUnFilter", QStringLiteral("لغو فيلتر"), [this] { UnFilter(); });
    makeButton("cmdNewFilter", QStringLiteral("فيلتر جديد"), [this] { SaveAsNew(); });
    makeButton("cmdUpdateFilter", QStringLiteral("تصحيح فيلتر"), [this] { UpdateSaved(); });
    buttons->addStretch();
    makeButton("cmdClose", QStringLiteral("لغو"), [this] { close(); });
    main->addLayout(buttons);

    addConditionRow();
}

// Runs before QWidget deletes the child widgets, so the saved-filter grid is unhooked and its view
// finished while its widgets still exist.
FrmFilter::~FrmFilter() { releaseSavedFilters(); }

void FrmFilter::done(int result)
{
    // Releasing on every close means the list is rebuilt from the database by the next
    // setDataView.
    releaseSavedFilters();
    QDialog::done(result);
}

// ---- the condition editor ---------------------------------------------------------

void FrmFilter::addConditionRow()
{
    // The field box lists m_fields (caption shown, name as data), so it is empty when no view is
    // set and editorFilter then skips the row. Operator items carry the DvFilterOp value as int
    // data.
    Row r;
    r.widget = new QWidget(m_rowsBox);
    auto *layout = new QHBoxLayout(r.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    r.field = new QComboBox(r.widget);
    r.field->setMinimumWidth(160);
    for (const auto &[name, caption] : m_fields)
        r.field->addItem(caption, name);
    r.op = new QComboBox(r.widget);
    for (DvFilterOp op : DvFilterOps())
        r.op->addItem(DvFilterOpCaption(op), static_cast<int>(op));
    r.value = new QLineEdit(r.widget);
    r.value2 = new QLineEdit(r.widget);
    auto *remove = new QToolButton(r.widget);
    remove->setText(QStringLiteral("حذف"));
    remove->setToolTip(QStringLiteral("حذف اين شرط"));
    layout->addWidget(r.field);
    layout->addWidget(r.op);
    layout->addWidget(r.value, 1);
    layout->addWidget(r.value2, 1);
    layout->addWidget(remove);
    m_rowsLayout->addWidget(r.widget);
    m_rows << r;
    // The handlers find their row by widget pointer on each signal, because removals shift
    // indexes, and r is a copy whose storage m_rows may move.
    QWidget *rowWidget = r.widget;
    connect(r.op, &QComboBox::currentIndexChanged, this, [this, rowWidget](int) {
        for (const Row &row : std::as_const(m_rows))
            if (row.widget == rowWidget)
                updateValueBoxes(row);
    });
    connect(remove, &QToolButton::clicked, this, [this, rowWidget] {
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).widget == rowWidget) {
                removeConditionRow(i);
                break;
            }
    });
    updateValueBoxes(r);
}

void FrmFilter::removeConditionRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Deleting the row widget also deletes its combo boxes, edits and remove button. Removing the
    // last row adds a fresh one.
    delete m_rows.takeAt(row).widget;
    if (m_rows.isEmpty())
        addConditionRow();
}

void FrmFilter::updateValueBoxes(const Row &row)
{
    // Arity 0 hides both boxes, 1 shows only the first, and 2 shows both, with the first labelled
    // as the lower bound.
    const int arity = DvFilterOpArity(static_cast<DvFilterOp>(row.op->currentData().toInt()));
    row.value->setVisible(arity >= 1);
    row.value2->setVisible(arity >= 2);
    row.value->setPlaceholderText(arity >= 2 ? QStringLiteral("از") : QString());
    row.value2->setPlaceholderText(QStringLiteral("تا"));
}

// Each accessor returns nullptr for a row outside the current rows.
QComboBox *FrmFilter::fieldBox(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row).field : nullptr; }
QComboBox *FrmFilter::operatorBox(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row).op : nullptr; }
QLineEdit *FrmFilter::valueBox(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row).value : nullptr; }
QLineEdit *FrmFilter::secondValueBox(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row).value2 : nullptr; }

DvFilter FrmFilter::editorFilter() const
{
    DvFilter f;
    // "All" is the default; only a checked "any" makes matchAll false.
    f.matchAll = !m_optAny->isChecked();
    for (const Row &r : m_rows) {
        DvFilterCondition c;
        c.field = r.field->currentData().toString();
        c.op = static_cast<DvFilterOp>(r.op->currentData().toInt());
        const int arity = DvFilterOpArity(c.op);
        if (arity >= 1)
            c.values << r.value->text().trimmed();
        if (arity >= 2)
            c.values << r.value2->text().trimmed();
        // A row left without a field or a value is no condition.
        bool blank = arity > 0;
        for (const QString &v : std::as_const(c.values))
            blank = blank && v.isEmpty();
        if (c.field.isEmpty() || blank)
            continue;
        f.conditions << c;
    }
    return f;
}

void FrmFilter::setEditorFilter(const DvFilter &filter)
{
    // Rebuilds the rows from scratch: one per condition, or a single empty row when the filter has
    // none.
    while (!m_rows.isEmpty())
        delete m_rows.takeLast().widget;
    for (const DvFilterCondition &c : filter.conditions) {
        addConditionRow();
        const Row &r = m_rows.last();
        // Field names match case-insensitively; with no match, the box keeps the first item it got
        // when filled.
        for (int i = 0; i < r.field->count(); ++i)
            if (r.field->itemData(i).toString().compare(c.field, Qt::CaseInsensitive) == 0) {
                r.field->setCurrentIndex(i);
                break;
            }
        r.op->setCurrentIndex(r.op->findData(static_cast<int>(c.op)));
        r.value->setText(c.values.value(0));
        r.value2->setText(c.values.value(1));
        // Called directly because setting an operator index that is already current emits no
        // currentIndexChanged.
        updateValueBoxes(r);
    }
    if (m_rows.isEmpty())
        addConditionRow();
    (filter.matchAll ? m_optAll : m_optAny)->setChecked(true);
}

// ---- the data view being filtered ------------------------------------------------

void FrmFilter::setDataView(CXDataView *view)
{
    // The old view's saved list is released, and its signals to this window are cut, so its
    // destroyed handler cannot fire later.
    releaseSavedFilters();
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    m_fields.clear();
    m_txtFilterName->clear();
    if (!view) {
        setEditorFilter(DvFilter());
        return;
    }
    // If the view dies while the window holds it, the window clears itself and hides instead of
    // keeping a dead view.
    connect(view, &QObject::destroyed, this, [this] {
        releaseSavedFilters();
        m_fields.clear();
        setEditorFilter(DvFilter());
        hide();
    });
    DvEngine &e = view->engine();
    for (int i = 0; i < e.fieldCount(); ++i) {
        DvField *f = e.field(i);
        // Until the engine has handed its rows over, only fields that have an expression are
        // offered; a blank caption falls back to the field name.
        if (!e.rowsHandedOver() && e.fieldExpression(i).isEmpty())
            continue;
        const QString caption = f->Caption.trimmed();
        m_fields << qMakePair(f->name(), caption.isEmpty() ? f->name() : caption);
    }
    // The filter the view carries, as it was put on it.
    DvFilter current;
    const QString clip = view->property(kFilterProperty).toString();
    // The stored clip is shown only while the engine still reports a filter; a clip that does not
    // read back leaves the editor empty without a message.
    if (!clip.isEmpty() && e.filtered()) {
        if (auto f = DvFilter::fromClip(clip, e))
            current = *f;
    }
    setEditorFilter(current);
    buildSavedFilters();
}

void FrmFilter::buildSavedFilters()
{
    if (!m_view)
        return;
    // Each call creates a fresh CXDataView; releaseSavedFilters must have cleared the previous one
    // first, as setDataView does.
    Connection &c = s_savedConnection ? *s_savedConnection : m_view->engine().connection();
    m_saved = std::make_unique<CXDataView>(c);
    CXDataView &dv = *m_saved;
    dv.Init(m_picGrid, m_picDetails, nullptr, nullptr, 15);
    dv.setTableName(QStringLiteral("tFilterName"));
    // The key is given by the database.
    dv.addField(QStringLiteral("FilterNameSN"), QString(), 1);
    dv.addField(QStringLiteral("Name"), m_txtName).Caption = QStringLiteral("نام فيلتر");
    dv.addField(QStringLiteral("UserID"), QString(), 1);
    dv.addField(QStringLiteral("DataViewID"), QString(), 1);
    dv.addField(QStringLiteral("FilterClip"), m_txtFilterClip, 1);
    // Lists only the current user's filters for this view's id, ordered by name.
    dv.setSQLWhere(QStringLiteral("tFilterName.UserID = ? AND tFilterName.DataViewID = ?"), {s_currentUser, m_view->id()});
    dv.setSQLOrderBy(QStringLiteral("tFilterName.Name"));
    connect(&dv, &CXDataView::FillDetailsWithData, this, [this](const DvClip &clip, bool fetched) {
        if (fetched)
            m_txtFilterName->setText(clip(QStringLiteral("Name")).toString());
    });
    // m_quiet keeps the row moves caused by the first load from loading a filter into the editor.
    m_quiet = true;
    dv.Refresh(false, false);
    m_quiet = false;
    if (QTableView *grid = dv.Grid()) {
        // The user moving to a saved filter loads it: by keyboard through the
        // current row, by mouse through the press (also on the current row).
        grid->viewport()->installEventFilter(this);
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
            if (!m_quiet && !m_pressing && current.isValid())
                loadSavedFilter(current.row());
        });
        connect(grid, &QTableView::pressed, this, [this](const QModelIndex &index) {
            // pressed arrives after the press event, so the flag is reset here as well as on
            // release.
            m_pressing = false;
            if (!m_quiet && index.isValid())
                loadSavedFilter(index.row());
        });
    }
}

bool FrmFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Only tracks the press state on the saved list's viewport; every event is still passed on
    // unchanged.
    if (m_saved && m_saved->Grid() && watched == m_saved->Grid()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_pressing = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_pressing = false;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmFilter::releaseSavedFilters()
{
    if (!m_saved)
        return;
    // Signals and the event filter are detached before Done and reset destroy the grid, so none of
    // this window's handlers run against it.
    m_saved->disconnect(this);
    if (QTableView *grid = m_saved->Grid()) {
        grid->disconnect(this);
        if (grid->selectionModel())
            grid->selectionModel()->disconnect(this);
        // The grid's viewport sends events while the grid is destroyed; this
        // window must not look at the half-destroyed grid then.
        grid->viewport()->removeEventFilter(this);
    }
    m_saved->Done();
    m_saved.reset();
}

void FrmFilter::message(const QString &text)
{
    // Through the view when a screen listens to it, else the program's prompts.
    if (m_view && m_view->engine().onMessage) {
        m_view->engine().onMessage(text);
        return;
    }
    CurrentPrompts().message(text, MsgExclamation, QStringLiteral("فيلتر"), this);
}

bool FrmFilter::loadSavedFilter(int row)
{
    // Fails quietly without a view, without a list, or for a row outside the fetched rows.
    if (!m_view || !m_saved || row < 0 || row >= m_saved->DataRows())
        return false;
    const QString clip = m_saved->FieldValue(kFilterClip, row).toString();
    QString error;
    // Reading the clip against the view's engine rejects text that does not parse or names a field
    // the view lacks; the error is shown and the editor is left untouched.
    const auto filter = DvFilter::fromClip(clip, m_view->engine(), &error);
    if (!filter) {
        message(error);
        return false;
    }
    setEditorFilter(*filter);
    m_txtFilterName->setText(m_saved->FieldValue(kName, row).toString());
    return true;
}

// ---- the commands --------------------------------------------------------------------

bool FrmFilter::DoFilter()
{
    if (!m_view)
        return false;
    // Filtering is refused while the view is adding or editing a record.
    if (m_view->State() != StateBrowse) {
        message(QStringLiteral("ابتدا ركورد در حال ويرايش را ذخيره كنيد يا از آن انصراف دهيد."));
        return false;
    }
    const DvFilter filter = editorFilter();
    QString error;
    if (!ApplyFilter(m_view->engine(), filter, &error)) {
        message(error);
        return false;
    }
    // On failure the property keeps the earlier clip. An empty filter clears it, so the window
    // next shows an empty editor. The result is that of the refresh.
    m_view->setProperty(kFilterProperty, filter.isEmpty() ? QString() : filter.toClip());
    return m_view->Refresh(true, false);
}

void FrmFilter::UnFilter()
{
    if (!m_view)
        return;
    if (m_view->State() != StateBrowse) {
        message(QStringLiteral("ابتدا ركورد در حال ويرايش را ذخيره كنيد يا از آن انصراف دهيد."));
        return;
    }
    // Clears the engine's filter and the stored clip, then reloads the view.
    ClearFilter(m_view->engine());
    m_view->setProperty(kFilterProperty, QString());
    m_view->Refresh(true, false);
}

bool FrmFilter::SaveAsNew() { return saveCurrent(true); }

bool FrmFilter::UpdateSaved() { return saveCurrent(false); }

// Returns false without a message when there is no name, no condition, or (for an update) no
// current list row.
bool FrmFilter::saveCurrent(bool asNew)
{
    if (!m_view || !m_saved)
        return false;
    const QString name = m_txtFilterName->text().trimmed();
    const DvFilter filter = editorFilter();
    // Without a name or a condition there is nothing to keep.
    if (name.isEmpty() || filter.isEmpty())
        return false;
    DvEngine &e = m_saved->engine();
    if (!asNew && e.currentRow() < 0)
        return false;
    // A filter that cannot be put on the view is not kept either.
    QString error;
    // A dry run of composing the filter against the filtered view, so only filters the view
    // accepts are saved.
    if (!ComposeFilter(m_view->engine(), filter, nullptr, nullptr, &error)) {
        message(error);
        return false;
    }
    const QString clip = filter.toClip();
    // m_quiet stops the row moves of AddNew, Edit and Save from loading a filter over the editor.
    m_quiet = true;
    bool ok = asNew ? e.AddNew() : e.Edit();
    if (ok) {
        m_txtName->setText(name);
        m_txtFilterClip->setText(clip);
        e.field(kName)->setValue(name);
        e.field(kFilterClip)->setValue(clip);
        // UserID and DataViewID are set only on new records; an update keeps the owner and view it
        // already has.
        if (asNew) {
            e.field(kUserID)->setValue(s_currentUser);
            e.field(kDataViewID)->setValue(m_view->id());
        }
        ok = e.Save();
        // A failed save that leaves the list adding or editing is aborted, returning it to
        // browsing.
        if (!ok && e.State() != StateBrowse)
            e.Abort();
    }
    m_quiet = false;
    return ok;
}

// ---- registration ----------------------------------------------------------------------

void InstallFilterWindow()
{
    // The window is created only once; it is deleted later when the application is about to quit.
    if (!s_window) {
        s_window = new FrmFilter;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, s_window.data(), &QObject::deleteLater);
    }
    // The handler reads s_window on each call, so after the window is deleted the Filter button
    // does nothing.
    CXDataView::setShowFilterHandler([](CXDataView &view) {
        FrmFilter *w = s_window;
        if (!w)
            return;
        w->setDataView(&view);
        w->show();
        w->raise();
        w->activateWindow();
    });
}

FrmFilter *FilterWindow() { return s_window; }

void UninstallFilterWindow()
{
    // The handler is cleared before the window is deleted, so no Filter button can reach a deleted
    // window.
    CXDataView::setShowFilterHandler({});
    delete s_window.data();
    s_window = nullptr;
}
