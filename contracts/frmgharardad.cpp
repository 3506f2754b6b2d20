/*
 * Contract register screen. A combo of active employees decides whose Garardad rows a CXDataView
 * shows. The form listens to the view's command and fill signals to do three things: block New
 * without an employee, check dates before Save, and preset a new contract's amount and kind of
 * work. It also locks the hours and subject fields by contract type through applyFrames, and
 * m_locked tracks the current lock state. The fixed print reads the shown values, picks a layout
 * with ChooseContractLayout and shows the report from MakeContractReport. The Word and designer
 * buttons open other screens, through the host when there is one and as the form's own windows
 * otherwise.
 */
#include "contracts/frmgharardad.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "contracts/contractrules.h"
#include "contracts/frmpersonelcontract.h"
#include "contracts/frmprintword2.h"
#include "dataview/fieldtable.h"
#include "dataview/fieldnames.h"
#include "db/connection.h"
#include "db/server_date.h"
#include "report/reportwindow.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/preferences.h"
#include "ui/appearance.h"
#include "ui/help.h"
#include "ui/prompts.h"
#include "ui/screenhost.h"
#include "ui/searchcombo.h"

#include <QMdiArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QString kFormName = QStringLiteral("frmGharardad");
const QString kWordItem = QStringLiteral("mnuPrintWord");
const QString kDesignItem = QStringLiteral("mnuContractFormat");

} // namespace

const QString &frmGharardad::helpTopic()
{
    static const QString topic = QStringLiteral("Html/Sabt Gharardad Karkonan.htm");
    return topic;
}

// A null connection falls back to the global main connection, which is dereferenced here.
frmGharardad::frmGharardad(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connection ? *connection : *Globals().MainConnection), m_host(host)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("ثبت قرارداد"));
    setLayoutDirection(Qt::RightToLeft);
    setProperty("helpTopic", helpTopic());
    buildWindow();
    buildView();
    // The first refresh runs under the "1 > 2" filter, so the grid starts empty.
    m_dv->Refresh();
    bindEmployees();
    if (m_host)
        SetupChildForm(this, m_host->mdiArea());
}

frmGharardad::~frmGharardad()
{
    if (m_dv)
        m_dv->Done();
}

