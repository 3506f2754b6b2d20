/*
 * Edits one employee's salary decrees, those with IsPersonel = 0. The top strip picks the employee
 * through a combo with a contains-search. m_dvHokm lists and edits that employee's decrees,
 * m_dvMazaya shows the stored pay items and totals of the current decree, and the m_fgMazaya table
 * holds the items priced for a decree being entered. Control runs through the view's signals:
 * CommandClick checks a command and may cancel it, AfterCommandClick prepares or resets the
 * screen, FillDetailsWithData follows the current record, and AfterSPExecute writes the pay items
 * inside the save. These handlers share m_pricedAt, m_deletePayFrom and m_remembered.
 */
#include "decrees/frmhokm.h"
#include "decrees/frmdecreelog.h"

#include "decrees/frmbasedata.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/fieldtable.h"
#include "dataview/formaccess.h"
#include "dataview/viewframe.h"
#include "db/connection.h"
#include "db/server_date.h"
#include "db/textkey.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/preferences.h"
#include "session/site.h"
#include "ui/appearance.h"
#include "ui/help.h"
#include "ui/prompts.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QAbstractProxyModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {


// A function-local static, built on first use and shared by every FrmHokm window. While it is
// empty, printCurrentDecree shows a message instead of printing.
FrmHokm::PrintHandler &printHandler()
{
    static FrmHokm::PrintHandler handler;
    return handler;
}

// The amount column takes digits (either digit form) and a leading minus;
// rows of computed items take nothing.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Every amount editor gets a validator: an optional minus, then up to 15 digits from the
    // ASCII, Arabic-Indic or extended Arabic-Indic ranges. "4500" and "-۱۲۰" pass, and a comma
    // can't be typed. Rows of computed items never open an editor because FillPayItemGrid clears
    // their editable flag.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9\u06F0-\u06F9\u0660-\u0669]{0,15}")), e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
};

// True only when the trimmed text parses as a 64-bit integer. An invalid or null QVariant gives
// empty text and so false, and "12.5" is false as well. This guards StekhdamID and JobID before
// they are bound into queries.
bool isNumber(const QVariant &v)
{
    bool ok = false;
    v.toString().trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

// Replaces the one shared handler, so windows that are already open use the new one too.
void FrmHokm::setPrintHandler(PrintHandler handler) { printHandler() = std::move(handler); }

// Passes the current decree's key to the handler. The print button reaches this only in browse
// state.
void FrmHokm::printCurrentDecree()
{
    if (printHandler())
        printHandler()(this, m_c, m_dvHokm->CurrentKey());
    else
        ShowMessage(QStringLiteral("چاپ حكم در اين نسخه در دسترس نيست."), MsgExclamation, TitleText(MessageTitle::SystemWarning));
}

// A null connection falls back to the main connection. The steps are ordered: buildWindow creates
// the panels that both views are initialised on, and hookControls needs the field controls those
// views create. The first Refresh still binds PersonelID to -1, so only rows with that PersonelID
// can show until an employee is chosen.
FrmHokm::FrmHokm(Connection *connection, ScreenHost *mainWindow, QWidget *parent)
    : QWidget(parent), m_c(connection ? *connection : *Globals().MainConnection), m_main(mainWindow)
{
    RegisterDecreeProcedures();
    setObjectName(QStringLiteral("FrmHokm"));
    setWindowTitle(QStringLiteral("حکم کارگزيني"));
    setLayoutDirection(Qt::RightToLeft);
    buildWindow();
    setGridVisible(false);
    // The old personnel decrees button shows only when the access right for cmdPerOld is exactly
    // 15. Any other value hides it.
    m_cmdPerOld->setVisible(GetAccessRight(QStringLiteral("cmdPerOld")) == 15);
    buildDecreeView();
    buildItemView();
    m_dvHokm->Refresh();
    m_dvMazaya->Refresh();
    hookControls();
    bindEmployees();
    if (m_main)
        SetupChildForm(this, m_main->mdiArea());
}

// The item view is finished before the decree view, the reverse of the order they were built in.
FrmHokm::~FrmHokm()
{
    if (m_dvMazaya)
        m_dvMazaya->Done();
    if (m_dvHokm)
        m_dvHokm->Done();
}

void FrmHokm::buildWindow()
{
    auto *root = new QVBoxLayout(this);

    // The top strip: old personnel decrees, print, the employee.
    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("picTop"));
    auto *top = new QHBoxLayout(m_strip);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(new QLabel(QStringLiteral(" :   انتخاب پرسنل مورد نظر  "), m_strip));
    m_dcbpid = new QComboBox(m_strip);
    m_dcbpid->setObjectName(QStringLiteral("dcbpid"));
    m_dcbpid->setEditable(true);
    m_dcbpid->setInsertPolicy(QComboBox::NoInsert);
    m_dcbpid->setMinimumWidth(320);
    // Part of a name or number finds the employee, whichever letter forms
    // and digits were typed or stored.
    m_dcbpid->setCompleter(nullptr);
    // m_employeeKeys holds the SearchKey form of each name in the same row order as the combo.
    // bindEmployees fills both in one loop, which lets a completer row be used as a combo index.
    m_employeeKeys = new QStringListModel(this);
    m_completer = new QCompleter(m_employeeKeys, this);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setWidget(m_dcbpid->lineEdit());
    // textEdited fires only for user typing. setEditText in bindEmployees therefore never opens
    // the popup, and clearing the text by hand updates the prefix without opening it.
    connect(m_dcbpid->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_completer->setCompletionPrefix(SearchKey(text.trimmed()));
        if (!text.trimmed().isEmpty())
            m_completer->complete();
    });
    connect(m_completer, QOverload<const QModelIndex &>::of(&QCompleter::activated), this, [this](const QModelIndex &index) {
        // The completer hands back an index of its filtered proxy. Mapping it to the source row
        // gives the position in m_employeeKeys, which is also the combo row. An out-of-range row
        // is ignored.
        const auto *proxy = qobject_cast<const QAbstractProxyModel *>(index.model());
        const int row = proxy ? proxy->mapToSource(index).row() : index.row();
        if (row >= 0 && row < m_dcbpid->count()) {
            m_dcbpid->setCurrentIndex(row);
            showDecrees();
        }
    });
    top->addWidget(m_dcbpid, 1);
    m_chkUnActive = new QCheckBox(QStringLiteral("نمايش پرسنل غير فعال"), m_strip);
    m_chkUnActive->setObjectName(QStringLiteral("CHKUnActive"));
    top->addWidget(m_chkUnActive);
    m_cmdPrint = new QPushButton(QStringLiteral("چاپ حكم"), m_strip);
    m_cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    top->addWidget(m_cmdPrint);
    m_cmdPerOld = new QPushButton(QStringLiteral("حكم هاي پرسنلي قديمي"), m_strip);
    m_cmdPerOld->setObjectName(QStringLiteral("cmdPerOld"));
    top->addWidget(m_cmdPerOld);
    root->addWidget(m_strip);

    // The list area and the tabs share a splitter, given stretch 2 to 3 below.
    const ListAndTabs frame = MakeListAndTabs(this, QStringLiteral("picGrid"), 110, QStringLiteral("SSTab1"));
    m_picGrid = frame.grid;
    m_picCommand = frame.commands;
    m_picNavigation = frame.navigation;
    m_tab = frame.tabs;
    frame.splitter->setStretchFactor(0, 2);
    frame.splitter->setStretchFactor(1, 3);
    root->addWidget(frame.splitter, 1);

    // First page: the details panel, the two labels, the pay-item grid.
    auto *page = new QWidget;
    auto *pl = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    m_picDetails = new QWidget(page);
    m_picDetails->setObjectName(QStringLiteral("picDetails"));
    left->addWidget(m_picDetails, 1);
    auto *labels = new QHBoxLayout;
    labels->addWidget(new QLabel(QStringLiteral("واحد سرپرست"), page));
    m_lblsarparast = new QLabel(page);
    m_lblsarparast->setObjectName(QStringLiteral("lblsarparast"));
    labels->addWidget(m_lblsarparast, 1);
    labels->addWidget(new QLabel(QStringLiteral(":  عنوان شغل "), page));
    m_lbljobdsc = new QLabel(page);
    m_lbljobdsc->setObjectName(QStringLiteral("lbljobdsc"));
    labels->addWidget(m_lbljobdsc, 1);
    m_command1 = new QPushButton(QStringLiteral("..."), page);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setToolTip(QStringLiteral("شرح حکم"));
    m_command1->setFixedWidth(40);
    labels->addWidget(m_command1);
    left->addLayout(labels);
    pl->addLayout(left, 3);

    auto *right = new QVBoxLayout;
    m_lblNew = new QLabel(QStringLiteral(": حكم جديد"), page);
    m_lblList = new QLabel(QStringLiteral("ليست مزاياي"), page);
    auto *caption = new QHBoxLayout;
    caption->addWidget(m_lblList);
    caption->addWidget(m_lblNew);
    caption->addStretch();
    right->addLayout(caption);
    // Four columns: name, amount, and the hidden type and id columns that UpdateComputedItems,
    // payItemsOnGrid and OfferPostPermanence read back.
    m_fgMazaya = new QTableWidget(0, 4, page);
    m_fgMazaya->setObjectName(QStringLiteral("fgMazaya"));
    m_fgMazaya->setHorizontalHeaderLabels({QStringLiteral("مزايا"), QStringLiteral("ريال"), QString(), QString()});
    m_fgMazaya->setColumnWidth(ColName, 200);
    m_fgMazaya->setColumnWidth(ColAmount, 150);
    m_fgMazaya->setColumnHidden(ColType, true);
    m_fgMazaya->setColumnHidden(ColId, true);
    m_fgMazaya->verticalHeader()->setVisible(false);
    m_fgMazaya->setItemDelegateForColumn(ColAmount, new AmountDelegate(m_fgMazaya));
    // Any trigger may start editing, but only cells whose item flags include ItemIsEditable accept
    // it, and those are the amounts of non-type-2 rows.
    m_fgMazaya->setEditTriggers(QAbstractItemView::AllEditTriggers);
    right->addWidget(m_fgMazaya, 1);
    pl->addLayout(right, 2);
    m_tab->addTab(page, QStringLiteral("مشخصات حکم"));

    // Second page: the stored pay items and their totals.
    auto *items = new QWidget;
    auto *il = new QVBoxLayout(items);
    m_itemGrid = new QWidget(items);
    il->addWidget(m_itemGrid, 1);
    auto *totals = new QHBoxLayout;
    m_itemNav = new QWidget(items);
    totals->addWidget(m_itemNav);
    totals->addWidget(new QLabel(QStringLiteral(": جمع حقوق - مزد مبنا"), items));
    m_lbMazayaSum = new QLabel(items);
    m_lbMazayaSum->setObjectName(QStringLiteral("lbMazayaSum"));
    totals->addWidget(m_lbMazayaSum);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(QStringLiteral(":جمع حکم"), items));
    m_lbSum = new QLabel(items);
    m_lbSum->setObjectName(QStringLiteral("lbSum"));
    totals->addWidget(m_lbSum);
    totals->addStretch();
    il->addLayout(totals);
    m_tab->addTab(items, QStringLiteral("مزد و مزاياي حکم"));
    // Any click on the tab bar reloads the stored items, including a click on the page already
    // shown.
    connect(m_tab, &QTabWidget::tabBarClicked, this, [this] {
        if (m_dvMazaya)
            m_dvMazaya->Refresh();
    });
}

