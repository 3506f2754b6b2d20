/*
 * Lets the personnel office keep its own contract layouts and print contracts with them. The
 * constructor builds the widgets and wires them, fills the format, employee, unit, section and
 * employment-type lists, and starts with an empty layout in the LayoutDesigner. Picking a format
 * loads its stored layout into the designer, and "ذخيره" or CmdEditLayout writes the edited layout
 * back. createFormat keeps the current layout in m_beforeNew, opens the PicNewFormat panel and
 * disables FraCommand. saveNewFormat, copyFormat and abandonNewFormat each end in backToNormal.
 * print builds a report from the designer's current layout for the target the radio buttons choose
 * and shows it on the second tab.
 */
#include "contracts/frmpersonelcontract.h"

#include "contracts/contractformats.h"
#include "db/connection.h"
#include "report/layoutdesigner.h"
#include "report/reportpreview.h"
#include "security/access.h"
#include "session/globals.h"
#include "ui/appearance.h"
#include "ui/prompts.h"
#include "ui/screenhost.h"
#include "ui/searchcombo.h"

#include <QMdiArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Shown by copyFormat and saveChanges when no format key resolves, and by saveChanges when the
// update reports no row for the key.
const QString kNoFormat = QStringLiteral("انتخاب فرمت قرارداد الزامي ميباشد");
// Shown by saveNewFormat and copyFormat when the name is empty after trimming.
const QString kNoName = QStringLiteral("انتخاب نام براي فرمت الزامي ميباشد");

// The user's flags on the window's menu item (1 view, 2 add, 4 edit,
// 8 delete); false after the message when the one asked for is missing.
bool allowed(int flag)
{
    // The flags are tested bit by bit. With flags 5 (view and edit), a test for 4 passes. A test
    // for 2 gives 0, so the message is shown and the caller stops.
    if (GetAccessFlags(QStringLiteral("mnuContractFormat")) & flag)
        return true;
    ShowMessage(QStringLiteral("شما اجازه اين كار را نداريد."), MsgExclamation, QStringLiteral("هشدار سيستم"));
    return false;
}

// Sets the hourglass on construction and restores it in the destructor, so every return out of
// print puts the cursor back.
struct WaitCursor {
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The combos are editable but never insert typed text as a new item. keyOf later turns the typed
// text into an item through SearchCompleter::FindEntry.
QComboBox *makeCombo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(240);
    new SearchCompleter(c);
    return c;
}

} // namespace