void frmGharardad::buildWindow()
{
    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("    لطفــا  پرسنل مورد نظر را  انتخــاب كنيد "), this));
    dcbPersonel = new QComboBox(this);
    dcbPersonel->setObjectName(QStringLiteral("dcbPersonel"));
    dcbPersonel->setEditable(true);
    dcbPersonel->setInsertPolicy(QComboBox::NoInsert);
    dcbPersonel->setMinimumWidth(320);
    // Picking an entry from the search popup applies it just as activating it in the list does.
    new SearchCompleter(dcbPersonel, [this](int) { chooseEmployee(); });
    connect(dcbPersonel, QOverload<int>::of(&QComboBox::activated), this, [this] { chooseEmployee(); });
    // Enter in the box takes the entry typed out in full.
    connect(dcbPersonel->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const int at = SearchCompleter::FindEntry(dcbPersonel, dcbPersonel->currentText());
        // Typed text that matches no entry leaves the current choice and the shown contracts
        // unchanged.
        if (at >= 0) {
            dcbPersonel->setCurrentIndex(at);
            chooseEmployee();
        }
    });
    top->addWidget(dcbPersonel, 1);
    root->addLayout(top);

    auto *split = new QSplitter(Qt::Vertical, this);
    m_picMain = new QWidget(split);
    m_picMain->setObjectName(QStringLiteral("PicMain"));
    m_picMain->setMinimumHeight(110);
    auto *middle = new QWidget(split);
    auto *ml = new QVBoxLayout(middle);
    ml->setContentsMargins(0, 0, 0, 0);
    auto *bars = new QHBoxLayout;
    m_picCommand = new QWidget(middle);
    m_picCommand->setObjectName(QStringLiteral("PicCommand"));
    m_picNavigation = new QWidget(middle);
    m_picNavigation->setObjectName(QStringLiteral("Picnavigation"));
    bars->addWidget(m_picCommand);
    bars->addStretch();
    bars->addWidget(m_picNavigation);
    ml->addLayout(bars);
    m_picDetails = new QWidget(middle);
    m_picDetails->setObjectName(QStringLiteral("PicDetails"));
    ml->addWidget(m_picDetails, 1);
    root->addWidget(split, 1);

    auto *buttons = new QHBoxLayout;
    CmdPrint = new QPushButton(QStringLiteral("چاپ قرارداد با فر مت ثابت"), this);
    CmdPrint->setObjectName(QStringLiteral("CmdPrint"));
    chkNoDate = new QCheckBox(QStringLiteral("چاپ گزارش بدون  تاريخ ذكرشده در قرارداد"), this);
    chkNoDate->setObjectName(QStringLiteral("chkNoDate"));
    cmdPrintWord = new QPushButton(QStringLiteral("چاپ قرار داد با Word"), this);
    cmdPrintWord->setObjectName(QStringLiteral("cmdPrintWord"));
    cmdNewAR = new QPushButton(QStringLiteral("طراحي  و چاپ قرار داد در  زمان اجرا   "), this);
    cmdNewAR->setObjectName(QStringLiteral("cmdNewAR"));
    buttons->addWidget(CmdPrint);
    buttons->addWidget(chkNoDate);
    buttons->addStretch();
    buttons->addWidget(cmdPrintWord);
    buttons->addWidget(cmdNewAR);
    root->addLayout(buttons);

    connect(CmdPrint, &QPushButton::clicked, this, [this] { printFixed(); });
    connect(chkNoDate, &QCheckBox::clicked, this, [this](bool on) { setNoDate(on); });
    connect(cmdPrintWord, &QPushButton::clicked, this, [this] { openWord(); });
    connect(cmdNewAR, &QPushButton::clicked, this, [this] { openDesigner(); });
}

void frmGharardad::buildView()
{
    m_dv = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dv;
    dv.Init(m_picMain, m_picDetails, m_picCommand, m_picNavigation, 223);
    dv.setTableName(QStringLiteral("Garardad"));
    dv.setAccessRight(GetAccessRight(QStringLiteral("Garardad")));
    AddFields(dv, {
        {u"gararid", u"TextBox", 0, u"شماره قرارداد"},
        {u"personelid", u"", kAttrNotInGrid, nullptr},
        {u"stekhdamid->stekhdamname", u"DataCombo", 0, u"نوع قرار داد"},
        {u"pkid->postname", u"DataCombo", 0, u"نوع كار"},
        {u"Sdate", u"TextBox", kAttrShamsiDate, u"تاريخ شروع"},
        {u"edate", u"TextBox", kAttrShamsiDate, u"تاريخ خاتمه"},
        {u"datesodoor", u"TextBox <disable>", kAttrShamsiDate, u"تاريخ صدور"},
        {u"titel", u"TextBox", kAttrNotInGrid, u"موضوع قرارداد"},
        {u"minhozoor", u"TextBox", kAttrNotInGrid, u"حداقل حضور _ساعت در ماه"},
        {u"maxhozoor", u"TextBox", kAttrNotInGrid, u"حداكثر حضور - ساعت در ماه"},
        {u"Grial", u"TextBox", kAttrNotInGrid, u"مبلغ قرارداد"},
        {u"isbime", u"Frame(بله,خير)", kAttrNotInGrid, u"مشمول بيمه مي شود ؟"},
        {u"signflag", u"CheckBox", kAttrNotInGrid, u"تاييديه  امضاء قرارداد"},
    });
    // Issued today, by the database server's calendar.
    const std::optional<QDate> serverToday = ConnectionServerDate(&m_c).serverCurrentDate();
    // Without a server date, the local Shamsi date is used as the default instead.
    dv.Fields(QStringLiteral("datesodoor"))->DefaultValue
        = serverToday ? ShamsiStorageText(ShamsiFromQDate(*serverToday)) : TodayShamsi(QStringLiteral("LONG"));
    // New contracts start as not insured and not confirmed as signed, and the contract warning
    // lists unsigned contracts.
    dv.Fields(QStringLiteral("isbime"))->DefaultValue = 0;
    dv.Fields(QStringLiteral("signflag"))->DefaultValue = 0;
    dv.Fields(QStringLiteral("Grial"))->Format = QStringLiteral("#,##0");
    dv.setEditInGrid(false);
    dv.setSQLOrderBy(QStringLiteral("Garardad.gararid"));
    // Empty until an employee is chosen.
    dv.setSQLWhere(QStringLiteral("1 > 2"));
    connect(&dv, &CXDataView::CommandClick, this, &frmGharardad::onCommandClick);
    connect(&dv, &CXDataView::AfterCommandClick, this, &frmGharardad::onAfterCommandClick);
    connect(&dv, &CXDataView::FillDetailsWithData, this, &frmGharardad::onFill);
    // The type combo may not exist yet at this point. applyFrames calls hookType again later.
    hookType();
}