void FrmHokm::buildDecreeView()
{
    // The decree view is laid over the list, details, command and navigation panels from
    // buildWindow.
    m_dvHokm = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dvHokm;
    dv.Init(m_picGrid, m_picDetails, m_picCommand, m_picNavigation, 223);
    dv.setTableName(QStringLiteral("Ahkam"));
    dv.setAccessRight(GetAccessRight(QStringLiteral("Ahkam")));
    dv.setInsertSPName(QStringLiteral("Ahkam_Insert_WithIsPersonel"));
    dv.setUpdateSPName(QStringLiteral("Ahkam_Update_WithIsPersonel"));
    dv.setDeleteSPName(QStringLiteral("Ahkam_Delete_WithIsPersonel"));
    // Fields in the procedures' argument order (the key first).
    AddFields(dv, {
        {u"AhkamId", u"", kAttrNotInGrid, nullptr},
        {u"PersonelID", u"", kAttrNotInGrid, nullptr},
        {u"DateStart", u"TextBox", kAttrShamsiDate, u"تاريخ شروع"},
        {u"DateEnd", u"TextBox", kAttrShamsiDate, u"تاريخ پايان حكم"},
        {u"DateSodoor", u"TextBox", kAttrShamsiDate, u"تاريخ صدور"},
        {u"Hokm_No", u"TextBox", 0, u"شماره حكم"},
        {u"Rotbeh", u"TextBox", 0, u"گروه"},
        {u"Rotbeh_New", u"TextBox", 0, u"رتبه"},
        {u"Paye", u"TextBox", 0, u"پايه"},
        {u"StekhdamID->stekhdamname", u"DataCombo", 0, u"نوع استخدام"},
        {u"HokmType->kindhokm", u"DataCombo", 0, u"نوع حكم"},
        {u"DepID->depname", u"DataCombo", 0, u"نـــام واحــــــد"},
        {u"ActivityID->ActivityName", u"DataCombo", 0, u"حوزه ي فعاليت"},
        {u"JobID->titeljob", u"DataCombo", 0, u"عنــــــــوان شغل"},
        {u"HokmDes", u"TextBox", 0, u"شرح حكم"},
        {u"SectionID->sectionname", u"DataCombo", 0, u"مكان استقرار"},
        {u"MamorID->MamorName", u"DataCombo", 0, u"مامور به"},
        {u"IsPersonel", u"", kAttrNotInGrid, nullptr},
        {u"counterLife", u"", kAttrNotInGrid, nullptr},
        {u"userid_name", u"", kAttrNotInGrid, nullptr},
        {u"PK_Rastemaliat->rastetype", u"DataCombo", 0, u"رسته - مالياتـــي"},
        {u"JobCategoryID->jcName", u"DataCombo", 0, u"رسته شغلي"},
    });
    // The section combo offers only sections with isavtive = 1.
    dv.Fields(QStringLiteral("SectionID"))->ComboWhereCondition = QStringLiteral("section.isavtive = 1");
    // Issued today, by the database server's calendar.
    const std::optional<QDate> serverToday = ConnectionServerDate(&m_c).serverCurrentDate();
    const QString today = serverToday ? ShamsiStorageText(ShamsiFromQDate(*serverToday)) : TodayShamsi(QStringLiteral("LONG"));
    dv.Fields(QStringLiteral("DateSodoor"))->DefaultValue = today;
    // IsPersonel 0 matches the list's where clause, and onCommandClick sets it again on every
    // save.
    dv.Fields(QStringLiteral("IsPersonel"))->DefaultValue = 0;
    dv.Fields(QStringLiteral("userid_name"))->DefaultValue = CurrentUserStamp();
    dv.engine().DeleteQuestion = QStringLiteral("آيا مطمن به حذف جزييات مي باشيد ؟");
    dv.setEditInGrid(false);
    dv.setSQLOrderBy(QStringLiteral("Ahkam.DateStart DESC, Ahkam.AhkamId DESC"));
    // The placeholder is rebound to the chosen PersonelID in showDecrees.
    dv.setSQLWhere(QStringLiteral("Ahkam.IsPersonel = 0 AND Ahkam.PersonelID = ?"), {-1});

    // The four hooks that drive the screen: checks before a command, setup after it, syncing on
    // each record, and item writing after each procedure.
    connect(&dv, &CXDataView::CommandClick, this, &FrmHokm::onCommandClick);
    connect(&dv, &CXDataView::AfterCommandClick, this, &FrmHokm::onAfterCommandClick);
    connect(&dv, &CXDataView::FillDetailsWithData, this, &FrmHokm::onFillDetails);
    connect(&dv, &CXDataView::AfterSPExecute, this, &FrmHokm::onAfterProcedure);
}

