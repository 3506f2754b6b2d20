/*
 * Builds the option screens of the personnel list reports and registers them under their form
 * names. Every screen derives from ListReportScreen, which owns the confirm and cancel buttons,
 * the Escape and F1 keys and the refused and showReport helpers. A screen reads its radio buttons,
 * check boxes, id lists and editable combos into a selection struct. A Check... function may then
 * veto it with a message; otherwise a Make...Report builder makes the report, which is shown in a
 * report window. Each Print catches DbError and shows its message instead of a report.
 * PersonChoiceScreen adds a unit or section breakdown and a one-employee picker, and refills the
 * picker through the employees() of frmrptZamen or frmRptTakafol.
 */
#include "reports/frmlistreports.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "dataview/frmshowhidecols.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "report/reportwindow.h"
#include "reports/screenparts.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/help.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands the same pointer back, so a widget can be created, named and
// stored in one expression; the names let other code find the child widgets by name.
template <typename T>
T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Radio buttons made here are auto-exclusive only among siblings of the same parent, so each group
// box below forms its own choice group.
QRadioButton *option(QWidget *parent, const QString &caption, const QString &name)
{
    return named(new QRadioButton(caption, parent), name);
}

// An editable combo with NoInsert: the user may type to search, but typed text never becomes a new
// entry, so chosenKey can only resolve to a listed key or -1.
QComboBox *makeCombo(QWidget *parent, const QString &name)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(240);
    return combo;
}

// Replaces a combo's entries with rows of a RowSet, showing column textColumn and keeping column
// idColumn as item data; both indexes must exist in every row.
void fill(QComboBox *combo, const RowSet &rows, int idColumn, int textColumn)
{
    // Signals are blocked so clearing and refilling does not fire currentIndexChanged; in
    // PersonChoiceScreen that signal refills the person list, which breakdownChosen instead does
    // once, explicitly, after the refill.
    combo->blockSignals(true);
    combo->clear();
    for (const QVariantList &r : rows.rows)
        combo->addItem(r[textColumn].toString(), r[idColumn]);
    // No entry is preselected and the edit text is emptied, so chosenKey returns -1 until the user
    // picks or types an entry.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
    combo->blockSignals(false);
}

// The key of the entry the combo's text names (-1: none).
qint64 chosenKey(const QComboBox *combo)
{
    const QString text = combo->currentText().trimmed();
    if (text.isEmpty())
        return -1;
    // An exact text match wins: for an entry shown as "12_Name" with data 12, typing that whole
    // text returns 12.
    const int i = combo->findText(text, Qt::MatchExactly);
    if (i >= 0)
        return combo->itemData(i).toLongLong();
    // Otherwise a bare number counts when some entry carries it as data: typing "12" returns 12 if
    // an entry's data is 12, and -1 if none is, or if the text is not an integer.
    bool numeric = false;
    const qint64 key = text.toLongLong(&numeric);
    return numeric && combo->findData(key) >= 0 ? key : -1;
}

// The user name each report builder receives with its selection.
QString userName() { return Globals().CurrentUserName; }

// Units with flaglife = 1, as (key, name) rows in key order; fill and AddIdItem read column 0 as
// the key and column 1 as the text.
RowSet liveUnits(Connection &c)
{
    return c.rows(QStringLiteral("SELECT depid, depname FROM Departeman WHERE flaglife = 1 ORDER BY depid"));
}
RowSet liveSections(Connection &c)
{
    return c.rows(QStringLiteral("SELECT sectionid, sectionname FROM section WHERE isavtive = 1 ORDER BY sectionid"));
}
// Rows of (Personelid, "id_family  name"); where is pasted between the FROM clause and ORDER BY,
// so it must be empty or a whole clause starting with WHERE.
RowSet employeesOf(Connection &c, const QString &where = QString())
{
    return c.rows(QStringLiteral("SELECT Personelid, CAST(Personelid AS VARCHAR(12)) || '_' || PersonelFamily || '  ' || PersOnelName FROM personel ")
                  + where + QStringLiteral(" ORDER BY Personelid"));
}

// The confirm and cancel buttons pushed to one end of a row by a stretch; the screen argument
// plays no part in the result.
QHBoxLayout *buttonRow(ListReportScreen *s, QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    Q_UNUSED(s);
    return row;
}

} // namespace

// ---------------------------------------------------------------------------

ListReportScreen::ListReportScreen(Connection &personnel, const QString &formName, const QString &title, const QString &helpTopic, QWidget *parent)
    : QWidget(parent), m_c(personnel), m_help(helpTopic)
{
    // The form name becomes the object name; RegisterListReportScreens uses the same string as the
    // registration key of each screen.
    setObjectName(formName);
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    setProperty("helpTopic", helpTopic);
    // Both buttons are made here, before any subclass layout exists, so each subclass places cmdOk
    // and cmdCancel itself (mostly through buttonRow) and connects cmdOk to its own Print.
    cmdOk = named(new QPushButton(QStringLiteral("تاييـد"), this), QStringLiteral("cmdOk"));
    cmdCancel = named(new QPushButton(QStringLiteral("انصـراف"), this), QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CloseReportScreen(this); });
}

void ListReportScreen::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the screen just as the cancel button does, and the event goes no further.
    if (event->key() == Qt::Key_Escape) {
        CloseReportScreen(this);
        return;
    }
    // F1 opens the help topic only without modifiers and only when the screen was given a topic;
    // every other key goes to QWidget's handling.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier && !m_help.isEmpty()) {
        ShowHelpTopic(m_help);
        return;
    }
    QWidget::keyPressEvent(event);
}

// An empty message means the selection passed its check and printing may go on (false); any other
// text is shown as a critical message under title and stops the caller (true).
bool ListReportScreen::refused(const QString &message, const QString &title)
{
    if (message.isEmpty())
        return false;
    ShowMessage(message, MsgCritical, title);
    return true;
}

// The report window is shown for the screen's top-level window, so a screen embedded in another
// window hands over that window and not itself.
ReportWindow *ListReportScreen::showReport(std::unique_ptr<Report> report)
{
    return ShowReport(std::move(report), window());
}

// ---------------------------------------------------------------------------
// Guarantors and dependants

PersonChoiceScreen::PersonChoiceScreen(Connection &personnel, const QString &formName, const QString &title, QWidget *parent)
    : ListReportScreen(personnel, formName, title, QString(), parent)
{
    // m_options is an empty widget on top of the layout; frmrptZamen and frmRptTakafol put their
    // own option group box into it after this constructor has run.
    auto *layout = new QVBoxLayout(this);
    m_options = new QWidget(this);
    layout->addWidget(m_options);
    auto *fraBreak = new QGroupBox(QStringLiteral("پرسنل واحدها به تفکيک"), this);
    auto *bg = new QGridLayout(fraBreak);
    optAllUnits = option(fraBreak, QStringLiteral("همــــــه واحــــــدها"), QStringLiteral("optAllUnits"));
    optUnit = option(fraBreak, QStringLiteral("يك واحــــــد خـــاص"), QStringLiteral("optUnit"));
    optSection = option(fraBreak, QStringLiteral("مكان استقرار واحـــد خاص"), QStringLiteral("optSection"));
    lblDep = named(new QLabel(QStringLiteral("همــــــه واحــــــدها"), fraBreak), QStringLiteral("lblDep"));
    dcbDep = makeCombo(fraBreak, QStringLiteral("dcbDep"));
    bg->addWidget(optAllUnits, 0, 0);
    bg->addWidget(optUnit, 1, 0);
    bg->addWidget(optSection, 2, 0);
    bg->addWidget(lblDep, 3, 0);
    bg->addWidget(dcbDep, 3, 1);
    layout->addWidget(fraBreak);
    auto *fraFor = new QGroupBox(QStringLiteral("گزارش براي "), this);
    auto *fg = new QGridLayout(fraFor);
    optEveryone = option(fraFor, QStringLiteral("همه پرسنل"), QStringLiteral("optEveryone"));
    optOne = option(fraFor, QStringLiteral("يك پرسنل"), QStringLiteral("optOne"));
    dcbPersID = makeCombo(fraFor, QStringLiteral("dcbPersID"));
    fg->addWidget(optEveryone, 0, 0);
    fg->addWidget(optOne, 1, 0);
    fg->addWidget(new QLabel(QStringLiteral("انتخاب پرسنل:"), fraFor), 2, 0);
    fg->addWidget(dcbPersID, 2, 1);
    layout->addWidget(fraFor);
    layout->addLayout(buttonRow(this, cmdOk, cmdCancel));

    // Only clicks trigger breakdownChosen, so the setChecked calls below do not refill the unit
    // combo during construction.
    for (QRadioButton *o : {optAllUnits, optUnit, optSection})
        connect(o, &QRadioButton::clicked, this, [this] { breakdownChosen(); });
    // Fires when the user picks a unit or section, so the one-employee list follows the chosen
    // unit; fill's blocked signals keep programmatic refills from firing it.
    connect(dcbDep, &QComboBox::currentIndexChanged, this, [this] { fillPersons(); });
    // Ticking the one-employee option enables the person combo and fills it; unticking disables
    // it, and fillPersons then returns early.
    connect(optOne, &QRadioButton::toggled, this, [this](bool on) {
        dcbPersID->setEnabled(on);
        fillPersons();
    });
    // optOne starts unchecked, so nothing during construction asks employees() for rows.
    optAllUnits->setChecked(true);
    optEveryone->setChecked(true);
    dcbPersID->setEnabled(false);
    dcbDep->setEnabled(false);
}