void frmGharardad::bindEmployees()
{
    // Only active employees (Status = 1) are offered. Each entry carries its PersonelID as item
    // data.
    const RowSet rows = m_c.rows(QStringLiteral("SELECT PersonelID, Name FROM V_PersName WHERE Status = 1 ORDER BY PersonelID"));
    QSignalBlocker block(dcbPersonel);
    dcbPersonel->clear();
    for (int r = 0; r < rows.size(); ++r)
        dcbPersonel->addItem(rows.value(r, 1).toString(), rows.value(r, 0));
    // With no selection and empty text, chosenEmployee returns 0 until the user picks someone.
    dcbPersonel->setCurrentIndex(-1);
    dcbPersonel->setEditText(QString());
}

qint64 frmGharardad::chosenEmployee() const
{
    const int at = dcbPersonel->currentIndex();
    // If the edit text was typed over after a selection, no employee counts as chosen. For
    // example, index 3 with altered text gives 0.
    if (at < 0 || dcbPersonel->currentText().trimmed() != dcbPersonel->itemText(at).trimmed())
        return 0;
    return dcbPersonel->itemData(at).toLongLong();
}

void frmGharardad::chooseEmployee()
{
    if (dcbPersonel->currentIndex() < 0)
        return;
    if (dcbPersonel->currentText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("لطفا پرسنل مورد نظر خود را وارد كنيد."), MsgCritical, QStringLiteral("هشدار سيستم"));
        return;
    }
    // The person can be 0 when the text no longer matches the entry. The view is then filtered on
    // personelid 0.
    m_dv->setSQLWhere(QStringLiteral("Garardad.personelid = ?"), {chosenEmployee()});
    m_dv->Refresh(true);
    applyFrames();
}

QWidget *frmGharardad::fieldControl(const QString &field) const
{
    DvField *f = m_dv->Fields(field);
    return f ? m_dv->Component(*f) : nullptr;
}

QString frmGharardad::textOf(const QString &field) const
{
    QWidget *w = fieldControl(field);
    // Date controls give the slashed display form. In combos, index 0 and no index both count as
    // nothing chosen. A field with neither kind of control falls back to its stored value.
    if (auto *d = qobject_cast<ShamsiD *>(w))
        return ShamsiDisplayText(d->dateText());
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentIndex() > 0 ? c->currentText() : QString();
    DvField *f = m_dv->Fields(field);
    return f ? f->Value().toString() : QString();
}

ContractPrintValues frmGharardad::shownContract() const
{
    ContractPrintValues v;
    v.personelId = chosenEmployee();
    v.contractNo = textOf(QStringLiteral("gararid"));
    DvField *type = m_dv->Fields(QStringLiteral("stekhdamid"));
    // The stored type key is taken, not the combo's caption, because ChooseContractLayout needs a
    // number.
    v.type = type && !type->Value().isNull() ? type->Value().toString() : QString();
    v.postText = textOf(QStringLiteral("pkid"));
    v.startDate = textOf(QStringLiteral("Sdate"));
    v.endDate = textOf(QStringLiteral("edate"));
    v.issueDate = textOf(QStringLiteral("datesodoor"));
    v.subject = textOf(QStringLiteral("titel"));
    v.amount = textOf(QStringLiteral("Grial"));
    return v;
}