void FrmHokm::buildItemView()
{
    m_dvMazaya = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dvMazaya;
    // No details or command panel is given, so this view has no editing controls.
    dv.Init(m_itemGrid, nullptr, nullptr, m_itemNav, 223);
    dv.setTableName(QStringLiteral("MazayaAhkam"));
    // Shown only: the items are written with their decree.
    dv.setAccessRight(GetAccessRight(QStringLiteral("MazayaAhkam")) & RightView);
    AddFields(dv, {
        {u"id", u"", kAttrNotInGrid, nullptr},
        {u"AhkamId", u"", kAttrNotInGrid, nullptr},
        {u"MazayaId->MazayaName", u"DataCombo", 0, u"عنوان"},
        {u"RiyalMazaya", u"TextBox", 0, u"مبلغ(ريال)"},
    });
    dv.Fields(QStringLiteral("RiyalMazaya"))->Format = QStringLiteral("#,##0");
    dv.setEditInGrid(false);
    dv.setSQLOrderBy(QStringLiteral("MazayaAhkam.RiyalMazaya DESC"));
    // AhkamId 0 until onFillDetails or showDecrees binds a decree id.
    dv.setSQLWhere(QStringLiteral("MazayaAhkam.AhkamId = ?"), {0});
}

QWidget *FrmHokm::fieldControl(const QString &field) const
{
    // Null when the view has no field of that name.
    DvField *f = m_dvHokm->Fields(field);
    return f ? m_dvHokm->Component(*f) : nullptr;
}

void FrmHokm::hookControls()
{
    // clicked fires only for the user. setShowInactive's own setChecked emits no clicked, so it
    // does not loop back here.
    connect(m_chkUnActive, &QCheckBox::clicked, this, [this](bool on) { setShowInactive(on); });
    // activated fires only on a user's choice, so the index changes made in bindEmployees do not
    // load decrees.
    connect(m_dcbpid, QOverload<int>::of(&QComboBox::activated), this, [this] { showDecrees(); });
    connect(m_cmdPrint, &QPushButton::clicked, this, [this] {
        // Nothing happens while a decree is being added or edited.
        if (m_dvHokm->State() == StateBrowse)
            printCurrentDecree();
    });
    connect(m_cmdPerOld, &QPushButton::clicked, this, [this] {
        // The chosen employee's personnel decrees.
        auto *view = new FrmhokmPerView(&m_c, m_main);
        if (chosenEmployee() > 0)
            view->showEmployee(chosenEmployee());
        if (m_main) {
            m_main->showScreen(view, view->objectName());
        } else {
            view->setAttribute(Qt::WA_DeleteOnClose);
            view->setParent(this, Qt::Window);
            view->show();
        }
    });
    connect(m_command1, &QPushButton::clicked, this, [this] { openDescriptionPicker(); });
    // Changing the unit refilters its posts and changing the post refreshes the job label.
    // Choosing an employment type (user action only) reprices the grid and sets whether the group
    // can be changed.
    if (auto *unit = qobject_cast<QComboBox *>(fieldControl(QStringLiteral("DepID"))))
        connect(unit, &QComboBox::currentIndexChanged, this, [this] { onUnitChanged(); });
    if (auto *post = qobject_cast<QComboBox *>(fieldControl(QStringLiteral("JobID"))))
        connect(post, &QComboBox::currentIndexChanged, this, [this] { onPostChanged(); });
    if (auto *type = qobject_cast<QComboBox *>(fieldControl(QStringLiteral("StekhdamID"))))
        connect(type, QOverload<int>::of(&QComboBox::activated), this, [this] { onEmploymentClicked(); });
    // These controls are watched for focus. Focus in narrows StekhdamID, HokmType and
    // JobCategoryID to active entries, and focus out of the group, rank, step or type reprices the
    // grid.
    for (const char *f : {"Rotbeh", "Rotbeh_New", "Paye", "StekhdamID", "HokmType", "JobCategoryID"})
        if (QWidget *w = fieldControl(QLatin1String(f)))
            w->installEventFilter(this);
    // Focus moves into the date control's child boxes, so each child is watched too. Otherwise
    // leaving from a child box would go unseen.
    if (auto *end = qobject_cast<ShamsiD *>(fieldControl(QStringLiteral("DateEnd")))) {
        end->installEventFilter(this);
        for (QWidget *box : end->findChildren<QWidget *>())
            box->installEventFilter(this);
    }
    // The issue date is the server's; the number is given when a new decree
    // is saved and never changes after.
    m_dvHokm->setControlLocked(QStringLiteral("DateSodoor"), true);
    m_dvHokm->setControlLocked(QStringLiteral("Hokm_No"), true);
    // The computed items follow the start date: a decree is priced at the
    // base tables of its own start.
    if (auto *start = qobject_cast<ShamsiD *>(fieldControl(QStringLiteral("DateStart"))))
        connect(start, &ShamsiD::dateTextChanged, this, [this] {
            if (editing() && !m_fgMazaya->isHidden())
                UpdateComputedItems();
        });
    // Typed amounts are shown grouped like the computed ones.
    connect(m_fgMazaya, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != ColAmount)
            return;
        if (const std::optional<qint64> v = ParseAmount(item->text()))
            item->setText(FormatThousands(*v));
    });
}