// A null connection falls back to the session's main connection. The widgets are built first, then
// the signals are wired, then the lists are loaded.
FrmPersonelContract::FrmPersonelContract(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connection ? *connection : *Globals().MainConnection), m_host(host)
{
    setObjectName(QStringLiteral("FrmPersonelContract"));
    setWindowTitle(QStringLiteral("ساخت گزارش"));
    setLayoutDirection(Qt::RightToLeft);
    auto *root = new QVBoxLayout(this);

    FraCommand = new QWidget(this);
    FraCommand->setObjectName(QStringLiteral("FraCommand"));
    auto *fc = new QVBoxLayout(FraCommand);
    auto *formats = new QHBoxLayout;
    formats->addWidget(new QLabel(QStringLiteral("فرمت قرارداد"), FraCommand));
    dcbFormat = makeCombo(FraCommand, QStringLiteral("dcbFormat"));
    formats->addWidget(dcbFormat, 1);
    CmdCreat = new QPushButton(QStringLiteral("ايجاد فرمت جديد"), FraCommand);
    CmdEditLayout = new QPushButton(QStringLiteral("ثبت تغييرات فرمت گزارش"), FraCommand);
    CmdDel = new QPushButton(QStringLiteral("حذف فرمت"), FraCommand);
    CmdOk = new QPushButton(QStringLiteral("مشاهده گزارش"), FraCommand);
    CmdCreat->setObjectName(QStringLiteral("CmdCreat"));
    CmdEditLayout->setObjectName(QStringLiteral("CmdEditLayout"));
    CmdDel->setObjectName(QStringLiteral("CmdDel"));
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    for (QPushButton *b : {CmdCreat, CmdEditLayout, CmdDel, CmdOk})
        formats->addWidget(b);
    fc->addLayout(formats);
    auto *frame1 = new QGroupBox(QStringLiteral("انتخاب نوع گزارش گيري:"), FraCommand);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *f1 = new QHBoxLayout(frame1);
    OpPersonel = new QRadioButton(QStringLiteral("بر اساس شماره پرسنلي"), frame1);
    OpDeparteman = new QRadioButton(QStringLiteral("بر اساس واحد"), frame1);
    OpSection = new QRadioButton(QStringLiteral("بر اساس مكان استقرار"), frame1);
    OPGharardadType = new QRadioButton(QStringLiteral("بر اساس نوع استخدام"), frame1);
    OpPersonel->setObjectName(QStringLiteral("OpPersonel"));
    OpDeparteman->setObjectName(QStringLiteral("OpDeparteman"));
    OpSection->setObjectName(QStringLiteral("OpSection"));
    OPGharardadType->setObjectName(QStringLiteral("OPGharardadType"));
    for (QRadioButton *o : {OpPersonel, OpDeparteman, OpSection, OPGharardadType}) {
        f1->addWidget(o);
        // toggled fires for the button turning off as well as for the one turning on. Reacting
        // only to on runs chooseTarget once per switch.
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                chooseTarget();
        });
    }
    f1->addWidget(new QLabel(QStringLiteral("    لطفــا  پرسنل مورد نظر را  انتخــاب كنيد "), frame1));
    dcbPersonel = makeCombo(frame1, QStringLiteral("dcbPersonel"));
    cboDeparteman = makeCombo(frame1, QStringLiteral("cboDeparteman"));
    cboSection = makeCombo(frame1, QStringLiteral("cboSection"));
    cbogharardadType = makeCombo(frame1, QStringLiteral("cbogharardadType"));
    for (QComboBox *c : {dcbPersonel, cboDeparteman, cboSection, cbogharardadType})
        f1->addWidget(c, 1);
    fc->addWidget(frame1);
    root->addWidget(FraCommand);

    PicNewFormat = new QWidget(this);
    PicNewFormat->setObjectName(QStringLiteral("PicNewFormat"));
    auto *pn = new QHBoxLayout(PicNewFormat);
    pn->addWidget(new QLabel(QStringLiteral("نام فرمت"), PicNewFormat));
    txtFormatName = new QLineEdit(PicNewFormat);
    txtFormatName->setObjectName(QStringLiteral("txtFormatName"));
    txtFormatName->setMaxLength(300);
    pn->addWidget(txtFormatName, 1);
    pn->addWidget(new QLabel(QStringLiteral("فرمت قرارداد"), PicNewFormat));
    dcbFormatForCopy = makeCombo(PicNewFormat, QStringLiteral("dcbFormatForCopy"));
    pn->addWidget(dcbFormatForCopy, 1);
    CmdSave = new QPushButton(QStringLiteral("ذخيره"), PicNewFormat);
    CmdFormatCopy = new QPushButton(QStringLiteral("كپي فرمت"), PicNewFormat);
    cmdabortnewformat = new QPushButton(QStringLiteral("انصراف"), PicNewFormat);
    CmdSave->setObjectName(QStringLiteral("CmdSave"));
    CmdFormatCopy->setObjectName(QStringLiteral("CmdFormatCopy"));
    cmdabortnewformat->setObjectName(QStringLiteral("cmdabortnewformat"));
    for (QPushButton *b : {CmdSave, CmdFormatCopy, cmdabortnewformat})
        pn->addWidget(b);
    root->addWidget(PicNewFormat);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto *page0 = new QWidget;
    auto *p0 = new QVBoxLayout(page0);
    // The designer's columns come from ContractItems once, here, so they stay fixed for the life
    // of the window.
    QList<DesignerColumn> columns;
    for (const ContractItem &item : ContractItems(m_c))
        columns.append({item.column, item.caption});
    ARDesigner1 = new LayoutDesigner(columns, page0);
    ARDesigner1->setObjectName(QStringLiteral("ARDesigner1"));
    Chk_NewPage = new QCheckBox(QStringLiteral("Detail.NewPage "), page0);
    Chk_NewPage->setObjectName(QStringLiteral("Chk_NewPage"));
    p0->addWidget(Chk_NewPage);
    p0->addWidget(ARDesigner1, 1);
    SSTab1->addTab(page0, QStringLiteral("طراحي"));
    ARViewer21 = new ReportPreview(nullptr);
    ARViewer21->setObjectName(QStringLiteral("ARViewer21"));
    SSTab1->addTab(ARViewer21, QStringLiteral("مشاهده"));
    root->addWidget(SSTab1, 1);

    // activated fires only on a user's choice. The reset in bindFormats, which also blocks
    // signals, therefore never loads a layout.
    connect(dcbFormat, QOverload<int>::of(&QComboBox::activated), this, [this] { chooseFormat(); });
    connect(CmdCreat, &QPushButton::clicked, this, [this] { createFormat(); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { saveNewFormat(); });
    connect(CmdFormatCopy, &QPushButton::clicked, this, [this] { copyFormat(); });
    connect(cmdabortnewformat, &QPushButton::clicked, this, [this] { abandonNewFormat(); });
    connect(CmdEditLayout, &QPushButton::clicked, this, [this] { saveChanges(); });
    connect(CmdDel, &QPushButton::clicked, this, [this] { deleteFormat(); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { print(); });
    connect(Chk_NewPage, &QCheckBox::clicked, this, [this](bool on) { setNewPage(on); });
    // "ذخيره" of the designer itself stores the chosen layout as well.
    connect(ARDesigner1, &LayoutDesigner::saved, this, [this] {
        // Only when the new-format panel is hidden and a stored format resolves. While a new
        // format is being made, the designer's own save does nothing here.
        if (!PicNewFormat->isVisible() && keyOf(dcbFormat) > 0)
            saveChanges();
    });

    // Load: the lists, an empty layout, the employee option.
    bindFormats(dcbFormat);
    // Both combos get the same format list. createFormat refreshes the copy list again before
    // showing the panel.
    bindFormats(dcbFormatForCopy);
    bindList(dcbPersonel, QStringLiteral("SELECT PersonelID, Name FROM V_PersName WHERE Status = 1 ORDER BY PersonelID"));
    bindList(cboSection, QStringLiteral("SELECT SectionId, SectionName FROM Section WHERE IsAvtive = 1 ORDER BY SectionId"));
    bindList(cboDeparteman, QStringLiteral("SELECT DepId, DepName FROM Departeman WHERE FlagLife = 1 ORDER BY DepId"));
    bindList(cbogharardadType, QStringLiteral("SELECT StekhdamId, StekhdamName FROM Stekhdam WHERE InPayroll = 1 ORDER BY StekhdamId"));
    // The designer starts empty until a format is chosen, and the checkbox mirrors the detail
    // section's page-break setting.
    ARDesigner1->newLayout();
    Chk_NewPage->setChecked(ARDesigner1->layout().detail().newPage != NoPageBreak);
    PicNewFormat->hide();
    // Personnel is the default target, so only dcbPersonel shows at first.
    OpPersonel->setChecked(true);
    chooseTarget();
    // Without a host the window stays a plain widget and is not placed in an MDI area.
    if (m_host)
        SetupChildForm(this, m_host->mdiArea());
}

FrmPersonelContract::~FrmPersonelContract() = default;

// When the shown text no longer matches the selected item (the user typed after choosing), the
// entry is looked up from the text instead. For example, choosing item 3 and then typing another
// name makes FindEntry decide. The item's data is the key, and 0 means nothing matched.
qint64 FrmPersonelContract::keyOf(const QComboBox *combo)
{
    int at = combo->currentIndex();
    if (at < 0 || combo->currentText().trimmed() != combo->itemText(at).trimmed())
        at = SearchCompleter::FindEntry(combo, combo->currentText());
    return at < 0 ? 0 : combo->itemData(at).toLongLong();
}

void FrmPersonelContract::bindFormats(QComboBox *combo)
{
    // Signals are blocked while the list is rebuilt, and the edit text is cleared. keyOf then
    // returns 0 until the user picks again.
    QSignalBlocker block(combo);
    combo->clear();
    for (const ContractFormat &f : ContractFormats(m_c))
        combo->addItem(f.name, f.id);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

// Column 0 of each row becomes the item data (the key) and column 1 the shown text.
void FrmPersonelContract::bindList(QComboBox *combo, const QString &sql)
{
    const RowSet rows = m_c.rows(sql);
    QSignalBlocker block(combo);
    combo->clear();
    for (int r = 0; r < rows.size(); ++r)
        combo->addItem(rows.value(r, 1).toString(), rows.value(r, 0));
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

// Exactly the combo of the checked option is shown, and print reads that same combo.
void FrmPersonelContract::chooseTarget()
{
    dcbPersonel->setVisible(OpPersonel->isChecked());
    cboDeparteman->setVisible(OpDeparteman->isChecked());
    cboSection->setVisible(OpSection->isChecked());
    cbogharardadType->setVisible(OPGharardadType->isChecked());
}

// A missing key or a missing stored layout returns without a message. An unreadable layout shows
// the designer's error and leaves the checkbox as it was.
void FrmPersonelContract::chooseFormat()
{
    const qint64 key = keyOf(dcbFormat);
    if (key <= 0)
        return;
    const auto layout = ContractFormatLayout(m_c, key);
    if (!layout)
        return;
    QString error;
    if (!ARDesigner1->load(*layout, &error)) {
        ShowMessage(QStringLiteral("فرمت ذخيره شده قابل خواندن نيست:\n") + error, MsgCritical, windowTitle());
        return;
    }
    // The checkbox follows only the PageBreakAfter bit of the detail section's newPage.
    Chk_NewPage->setChecked(ARDesigner1->layout().detail().newPage & PageBreakAfter);
}

void FrmPersonelContract::createFormat()
{
    // Needs the add flag (2). The current layout is kept so abandonNewFormat can put it back.
    if (!allowed(2))
        return;
    m_beforeNew = ARDesigner1->save();
    QString error;
    if (!ARDesigner1->load(NewContractLayout(ContractItems(m_c)), &error)) {
        ShowMessage(error, MsgCritical, windowTitle());
        return;
    }
    Chk_NewPage->setChecked(ARDesigner1->layout().detail().newPage & PageBreakAfter);
    bindFormats(dcbFormatForCopy);
    PicNewFormat->show();
    txtFormatName->clear();
    txtFormatName->setFocus();
    // FraCommand stays disabled until backToNormal, so no other format can be chosen, saved,
    // deleted or printed while a new one is being made.
    FraCommand->setEnabled(false);
}

// Rebinding dcbFormat makes a format that was just inserted appear and clears the selection.
void FrmPersonelContract::backToNormal()
{
    PicNewFormat->hide();
    FraCommand->setEnabled(true);
    bindFormats(dcbFormat);
    dcbFormat->setFocus();
}

void FrmPersonelContract::saveNewFormat()
{
    const QString name = txtFormatName->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage(kNoName, MsgExclamation, windowTitle());
        return;
    }
    QString error;
    // An empty result means the designer could not serialise the layout, and the reason is in
    // error.
    const QByteArray bytes = ARDesigner1->save(&error);
    if (bytes.isEmpty()) {
        ShowMessage(error, MsgCritical, windowTitle());
        return;
    }
    try {
        // On a database error the panel stays open, so the name can be changed and the save tried
        // again.
        InsertContractFormat(m_c, name, bytes);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, windowTitle());
        return;
    }
    backToNormal();
    ShowMessage(QStringLiteral("فرمت جديد ذخيره شد"), MsgInformation, windowTitle());
    // After a save the list has no selection, so the designer is reset to an empty layout to match
    // it.
    ARDesigner1->newLayout();
}

// Copies a stored format, chosen in dcbFormatForCopy, under the new name. What the designer shows
// is not used.
void FrmPersonelContract::copyFormat()
{
    const QString name = txtFormatName->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage(kNoName, MsgExclamation, windowTitle());
        return;
    }
    const qint64 from = keyOf(dcbFormatForCopy);
    if (from <= 0) {
        ShowMessage(kNoFormat, MsgExclamation, windowTitle());
        return;
    }
    try {
        CopyContractFormat(m_c, name, from);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, windowTitle());
        return;
    }
    backToNormal();
    ShowMessage(QStringLiteral("فرمت جديد ذخيره شد"), MsgInformation, windowTitle());
    ARDesigner1->newLayout();
}