void frmGharardad::onCommandClick(int command, bool &cancel)
{
    const qint64 person = chosenEmployee();
    // New is cancelled when no employee is chosen.
    if (command == CmdNew && person == 0) {
        ShowMessage(QStringLiteral("ابتدا پرسنل مورد نظر خود را انتخاب كنيد"), MsgCritical, QStringLiteral("خطا"));
        cancel = true;
        return;
    }
    if (command == CmdSave) {
        // Only a record being added takes its owner from the combo. An edited record keeps its
        // stored owner, and the checks below use field values, not shown text.
        if (DvField *f = m_dv->Fields(QStringLiteral("personelid")); f && m_dv->State() == StateAdd)
            f->setValue(person);
        const qint64 owner = m_dv->Fields(QStringLiteral("personelid"))->Value().toLongLong();
        DvField *start = m_dv->Fields(QStringLiteral("Sdate"));
        DvField *end = m_dv->Fields(QStringLiteral("edate"));
        const QString error = CheckContract(owner, start->Value().toString(), end->Value().toString());
        if (!error.isEmpty()) {
            ShowMessage(error, MsgCritical, TitleText(MessageTitle::UserError));
            cancel = true;
        }
    }
}

void frmGharardad::onAfterCommandClick(int command)
{
    if (command != CmdNew)
        return;
    const qint64 person = chosenEmployee();
    // The amount is preset to the latest decree's pay sum. Without pay items the field keeps the
    // view's default.
    if (const auto sum = LatestDecreePaySum(m_c, person))
        m_dv->Fields(QStringLiteral("Grial"))->setValue(*sum);
    // m_pkid holds the kind of work of the last browsed contract, so a new contract repeats it.
    if (m_pkid != 0)
        m_dv->Fields(QStringLiteral("pkid"))->setValue(m_pkid);
    // Controls are refreshed after the values are set so they show the presets.
    m_dv->refreshControls();
    applyFrames();
}

void frmGharardad::onFill(const DvClip &clip, bool)
{
    // The post of the contract shown (not of the empty record of New).
    if (m_dv->State() == StateBrowse)
        m_pkid = clip(QStringLiteral("pkid")).toLongLong();
    applyFrames();
}

void frmGharardad::hookType()
{
    // The panel's controls are made when first shown.
    auto *type = qobject_cast<QComboBox *>(fieldControl(QStringLiteral("stekhdamid")));
    // A combo that is already hooked is skipped, so repeated calls do not add duplicate
    // connections.
    if (!type || type == m_typeCombo)
        return;
    m_typeCombo = type;
    // After the data view has taken the new value.
    connect(type, &QComboBox::currentIndexChanged, this,
            [this] { QMetaObject::invokeMethod(this, [this] { applyFrames(); }, Qt::QueuedConnection); });
}

void frmGharardad::applyFrames()
{
    hookType();
    DvField *type = m_dv->Fields(QStringLiteral("stekhdamid"));
    const QVariant shown = type ? type->Value() : QVariant();
    // With no type chosen, the current locks stay as they are.
    if (shown.isNull() || shown.toString().isEmpty())
        return;
    const ContractFrames frames = ContractTypeFrames(shown.toInt());
    // The data view keeps them so whatever the edit state.
    auto lock = [this](const QString &field, bool locked) {
        // Only changes reach the view. For type 13, the hours are locked and the subject is
        // opened; type 12 opens all three.
        if (m_locked.contains(field) == locked)
            return;
        if (locked)
            m_locked.insert(field);
        else
            m_locked.remove(field);
        m_dv->setControlLocked(field, locked);
    };
    lock(QStringLiteral("minhozoor"), !frames.hours);
    lock(QStringLiteral("maxhozoor"), !frames.hours);
    lock(QStringLiteral("titel"), !frames.subject);
}