bool FrmHokm::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus events are acted on. Every event still goes on to QWidget::eventFilter, so none
    // is swallowed.
    const bool focusIn = event->type() == QEvent::FocusIn, focusOut = event->type() == QEvent::FocusOut;
    if (focusOut && editing()) {
        // Leaving the end date (its own boxes moving among themselves aside).
        QWidget *end = fieldControl(QStringLiteral("DateEnd"));
        if (end && (watched == end || end->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
            // During FocusOut the application's focus widget is already the new one. The end date
            // is checked only when focus lands outside the control or nowhere, not when it moves
            // between the control's own boxes.
            QWidget *next = QApplication::focusWidget();
            if (!next || !end->isAncestorOf(next))
                leaveEndDate();
        }
        for (const char *f : {"Rotbeh", "Rotbeh_New", "Paye", "StekhdamID"})
            if (watched == fieldControl(QLatin1String(f)))
                UpdateComputedItems();
    }
    if (focusIn && editing()) {
        // Each combo is limited to entries with status 1, but only when the record already has a
        // value there. limitCombo keeps that value even if it is now inactive.
        const struct {
            const char *field;
            const char *condition;
        } limits[] = {{"StekhdamID", "Stekhdam.S_Status = 1"}, {"HokmType", "KindHokm.KH_Status = 1"}, {"JobCategoryID", "tblJobcategories.jc_status = 1"}};
        for (const auto &l : limits)
            if (watched == fieldControl(QLatin1String(l.field)) && !valueOf(QLatin1String(l.field)).toString().isEmpty())
                limitCombo(QLatin1String(l.field), QLatin1String(l.condition));
    }
    return QWidget::eventFilter(watched, event);
}

frmsharhHokm *FrmHokm::openDescriptionPicker()
{
    // The standard descriptions with their insert button: the chosen text
    // replaces the decree's description.
    QPointer<FrmHokm> self(this);
    auto *picker = new frmsharhHokm(&m_c, m_main, [self](const QString &text) {
        if (!self)
            return;
        if (auto *box = qobject_cast<QLineEdit *>(self->fieldControl(QStringLiteral("HokmDes"))))
            box->setText(text);
        self->setValueOf(QStringLiteral("HokmDes"), text);
    });
    // Shown through the host when there is one, otherwise as a top-level window owned by this
    // form. The pointer is returned for callers.
    if (m_main) {
        m_main->showScreen(picker, picker->objectName());
    } else {
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->setParent(this, Qt::Window);
        picker->show();
    }
    return picker;
}

void FrmHokm::keyPressEvent(QKeyEvent *event)
{
    // Shift+F1 and every other key go on to QWidget.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        ShowHelpTopic(QStringLiteral("Html\\Sabt Hokm Personeli.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- the employee ----

void FrmHokm::bindEmployees()
{
    // Unchecked lists employees with Status 1. Checked lists only Status 0 rows, not both kinds
    // together.
    const int status = m_chkUnActive->isChecked() ? 0 : 1;
    const RowSet rows = m_c.rows(QStringLiteral("SELECT PersonelID, Name FROM V_PersName WHERE Status = ? ORDER BY PersonelID"), {status});
    // Silences the combo's signals while it is rebuilt, so clearing and adding items start
    // nothing.
    QSignalBlocker block(m_dcbpid);
    m_dcbpid->clear();
    QStringList keys;
    keys.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        // The item data is the PersonelID, read back by findData in chooseEmployee and itemData in
        // chosenEmployee.
        m_dcbpid->addItem(rows.value(r, 1).toString(), rows.value(r, 0));
        keys << SearchKey(rows.value(r, 1).toString());
    }
    m_employeeKeys->setStringList(keys);
    // After any rebind no employee is chosen and the text is empty, so the user picks again.
    m_dcbpid->setCurrentIndex(-1);
    m_dcbpid->setEditText(QString());
}

void FrmHokm::setShowInactive(bool inactive)
{
    m_chkUnActive->setChecked(inactive);
    // Clears the text before bindEmployees clears it again with its signals blocked.
    m_dcbpid->setEditText(QString());
    bindEmployees();
}

bool FrmHokm::chooseEmployee(qint64 personelId)
{
    // Fails when the id is not in the current list, for example an employee of the other status
    // than the checkbox shows.
    const int at = m_dcbpid->findData(personelId);
    if (at < 0)
        return false;
    m_dcbpid->setCurrentIndex(at);
    showDecrees();
    return true;
}

qint64 FrmHokm::chosenEmployee() const
{
    // The typed text must name an entry of the list.
    const int at = m_dcbpid->findText(m_dcbpid->currentText());
    return at >= 0 ? m_dcbpid->itemData(at).toLongLong() : 0;
}

void FrmHokm::showDecrees()
{
    const qint64 person = chosenEmployee();
    // Empty text warns. Text naming no employee returns without a message and leaves the list as
    // it was.
    if (m_dcbpid->currentText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("لطفا پرسنل مورد نظر خود را وارد كنيد."), MsgExclamation, TitleText(MessageTitle::SystemWarning));
        return;
    }
    if (person <= 0)
        return;
    // The query is bound to the employee. MamorID's combo is set to its first entry before the
    // refresh.
    m_dvHokm->setSQLWhere(QStringLiteral("Ahkam.IsPersonel = 0 AND Ahkam.PersonelID = ?"), {person});
    if (QComboBox *secondment = qobject_cast<QComboBox *>(fieldControl(QStringLiteral("MamorID"))))
        secondment->setCurrentIndex(0);
    m_dvHokm->Refresh();
    // With no decrees, the stored-item view and totals are reset here to AhkamId 0. Otherwise
    // onFillDetails binds them to the current decree.
    if (m_dvHokm->DataRows() == 0) {
        m_dvMazaya->setSQLWhere(QStringLiteral("MazayaAhkam.AhkamId = ?"), {0});
        m_dvMazaya->Refresh();
        showTotals(0);
    }
}

// ---- field access ----

QVariant FrmHokm::valueOf(const QString &field) const
{
    DvField *f = m_dvHokm->Fields(field);
    return f ? f->Value() : QVariant();
}

QString FrmHokm::textOf(const QString &field) const
{
    // A date control gives its date text and a line edit its text. A combo at index 0 counts as
    // empty, so its first entry reads as nothing chosen. Other controls fall back to the field
    // value.
    QWidget *w = fieldControl(field);
    if (auto *d = qobject_cast<ShamsiD *>(w))
        return d->dateText();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentIndex() > 0 ? c->currentText() : QString();
    return valueOf(field).toString();
}

void FrmHokm::setValueOf(const QString &field, const QVariant &value)
{
    if (DvField *f = m_dvHokm->Fields(field))
        f->setValue(value);
}

// False before the decree view exists, and in browse state; true in any other view state.
bool FrmHokm::editing() const { return m_dvHokm && m_dvHokm->State() != StateBrowse; }

bool FrmHokm::ask(const QString &text, const QString &title) const
{
    // const_cast only to pass the form as the question's parent.
    return CurrentPrompts().question(text, title, const_cast<FrmHokm *>(this));
}

// ---- combos that follow each other ----

bool FrmHokm::unitMatches() const
{
    // True only when a unit other than the combo's first entry is chosen.
    auto *unit = qobject_cast<QComboBox *>(fieldControl(QStringLiteral("DepID")));
    return unit && unit->currentIndex() > 0;
}