void FrmPersonelContract::abandonNewFormat()
{
    backToNormal();
    // When the earlier layout could not be serialised, m_beforeNew is empty and the designer keeps
    // the new layout.
    if (!m_beforeNew.isEmpty())
        ARDesigner1->load(m_beforeNew);
}

void FrmPersonelContract::saveChanges()
{
    // The format is checked before the edit flag (4), so a missing choice is reported even to
    // users without the flag.
    const qint64 key = keyOf(dcbFormat);
    if (key <= 0) {
        ShowMessage(kNoFormat, MsgExclamation, windowTitle());
        return;
    }
    if (!allowed(4))
        return;
    QString error;
    const QByteArray bytes = ARDesigner1->save(&error);
    if (bytes.isEmpty()) {
        ShowMessage(error, MsgCritical, windowTitle());
        return;
    }
    try {
        if (!UpdateContractFormat(m_c, key, bytes)) {
            ShowMessage(kNoFormat, MsgExclamation, windowTitle());
            return;
        }
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, windowTitle());
        return;
    }
    ShowMessage(QStringLiteral("فرمت ذخيره شد"), MsgInformation, windowTitle());
}

void FrmPersonelContract::deleteFormat()
{
    // Confirmation comes first, then the key, then the delete flag (8).
    if (!CurrentPrompts().question(QStringLiteral("آيا قصد حذف فرمت را داريد ؟"), windowTitle(), this))
        return;
    const qint64 key = keyOf(dcbFormat);
    if (key <= 0) {
        ShowMessage(QStringLiteral(" فرمتي انتخاب نشده است"), MsgExclamation, windowTitle());
        return;
    }
    if (!allowed(8))
        return;
    try {
        DeleteContractFormat(m_c, key);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, windowTitle());
        return;
    }
    ShowMessage(QStringLiteral(" ركورد حذف شد"), MsgInformation, windowTitle());
    // The deleted format leaves the list and the selection is cleared. The designer still shows
    // the layout that was last loaded.
    bindFormats(dcbFormat);
    dcbFormat->setFocus();
}