void frmGharardad::setNoDate(bool on)
{
    // The site's setting, as the contract layouts read it.
    m_c.exec(QStringLiteral("UPDATE Preferences SET PrefInt1Value = ? WHERE LOWER(PreferenceKey) = 'nodate'"), {on ? 1 : 0});
    Preferences().ContractNoDate = on ? QStringLiteral("1") : QStringLiteral("0");
}

void frmGharardad::printFixed()
{
    // Printing happens only in browse state, so unsaved edits are never printed.
    if (m_dv->State() != StateBrowse) {
        ShowMessage(QStringLiteral("چاپ گزارش در اين حالت امكان پذير نمي باشد "), MsgExclamation, QStringLiteral("هشدار سيستم "));
        return;
    }
    const ContractPrintValues values = shownContract();
    const ContractPrintSettings settings = ReadContractPrintSettings(m_c);
    const ContractLayoutChoice choice = ChooseContractLayout(values.type, settings.layoutChoice);
    if (choice.layout == ContractLayout::None) {
        // An empty message with no layout means type 19 under a choice other than 2, so nothing is
        // shown.
        if (!choice.message.isEmpty())
            ShowMessage(choice.message, MsgExclamation, choice.title);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<Report> report = MakeContractReport(m_c, choice.layout, values, settings);
    QGuiApplication::restoreOverrideCursor();
    // m_lastReport keeps what ShowReport returns for the shown report.
    m_lastReport = ShowReport(std::move(report), m_host ? m_host->hostWindow() : window());
}

QWidget *frmGharardad::openOther(const QString &menuItem, const QString &formName, QPointer<QWidget> &own)
{
    // Bit 1 of the menu item's access flags must be set to open the screen.
    if (!(GetAccessFlags(menuItem) & 1)) {
        ShowMessage(QStringLiteral("شما به اين بخش دسترسي نداريد."), MsgExclamation, QStringLiteral("هشدار سيستم"));
        return nullptr;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget *shown = nullptr;
    if (m_host) {
        if (QMdiSubWindow *sub = m_host->openItem(menuItem))
            shown = sub->widget();
    } else {
        // Without a host, one window per button is reused. Once closed it deletes itself, the
        // QPointer becomes null, and the next click makes a new one.
        if (!own) {
            if (formName == QLatin1String("FrmPrintWord2"))
                own = new FrmPrintWord2(&m_c);
            else
                own = new FrmPersonelContract(&m_c);
            own->setAttribute(Qt::WA_DeleteOnClose);
        }
        own->show();
        own->raise();
        own->activateWindow();
        shown = own;
    }
    QGuiApplication::restoreOverrideCursor();
    if (shown)
        shown->setFocus();
    return shown;
}

void frmGharardad::openWord() { openOther(kWordItem, QStringLiteral("FrmPrintWord2"), m_word); }

void frmGharardad::openDesigner() { openOther(kDesignItem, QStringLiteral("FrmPersonelContract"), m_designer); }

void frmGharardad::keyPressEvent(QKeyEvent *event)
{
    // F1 without Shift opens this screen's help. Every other key, Shift+F1 included, goes to
    // QWidget.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        ShowHelpTopic(helpTopic());
        return;
    }
    QWidget::keyPressEvent(event);
}

void RegisterContractScreens()
{
    // Each factory returns nullptr when there is no main connection.
    RegisterScreen(kFormName, [](ScreenHost &host) -> QWidget * {
        if (!Globals().MainConnection)
            return nullptr;
        return new frmGharardad(Globals().MainConnection.get(), &host);
    });
    RegisterScreen(QStringLiteral("FrmPrintWord2"), [](ScreenHost &host) -> QWidget * {
        if (!Globals().MainConnection)
            return nullptr;
        return new FrmPrintWord2(Globals().MainConnection.get(), &host);
    });
    RegisterScreen(QStringLiteral("FrmPersonelContract"), [](ScreenHost &host) -> QWidget * {
        if (!Globals().MainConnection)
            return nullptr;
        return new FrmPersonelContract(Globals().MainConnection.get(), &host);
    });
}