void FrmHokm::onUnitChanged()
{
    DvField *post = m_dvHokm->Fields(QStringLiteral("JobID"));
    // With no unit the post returns to the first entry and the function stops; the parent-unit and
    // job labels keep their text.
    if (!unitMatches()) {
        if (auto *combo = qobject_cast<QComboBox *>(fieldControl(QStringLiteral("JobID"))))
            combo->setCurrentIndex(0);
        return;
    }
    const QVariant unit = valueOf(QStringLiteral("DepID"));
    const QVariant kept = post->Value();
    // While adding or editing, only enabled posts of the unit are listed. In browse every post of
    // the unit is listed, so a stored decree whose post is no longer enabled still shows it.
    post->ComboWhereCondition = editing() ? QStringLiteral("jobs.Enabled = 1 AND jobs.jobid IN (SELECT jobid FROM DepJob WHERE DepId = ?)")
                                          : QStringLiteral("jobs.jobid IN (SELECT jobid FROM DepJob WHERE DepId = ?)");
    post->ComboWhereValues = {unit};
    m_dvHokm->RefreshCombo(QStringLiteral("JobID"));
    if (auto *combo = qobject_cast<QComboBox *>(fieldControl(QStringLiteral("JobID")))) {
        // The post stays when it belongs to the unit.
        const int at = combo->findData(kept);
        QSignalBlocker block(combo);
        combo->setCurrentIndex(at < 0 ? 0 : at);
        if (editing())
            post->setValue(at < 0 ? QVariant() : kept);
    }
    showParentUnit(unit);
    onPostChanged();
}

void FrmHokm::showParentUnit(const QVariant &unit)
{
    // The parent unit's "id _ name". With no parent the scalar is null, and the label reads " (  )
    // ".
    const QVariant parent = m_c.scalar(QStringLiteral("SELECT CAST(d.depid AS VARCHAR(15)) || ' _ ' || d.depname FROM Departeman d "
                                                      "WHERE d.depid IN (SELECT ParentID FROM Departeman WHERE depid = ?)"),
                                       {unit});
    m_lblsarparast->setText(QStringLiteral(" ( ") + parent.toString() + QStringLiteral(" ) "));
}

void FrmHokm::onPostChanged()
{
    if (!unitMatches())
        return;
    const QVariant post = valueOf(QStringLiteral("JobID"));
    // The label is blanked when the post is empty, not a whole number, or 0.
    if (!isNumber(post) || post.toLongLong() == 0) {
        m_lbljobdsc->setText(QStringLiteral(" "));
        return;
    }
    // The job name is reached through the post's job code. With no row the label is blanked.
    const RowSet r = m_c.rows(QStringLiteral("SELECT j.jobname FROM job j INNER JOIN Post p ON p.jobcode = j.jobcode "
                                             "INNER JOIN jobs s ON s.postid = p.pkid WHERE s.jobid = ?"),
                              {post});
    m_lbljobdsc->setText(r.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" ( ") + r.value(0, 0).toString() + QStringLiteral(" ) "));
}

void FrmHokm::onEmploymentClicked()
{
    // Repricing comes first, because a new type can change the priced items.
    FillPayItemGrid();
    const QVariant type = valueOf(QStringLiteral("StekhdamID"));
    if (!isNumber(type))
        return;
    // An unknown type falls to COALESCE's 0. The group is then locked, and it is unlocked only
    // when InPayroll is 1.
    const bool onPayroll = m_c.scalar(QStringLiteral("SELECT COALESCE((SELECT InPayroll FROM Stekhdam WHERE stekhdamid = ?), 0)"), {type}).toInt() == 1;
    m_dvHokm->setControlLocked(QStringLiteral("Rotbeh"), !onPayroll);
}

void FrmHokm::limitCombo(const QString &field, const QString &condition)
{
    DvField *f = m_dvHokm->Fields(field);
    // Unchanged conditions return early, so repeated focus-ins do not query the list again.
    if (!f || f->ComboWhereCondition == condition)
        return;
    const QVariant kept = f->Value();
    f->ComboWhereCondition = condition;
    // Bound values are dropped because the status conditions and the empty condition have no
    // placeholder.
    f->ComboWhereValues.clear();
    m_dvHokm->RefreshCombo(field);
    if (auto *combo = qobject_cast<QComboBox *>(m_dvHokm->Component(*f))) {
        QSignalBlocker block(combo);
        int at = combo->findData(kept);
        if (at < 0 && kept.isValid() && !kept.isNull() && !kept.toString().isEmpty()) {
            // The record keeps its value even when the list no longer offers it.
            combo->addItem(f->Text(), kept);
            at = combo->count() - 1;
        }
        // No kept value selects the first entry.
        combo->setCurrentIndex(at < 0 ? 0 : at);
    }
}

void FrmHokm::liftFocusLimits()
{
    // An empty condition brings back the full lists.
    for (const char *field : {"StekhdamID", "HokmType", "JobCategoryID"})
        limitCombo(QLatin1String(field), QString());
}

// While adding or editing, only units with flaglife = 1 are offered. Otherwise the list is
// unfiltered, so stored decrees show any unit.
void FrmHokm::setUnitLimit(bool on) { limitCombo(QStringLiteral("DepID"), on ? QStringLiteral("Departeman.flaglife = 1") : QString()); }

// ---- the pay-item grid ----

void FrmHokm::setGridVisible(bool on)
{
    m_fgMazaya->setVisible(on);
    m_lblNew->setVisible(on);
    m_lblList->setVisible(on);
}

std::optional<std::vector<PayItem>> FrmHokm::computeItemsOnScreen(QString *date, bool *failed)
{
    *failed = false;
    const qint64 person = chosenEmployee();
    const QString group = textOf(QStringLiteral("Rotbeh")).trimmed();
    const QVariant type = valueOf(QStringLiteral("StekhdamID"));
    if (person <= 0 || group.isEmpty() || !isNumber(type))
        return std::nullopt;
    PayInputs in;
    in.person = person;
    in.group = group;
    in.employment = type.toString();
    in.step = textOf(QStringLiteral("Paye"));
    in.rank = textOf(QStringLiteral("Rotbeh_New"));
    in.date = textOf(QStringLiteral("DateStart"));
    try {
        std::vector<PayItem> items = ComputePayItems(m_c, in);
        *date = in.date;
        return items;
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        *failed = true;
        return std::nullopt;
    }
}