void FrmPersonelContract::setNewPage(bool on)
{
    // Round trip: the current layout is serialised, WithNewPagePerRecord changes its page-break
    // setting, and the result is reloaded. If serialising fails nothing changes, though the
    // checkbox keeps its new state.
    const QByteArray bytes = ARDesigner1->save();
    if (bytes.isEmpty())
        return;
    ARDesigner1->load(WithNewPagePerRecord(bytes, on));
}

void FrmPersonelContract::print()
{
    if (keyOf(dcbFormat) <= 0) {
        ShowMessage(QStringLiteral("هيچ نوع فرمتي انتخاب نشده است."), MsgExclamation, windowTitle());
        return;
    }
    // Employee and dcbPersonel are the default, and the other options replace them only when
    // checked.
    ContractScope scope = ContractScope::Employee;
    const QComboBox *list = dcbPersonel;
    if (OpDeparteman->isChecked()) {
        scope = ContractScope::Unit;
        list = cboDeparteman;
    } else if (OpSection->isChecked()) {
        scope = ContractScope::Section;
        list = cboSection;
    } else if (OPGharardadType->isChecked()) {
        scope = ContractScope::EmploymentType;
        list = cbogharardadType;
    }
    // A key that does not resolve leaves chosen empty, so the report is asked for without a key
    // for the scope.
    const qint64 key = keyOf(list);
    std::optional<qint64> chosen;
    if (key > 0)
        chosen = key;
    WaitCursor wait;
    QString error;
    std::unique_ptr<Report> report;
    try {
        // The designer's current layout is used, not the stored one, so unsaved edits are printed
        // too.
        report = MakeDesignedContractReport(m_c, ARDesigner1->save(), scope, chosen, &error);
    } catch (const DbError &e) {
        error = e.userMessage();
    }
    // A null report carries either the reason from MakeDesignedContractReport or the database
    // error's message.
    if (!report) {
        ShowMessage(error, MsgCritical, windowTitle());
        return;
    }
    // The preview tab is brought forward before the report runs in it.
    SSTab1->setCurrentIndex(1);
    ARViewer21->run(std::move(report));
}

void FrmPersonelContract::keyPressEvent(QKeyEvent *event)
{
    // Enter and Return move focus to the next control, and every other key goes to the default
    // handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}