// Refills the unit combo with live units or live sections according to the breakdown, or empties
// it for all units, and changes the label to match.
void PersonChoiceScreen::breakdownChosen()
{
    if (optUnit->isChecked()) {
        fill(dcbDep, liveUnits(m_c), 0, 1);
        lblDep->setText(QStringLiteral("نام واحد:"));
    } else if (optSection->isChecked()) {
        fill(dcbDep, liveSections(m_c), 0, 1);
        lblDep->setText(QStringLiteral("مكان استقرار واحد:"));
    } else {
        fill(dcbDep, RowSet(), 0, 1);
        lblDep->setText(QStringLiteral("همــــــه واحــــــدها"));
    }
    // The combo is usable only for a unit or section breakdown; with all units it stays empty and
    // disabled.
    dcbDep->setEnabled(!optAllUnits->isChecked());
    // A new breakdown may narrow or widen the employees listed, so the person combo is refilled,
    // which happens only while one employee is chosen.
    fillPersons();
}

// Fills the person combo with the employees that the current choice would cover.
void PersonChoiceScreen::fillPersons()
{
    // The null check covers a call before optOne exists; without the one-employee option the list
    // is not needed.
    if (!optOne || !optOne->isChecked())
        return;
    // oneEmployee is cleared so employees() lists everyone in the breakdown rather than only the
    // person being picked.
    PersonChoice c = choice();
    c.oneEmployee = false;
    // With a unit or section breakdown but no unit chosen yet (key -1), the list falls back to
    // every unit instead of asking for unit -1.
    if (c.breakdown != PersonChoice::Breakdown::All && c.unit < 0)
        c.breakdown = PersonChoice::Breakdown::All;
    const RowSet rows = employees(c);
    // Same refill as fill, but taking rows as already reduced by employees() to (key, text) pairs.
    dcbPersID->blockSignals(true);
    dcbPersID->clear();
    for (const QVariantList &r : rows.rows)
        dcbPersID->addItem(r[1].toString(), r[0]);
    dcbPersID->setCurrentIndex(-1);
    dcbPersID->setEditText(QString());
    dcbPersID->blockSignals(false);
}

// Gathers the breakdown, the chosen unit or section key and the chosen employee into a
// PersonChoice; keys that cannot be resolved come back as -1.
PersonChoice PersonChoiceScreen::choice() const
{
    PersonChoice c;
    c.breakdown = optUnit->isChecked()      ? PersonChoice::Breakdown::Unit
                  : optSection->isChecked() ? PersonChoice::Breakdown::Section
                                            : PersonChoice::Breakdown::All;
    // The unit key is read only for a unit or section breakdown, and the employee key only for one
    // employee; other fields keep the defaults of PersonChoice.
    if (c.breakdown != PersonChoice::Breakdown::All)
        c.unit = chosenKey(dcbDep);
    c.oneEmployee = optOne->isChecked();
    if (c.oneEmployee)
        c.employee = chosenKey(dcbPersID);
    return c;
}