void FrmHokm::FillPayItemGrid()
{
    // The grid is shown and emptied before pricing. When nothing is priced it stays visible and
    // empty, and m_pricedAt keeps its old value.
    setGridVisible(true);
    m_fgMazaya->setRowCount(0);
    QString date;
    bool failed = false;
    const std::optional<std::vector<PayItem>> computed = computeItemsOnScreen(&date, &failed);
    if (!computed)
        return;
    const std::vector<PayItem> &items = *computed;
    m_pricedAt = date;
    // Rows follow ComputePayItems' order. The hidden type and id cells travel with each row for
    // later matching and writing.
    m_fgMazaya->setRowCount(static_cast<int>(items.size()));
    for (int r = 0; r < static_cast<int>(items.size()); ++r) {
        const PayItem &item = items[static_cast<size_t>(r)];
        auto *name = new QTableWidgetItem(item.name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto *amount = new QTableWidgetItem(FormatThousands(item.amount));
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Computed items are not typed over.
        if (item.type == 2)
            amount->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        else
            amount->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        auto *type = new QTableWidgetItem(QString::number(item.type));
        type->setFlags(Qt::ItemIsEnabled);
        auto *id = new QTableWidgetItem(QString::number(item.id));
        id->setFlags(Qt::ItemIsEnabled);
        m_fgMazaya->setItem(r, ColName, name);
        m_fgMazaya->setItem(r, ColAmount, amount);
        m_fgMazaya->setItem(r, ColType, type);
        m_fgMazaya->setItem(r, ColId, id);
    }
}

void FrmHokm::UpdateComputedItems()
{
    // An empty grid is simply filled.
    if (m_fgMazaya->rowCount() == 0) {
        FillPayItemGrid();
        return;
    }
    QString date;
    bool failed = false;
    const std::optional<std::vector<PayItem>> computed = computeItemsOnScreen(&date, &failed);
    if (!computed) {
        // When pricing failed the grid keeps its rows. When there is nothing to price it is
        // refilled, which empties it.
        if (!failed)
            FillPayItemGrid(); // nothing to price: the grid empties
        return;
    }
    const std::vector<PayItem> &items = *computed;
    // The grid is kept only if it holds the same item ids in the same order. Grid ids 3,5,8
    // against new 3,5,8 update in place, while new 3,5 refills the grid and loses typed amounts.
    bool same = static_cast<int>(items.size()) == m_fgMazaya->rowCount();
    for (int r = 0; same && r < m_fgMazaya->rowCount(); ++r)
        same = m_fgMazaya->item(r, ColId) && m_fgMazaya->item(r, ColId)->text().toInt() == items[static_cast<size_t>(r)].id;
    if (!same) {
        FillPayItemGrid();
        return;
    }
    // Only rows whose item is marked computed get new amounts, so amounts typed in the other rows
    // stay.
    for (int r = 0; r < m_fgMazaya->rowCount(); ++r)
        if (items[static_cast<size_t>(r)].computed)
            m_fgMazaya->item(r, ColAmount)->setText(FormatThousands(items[static_cast<size_t>(r)].amount));
    m_pricedAt = date;
}

std::vector<std::pair<int, QString>> FrmHokm::payItemsOnGrid() const
{
    std::vector<std::pair<int, QString>> items;
    for (int r = 0; r < m_fgMazaya->rowCount(); ++r) {
        // Pairs of item id and amount text as shown, possibly grouped. Rows without an id cell are
        // skipped, and a missing amount cell gives empty text.
        const QTableWidgetItem *id = m_fgMazaya->item(r, ColId);
        const QTableWidgetItem *amount = m_fgMazaya->item(r, ColAmount);
        if (id)
            items.emplace_back(id->text().toInt(), amount ? amount->text() : QString());
    }
    return items;
}

bool FrmHokm::OfferPostPermanence()
{
    const qint64 person = chosenEmployee();
    // Item ids come from preferences, with the shown defaults when unset.
    const int postItem = PreferenceNumber(m_c, QStringLiteral("PkMazForHaghPost"), 8).toInt();
    const int permanenceItem = PreferenceNumber(m_c, QStringLiteral("PkMazForMandegariPost"), 9).toInt();
    // Judged against the local TodayShamsi date, not the server's.
    const PostPermanenceFacts facts = QueryPostPermanence(m_c, person, postItem, permanenceItem, TodayShamsi(QStringLiteral("LONG")));
    if (!PostPermanenceDue(facts))
        return false;
    const QString name = m_dcbpid->currentText();
    if (!ask(QStringLiteral("از دريافت حق پست پرسنل ") + name + QStringLiteral("  ") + QString::number(facts.days) + QStringLiteral(" روز مي گذرد. ")
                 + QLatin1Char('\n') + QStringLiteral("آيا مايل به برقراري ماندگاري پست مي باشيد ؟"),
             QStringLiteral("توجه فرمائيد :")))
        return false;
    // The amount goes in ungrouped, and the grid's itemChanged hook then groups it. True is
    // returned even when no row carries the permanence item; false only when it is not due or the
    // user declines.
    const qint64 amount = PostPermanenceAmount(facts.postAllowance);
    for (int r = 0; r < m_fgMazaya->rowCount(); ++r) {
        QTableWidgetItem *id = m_fgMazaya->item(r, ColId);
        if (id && id->text().toInt() == permanenceItem) {
            m_fgMazaya->item(r, ColAmount)->setText(QString::number(amount));
            ShowMessage(QStringLiteral(" ماندگاري پست ") + name + QStringLiteral(" مقدار ") + QString::number(amount) + QStringLiteral("  ريال منظور گشت ."),
                        64, QStringLiteral("اطلاع"));
        }
    }
    return true;
}

// ---- dates and the number ----

void FrmHokm::leaveEndDate()
{
    // Runs only when both dates have text. When either fails to parse, nothing is checked.
    const QString start = textOf(QStringLiteral("DateStart")), end = textOf(QStringLiteral("DateEnd"));
    if (start.isEmpty() || end.isEmpty())
        return;
    const std::optional<ShamsiDate> s = ParseShamsiDate(start), e = ParseShamsiDate(end);
    // The dates are compared as ShamsiStorageText strings. An earlier end is refused, then cleared
    // in both the field and the control, and the control gets focus back.
    if (s && e && ShamsiStorageText(*e) < ShamsiStorageText(*s)) {
        ShowMessage(QStringLiteral("تاريخ پايان كوچكتر از تاريخ شروع ميباشد."), MsgCritical, MessageTitle::Error);
        setValueOf(QStringLiteral("DateEnd"), QString());
        if (auto *box = qobject_cast<ShamsiD *>(fieldControl(QStringLiteral("DateEnd")))) {
            box->setDateText(QString());
            box->setFocus();
        }
    }
}

// ---- commands ----

void FrmHokm::onCommandClick(int command, bool &cancel)
{
    // The employee comes from the combo text and is 0 when it names no one. Each failed check
    // shows its message, sets cancel and returns, so the first failure wins.
    const qint64 person = chosenEmployee();
    const bool save = command == CmdSave, changeOrDelete = command == CmdEdit || command == CmdDelete;

    // Every command but New and Edit first lifts the active-only limits, so the combos list every
    // entry again.
    if (command != CmdNew && command != CmdEdit)
        liftFocusLimits();

    if (save) {
        if (valueOf(QStringLiteral("HokmType")).toString().isEmpty()) {
            ShowMessage(QStringLiteral("لطفا نوع حکم را انتخاب نمائيد. "), MsgCritical, TitleText(MessageTitle::UserError));
            cancel = true;
            return;
        }
        // The group: only on payroll types does it carry a value.
        const QString group = textOf(QStringLiteral("Rotbeh"));
        // The group is checked when typed, or when its control is enabled; then GroupTextError
        // judges even empty text.
        if (!group.trimmed().isEmpty() || fieldControl(QStringLiteral("Rotbeh"))->isEnabled()) {
            const QString error = GroupTextError(group);
            if (!error.isEmpty()) {
                ShowMessage(error, MsgCritical, TitleText(MessageTitle::UserError));
                cancel = true;
                return;
            }
        }
        // Shown texts are collected, so a combo left at its first entry counts as empty for
        // MissingDecreeFields.
        DecreeEntry entry;
        entry.unit = textOf(QStringLiteral("DepID"));
        entry.activity = textOf(QStringLiteral("ActivityID"));
        entry.post = textOf(QStringLiteral("JobID"));
        entry.section = textOf(QStringLiteral("SectionID"));
        entry.employment = textOf(QStringLiteral("StekhdamID"));
        entry.start = textOf(QStringLiteral("DateStart"));
        entry.end = textOf(QStringLiteral("DateEnd"));
        entry.issued = textOf(QStringLiteral("DateSodoor"));
        const QString missing = MissingDecreeFields(entry);
        if (!missing.isEmpty()) {
            ShowMessage(missing, MsgExclamation, TitleText(MessageTitle::SystemWarning));
            cancel = true;
            return;
        }
        // The record is tied to the employee chosen in the strip.
        setValueOf(QStringLiteral("PersonelID"), person);
        setValueOf(QStringLiteral("IsPersonel"), 0);
    }

    if (changeOrDelete) {
        // Edit and Delete are refused when pay was computed with this decree, or when the employee
        // has a decree starting after this one's stored start.
        const qint64 id = valueOf(QStringLiteral("AhkamId")).toLongLong();
        const QString what = QStringLiteral("ويرايش/حذف");
        if (ComputedPayCount(m_c, id) > 0) {
            ShowMessage(QStringLiteral(" به علت محاسبه حقوق با اين حكم، شما مجاز به %1 حکم نمي باشيد ").arg(what), MsgCritical, TitleText(MessageTitle::UserError));
            cancel = true;
            return;
        }
        if (HasLaterDecree(m_c, valueOf(QStringLiteral("PersonelID")).toLongLong(), valueOf(QStringLiteral("DateStart")).toString())) {
            ShowMessage(QStringLiteral(" به علت وجود حکمهايي بزرگتر از حکم جاري ، شما مجاز به %1 حکم نمي باشيد ").arg(what), MsgCritical, TitleText(MessageTitle::UserError));
            cancel = true;
            return;
        }
    }

    const QString start = textOf(QStringLiteral("DateStart"));
    if (save) {
        const QString hire = EmployeeHireDate(m_c, person);
        const std::optional<ShamsiDate> s = ParseShamsiDate(start);
        // An empty hire date or an unparseable start skips this check. Otherwise a hire date
        // later, as text, than the start refuses the save.
        if (!hire.isEmpty() && s && hire > ShamsiStorageText(*s)) {
            ShowMessage(QStringLiteral("تاريخ شروع حکم پرسنلي کوچکتر از تاريخ استخدام پرسنل مي باشد") + QLatin1Char('\n')
                            + QStringLiteral("رکورد نمي تواند ذخيره گردد ."),
                        48, TitleText(MessageTitle::SystemWarning));
            cancel = true;
            return;
        }
    }

    // Changing or deleting needs the month of the stored start to be open.
    if (changeOrDelete && !DecreeMonthOpen(m_c, DecreeMonth(valueOf(QStringLiteral("DateStart")).toString()))) {
        ShowMessage(QStringLiteral("حکم هاي قبلي قابل ويرايش نميباشند."), MsgCritical, QStringLiteral("Personnel"));
        cancel = true;
        return;
    }
    if (save) {
        // The chosen section must agree with the employee's work at the new start, whose month
        // must also be open.
        if (!CheckWorkSection(m_c, person, start, valueOf(QStringLiteral("SectionID")))) {
            ShowMessage(QStringLiteral("حكم جابجايي قابل ذخيره نميباشد .") + QLatin1Char('\n')
                            + QStringLiteral(" كاركرد پرسنل در تاريخ حكم، مربوط به مكان استقرار ديگري مي باشد ."),
                        16, QStringLiteral("Personnel"));
            cancel = true;
            return;
        }
        if (!DecreeMonthOpen(m_c, DecreeMonth(start))) {
            ShowMessage(QStringLiteral("تاريخ حکم کوچکتر از ماه محاسبه کارکرد است."), MsgCritical, QStringLiteral("Personnel"));
            cancel = true;
            return;
        }
    }

    // A new decree needs a chosen employee; the earlier checks do not apply to New.
    if (command == CmdNew && person <= 0) {
        ShowMessage(QStringLiteral("ابتدا پرسنل مورد نظر خود را انتخاب كنيد"), MsgCritical, MessageTitle::Error);
        cancel = true;
        return;
    }

    if (save) {
        // The computed items as at the start date being saved, when they
        // were priced at another date (amounts typed after pricing stay).
        if (textOf(QStringLiteral("DateStart")) != m_pricedAt)
            UpdateComputedItems();
        // A decree and its pay items go together: a decree without any
        // amount is kept only when the user wants it so, and a payroll
        // decree being edited may not lose all its items.
        const std::vector<std::pair<int, QString>> items = payItemsOnGrid();
        for (const auto &item : items)
            if (!item.second.trimmed().isEmpty() && !ParseAmount(item.second)) {
                ShowMessage(QStringLiteral("مبلغ «%1» عدد صحيح نيست.").arg(item.second.trimmed()), MsgCritical, TitleText(MessageTitle::UserError));
                cancel = true;
                return;
            }
        // With no stored amount, an edited decree of a payroll type is refused. A new decree asks
        // first, and an edited non-payroll one goes on without asking.
        if (!HasStoredAmount(items)) {
            const bool onPayroll =
                m_c.scalar(QStringLiteral("SELECT COALESCE((SELECT InPayroll FROM Stekhdam WHERE stekhdamid = ?), 0)"), {valueOf(QStringLiteral("StekhdamID"))})
                    .toInt()
                == 1;
            if (m_dvHokm->State() == StateEdit && onPayroll) {
                ShowMessage(QStringLiteral("خطا در ثبت حكم - جدول مزد و مزايا با مشکل مواجه شده است"));
                cancel = true;
                return;
            }
            if (m_dvHokm->State() == StateAdd
                && !ask(QStringLiteral("هيچگونه ريالي براي اين حكم ثبت نشده است آيا ميخواهيد ادامه دهيد؟"), QStringLiteral("هشدار"))) {
                cancel = true;
                return;
            }
        }
    }

    // New and Edit price the grid before the view changes state; onAfterCommandClick prices again
    // once values are in place.
    if (command == CmdNew || command == CmdEdit)
        FillPayItemGrid();

    if (command == CmdNew || command == CmdEdit) {
        // The user stamp is renewed for the record being started.
        setValueOf(QStringLiteral("userid_name"), CurrentUserStamp());
        setGridVisible(true);
    }

    // Cleared on every command. It is set only when a save is confirmed over computed pay from the
    // decree's month on, and it is used in onAfterProcedure.
    m_deletePayFrom.clear();
    if (save) {
        const QString month = DecreeMonth(start);
        if (ComputedPayFrom(m_c, person, month) > 0) {
            if (!ask(QStringLiteral("اين پرسنل در اين بازه تاريخي داراي حقوق محاسبه شده مي باشد") + QLatin1Char('\n')
                         + QStringLiteral("آيا حقوق محاسبه شده حذف گردد؟"),
                     QStringLiteral("هشدار"))) {
                cancel = true;
                return;
            }
            m_deletePayFrom = month;
        }
    }

    // On for New and Edit, off for every other command.
    setUnitLimit(command == CmdNew || command == CmdEdit);

    // Site Z only, once every check has passed. Each row holding the post-allowance item with a
    // positive amount triggers the offer, which may write the permanence amount that the save then
    // stores.
    if (save && SiteOfDatabase(m_c) == Site::Z) {
        const int postItem = PreferenceNumber(m_c, QStringLiteral("PkMazForHaghPost"), 8).toInt();
        for (const auto &item : payItemsOnGrid())
            if (item.first == postItem && ParseAmount(item.second).value_or(0) > 0)
                OfferPostPermanence();
    }
}

void FrmHokm::onAfterProcedure(int kind, const QVariantList &args)
{
    // Inside the save's transaction: a failure here leaves neither the
    // decree nor its items.
    const qint64 id = kind == 1 ? args.value(kDecreeColumnCount).toLongLong() : args.value(0).toLongLong();
    if (id <= 0)
        throw DbError(DbError::Kind::Procedure, QStringLiteral("شماره حكم ثبت شده خوانده نشد."));
    // Computed pay is deleted before the items are written, both in the same procedure hook.
    if (!m_deletePayFrom.isEmpty())
        DeleteComputedPayFrom(m_c, chosenEmployee(), m_deletePayFrom);
    // Items are written as the grid's texts, grouped amounts included.
    WritePayItems(m_c, id, payItemsOnGrid());
}

void FrmHokm::onAfterCommandClick(int command)
{
    if (command == CmdNew || command == CmdEdit) {
        // The strip is disabled so the employee can't change mid-edit. A new decree is prefilled,
        // and an edited one is repriced.
        m_strip->setEnabled(false);
        if (command == CmdNew)
            prefillNewDecree();
        else
            FillPayItemGrid();
        return;
    }
    if (command == CmdSave || command == CmdAbort) {
        // Save and Abort hand the strip back and hide and empty the grid. Delete and the other
        // commands change nothing here.
        m_strip->setEnabled(true);
        setGridVisible(false);
        m_fgMazaya->setRowCount(0);
        m_deletePayFrom.clear();
        liftFocusLimits();
        if (command == CmdSave) {
            // The list again, newest first, with the saved decree on top.
            m_dvHokm->Refresh();
        }
    }
}

void FrmHokm::prefillNewDecree()
{
    // The employee's latest stored decree wins. When there is none, m_remembered keeps the values
    // of the last record browsed in onFillDetails.
    if (const std::optional<DecreeValues> latest = LatestDecreeValues(m_c, chosenEmployee()))
        m_remembered = *latest;
    // Invalid, null, empty and "0" values count as absent and leave the field untouched.
    auto nonZero = [](const QVariant &v) { return v.isValid() && !v.isNull() && v.toString() != QLatin1String("0") && !v.toString().isEmpty(); };
    const DecreeValues &r = m_remembered;
    if (nonZero(r.unit))
        setValueOf(QStringLiteral("DepID"), r.unit);
    if (nonZero(r.section))
        setValueOf(QStringLiteral("SectionID"), r.section);
    if (nonZero(r.activity))
        setValueOf(QStringLiteral("ActivityID"), r.activity);
    if (nonZero(r.employment))
        setValueOf(QStringLiteral("StekhdamID"), r.employment);
    // The group also has to be non-zero as a number, so "0.0" is skipped. It is set as an integer.
    if (nonZero(r.group) && r.group.toDouble() != 0)
        setValueOf(QStringLiteral("Rotbeh"), r.group.toLongLong());
    if (nonZero(r.rank))
        setValueOf(QStringLiteral("Rotbeh_New"), r.rank);
    if (nonZero(r.step))
        setValueOf(QStringLiteral("Paye"), r.step);
    // The secondment is always set, and cleared when there is none.
    setValueOf(QStringLiteral("MamorID"), nonZero(r.secondment) ? r.secondment : QVariant());
    if (nonZero(r.taxCategory))
        setValueOf(QStringLiteral("PK_Rastemaliat"), r.taxCategory);
    // Controls show the values before onUnitChanged reads the unit combo.
    m_dvHokm->refreshControls();
    // The post, once the unit's posts are listed.
    if (nonZero(r.unit)) {
        // The post is set only after the unit's posts are listed, so the combo can find it.
        onUnitChanged();
        if (nonZero(r.post)) {
            setValueOf(QStringLiteral("JobID"), r.post);
            m_dvHokm->refreshControls();
            onPostChanged();
        }
    }
    FillPayItemGrid();
}

void FrmHokm::onFillDetails(const DvClip &clip, bool fetched)
{
    // Fetching a record outside edit empties the priced grid.
    if (m_dvHokm->State() != StateEdit && fetched)
        m_fgMazaya->setRowCount(0);
    // Only records fetched in browse are remembered for prefilling the next new decree.
    if (fetched && m_dvHokm->State() == StateBrowse) {
        m_remembered.section = clip(QStringLiteral("SectionID"));
        m_remembered.activity = clip(QStringLiteral("ActivityID"));
        m_remembered.unit = clip(QStringLiteral("DepID"));
        m_remembered.employment = clip(QStringLiteral("StekhdamID"));
        m_remembered.group = clip(QStringLiteral("Rotbeh"));
        m_remembered.post = clip(QStringLiteral("JobID"));
        m_remembered.rank = clip(QStringLiteral("Rotbeh_New"));
        m_remembered.step = clip(QStringLiteral("Paye"));
        m_remembered.secondment = clip(QStringLiteral("MamorID"));
        m_remembered.taxCategory = clip(QStringLiteral("PK_Rastemaliat"));
    }
    const qint64 id = clip(QStringLiteral("AhkamId")).toLongLong();
    // In browse the stored items and totals follow the current decree.
    if (m_dvMazaya && m_dvHokm->State() == StateBrowse) {
        m_dvMazaya->setSQLWhere(QStringLiteral("MazayaAhkam.AhkamId = ?"), {id});
        m_dvMazaya->Refresh();
        showTotals(id);
    }
    // In browse the labels are refreshed only when a unit is chosen.
    if (m_dvHokm->State() == StateBrowse && unitMatches()) {
        showParentUnit(clip(QStringLiteral("DepID")));
        onPostChanged();
    }
}

void FrmHokm::showTotals(qint64 decreeId)
{
    // A non-positive id clears both labels.
    if (decreeId <= 0) {
        m_lbMazayaSum->clear();
        m_lbSum->clear();
        return;
    }
    const DecreeTotals t = DecreeTotalsOf(m_c, decreeId);
    m_lbMazayaSum->setText(t.baseWage);
    m_lbSum->setText(t.total);
}

void RegisterDecreeScreen()
{
    // The screen is made with no connection, so it uses the main connection, and opens under the
    // host.
    RegisterScreen(QStringLiteral("FrmHokm"), [](ScreenHost &main) -> QWidget * { return new FrmHokm(nullptr, &main); });
}
