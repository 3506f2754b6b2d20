/*
 * Shows a screen that prints personnel decrees in force at a chosen date, either for one unit or
 * for one employee, in one of three print kinds. The two option groups drive which combo is
 * enabled. fillUnits and fillPersonnel load the combos from the database with the key as item
 * data. Print validates the choice through ChosenKey, reads the company logo and print settings,
 * builds the report and hands it to the report window. PrintDecreeFromEditor reuses the same
 * report pipeline for a single decree key coming from the decree editor.
 */
#include "reports/frmrprhokm.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "db/connection.h"
#include "db/textkey.h"
#include "report/reportwindow.h"
#include "session/globals.h"
#include "ui/appearance.h"
#include "ui/screenhost.h"
#include "ui/searchcombo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Shared by the widget's object name and the RegisterDecreePrintScreen registration key.
const QString kFormName = QStringLiteral("frmRprHokm");
constexpr int kExclamation = 48;
constexpr int kCritical = 16;

// Editable so the user can type or search; NoInsert keeps typed text from becoming a new item,
// which is what lets ChosenKey reject text that names no entry.
QComboBox *makeCombo(QWidget *parent, const QString &name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(260);
    return combo;
}

} // namespace

frmRprHokm::frmRprHokm(Connection &personnel, QWidget *parent) : QWidget(parent), m_c(personnel)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("گزارش حــكم كارگزينـي "));
    setProperty("helpTopic", QStringLiteral("Re Hokm Kargozini.htm"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);

    // The date the decrees are in force at.
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("آخرين حكم كارگزيني نسبت به تاريخ:"), this));
    txtDate = new ShamsiD(this);
    txtDate->setObjectName(QStringLiteral("txtDate"));
    // The date field starts at today; cmdToday resets it to the same value later.
    txtDate->setDateString(TodayShamsi(QStringLiteral("LONG")));
    dateRow->addWidget(txtDate);
    cmdToday = new QPushButton(QStringLiteral("امروز"), this);
    cmdToday->setObjectName(QStringLiteral("cmdToday"));
    dateRow->addWidget(cmdToday);
    dateRow->addStretch();
    layout->addLayout(dateRow);

    // For whom.
    fraFor = new QGroupBox(QStringLiteral("گزارش براي"), this);
    auto *forGrid = new QGridLayout(fraFor);
    optUnit = new QRadioButton(QStringLiteral("براي پرسنل يك واحد:"), fraFor);
    optUnit->setObjectName(QStringLiteral("optUnit"));
    dcbDep = makeCombo(fraFor, QStringLiteral("dcbDep"));
    // Attaches search completion to the unit combo; ChosenKey later uses
    // SearchCompleter::FindEntry to resolve what was typed.
    new SearchCompleter(dcbDep);
    optPerson = new QRadioButton(QStringLiteral("براي يك پرسنــل:"), fraFor);
    optPerson->setObjectName(QStringLiteral("optPerson"));
    // fraStatus holds both the status options and the personnel combo, so disabling it in
    // chooseUnitOption disables the whole person choice at once.
    fraStatus = new QGroupBox(fraFor);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    auto *statusRow = new QHBoxLayout(fraStatus);
    optActive = new QRadioButton(QStringLiteral("پرسنــل فعــال"), fraStatus);
    optInactive = new QRadioButton(QStringLiteral(" پرسنل غير فعال"), fraStatus);
    optBoth = new QRadioButton(QStringLiteral("هــر دو"), fraStatus);
    dcbPersonel = makeCombo(fraStatus, QStringLiteral("dcbPersonel"));
    new SearchCompleter(dcbPersonel);
    statusRow->addWidget(optActive);
    statusRow->addWidget(optInactive);
    statusRow->addWidget(optBoth);
    statusRow->addWidget(dcbPersonel, 1);
    forGrid->addWidget(optUnit, 0, 0);
    forGrid->addWidget(dcbDep, 0, 1);
    forGrid->addWidget(optPerson, 1, 0);
    forGrid->addWidget(fraStatus, 1, 1);
    layout->addWidget(fraFor);

    // Which form.
    fraKind = new QGroupBox(QStringLiteral("نوع گزارش"), this);
    auto *kindRow = new QHBoxLayout(fraKind);
    optNormal = new QRadioButton(QStringLiteral("گزارش عادي"), fraKind);
    optCompare = new QRadioButton(QStringLiteral("مقايسه با حكم قبل"), fraKind);
    optPicture = new QRadioButton(QStringLiteral("نمايش عكس در گزارش"), fraKind);
    kindRow->addWidget(optNormal);
    kindRow->addWidget(optCompare);
    kindRow->addWidget(optPicture);
    layout->addWidget(fraKind);

    auto *buttons = new QHBoxLayout;
    cmdOk = new QPushButton(QStringLiteral("تاييـــد"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("انصـــراف"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(cmdToday, &QPushButton::clicked, this, [this] { txtDate->setDateString(TodayShamsi(QStringLiteral("LONG"))); });
    connect(optUnit, &QRadioButton::clicked, this, [this] { chooseUnitOption(); });
    connect(optPerson, &QRadioButton::clicked, this, [this] { choosePersonOption(); });
    // Each status option reloads the personnel combo, so the list always matches the checked
    // status.
    for (QRadioButton *o : {optActive, optInactive, optBoth})
        connect(o, &QRadioButton::clicked, this, [this] { fillPersonnel(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame around the screen is closed.
        if (QWidget *frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
            frame->close();
        else
            close();
    });

    // Start: today, a unit's staff, the normal form, active employees.
    optNormal->setChecked(true);
    // The status must be checked before fillPersonnel below, because fillPersonnel builds its
    // filter from these options.
    optActive->setChecked(true);
    optUnit->setChecked(true);
    // Loads the units and disables the person frame so the screen starts in unit mode.
    chooseUnitOption();
    // The personnel combo is filled once here for active staff, even though its frame is disabled,
    // so it is ready when the user switches to the person option.
    fillPersonnel();
    SetupChildForm(this);
}

frmRprHokm::~frmRprHokm() = default;

// Empties both combos before the normal close handling.
void frmRprHokm::closeEvent(QCloseEvent *event)
{
    // The combos let go of their lists.
    dcbDep->clear();
    dcbPersonel->clear();
    QWidget::closeEvent(event);
}

// Each item shows "id-name" with the id as item data; for example a unit row (5, name) becomes
// text "5-name" with data 5, which is what ChosenKey returns.
void frmRprHokm::fillUnits()
{
    dcbDep->clear();
    const RowSet rows = m_c.rows(QStringLiteral("SELECT depid, depname FROM Departeman ORDER BY depid"));
    for (const QVariantList &r : rows.rows)
        dcbDep->addItem(r.value(0).toString() + QLatin1Char('-') + r.value(1).toString(), r.value(0));
    // Leaves nothing selected and the edit text blank, so ChosenKey returns -1 until the user
    // picks or types a unit.
    dcbDep->setCurrentIndex(-1);
    dcbDep->setEditText(QString());
}

// Filters by Status: 1 for active, 0 for inactive. optBoth adds no WHERE clause and no bind
// values, so every employee is listed.
void frmRprHokm::fillPersonnel()
{
    dcbPersonel->clear();
    QString where;
    QVariantList binds;
    if (optActive->isChecked()) {
        where = QStringLiteral(" WHERE Status = ?");
        binds << 1;
    } else if (optInactive->isChecked()) {
        where = QStringLiteral(" WHERE Status = ?");
        binds << 0;
    }
    // Only the fixed clause text is substituted into the query; the status value itself travels as
    // a bound parameter.
    const RowSet rows = m_c.rows(QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily FROM personel%1 ORDER BY Personelid").arg(where), binds);
    for (const QVariantList &r : rows.rows)
        dcbPersonel->addItem(r.value(0).toString() + QLatin1Char('-') + r.value(1).toString() + QLatin1Char(' ') + r.value(2).toString(),
                             r.value(0));
    // Clears any earlier choice, so changing the status filter also drops the selected employee.
    dcbPersonel->setCurrentIndex(-1);
    dcbPersonel->setEditText(QString());
}

void frmRprHokm::chooseUnitOption()
{
    // Units are reloaded on every switch to unit mode, not only once.
    fillUnits();
    dcbDep->setEnabled(true);
    fraStatus->setEnabled(false);
}

void frmRprHokm::choosePersonOption()
{
    // The personnel combo is not refilled here; it keeps the list from the last status choice.
    dcbDep->setEnabled(false);
    fraStatus->setEnabled(true);
}

// Returns the key in three steps. Blank text gives -1. A match found by FindEntry gives that
// entry's item data. Otherwise the text is parsed as a number and accepted only if some item
// carries that key. For example, "7" with an item whose data is 7 returns 7, while "99" with no
// such item returns -1.
qint64 frmRprHokm::ChosenKey(const QComboBox *combo)
{
    const QString text = combo->currentText().trimmed();
    if (text.isEmpty())
        return -1;
    // The entry in either letter form, or a number typed alone (in either
    // kind of digits) naming the entry with that key.
    const int i = SearchCompleter::FindEntry(combo, text);
    if (i >= 0)
        return combo->itemData(i).toLongLong();
    bool numeric = false;
    // SearchKey normalises the text first, so a number typed in either kind of digits parses to
    // the same value.
    const qint64 key = SearchKey(text).toLongLong(&numeric);
    if (numeric && combo->findData(key) >= 0)
        return key;
    return -1;
}

ReportWindow *frmRprHokm::Print()
{
    // This early check catches a blank person field before any database work. A non-blank text
    // that names no employee is caught later by ChosenKey.
    if (optPerson->isChecked() && dcbPersonel->currentText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("  لطفأ شماره پرسنلي را وارد كنيد ."), kExclamation, TitleText(MessageTitle::SystemWarning));
        return nullptr;
    }
    try {
        DecreeSelection selection;
        selection.logo = ReadCompanyLogo(m_c);
        // A missing logo only produces a warning; the report is still built without it.
        if (selection.logo.isEmpty())
            ShowMessage(QStringLiteral("آرم شركت در سيستم zeb وارد نشده است .") + QLatin1Char('\n')
                            + QStringLiteral(" لطفا جهت ثبت آرم اقدام نمائيد ."),
                        kExclamation, TitleText(MessageTitle::SystemWarning));
        selection.date = txtDate->DateString();
        // Compare takes precedence over picture, and normal is the fallback when neither is
        // checked.
        const DecreePrintKind kind = optCompare->isChecked()   ? DecreePrintKind::Compare
                                     : optPicture->isChecked() ? DecreePrintKind::Picture
                                                               : DecreePrintKind::Normal;
        if (optUnit->isChecked()) {
            selection.scope = DecreeSelection::Scope::Unit;
            selection.key = ChosenKey(dcbDep);
            // A negative key means the combo text matched no unit, so the report is refused with a
            // message.
            if (selection.key < 0) {
                ShowMessage(QStringLiteral("شما هيچ واحدي را انتخاب نکرده ايد."), kExclamation, TitleText(MessageTitle::SystemWarning));
                return nullptr;
            }
        } else {
            selection.scope = DecreeSelection::Scope::Employee;
            selection.key = ChosenKey(dcbPersonel);
            if (selection.key < 0) {
                ShowMessage(QStringLiteral("شما هيچ فردي را انتخاب نکرده ايد."), kExclamation, TitleText(MessageTitle::SystemWarning));
                return nullptr;
            }
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::unique_ptr<Report> report;
        // The print settings are read inside this inner try, so a failure there also restores the
        // wait cursor before the outer DbError handler shows its message.
        try {
            report = MakeDecreePrint(m_c, selection, kind, ReadDecreePrintSettings(m_c));
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        return ShowReport(std::move(report), window());
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), kCritical, MessageTitle::Error);
        return nullptr;
    }
}

void RegisterDecreePrintScreen()
{
    // The factory returns nullptr when no main connection exists; the screen then keeps a
    // reference to that connection.
    RegisterScreen(kFormName, [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        if (!g.MainConnection)
            return nullptr;
        return new frmRprHokm(*g.MainConnection);
    });
}

void PrintDecreeFromEditor(QWidget *parent, Connection &c, const QString &ahkamId)
{
    try {
        // Every refusal from CheckDecreeForPrint is shown with its own message, and nothing is
        // printed.
        const DecreePrintCheck check = CheckDecreeForPrint(c, ahkamId);
        if (!check.ok) {
            ShowMessage(check.message);
            return;
        }
        // The key is passed as text to the check but converted to a number for the report;
        // surrounding blanks are trimmed before conversion.
        std::unique_ptr<Report> report = MakeEditorDecreePrint(c, ahkamId.trimmed().toLongLong(), ReadDecreePrintSettings(c));
        // With no parent, ShowReport receives nullptr instead of a window.
        ShowReport(std::move(report), parent ? parent->window() : nullptr);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), kCritical, MessageTitle::Error);
    }
}