// Guarantor report screen: adds active and inactive status check boxes to the shared person
// choice, both ticked at first.
frmrptZamen::frmrptZamen(Connection &personnel, QWidget *parent)
    : PersonChoiceScreen(personnel, QStringLiteral("frmrptZamen"), QStringLiteral("گزارش ضامن"), parent)
{
    auto *box = new QHBoxLayout(m_options);
    auto *fra = new QGroupBox(QStringLiteral("وضعيت پرسنل"), m_options);
    auto *l = new QHBoxLayout(fra);
    chkActive = named(new QCheckBox(QStringLiteral("پرسنل فعال"), fra), QStringLiteral("chkActive"));
    chkInactive = named(new QCheckBox(QStringLiteral("پرسنل غير فعال"), fra), QStringLiteral("chkInactive"));
    l->addWidget(chkActive);
    l->addWidget(chkInactive);
    box->addWidget(fra);
    chkActive->setChecked(true);
    chkInactive->setChecked(true);
    // Changing either status box refills the person combo, so only employees with a ticked status
    // can be picked.
    for (QCheckBox *c : {chkActive, chkInactive})
        connect(c, &QCheckBox::toggled, this, [this] { fillPersons(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    SetupChildForm(this);
}

// The person choice together with the two status flags, as used both by Print and, with a
// different person choice, by employees().
ZamenSelection frmrptZamen::selection() const
{
    ZamenSelection s;
    s.who = choice();
    s.active = chkActive->isChecked();
    s.inactive = chkInactive->isChecked();
    return s;
}

// Runs the guarantor employee query with the current status flags but the given person choice, and
// keeps only its first two columns (key, text) for the person combo.
RowSet frmrptZamen::employees(const PersonChoice &c)
{
    ZamenSelection s = selection();
    s.who = c;
    const RowSet rows = ZamenEmployees(m_c, s);
    RowSet out;
    for (const QVariantList &r : rows.rows)
        out.rows << QVariantList{r[0], r[1]};
    return out;
}

// Validates the current selection with CheckPersonChoice and builds the guarantor report from it;
// returns the report window, or null when refused or on a database error.
ReportWindow *frmrptZamen::Print()
{
    const ZamenSelection s = selection();
    if (refused(CheckPersonChoice(s.who), TitleText(MessageTitle::SystemWarning)))
        return nullptr;
    // A DbError from the builder or the window becomes a critical message, and no window is
    // returned.
    try {
        return showReport(MakeZamenReport(m_c, s, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// Dependants report screen: adds a three-way insurance filter to the shared person choice,
// starting at the all option.
frmRptTakafol::frmRptTakafol(Connection &personnel, QWidget *parent)
    : PersonChoiceScreen(personnel, QStringLiteral("frmRptTakafol"), QStringLiteral("گزارش افراد تحت تكفل"), parent)
{
    auto *box = new QHBoxLayout(m_options);
    auto *fra = new QGroupBox(QStringLiteral("افراد تحت تكفل به تفكيك "), m_options);
    auto *l = new QVBoxLayout(fra);
    optHas = option(fra, QStringLiteral("افراد تحت تكفلي كه بيمه ي تكميلي دارند."), QStringLiteral("optHas"));
    optHasNot = option(fra, QStringLiteral("افراد تحت تكفلي كه بيمه ي تكميلي ندارند."), QStringLiteral("optHasNot"));
    optAll = option(fra, QStringLiteral("همــــــه."), QStringLiteral("optAll"));
    l->addWidget(optHas);
    l->addWidget(optHasNot);
    l->addWidget(optAll);
    box->addWidget(fra);
    optAll->setChecked(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    SetupChildForm(this);
}

TakafolSelection frmRptTakafol::selection() const
{
    TakafolSelection s;
    s.who = choice();
    // Insurance filter: 1 for the first option, 0 for the second, -1 for all.
    s.insurance = optHas->isChecked() ? 1 : optHasNot->isChecked() ? 0 : -1;
    return s;
}

// Builds the person list from a fresh TakafolSelection carrying only the person choice, so the
// insurance option on the screen does not narrow the list; only columns 0 and 1 are kept.
RowSet frmRptTakafol::employees(const PersonChoice &c)
{
    TakafolSelection s;
    s.who = c;
    const RowSet rows = TakafolEmployees(m_c, s);
    RowSet out;
    for (const QVariantList &r : rows.rows)
        out.rows << QVariantList{r[0], r[1]};
    return out;
}

// Same check, build and error handling as frmrptZamen::Print, with the dependants report builder.
ReportWindow *frmRptTakafol::Print()
{
    const TakafolSelection s = selection();
    if (refused(CheckPersonChoice(s.who), TitleText(MessageTitle::SystemWarning)))
        return nullptr;
    try {
        return showReport(MakeTakafolReport(m_c, s, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Unit staff

frmRptPersonelDep::frmRptPersonelDep(Connection &personnel, QWidget *parent)
    : ListReportScreen(personnel, QStringLiteral("frmRptPersonelDep"), QStringLiteral("گزارش پرسنل واحـدها"),
                       QStringLiteral("Html\\Re Personel Vahed.htm"), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *fra = new QGroupBox(QStringLiteral("پرسنل واحدها به تفکيک"), this);
    auto *g = new QGridLayout(fra);
    optAll = option(fra, QStringLiteral("همــــــــه واحـــدها"), QStringLiteral("optAll"));
    optUnit = option(fra, QStringLiteral("يك واحــــــد خـــاص"), QStringLiteral("optUnit"));
    optUnitWithSubs = option(fra, QStringLiteral("يك واحد خاص به همراه زير واحدها"), QStringLiteral("optUnitWithSubs"));
    optSection = option(fra, QStringLiteral("مكان استقرار واحـــد خاص"), QStringLiteral("optSection"));
    lblDep = named(new QLabel(QStringLiteral("نام واحد"), fra), QStringLiteral("lblDep"));
    dcbDep = makeCombo(fra, QStringLiteral("dcbDep"));
    g->addWidget(optAll, 0, 0);
    g->addWidget(optUnit, 1, 0);
    g->addWidget(optUnitWithSubs, 2, 0);
    g->addWidget(optSection, 3, 0);
    g->addWidget(lblDep, 4, 0);
    g->addWidget(dcbDep, 4, 1);
    layout->addWidget(fra);
    layout->addLayout(buttonRow(this, cmdOk, cmdCancel));
    for (QRadioButton *o : {optAll, optUnit, optUnitWithSubs, optSection})
        connect(o, &QRadioButton::clicked, this, [this] { kindChosen(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    optAll->setChecked(true);
    kindChosen();
    SetupChildForm(this);
}

// The section option lists live sections; every other option lists live units, including all
// units, where the combo is then disabled.
void frmRptPersonelDep::kindChosen()
{
    if (optSection->isChecked()) {
        fill(dcbDep, liveSections(m_c), 0, 1);
        lblDep->setText(QStringLiteral("مكان استقرار واحد"));
    } else {
        fill(dcbDep, liveUnits(m_c), 0, 1);
        lblDep->setText(QStringLiteral("نام واحد"));
    }
    // With all units no key is needed, so the combo is disabled and Print does not read it.
    dcbDep->setEnabled(!optAll->isChecked());
}

// Turns the chosen option into a kind plus a unit or section key and lets
// CheckPersonelDepSelection refuse it before building the report.
ReportWindow *frmRptPersonelDep::Print()
{
    PersonelDepSelection s;
    // Unit, unit with sub-units, section, and all as the default when none of the first three is
    // checked.
    s.kind = optUnit->isChecked()           ? PersonelDepSelection::Kind::Unit
             : optUnitWithSubs->isChecked() ? PersonelDepSelection::Kind::UnitWithSubUnits
             : optSection->isChecked()      ? PersonelDepSelection::Kind::Section
                                            : PersonelDepSelection::Kind::All;
    if (s.kind != PersonelDepSelection::Kind::All)
        s.id = chosenKey(dcbDep);
    // A kind other than all with no resolved key reaches the check with id -1.
    if (refused(CheckPersonelDepSelection(s), TitleText(MessageTitle::SystemWarning)))
        return nullptr;
    try {
        return showReport(MakePersonelDepReport(m_c, s, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Child allowance

frmrptolad::frmrptolad(Connection &personnel, QWidget *parent)
    : ListReportScreen(personnel, QStringLiteral("frmrptolad"), QStringLiteral("گزارش ليست  گيرندگان حق اولاد"),
                       QStringLiteral("Html\\Re Hagh Olad.htm"), parent)
{
    // Child allowance screen: a section list on one side, the all or one-employee choice and the
    // details or summary choice on the other.
    auto *layout = new QGridLayout(this);
    auto *fraSec = new QGroupBox(QStringLiteral("انتخاب اماكن استقرار پرسنل "), this);
    auto *sl = new QVBoxLayout(fraSec);
    lstSections = MakeIdList(fraSec, QStringLiteral("lstSections"));
    sl->addWidget(lstSections);
    layout->addWidget(fraSec, 0, 0, 2, 1);
    auto *fraWho = new QGroupBox(this);
    auto *wl = new QGridLayout(fraWho);
    optAll = option(fraWho, QStringLiteral("همه پرسنل"), QStringLiteral("optAll"));
    optOne = option(fraWho, QStringLiteral("يك پرسنل"), QStringLiteral("optOne"));
    dcbName = makeCombo(fraWho, QStringLiteral("dcbName"));
    wl->addWidget(optAll, 0, 0);
    wl->addWidget(optOne, 1, 0);
    wl->addWidget(dcbName, 1, 1);
    layout->addWidget(fraWho, 0, 1);
    auto *fraForm = new QGroupBox(this);
    auto *fl = new QHBoxLayout(fraForm);
    optDetails = option(fraForm, QStringLiteral("با جزئيــات"), QStringLiteral("optDetails"));
    optSummary = option(fraForm, QStringLiteral(" بطورخلاصه"), QStringLiteral("optSummary"));
    fl->addWidget(optDetails);
    fl->addWidget(optSummary);
    layout->addWidget(fraForm, 1, 1);
    layout->addLayout(buttonRow(this, cmdOk, cmdCancel), 2, 0, 1, 2);
    // The section list holds every live section keyed by section id; SelectedIds later returns the
    // ticked keys.
    for (const QVariantList &r : liveSections(m_c).rows)
        AddIdItem(lstSections, r[0].toLongLong(), r[1].toString());
    // Employee names come from V_PersName as (PersonelID, Name) rows.
    fill(dcbName, m_c.rows(QStringLiteral("SELECT PersonelID, Name FROM V_PersName ORDER BY PersonelID")), 0, 1);
    // The name combo is usable only while one employee is chosen, and the section list only while
    // all employees are; toggled fires on the change, so the initial states are set explicitly
    // below.
    connect(optOne, &QRadioButton::toggled, dcbName, &QWidget::setEnabled);
    connect(optAll, &QRadioButton::toggled, lstSections, &QWidget::setEnabled);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    optAll->setChecked(true);
    dcbName->setEnabled(false);
    optDetails->setChecked(true);
    SetupChildForm(this);
}

// Collects employee, sections and the details flag into an OladSelection, lets CheckOladSelection
// refuse it, then builds the report.
ReportWindow *frmrptolad::Print()
{
    OladSelection s;
    s.oneEmployee = optOne->isChecked();
    // The employee key is -1 when all employees are chosen; the ticked sections are read in both
    // cases.
    s.employee = s.oneEmployee ? chosenKey(dcbName) : -1;
    s.sections = SelectedIds(lstSections);
    s.details = optDetails->isChecked();
    const QString refusal = CheckOladSelection(s);
    // The refusal's title depends on whether one employee or everyone was chosen.
    if (refused(refusal, s.oneEmployee ? QStringLiteral("پرسنلي") : QStringLiteral("حقوق و دستمزد")))
        return nullptr;
    try {
        return showReport(MakeOladReport(m_c, s, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Full personnel record

frmrPersonnelInfo::frmrPersonnelInfo(Connection &personnel, QWidget *parent)
    : ListReportScreen(personnel, QStringLiteral("frmrPersonnelInfo"), QStringLiteral("گزارش كامل اطلاعات پرسنلي"), QString(), parent)
{
    // Full personnel record screen: all, one unit or one employee, with a picture option and an
    // active, inactive or both filter.
    auto *layout = new QGridLayout(this);
    optAll = option(this, QStringLiteral("همه پرسنل"), QStringLiteral("optAll"));
    optUnit = option(this, QStringLiteral("پرسنل واحد"), QStringLiteral("optUnit"));
    optEmployee = option(this, QStringLiteral("پرسنل خاص"), QStringLiteral("optEmployee"));
    dcbUnit = makeCombo(this, QStringLiteral("dcbUnit"));
    dcbEmployee = makeCombo(this, QStringLiteral("dcbEmployee"));
    chkPicture = named(new QCheckBox(QStringLiteral("همراه تصوير"), this), QStringLiteral("chkPicture"));
    layout->addWidget(optAll, 0, 0);
    layout->addWidget(optUnit, 1, 0);
    layout->addWidget(dcbUnit, 1, 1);
    layout->addWidget(optEmployee, 2, 0);
    layout->addWidget(dcbEmployee, 2, 1);
    layout->addWidget(chkPicture, 3, 0);
    auto *fra = new QGroupBox(this);
    auto *fl = new QHBoxLayout(fra);
    optBoth = option(fra, QStringLiteral("هر دو"), QStringLiteral("optBoth"));
    optActive = option(fra, QStringLiteral(" پرسنل فعال"), QStringLiteral("optActive"));
    optInactive = option(fra, QStringLiteral(" پرسنل غير فعال"), QStringLiteral("optInactive"));
    fl->addWidget(optBoth);
    fl->addWidget(optActive);
    fl->addWidget(optInactive);
    layout->addWidget(fra, 4, 0, 1, 2);
    layout->addLayout(buttonRow(this, cmdOk, cmdCancel), 5, 0, 1, 2);
    // The unit combo lists every Departeman row, not only live units, shown as "id-name".
    fill(dcbUnit, m_c.rows(QStringLiteral("SELECT Depid, CAST(depid AS VARCHAR(6)) || '-' || Depname FROM Departeman ORDER BY Depid")), 0, 1);
    // The employee combo lists only personnel with status = 1, shown as "id-name family".
    fill(dcbEmployee,
         m_c.rows(QStringLiteral("SELECT personelid, CAST(personelid AS VARCHAR(12)) || '-' || PersOnelName || ' ' || PersonelFamily FROM personel "
                                 "WHERE status = 1 ORDER BY personelid")),
         0, 1);
    // Each combo is enabled by its own option; both start disabled because the all option is
    // checked by default.
    connect(optUnit, &QRadioButton::toggled, dcbUnit, &QWidget::setEnabled);
    connect(optEmployee, &QRadioButton::toggled, dcbEmployee, &QWidget::setEnabled);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    optAll->setChecked(true);
    dcbUnit->setEnabled(false);
    dcbEmployee->setEnabled(false);
    chkPicture->setChecked(true);
    optBoth->setChecked(true);
    SetupChildForm(this);
}

// Builds a PersonnelInfoSelection; with neither unit nor employee checked its kind and id keep
// their defaults.
ReportWindow *frmrPersonnelInfo::Print()
{
    PersonnelInfoSelection s;
    if (optUnit->isChecked()) {
        s.kind = PersonnelInfoSelection::Kind::Unit;
        s.id = chosenKey(dcbUnit);
    } else if (optEmployee->isChecked()) {
        s.kind = PersonnelInfoSelection::Kind::Employee;
        s.id = chosenKey(dcbEmployee);
    }
    s.picture = chkPicture->isChecked();
    // Status filter: 1 for active, 0 for inactive, -1 for both.
    s.status = optActive->isChecked() ? 1 : optInactive->isChecked() ? 0 : -1;
    if (refused(CheckPersonnelInfoSelection(s), QString()))
        return nullptr;
    try {
        return showReport(MakePersonnelInfoReport(m_c, s, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Pyramid

frmHeramPersonel::frmHeramPersonel(Connection &personnel, QWidget *parent)
    : ListReportScreen(personnel, QStringLiteral("frmHeramPersonel"), QStringLiteral("گزارش هرم پرسنلي"), QStringLiteral("Html\\Re Heram Personeli.htm"),
                       parent)
{
    // Pyramid screen: a report date, report kind and fields, five id lists, sex, marital, grade
    // and dependant filters, and buttons for the report, a spreadsheet and a chart.
    cmdOk->setText(QStringLiteral("تاييد"));
    cmdCancel->setText(QStringLiteral("خروج"));
    auto *layout = new QGridLayout(this);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("تا چه تاريخي گزارش گيري شود  ؟ "), this));
    jReportDate = named(new ShamsiD(this), QStringLiteral("jReportDate"));
    dateRow->addWidget(jReportDate);
    dateRow->addStretch();
    layout->addLayout(dateRow, 0, 0, 1, 3);

    auto *fraKind = new QGroupBox(QStringLiteral("نوع گزارش"), this);
    auto *kl = new QVBoxLayout(fraKind);
    optDetailed = option(fraKind, QStringLiteral("گزارش تفضيلي به تفكيك واحد ها و نام افراد"), QStringLiteral("optDetailed"));
    optCounts = option(fraKind, QStringLiteral("گزارش كلي پرسنل"), QStringLiteral("optCounts"));
    kl->addWidget(optDetailed);
    kl->addWidget(optCounts);
    layout->addWidget(fraKind, 1, 0);
    auto *fraFields = new QGroupBox(QStringLiteral("فيلدهاي گزارش"), this);
    auto *fl = new QVBoxLayout(fraFields);
    optService = option(fraFields, QStringLiteral("نمايش وضعيت پايان خدمت در گزارش"), QStringLiteral("optService"));
    optPost = option(fraFields, QStringLiteral("نمايش به همراه پست سازماني"), QStringLiteral("optPost"));
    fl->addWidget(optService);
    fl->addWidget(optPost);
    layout->addWidget(fraFields, 1, 1);

    // Makes a captioned group holding one id list, stores the list through the out-pointer and
    // returns the group for placement; the units group gets two more options added afterwards.
    const auto listBox = [this](const QString &caption, const QString &name, QListWidget **list) {
        auto *fra = new QGroupBox(caption, this);
        auto *l = new QVBoxLayout(fra);
        *list = MakeIdList(fra, name);
        (*list)->setMinimumHeight(90);
        l->addWidget(*list);
        return fra;
    };
    QGroupBox *fraUnits = listBox(QStringLiteral("به تفکيک واحد"), QStringLiteral("lstUnits"), &lstUnits);
    optWithSubs = option(fraUnits, QStringLiteral("واحد همراه با زير واحدها"), QStringLiteral("optWithSubs"));
    optAlone = option(fraUnits, QStringLiteral("واحد به صورت انفرادي"), QStringLiteral("optAlone"));
    fraUnits->layout()->addWidget(optWithSubs);
    fraUnits->layout()->addWidget(optAlone);
    layout->addWidget(fraUnits, 2, 0, 2, 1);
    layout->addWidget(listBox(QStringLiteral("محل استقرار"), QStringLiteral("lstSections"), &lstSections), 2, 1);
    layout->addWidget(listBox(QStringLiteral("سطح سازماني"), QStringLiteral("lstLevels"), &lstLevels), 2, 2);
    layout->addWidget(listBox(QStringLiteral("مقطع  تحصيلي"), QStringLiteral("lstEducations"), &lstEducations), 3, 1);
    layout->addWidget(listBox(QStringLiteral("نوع همكاري"), QStringLiteral("lstTypes"), &lstTypes), 3, 2);

    auto *fraSex = new QGroupBox(QStringLiteral("جنسيت"), this);
    auto *sxl = new QHBoxLayout(fraSex);
    optWomen = option(fraSex, QStringLiteral("زن"), QStringLiteral("optWomen"));
    optMen = option(fraSex, QStringLiteral("مرد"), QStringLiteral("optMen"));
    optBothSexes = option(fraSex, QStringLiteral("هردو"), QStringLiteral("optBothSexes"));
    for (QWidget *w : {optWomen, optMen, optBothSexes})
        sxl->addWidget(w);
    layout->addWidget(fraSex, 4, 0);
    auto *fraMar = new QGroupBox(QStringLiteral("وضعيت تاهل"), this);
    auto *ml = new QHBoxLayout(fraMar);
    optSingle = option(fraMar, QStringLiteral("مجرد"), QStringLiteral("optSingle"));
    optMarried = option(fraMar, QStringLiteral("متاهل"), QStringLiteral("optMarried"));
    optBothMarital = option(fraMar, QStringLiteral("هردو"), QStringLiteral("optBothMarital"));
    for (QWidget *w : {optSingle, optMarried, optBothMarital})
        ml->addWidget(w);
    layout->addWidget(fraMar, 4, 1);
    auto *combos = new QGridLayout;
    // Entry 0 is a placeholder and entries 1 to 20 are the grades themselves, so the current index
    // equals the grade.
    cboGrade = named(new QComboBox(this), QStringLiteral("cboGrade"));
    cboGrade->addItem(QStringLiteral(" --"));
    for (int g = 1; g <= 20; ++g)
        cboGrade->addItem(QString::number(g));
    cboTakafol = named(new QComboBox(this), QStringLiteral("cboTakafol"));
    // Entry 0 is a placeholder; selection() maps entries 1, 2 and 3 to dependant counts 0, 1 and
    // 2.
    cboTakafol->addItems({QStringLiteral("--"), QStringLiteral("ندارد"), QStringLiteral("يكي"), QStringLiteral("دو و بيشتر")});
    combos->addWidget(new QLabel(QStringLiteral("گريد شغلي"), this), 0, 0);
    combos->addWidget(cboGrade, 0, 1);
    combos->addWidget(new QLabel(QStringLiteral("تحت تكفل"), this), 1, 0);
    combos->addWidget(cboTakafol, 1, 1);
    layout->addLayout(combos, 4, 2);

    auto *buttons = new QHBoxLayout;
    cmdExcel = named(new QPushButton(QStringLiteral("نمايش در EXCEL"), this), QStringLiteral("cmdExcel"));
    cmdChart = named(new QPushButton(QStringLiteral("نمودار هرم"), this), QStringLiteral("cmdChart"));
    buttons->addStretch();
    for (QWidget *w : {static_cast<QWidget *>(cmdOk), static_cast<QWidget *>(cmdExcel), static_cast<QWidget *>(cmdChart), static_cast<QWidget *>(cmdCancel)})
        buttons->addWidget(w);
    layout->addLayout(buttons, 5, 0, 1, 3);
    // A hidden host for the CXDataView that ExportToExcel builds; the grid is never shown, only
    // exported.
    m_exportHost = new QWidget(this);
    m_exportHost->setVisible(false);
    layout->addWidget(m_exportHost, 6, 0, 1, 3);

    // Each list is filled once at construction: units and sections keep only live rows, while
    // levels, educations and employment types list every row.
    for (const QVariantList &r : liveUnits(m_c).rows)
        AddIdItem(lstUnits, r[0].toLongLong(), r[1].toString());
    for (const QVariantList &r : liveSections(m_c).rows)
        AddIdItem(lstSections, r[0].toLongLong(), r[1].toString());
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT radeid, titelRade FROM Sath_E_Sazemani ORDER BY radeid")).rows)
        AddIdItem(lstLevels, r[0].toLongLong(), r[1].toString());
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT MadrakId, Madrak FROM tblMadrak ORDER BY MadrakId")).rows)
        AddIdItem(lstEducations, r[0].toLongLong(), r[1].toString());
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT stekhdamid, stekhdamname FROM Stekhdam ORDER BY stekhdamid")).rows)
        AddIdItem(lstTypes, r[0].toLongLong(), r[1].toString());

    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { ExportToExcel(); });
    connect(cmdChart, &QPushButton::clicked, this, [this] { ShowChart(); });
    // The report date starts at today's Shamsi date; an empty date stops all three actions.
    jReportDate->setDateString(TodayShamsi(QStringLiteral("LONG")));
    optDetailed->setChecked(true);
    optService->setChecked(true);
    optWithSubs->setChecked(true);
    optBothSexes->setChecked(true);
    optBothMarital->setChecked(true);
    SetupChildForm(this);
}

// The export grid, if one was ever built, is shut down with Done before the unique_ptr destroys
// it.
frmHeramPersonel::~frmHeramPersonel()
{
    if (m_export)
        m_export->Done();
}

// Reads every filter into a HeramSelection; Print, ExportToExcel and ShowChart all start from it.
HeramSelection frmHeramPersonel::selection() const
{
    HeramSelection s;
    s.date = ReportDateOf(jReportDate);
    s.units = SelectedIds(lstUnits);
    s.withSubUnits = optWithSubs->isChecked();
    s.sections = SelectedIds(lstSections);
    s.levels = SelectedIds(lstLevels);
    s.educations = SelectedIds(lstEducations);
    s.employmentTypes = SelectedIds(lstTypes);
    // Sex: optWomen gives 1, optMen 0, both -1; marital: single 0, married 1, both -1.
    s.sex = optWomen->isChecked() ? 1 : optMen->isChecked() ? 0 : -1;
    s.married = optSingle->isChecked() ? 0 : optMarried->isChecked() ? 1 : -1;
    // Grade: index 5 gives grade 5; the placeholder at index 0 gives 0.
    s.grade = cboGrade->currentIndex() > 0 ? cboGrade->currentIndex() : 0;
    // Dependants: index 0 gives -1 (no filter), index 1 gives 0, index 3 gives 2.
    s.dependants = cboTakafol->currentIndex() > 0 ? cboTakafol->currentIndex() - 1 : -1;
    s.showPost = optPost->isChecked();
    return s;
}

// Shows either the count table or the detailed report; the return type is a plain QWidget because
// the two results are different widgets.
QWidget *frmHeramPersonel::Print()
{
    const HeramSelection s = selection();
    if (s.date.isEmpty()) {
        ShowMessage(QStringLiteral(" تاريخ نمي تواند خالي بماند."), MsgCritical, MessageTitle::SystemWarning);
        return nullptr;
    }
    try {
        // The wait cursor is set inside the try; every way out below restores it exactly once, the
        // catch included.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_lastDate = s.date;
        // The date and the unit list are recorded before either kind of result is built.
        m_lastUnits = HeramUnits(m_c, s);
        // The count option opens a frmResultheramkoli table built from the date and the units
        // instead of a report.
        if (optCounts->isChecked()) {
            auto *table = new frmResultheramkoli(m_c, m_lastDate, m_lastUnits);
            QApplication::restoreOverrideCursor();
            // Inside the main window as a child window; alone otherwise.
            QMdiArea *area = nullptr;
            // Walks up the parents until a QMdiArea is found, which happens only when the screen
            // is embedded in one.
            for (QWidget *p = parentWidget(); p && !area; p = p->parentWidget())
                area = qobject_cast<QMdiArea *>(p);
            if (area) {
                // The table is wrapped in a sub-window deleted on close, and the sub-window takes
                // the table's object name.
                QMdiSubWindow *sub = area->addSubWindow(table);
                sub->setAttribute(Qt::WA_DeleteOnClose);
                sub->setObjectName(table->objectName());
                sub->show();
            } else {
                table->setAttribute(Qt::WA_DeleteOnClose);
                table->show();
            }
            // The new table is returned in both cases, parentless when shown alone.
            return table;
        }
        // The detailed kind reads the rows first; with no rows an information message is shown and
        // nothing opens.
        const RowSet rows = HeramRows(m_c, s);
        QApplication::restoreOverrideCursor();
        if (rows.isEmpty()) {
            ShowMessage(QStringLiteral("اطلاعاتي وجود ندارد"), MsgInformation);
            return nullptr;
        }
        // showPost decides whether the detailed report carries the organisational post.
        return showReport(MakeHeramTafzilReport(m_c, rows, s.showPost, userName()));
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// Reads the same rows as the detailed report into a grid and exports that grid; returns true once
// the export has been called.
bool frmHeramPersonel::ExportToExcel()
{
    const HeramSelection s = selection();
    if (s.date.isEmpty()) {
        ShowMessage(QStringLiteral(" تاريخ نمي تواند خالي بماند."), MsgCritical, MessageTitle::SystemWarning);
        return false;
    }
    try {
        m_lastDate = s.date;
        m_lastUnits = HeramUnits(m_c, s);
        const RowSet rows = HeramRows(m_c, s);
        if (rows.isEmpty()) {
            ShowMessage(QStringLiteral("اطلاعاتي وجود ندارد"), MsgInformation);
            return false;
        }
        // A grid from an earlier export is shut down before a new one replaces it, so only one
        // export grid lives at a time.
        if (m_export)
            m_export->Done();
        // The new grid is initialised on the hidden host, filled with the rows, and its whole row
        // and column range is handed to ExportGridToExcel.
        m_export = std::make_unique<CXDataView>(m_c);
        m_export->Init(m_exportHost, nullptr, nullptr, nullptr, 0);
        ShowRows(*m_export, rows);
        DvFlexGrid &g = m_export->FlexGrid();
        ExportGridToExcel(this, g, g.rows(), g.Cols(), 1, QString());
        return true;
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
}

// Builds the pyramid chart from HeramPyramid's counts; a total of 0 gives an information message
// and no window.
ReportWindow *frmHeramPersonel::ShowChart()
{
    const HeramSelection s = selection();
    if (s.date.isEmpty()) {
        ShowMessage(QStringLiteral(" تاريخ نمي تواند خالي بماند."), MsgCritical, MessageTitle::SystemWarning);
        return nullptr;
    }
    try {
        const PyramidCounts counts = HeramPyramid(m_c, s);
        if (counts.total == 0) {
            ShowMessage(QStringLiteral("اطلاعاتي وجود ندارد"), MsgInformation);
            return nullptr;
        }
        return showReport(MakeHeramChartReport(m_c, counts, s.date, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// Count table window: a column button, a grid and a navigation bar, with its grid filled once from
// HeramCountRows at construction.
frmResultheramkoli::frmResultheramkoli(Connection &personnel, const QString &date, const QList<qint64> &units, QWidget *parent)
    : QWidget(parent), m_dv(std::make_unique<CXDataView>(personnel))
{
    setObjectName(QStringLiteral("frmResultheramkoli"));
    setWindowTitle(QStringLiteral("گزارش كلي پرسنل"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QWidget(this);
    auto *nav = new QWidget(this);
    cmdColumns = named(new QPushButton(QStringLiteral("نمايش ستونها"), this), QStringLiteral("cmdShowHideCols"));
    layout->addWidget(cmdColumns, 0, Qt::AlignRight);
    layout->addWidget(grid, 1);
    layout->addWidget(nav);
    m_dv->Init(grid, nullptr, nullptr, nav, 64);
    // The grid receives the RightView bit of the user's right on _THeramPids.
    m_dv->setAccessRight(GetAccessRight(QStringLiteral("_THeramPids")) & RightView);
    // The column button shows only when the right read for cmdShowHideCols equals 15 exactly.
    cmdColumns->setVisible(GetAccessRight(QStringLiteral("cmdShowHideCols")) == 15);
    // The counts are made for this window alone (no table shared with
    // other sessions).
    ShowRows(*m_dv, HeramCountRows(personnel, date, units), HeramCountCaption);
    // The depid column is hidden before the saved column settings are applied.
    HideGridColumns(*m_dv, {QStringLiteral("depid")});
    // After the chooser dialog closes, the grid's columns are saved for the current user under
    // this window's object name, and only when a main connection exists.
    connect(cmdColumns, &QPushButton::clicked, this, [this] {
        frmShowHideCols chooser(this);
        chooser.ShowCols(m_dv->FlexGrid());
        chooser.exec();
        ProcessGlobals &g = Globals();
        if (g.MainConnection)
            frmShowHideCols::SaveColsSetting(*g.MainConnection, g.CurrentUserId, m_dv->FlexGrid(), objectName());
    });
    // The same user and object name load the saved columns when the window opens, again only with
    // a main connection.
    ProcessGlobals &g = Globals();
    if (g.MainConnection)
        frmShowHideCols::LoadColsSetting(*g.MainConnection, g.CurrentUserId, m_dv->FlexGrid(), objectName());
    SetupChildForm(this);
    resize(1000, 500);
}

// The grid view is shut down with Done before m_dv is destroyed.
frmResultheramkoli::~frmResultheramkoli()
{
    m_dv->Done();
}

// ---------------------------------------------------------------------------
// Budget

FrmrptBoodje::FrmrptBoodje(Connection &personnel, QWidget *parent)
    : ListReportScreen(personnel, QStringLiteral("FrmrptBoodje"), QStringLiteral("گزارش برنامه و بودجه "), QStringLiteral("Html\\Re Buje.htm"), parent)
{
    // Budget screen: cmdOk is hidden and four buttons each print one kind of budget report for the
    // two dates; the cancel button acts as the back button.
    cmdOk->hide();
    cmdCancel->setText(QStringLiteral("بازگشت"));
    cmdCancel->setObjectName(QStringLiteral("cmdBack"));
    auto *layout = new QGridLayout(this);
    txtDate1 = named(new ShamsiD(this), QStringLiteral("txtDate1"));
    txtDate2 = named(new ShamsiD(this), QStringLiteral("txtDate2"));
    layout->addWidget(new QLabel(QStringLiteral("تعداد کل پرسنل  تا "), this), 0, 0);
    layout->addWidget(txtDate1, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("تعداد  کل پرسنل تا"), this), 1, 0);
    layout->addWidget(txtDate2, 1, 1);
    cmdMadrak = named(new QPushButton(QStringLiteral("برحسب تحصيلات"), this), QStringLiteral("cmdMadrak"));
    cmdSabeghe = named(new QPushButton(QStringLiteral("بر حسب سابقه کار "), this), QStringLiteral("cmdSabeghe"));
    cmdSen = named(new QPushButton(QStringLiteral("برحسب سن"), this), QStringLiteral("cmdSen"));
    cmdVahed = named(new QPushButton(QStringLiteral("بر حسب محل کار و  نوع شغل"), this), QStringLiteral("cmdVahed"));
    int row = 2;
    for (QPushButton *b : {cmdMadrak, cmdSabeghe, cmdSen, cmdVahed, cmdCancel})
        layout->addWidget(b, row++, 0, 1, 2);
    connect(cmdMadrak, &QPushButton::clicked, this, [this] { Print(BudgetKind::Madrak); });
    connect(cmdSabeghe, &QPushButton::clicked, this, [this] { Print(BudgetKind::Sabeghe); });
    connect(cmdSen, &QPushButton::clicked, this, [this] { Print(BudgetKind::Sen); });
    connect(cmdVahed, &QPushButton::clicked, this, [this] { Print(BudgetKind::TedadInVahed); });
    SetupChildForm(this);
}

// Enter on any widget other than a push button moves focus on; on a push button, and for every
// other key, the base handling (Escape, F1) runs.
void FrmrptBoodje::keyPressEvent(QKeyEvent *event)
{
    // Enter moves on as Tab does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !qobject_cast<QPushButton *>(focusWidget())) {
        focusNextChild();
        return;
    }
    ListReportScreen::keyPressEvent(event);
}

// Both dates are needed; either one empty gives a warning and no report.
ReportWindow *FrmrptBoodje::Print(BudgetKind kind)
{
    const QString d1 = ReportDateOf(txtDate1), d2 = ReportDateOf(txtDate2);
    if (d1.isEmpty() || d2.isEmpty()) {
        ShowMessage(QStringLiteral("تاريخ نمي تواند خالي بماند ."), 0, MessageTitle::SystemWarning);
        return nullptr;
    }
    try {
        // The cursor is restored before the window is shown, so only building the report runs
        // under the wait cursor; the catch restores it when the builder throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        auto report = MakeBudgetReport(m_c, kind, d1, d2, userName());
        QApplication::restoreOverrideCursor();
        return showReport(std::move(report));
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Training record and missing documents

frmRPTAmozeshPersonel::frmRPTAmozeshPersonel(Connection &personnel, QWidget *parent, const QString &formName, const QString &title, const QString &help)
    : ListReportScreen(personnel, formName, title, help, parent)
{
    // Training record screen: an active or inactive choice, and all, one unit or one employee with
    // a shared filter combo; frmRptKasr reuses the layout.
    auto *layout = new QGridLayout(this);
    auto *fraStatus = new QGroupBox(this);
    auto *sl = new QHBoxLayout(fraStatus);
    optActive = option(fraStatus, QStringLiteral(" پرسنــــل فعال"), QStringLiteral("optActive"));
    optInactive = option(fraStatus, QStringLiteral("پرسنــــــل  غير فعال"), QStringLiteral("optInactive"));
    sl->addWidget(optActive);
    sl->addWidget(optInactive);
    layout->addWidget(fraStatus, 0, 0, 1, 2);
    auto *fraRange = new QGroupBox(this);
    auto *rl = new QVBoxLayout(fraRange);
    optAll = option(fraRange, QStringLiteral("همـــه پرسنــــل"), QStringLiteral("optAll"));
    optUnit = option(fraRange, QStringLiteral("بـه تفكيــك واحـــدها"), QStringLiteral("optUnit"));
    optEmployee = option(fraRange, QStringLiteral("يك پرسنــــــل خاص"), QStringLiteral("optEmployee"));
    for (QWidget *w : {optAll, optUnit, optEmployee})
        rl->addWidget(w);
    layout->addWidget(fraRange, 1, 0);
    dcmFilter = makeCombo(this, QStringLiteral("dcmFilter"));
    layout->addWidget(dcmFilter, 1, 1);
    layout->addLayout(buttonRow(this, cmdOk, cmdCancel), 2, 0, 1, 2);
    for (QRadioButton *o : {optAll, optUnit, optEmployee})
        connect(o, &QRadioButton::clicked, this, [this] { rangeChosen(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    optActive->setChecked(true);
    optAll->setChecked(true);
    rangeChosen();
    SetupChildForm(this);
}

// The one filter combo is refilled for each range: units by name, or every employee by key; for
// all it is emptied and disabled.
void frmRPTAmozeshPersonel::rangeChosen()
{
    if (optUnit->isChecked())
        fill(dcmFilter, m_c.rows(QStringLiteral("SELECT depid, depname FROM Departeman WHERE flaglife = 1 ORDER BY depname, depid")), 0, 1);
    else if (optEmployee->isChecked())
        fill(dcmFilter, m_c.rows(QStringLiteral("SELECT personelid, CAST(personelid AS VARCHAR(12)) || '_' || personelfamily || '  ' || personelname AS Pname "
                                                "FROM personel ORDER BY personelid")),
             0, 1);
    else
        fill(dcmFilter, RowSet(), 0, 1);
    dcmFilter->setEnabled(!optAll->isChecked());
}

// The range kind and, for a unit or an employee, the key from the filter combo; -1 when nothing
// listed is chosen.
StaffRange frmRPTAmozeshPersonel::range() const
{
    StaffRange r;
    r.kind = optUnit->isChecked() ? StaffRange::Kind::Unit : optEmployee->isChecked() ? StaffRange::Kind::Employee : StaffRange::Kind::All;
    if (r.kind != StaffRange::Kind::All)
        r.id = chosenKey(dcmFilter);
    return r;
}

// Passes status 1 for active and 0 otherwise, since one of the two options is always checked from
// the constructor on.
ReportWindow *frmRPTAmozeshPersonel::Print()
{
    const StaffRange r = range();
    if (refused(CheckStaffRange(r), TitleText(MessageTitle::SystemWarning)))
        return nullptr;
    try {
        return showReport(MakeAmozeshPersonelReport(m_c, r, optActive->isChecked() ? 1 : 0, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// Missing documents screen: the same range controls without the status group.
frmRptKasr::frmRptKasr(Connection &personnel, QWidget *parent)
    : frmRPTAmozeshPersonel(personnel, parent, QStringLiteral("frmRptKasr"), QStringLiteral("گزارش كسري مدارك پرسنل"),
                            QStringLiteral("Html\\Re Kasri Madarek Parvande.htm"))
{
    // The missing-documents list takes no status.
    optActive->parentWidget()->hide();
}

// Same range check as the training report; the builder takes no status.
ReportWindow *frmRptKasr::Print()
{
    const StaffRange r = range();
    if (refused(CheckStaffRange(r), TitleText(MessageTitle::SystemWarning)))
        return nullptr;
    try {
        return showReport(MakeKasrReport(m_c, r, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Documents by kind

FrmRpMadarek::FrmRpMadarek(Connection &personnel, QWidget *parent)
    : ListReportScreen(personnel, QStringLiteral("FrmRpMadarek"), QStringLiteral("گزارشات تفكيكي مدارك پرسنلي"), QString(), parent)
{
    // Documents by kind screen: an optional list of document kinds, a three-way status, and all,
    // one unit or one employee.
    auto *layout = new QGridLayout(this);
    chkByKind = named(new QCheckBox(QStringLiteral("به تفكيك مدارك"), this), QStringLiteral("chkByKind"));
    lstKinds = MakeIdList(this, QStringLiteral("lstKinds"));
    layout->addWidget(chkByKind, 0, 0);
    layout->addWidget(lstKinds, 1, 0, 3, 1);
    auto *fraStatus = new QGroupBox(this);
    auto *sl = new QHBoxLayout(fraStatus);
    optActive = option(fraStatus, QStringLiteral("پرسنل فعــال"), QStringLiteral("optActive"));
    optInactive = option(fraStatus, QStringLiteral("پرسنل غيرفعال"), QStringLiteral("optInactive"));
    optBoth = option(fraStatus, QStringLiteral("هر دو"), QStringLiteral("optBoth"));
    for (QWidget *w : {optActive, optInactive, optBoth})
        sl->addWidget(w);
    layout->addWidget(fraStatus, 0, 1, 1, 2);
    optAll = option(this, QStringLiteral("همـــه پرسنــــل"), QStringLiteral("optAll"));
    optUnit = option(this, QStringLiteral("بـه تفكيــك واحـــدها"), QStringLiteral("optUnit"));
    optEmployee = option(this, QStringLiteral("يك پرسنــــــل خاص"), QStringLiteral("optEmployee"));
    dcbUnit = makeCombo(this, QStringLiteral("dcbUnit"));
    dcbEmployee = makeCombo(this, QStringLiteral("dcbEmployee"));
    layout->addWidget(optAll, 1, 1);
    layout->addWidget(optUnit, 2, 1);
    layout->addWidget(dcbUnit, 2, 2);
    layout->addWidget(optEmployee, 3, 1);
    layout->addWidget(dcbEmployee, 3, 2);
    layout->addLayout(buttonRow(this, cmdOk, cmdCancel), 4, 0, 1, 3);
    // Document kinds are keyed by KMID; the list stays disabled until chkByKind is ticked.
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT KMID, MadrakName FROM KindMadarek ORDER BY KMID")).rows)
        AddIdItem(lstKinds, r[0].toLongLong(), r[1].toString());
    fill(dcbUnit, m_c.rows(QStringLiteral("SELECT depid, depname FROM Departeman WHERE flaglife = 1 ORDER BY depname, depid")), 0, 1);
    connect(chkByKind, &QCheckBox::toggled, lstKinds, &QWidget::setEnabled);
    // Each status click refills the employee combo with that status; the call at the end of the
    // constructor does the first fill.
    for (QRadioButton *o : {optActive, optInactive, optBoth})
        connect(o, &QRadioButton::clicked, this, [this] { fillEmployees(); });
    connect(optUnit, &QRadioButton::toggled, dcbUnit, &QWidget::setEnabled);
    connect(optEmployee, &QRadioButton::toggled, dcbEmployee, &QWidget::setEnabled);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    lstKinds->setEnabled(false);
    optActive->setChecked(true);
    optAll->setChecked(true);
    dcbUnit->setEnabled(false);
    dcbEmployee->setEnabled(false);
    fillEmployees();
    SetupChildForm(this);
}

void FrmRpMadarek::fillEmployees()
{
    // Active adds status = 1, inactive status = 0, both no filter at all.
    const QString where = optActive->isChecked() ? QStringLiteral("WHERE status = 1") : optInactive->isChecked() ? QStringLiteral("WHERE status = 0") : QString();
    fill(dcbEmployee, employeesOf(m_c, where), 0, 1);
}

// Builds a MadarekSelection; with the all option its range keeps the default.
ReportWindow *FrmRpMadarek::Print()
{
    MadarekSelection s;
    s.status = optActive->isChecked() ? 1 : optInactive->isChecked() ? 0 : -1;
    if (optUnit->isChecked())
        s.range = {StaffRange::Kind::Unit, chosenKey(dcbUnit)};
    else if (optEmployee->isChecked())
        s.range = {StaffRange::Kind::Employee, chosenKey(dcbEmployee)};
    s.byKind = chkByKind->isChecked();
    // The ticked kinds are read even with chkByKind off; the check and the builder receive both
    // the flag and the ids.
    s.kinds = SelectedIds(lstKinds);
    if (refused(CheckMadarekSelection(s), TitleText(MessageTitle::SystemWarning)))
        return nullptr;
    try {
        return showReport(MakeMadarekReport(m_c, s, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Courses taken

frmARamozesh::frmARamozesh(Connection &personnel, QWidget *parent)
    : ListReportScreen(personnel, QStringLiteral("frmARamozesh"), QStringLiteral("گزارش آموزشي پرسنل"), QStringLiteral("Html\\Re Dore Tay Shode.htm"), parent)
{
    // Courses taken screen: date range, employee range, place, result, course, grouping, organiser
    // and status groups.
    cmdOk->setText(QStringLiteral("تاييد"));
    cmdCancel->setText(QStringLiteral("انصراف"));
    auto *layout = new QGridLayout(this);
    // Every group box made through this lambda has the screen as parent.
    const auto group = [this](const QString &caption) { return new QGroupBox(caption, this); };

    QGroupBox *fraDates = group(QStringLiteral("محدوده تاريخ"));
    auto *dl = new QGridLayout(fraDates);
    chkDates = named(new QCheckBox(QStringLiteral("محدوده تاريخ خاصي"), fraDates), QStringLiteral("chkDates"));
    txtFrom = named(new ShamsiD(fraDates), QStringLiteral("txtFrom"));
    txtTo = named(new ShamsiD(fraDates), QStringLiteral("txtTo"));
    dl->addWidget(chkDates, 0, 0, 1, 2);
    dl->addWidget(new QLabel(QStringLiteral("  از تاريخ"), fraDates), 1, 0);
    dl->addWidget(txtFrom, 1, 1);
    dl->addWidget(new QLabel(QStringLiteral(" تا تاريخ"), fraDates), 2, 0);
    dl->addWidget(txtTo, 2, 1);
    layout->addWidget(fraDates, 0, 0);

    QGroupBox *fraWho = group(QStringLiteral("محدوده پرسنل"));
    auto *wl = new QGridLayout(fraWho);
    optAll = option(fraWho, QStringLiteral("همـــه پرسنــــل"), QStringLiteral("optAll"));
    optEmployee = option(fraWho, QStringLiteral("يك پرسنــــــل خاص"), QStringLiteral("optEmployee"));
    optUnit = option(fraWho, QStringLiteral("پرسنل واحـــد "), QStringLiteral("optUnit"));
    dcbEmployee = makeCombo(fraWho, QStringLiteral("dcbEmployee"));
    dcbUnit = makeCombo(fraWho, QStringLiteral("dcbUnit"));
    wl->addWidget(optAll, 0, 0);
    wl->addWidget(optEmployee, 1, 0);
    wl->addWidget(dcbEmployee, 1, 1);
    wl->addWidget(optUnit, 2, 0);
    wl->addWidget(dcbUnit, 2, 1);
    layout->addWidget(fraWho, 0, 1);

    // Makes a captioned group of three radio buttons, stores each through its out-pointer and
    // returns the group; the three are exclusive among themselves.
    const auto three = [&](const QString &caption, QRadioButton **a, const QString &ca, const QString &na, QRadioButton **b, const QString &cb,
                           const QString &nb, QRadioButton **c, const QString &cc, const QString &nc) {
        QGroupBox *fra = group(caption);
        auto *l = new QVBoxLayout(fra);
        *a = option(fra, ca, na);
        *b = option(fra, cb, nb);
        *c = option(fra, cc, nc);
        l->addWidget(*a);
        l->addWidget(*b);
        l->addWidget(*c);
        return fra;
    };
    layout->addWidget(three(QStringLiteral("مکان طي شدن دوره"), &optInside, QStringLiteral("دوره هاي طي شده در داخل شركت"), QStringLiteral("optInside"),
                            &optOutside, QStringLiteral("دوره هاي طي شده در خارج شركت"), QStringLiteral("optOutside"), &optBothPlaces,
                            QStringLiteral("دوره هاي طي شده در داخل و خارج شركت"), QStringLiteral("optBothPlaces")),
                      1, 0);
    layout->addWidget(three(QStringLiteral("نتيجه دوره"), &optPassed, QStringLiteral("پرسنل موفق دوره"), QStringLiteral("optPassed"), &optFailed,
                            QStringLiteral("پرسنل ناموفق در دوره "), QStringLiteral("optFailed"), &optBothResults, QStringLiteral("موفق و  ناموفق "),
                            QStringLiteral("optBothResults")),
                      1, 1);

    QGroupBox *fraCourses = group(QStringLiteral("محدوده دوره"));
    auto *cl = new QGridLayout(fraCourses);
    optAllCourses = option(fraCourses, QStringLiteral("براي همه دوره ها"), QStringLiteral("optAllCourses"));
    optOneCourse = option(fraCourses, QStringLiteral("براي گروه يا يك دوره خاص"), QStringLiteral("optOneCourse"));
    chkCourseList = named(new QCheckBox(QStringLiteral("دوره اي را انتخاب مي كنيد؟"), fraCourses), QStringLiteral("chkCourseList"));
    chkCourseName = named(new QCheckBox(QStringLiteral("نام دورهاي را وارد مي كنيد ؟"), fraCourses), QStringLiteral("chkCourseName"));
    dcbCourse = makeCombo(fraCourses, QStringLiteral("dcbCourse"));
    txtCourseName = named(new QLineEdit(fraCourses), QStringLiteral("txtCourseName"));
    cl->addWidget(optAllCourses, 0, 0, 1, 2);
    cl->addWidget(optOneCourse, 1, 0, 1, 2);
    cl->addWidget(chkCourseList, 2, 0);
    cl->addWidget(dcbCourse, 2, 1);
    cl->addWidget(chkCourseName, 3, 0);
    cl->addWidget(txtCourseName, 3, 1);
    layout->addWidget(fraCourses, 2, 0);

    QGroupBox *fraGroup = group(QStringLiteral("گروه بندي بر اساس"));
    auto *gl = new QHBoxLayout(fraGroup);
    optByEmployee = option(fraGroup, QStringLiteral("پرسنل"), QStringLiteral("optByEmployee"));
    optByCourse = option(fraGroup, QStringLiteral("دوره"), QStringLiteral("optByCourse"));
    gl->addWidget(optByEmployee);
    gl->addWidget(optByCourse);
    layout->addWidget(fraGroup, 2, 1);
    layout->addWidget(three(QStringLiteral("برگزار کننده دوره"), &optByCompany, QStringLiteral("دوره هاي طي شده ازطرف شركت"), QStringLiteral("optByCompany"),
                            &optBeforeJoining, QStringLiteral("دوره هاي طي شده قبل از ورود به شركت"), QStringLiteral("optBeforeJoining"),
                            &optBothOrganisers, QStringLiteral("هر دو مورد"), QStringLiteral("optBothOrganisers")),
                      3, 0);
    layout->addWidget(three(QStringLiteral("وضعيت پرسنل"), &optStActive, QStringLiteral("پرسنل فعال"), QStringLiteral("optStActive"), &optStInactive,
                            QStringLiteral("پرسنل غير فعال"), QStringLiteral("optStInactive"), &optStBoth, QStringLiteral("هر دو مورد"),
                            QStringLiteral("optStBoth")),
                      3, 1);
    layout->addLayout(buttonRow(this, cmdOk, cmdCancel), 4, 0, 1, 2);

    // All three combos are filled once: every employee, live units by name, and courses by name.
    fill(dcbEmployee, employeesOf(m_c), 0, 1);
    fill(dcbUnit, m_c.rows(QStringLiteral("SELECT depid, depname FROM Departeman WHERE flaglife = 1 ORDER BY depname, depid")), 0, 1);
    fill(dcbCourse, m_c.rows(QStringLiteral("SELECT Dorehid, NameDoreh FROM CategoriesAmozesh ORDER BY NameDoreh, Dorehid")), 0, 1);
    connect(chkDates, &QCheckBox::toggled, txtFrom, &QWidget::setEnabled);
    connect(chkDates, &QCheckBox::toggled, txtTo, &QWidget::setEnabled);
    connect(optEmployee, &QRadioButton::toggled, dcbEmployee, &QWidget::setEnabled);
    connect(optUnit, &QRadioButton::toggled, dcbUnit, &QWidget::setEnabled);
    // Grouping can be chosen only when all employees are covered; optAll is checked after this
    // connection, so the group starts enabled.
    connect(optAll, &QRadioButton::toggled, fraGroup, &QWidget::setEnabled);
    connect(optOneCourse, &QRadioButton::toggled, chkCourseList, &QWidget::setEnabled);
    connect(optOneCourse, &QRadioButton::toggled, chkCourseName, &QWidget::setEnabled);
    connect(chkCourseList, &QCheckBox::toggled, dcbCourse, &QWidget::setEnabled);
    connect(chkCourseName, &QCheckBox::toggled, txtCourseName, &QWidget::setEnabled);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    // toggled fires only on a change, and the options that enable these widgets never start
    // checked, so they are disabled here by hand.
    for (QWidget *w : {static_cast<QWidget *>(txtFrom), static_cast<QWidget *>(txtTo), static_cast<QWidget *>(dcbEmployee),
                       static_cast<QWidget *>(dcbUnit), static_cast<QWidget *>(chkCourseList), static_cast<QWidget *>(chkCourseName),
                       static_cast<QWidget *>(dcbCourse), static_cast<QWidget *>(txtCourseName)})
        w->setEnabled(false);
    optAll->setChecked(true);
    optBothPlaces->setChecked(true);
    optBothResults->setChecked(true);
    optAllCourses->setChecked(true);
    optBothOrganisers->setChecked(true);
    optStBoth->setChecked(true);
    SetupChildForm(this);
}

// Reads every group into a CoursesSelection; CheckCoursesSelection decides which combinations are
// refused.
CoursesSelection frmARamozesh::selection() const
{
    CoursesSelection s;
    s.dateRange = chkDates->isChecked();
    // The dates are read only with a date range ticked; otherwise from and to keep their defaults.
    if (s.dateRange) {
        s.from = ReportDateOf(txtFrom);
        s.to = ReportDateOf(txtTo);
    }
    if (optEmployee->isChecked())
        s.range = {StaffRange::Kind::Employee, chosenKey(dcbEmployee)};
    else if (optUnit->isChecked())
        s.range = {StaffRange::Kind::Unit, chosenKey(dcbUnit)};
    // Place and result give 1, 0 or -1 for the three options, and -2 when none of the three is
    // checked.
    s.place = optInside->isChecked() ? 1 : optOutside->isChecked() ? 0 : optBothPlaces->isChecked() ? -1 : -2;
    s.result = optPassed->isChecked() ? 1 : optFailed->isChecked() ? 0 : optBothResults->isChecked() ? -1 : -2;
    s.byListTicked = chkCourseList->isChecked();
    s.byNameTicked = chkCourseName->isChecked();
    // One course by list when the list box is ticked, otherwise by name, even with neither box
    // ticked.
    if (optAllCourses->isChecked())
        s.courses = CoursesSelection::Courses::All;
    else if (optOneCourse->isChecked())
        s.courses = s.byListTicked ? CoursesSelection::Courses::OneByList : CoursesSelection::Courses::OneByName;
    else
        s.courses = CoursesSelection::Courses::None;
    // The course key and the name are read whatever the course option is.
    s.course = chosenKey(dcbCourse);
    s.courseName = txtCourseName->text();
    // Grouping is None while neither grouping option is checked, which is how the screen starts.
    s.grouping = optByEmployee->isChecked() ? CoursesSelection::Grouping::Employee
                 : optByCourse->isChecked() ? CoursesSelection::Grouping::Course
                                            : CoursesSelection::Grouping::None;
    s.organiser = optByCompany->isChecked() ? 1 : optBeforeJoining->isChecked() ? 0 : -1;
    s.status = optStActive->isChecked() ? 1 : optStInactive->isChecked() ? 0 : -1;
    return s;
}

// Checks and builds the courses report, showing refusals and database errors as messages.
ReportWindow *frmARamozesh::Print()
{
    const CoursesSelection s = selection();
    if (refused(CheckCoursesSelection(s), TitleText(MessageTitle::SystemWarning)))
        return nullptr;
    try {
        return showReport(MakeCoursesReport(m_c, s, userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Course list

frmrptDoreh::frmrptDoreh(Connection &personnel, QWidget *parent)
    : ListReportScreen(personnel, QStringLiteral("frmrptDoreh"), QStringLiteral("ليست دورهها"), QStringLiteral("Html\\Re List Dore.htm"), parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *fra = new QGroupBox(QStringLiteral("به تفکيک"), this);
    auto *l = new QHBoxLayout(fra);
    optName = option(fra, QStringLiteral("نام دوره"), QStringLiteral("optName"));
    optNumber = option(fra, QStringLiteral("شماره دوره"), QStringLiteral("optNumber"));
    l->addWidget(optName);
    l->addWidget(optNumber);
    layout->addWidget(fra);
    layout->addLayout(buttonRow(this, cmdOk, cmdCancel));
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    optName->setChecked(true);
    SetupChildForm(this);
}

// Course list: no selection to check, only the ordering, by course name when optName is checked.
ReportWindow *frmrptDoreh::Print()
{
    try {
        return showReport(MakeDorehListReport(m_c, optName->isChecked(), userName()));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------

namespace {

// Registers a factory that makes a Screen on the main connection; without a main connection it
// returns null.
template <typename Screen>
void registerScreen(const QString &formName)
{
    RegisterScreen(formName, [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        if (!g.MainConnection)
            return nullptr;
        return new Screen(*g.MainConnection);
    });
}

// A list shown straight from the menu: the report window, no screen.
void registerDirect(const QString &name, std::unique_ptr<Report> (*make)(Connection &, const QString &), const QString &help)
{
    // The factory builds and shows the report itself and returns null, since there is no screen
    // widget to host.
    RegisterScreen(name, [make, help](ScreenHost &host) -> QWidget * {
        ProcessGlobals &g = Globals();
        if (!g.MainConnection)
            return nullptr;
        std::unique_ptr<Report> report = make(*g.MainConnection, g.CurrentUserName);
        // With a help topic, plain F1 in the report window opens it and reports the key as
        // handled; any other key returns false.
        if (!help.isEmpty())
            report->onKeyDown = [help](Report &, int key, Qt::KeyboardModifiers modifiers) {
                if (key != Qt::Key_F1 || modifiers != Qt::NoModifier)
                    return false;
                ShowHelpTopic(help);
                return true;
            };
        // The report window is shown for the host's window.
        ShowReport(std::move(report), host.hostWindow());
        return nullptr;
    });
}

} // namespace

// Budget procedures are registered before the screens; each screen's key equals the object name
// its constructor sets.
void RegisterListReportScreens()
{
    RegisterBudgetProcedures();
    registerScreen<frmrptZamen>(QStringLiteral("frmrptZamen"));
    registerScreen<frmRptTakafol>(QStringLiteral("frmRptTakafol"));
    registerScreen<frmRptPersonelDep>(QStringLiteral("frmRptPersonelDep"));
    registerScreen<frmrptolad>(QStringLiteral("frmrptolad"));
    registerScreen<frmrPersonnelInfo>(QStringLiteral("frmrPersonnelInfo"));
    registerScreen<frmHeramPersonel>(QStringLiteral("frmHeramPersonel"));
    registerScreen<FrmrptBoodje>(QStringLiteral("FrmrptBoodje"));
    registerScreen<frmRPTAmozeshPersonel>(QStringLiteral("frmRPTAmozeshPersonel"));
    registerScreen<frmARamozesh>(QStringLiteral("frmARamozesh"));
    registerScreen<frmrptDoreh>(QStringLiteral("frmrptDoreh"));
    registerScreen<FrmRpMadarek>(QStringLiteral("FrmRpMadarek"));
    registerScreen<frmRptKasr>(QStringLiteral("frmRptKasr"));
    // These two names open reports straight from the menu; only the second has a help topic for
    // F1.
    registerDirect(QStringLiteral("ARPpersonel"), MakeNoPhotoReport, QString());
    registerDirect(QStringLiteral("rptlistpers"), MakeUnitTreeListReport, QStringLiteral("Html\\Re Personel Vahed ba Makan Esteghrar.htm"));
}
