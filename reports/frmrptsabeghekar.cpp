/*
 * Runs the work-history report screen, which has two forms chosen by optAllItems and optDates. The
 * all-items form gathers a SabegheSelection from the status and inside/outside checks, the
 * breakdown radios with dcbDep, and optionally one employee from dcbPersID. Print checks that
 * selection with CheckSabegheSelection before showing MakeSabeghePersonelReport, and ExportToExcel
 * fills a hidden CXDataView over vw_SabegheKarReport and sends its grid to the export. The dates
 * form uses only fraPerson, either one employee from dcbPersonel or a status group.
 * breakdownChosen refills dcbDep and then calls fillPersons, which refills dcbPersID only while
 * optOne is checked.
 */
#include "reports/frmrptsabeghekar.h"

#include "dataview/cxdataview.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "report/reportwindow.h"
#include "reports/screenparts.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kFormName = QStringLiteral("frmrptSabegheKar");

// Sets the object name and hands back the same pointer, so each control is created and named in
// one expression.
template <typename T>
T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// The combo is editable so an entry can be typed, but NoInsert keeps typed text from ever becoming
// an item; chosenKey resolves what was typed.
QComboBox *makeCombo(QWidget *parent, const QString &name)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(240);
    return combo;
}

// The key of the entry the combo's text names (-1: none).
qint64 chosenKey(const QComboBox *combo)
{
    const QString text = combo->currentText().trimmed();
    if (text.isEmpty())
        return -1;
    // An exact item text wins first. Otherwise the text is read as a number that must equal some
    // item's data. Example: with an item "12 - X" carrying 12, typing "12" matches no text, parses
    // to 12, findData finds it and 12 is returned; typing "99" or "abc" gives -1.
    const int i = combo->findText(text, Qt::MatchExactly);
    if (i >= 0)
        return combo->itemData(i).toLongLong();
    bool numeric = false;
    const qint64 key = text.toLongLong(&numeric);
    return numeric && combo->findData(key) >= 0 ? key : -1;
}

} // namespace

frmrptSabegheKar::frmrptSabegheKar(Connection &personnel, QWidget *parent) : QWidget(parent), m_c(personnel)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("سابقه كار پرسنل"));
    setLayoutDirection(Qt::RightToLeft);
    // The grid holds the three frames in row 0, the breakdown and "for" frames in row 1, the dates
    // frame in row 2, the buttons in row 3 and the hidden export host in row 4.
    auto *layout = new QGridLayout(this);

    auto *fraKind = new QGroupBox(QStringLiteral("       انتخاب نوع گزارش"), this);
    auto *kindBox = new QVBoxLayout(fraKind);
    optAllItems = named(new QRadioButton(QStringLiteral("گزارش كليه موارد سابقه كار"), fraKind), QStringLiteral("optAllItems"));
    optDates = named(new QRadioButton(QStringLiteral("گزارش تاريخ سوابق"), fraKind), QStringLiteral("optDates"));
    kindBox->addWidget(optAllItems);
    kindBox->addWidget(optDates);
    layout->addWidget(fraKind, 0, 0);

    fraStatus = new QGroupBox(QStringLiteral("وضعيت پرسنل"), this);
    auto *statusBox = new QVBoxLayout(fraStatus);
    chkActive = named(new QCheckBox(QStringLiteral("فعــــــــال"), fraStatus), QStringLiteral("chkActive"));
    chkInactive = named(new QCheckBox(QStringLiteral("غير فعــال"), fraStatus), QStringLiteral("chkInactive"));
    statusBox->addWidget(chkActive);
    statusBox->addWidget(chkInactive);
    layout->addWidget(fraStatus, 0, 1);

    fraRelated = new QGroupBox(QStringLiteral("سابقه مرتبط"), this);
    auto *relatedBox = new QVBoxLayout(fraRelated);
    chkInside = named(new QCheckBox(QStringLiteral("سابقه داخل مجموعه"), fraRelated), QStringLiteral("chkInside"));
    chkOutside = named(new QCheckBox(QStringLiteral("سابقه خارج از مجموعه"), fraRelated), QStringLiteral("chkOutside"));
    relatedBox->addWidget(chkInside);
    relatedBox->addWidget(chkOutside);
    layout->addWidget(fraRelated, 0, 2);

    fraBreakdown = new QGroupBox(QStringLiteral("پرسنل واحدها به تفکيک"), this);
    auto *breakGrid = new QGridLayout(fraBreakdown);
    optAllUnits = named(new QRadioButton(QStringLiteral("تمـامـي پرسنــــــــــل"), fraBreakdown), QStringLiteral("optAllUnits"));
    optUnit = named(new QRadioButton(QStringLiteral("انتخاب يك واحــــــد خـــاص"), fraBreakdown), QStringLiteral("optUnit"));
    optSection = named(new QRadioButton(QStringLiteral("انتخاب يك مكان استقرار خاص"), fraBreakdown), QStringLiteral("optSection"));
    dcbDep = makeCombo(fraBreakdown, QStringLiteral("dcbDep"));
    breakGrid->addWidget(optAllUnits, 0, 0);
    breakGrid->addWidget(optUnit, 1, 0);
    breakGrid->addWidget(optSection, 2, 0);
    breakGrid->addWidget(new QLabel(QStringLiteral("نام واحد"), fraBreakdown), 3, 0);
    breakGrid->addWidget(dcbDep, 3, 1);
    layout->addWidget(fraBreakdown, 1, 0, 1, 2);

    fraFor = new QGroupBox(QStringLiteral("گزارش براي "), this);
    auto *forGrid = new QGridLayout(fraFor);
    optEveryone = named(new QRadioButton(QStringLiteral("هــــــــــمه ي پرسنــــل."), fraFor), QStringLiteral("optEveryone"));
    optOne = named(new QRadioButton(QStringLiteral("يــــــــك پرسنــــل خاص."), fraFor), QStringLiteral("optOne"));
    dcbPersID = makeCombo(fraFor, QStringLiteral("dcbPersID"));
    forGrid->addWidget(optEveryone, 0, 0);
    forGrid->addWidget(optOne, 1, 0);
    forGrid->addWidget(new QLabel(QStringLiteral("انتخاب پرسنل:"), fraFor), 2, 0);
    forGrid->addWidget(dcbPersID, 2, 1);
    layout->addWidget(fraFor, 1, 2);

    fraPerson = new QGroupBox(QStringLiteral("انتخاب پرسنل"), this);
    auto *personGrid = new QGridLayout(fraPerson);
    optPActive = named(new QRadioButton(QStringLiteral("پرسنل فعال"), fraPerson), QStringLiteral("optPActive"));
    optPInactive = named(new QRadioButton(QStringLiteral("پرسنل غيرفعال"), fraPerson), QStringLiteral("optPInactive"));
    optPBoth = named(new QRadioButton(QStringLiteral("هردو"), fraPerson), QStringLiteral("optPBoth"));
    optPOne = named(new QRadioButton(QStringLiteral("پرسنل خاص"), fraPerson), QStringLiteral("optPOne"));
    dcbPersonel = makeCombo(fraPerson, QStringLiteral("dcbPersonel"));
    personGrid->addWidget(optPActive, 0, 0);
    personGrid->addWidget(optPInactive, 0, 1);
    personGrid->addWidget(optPBoth, 0, 2);
    personGrid->addWidget(optPOne, 1, 0);
    personGrid->addWidget(dcbPersonel, 1, 1, 1, 2);
    layout->addWidget(fraPerson, 2, 0, 1, 3);

    auto *buttons = new QHBoxLayout;
    cmdOk = named(new QPushButton(QStringLiteral("تاييـد"), this), QStringLiteral("cmdOk"));
    cmdExcel = named(new QPushButton(QStringLiteral("ارسال به اكسل"), this), QStringLiteral("cmdExcel"));
    cmdCancel = named(new QPushButton(QStringLiteral("انصـراف"), this), QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdExcel);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 3, 0, 1, 3);

    // The hidden grid of the spreadsheet export.
    m_exportHost = new QWidget(this);
    m_exportHost->setVisible(false);
    layout->addWidget(m_exportHost, 4, 0, 1, 3);

    // Loaded once with every personel row, whatever the status, as "id - family - name" with the
    // id as data. Index -1 leaves nobody chosen, so chosenKey gives -1 until a pick.
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT Personelid, PersonelFamily || ' - ' || PersOnelName FROM personel ORDER BY Personelid")).rows)
        dcbPersonel->addItem(r[0].toString() + QStringLiteral(" - ") + r[1].toString(), r[0]);
    dcbPersonel->setCurrentIndex(-1);

    // The two kind radios are exclusive, so choosing optDates also toggles optAllItems; this one
    // connection covers both choices.
    connect(optAllItems, &QRadioButton::toggled, this, [this] { formChosen(); });
    // Connected to clicked, which a user's click emits but setChecked does not, so the constructor
    // calls breakdownChosen itself after setting the default.
    for (QRadioButton *o : {optAllUnits, optUnit, optSection})
        connect(o, &QRadioButton::clicked, this, [this] { breakdownChosen(); });
    for (QCheckBox *c : {chkActive, chkInactive})
        connect(c, &QCheckBox::toggled, this, [this] { fillPersons(); });
    // breakdownChosen blocks this signal while it refills dcbDep and then calls fillPersons once
    // itself, so no refill runs for each step of clear and add.
    connect(dcbDep, &QComboBox::currentIndexChanged, this, [this] { fillPersons(); });
    // When optOne is switched off, fillPersons returns at once, so the old entries stay in the
    // disabled combo.
    connect(optOne, &QRadioButton::toggled, this, [this](bool on) {
        dcbPersID->setEnabled(on);
        fillPersons();
    });
    connect(optPOne, &QRadioButton::toggled, dcbPersonel, &QWidget::setEnabled);
    connect(cmdOk, &QPushButton::clicked, this, [this] { Print(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { ExportToExcel(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CloseReportScreen(this); });

    // Defaults: both statuses, both inside and outside, all units, everyone, active employees for
    // the dates form, and the all-items form.
    chkActive->setChecked(true);
    chkInactive->setChecked(true);
    chkInside->setChecked(true);
    chkOutside->setChecked(true);
    optAllUnits->setChecked(true);
    optEveryone->setChecked(true);
    // No toggled signal reaches dcbPersID or dcbPersonel at start, because optOne and optPOne stay
    // unchecked. Both combos are therefore disabled by hand.
    dcbPersID->setEnabled(false);
    optPActive->setChecked(true);
    dcbPersonel->setEnabled(false);
    optAllItems->setChecked(true);
    // These explicit calls set dcbDep and the frames' enabled state no matter which signals the
    // defaults fired.
    breakdownChosen();
    formChosen();
    SetupChildForm(this);
}

// Done runs only when an export view was made, and before the unique_ptr destroys that view.
frmrptSabegheKar::~frmrptSabegheKar()
{
    if (m_export)
        m_export->Done();
}

// The all-items form enables its four frames and the export button, and the dates form enables
// only fraPerson. Export can therefore be reached only from the all-items form.
void frmrptSabegheKar::formChosen()
{
    const bool items = optAllItems->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(fraStatus), static_cast<QWidget *>(fraRelated), static_cast<QWidget *>(fraBreakdown),
                       static_cast<QWidget *>(fraFor), static_cast<QWidget *>(cmdExcel)})
        w->setEnabled(items);
    fraPerson->setEnabled(!items);
}

void frmrptSabegheKar::breakdownChosen()
{
    // Signals stay blocked until the list, index and edit text are settled, so fillPersons sees
    // only the final state.
    dcbDep->blockSignals(true);
    dcbDep->clear();
    // Unit lists departments with FlagLife = 1 and section lists sections with isavtive = 1. With
    // all units the combo stays empty and is disabled.
    if (optUnit->isChecked()) {
        for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT Depid, Depname FROM Departeman WHERE FlagLife = 1 ORDER BY Depid")).rows)
            dcbDep->addItem(r[1].toString(), r[0]);
    } else if (optSection->isChecked()) {
        for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT sectionid, sectionname FROM section WHERE isavtive = 1 ORDER BY sectionid")).rows)
            dcbDep->addItem(r[1].toString(), r[0]);
    }
    // Index -1 and empty text keep an entry from the previous list from staying chosen.
    dcbDep->setCurrentIndex(-1);
    dcbDep->setEditText(QString());
    dcbDep->setEnabled(!optAllUnits->isChecked());
    dcbDep->blockSignals(false);
    fillPersons();
}

void frmrptSabegheKar::fillPersons()
{
    // The optOne null check covers calls made while the constructor is still creating controls,
    // since optOne is created after the status checks are connected.
    if (!optOne || !optOne->isChecked())
        return;
    dcbPersID->clear();
    SabegheSelection s = selection();
    // When a unit or location breakdown has nothing chosen in dcbDep, the employee list is built
    // for the whole staff rather than from a -1 key.
    if (s.breakdown != SabegheSelection::Breakdown::All && s.unit < 0)
        s.breakdown = SabegheSelection::Breakdown::All;
    for (const QVariantList &r : SabegheEmployees(m_c, s).rows)
        dcbPersID->addItem(r[0].toString() + QStringLiteral(" - ") + r[1].toString(), r[0]);
    dcbPersID->setCurrentIndex(-1);
    dcbPersID->setEditText(QString());
}

SabegheSelection frmrptSabegheKar::selection() const
{
    SabegheSelection s;
    s.active = chkActive->isChecked();
    s.inactive = chkInactive->isChecked();
    s.inside = chkInside->isChecked();
    s.outside = chkOutside->isChecked();
    s.breakdown = optUnit->isChecked()      ? SabegheSelection::Breakdown::Unit
                  : optSection->isChecked() ? SabegheSelection::Breakdown::Section
                                            : SabegheSelection::Breakdown::All;
    // The unit key is read only for a unit or location breakdown, and the employee key only while
    // optOne is checked; otherwise the SabegheSelection defaults stand.
    if (s.breakdown != SabegheSelection::Breakdown::All)
        s.unit = chosenKey(dcbDep);
    if (optOne->isChecked())
        s.employee = chosenKey(dcbPersID);
    return s;
}

ReportWindow *frmrptSabegheKar::Print()
{
    const QString user = Globals().CurrentUserName;
    try {
        // The dates form does not use SabegheSelection; it reads only fraPerson's radios and
        // combo.
        if (optDates->isChecked()) {
            RowSet rows;
            if (optPOne->isChecked()) {
                const qint64 who = chosenKey(dcbPersonel);
                // With "پرسنل خاص" chosen but no employee resolved in dcbPersonel, a warning is
                // shown and nothing is printed.
                if (who < 0) {
                    ShowMessage(QStringLiteral("لطفا پرسنل مورد نظر خود را انتخاب كنيد."), MsgExclamation, MessageTitle::SystemWarning);
                    return nullptr;
                }
                rows = SabegheDatesOf(m_c, who);
            } else {
                // Active or inactive when that radio is checked; any other case here, in practice
                // optPBoth, gives Both.
                rows = SabegheDates(m_c, optPActive->isChecked() ? SabegheWho::Active : optPInactive->isChecked() ? SabegheWho::Inactive : SabegheWho::Both);
            }
            return ShowReport(MakeSabegheKarReport(m_c, rows, user), window());
        }
        const SabegheSelection s = selection();
        // A non-empty text refuses the selection and is shown as it is.
        const QString refused = CheckSabegheSelection(s, optOne->isChecked());
        if (!refused.isEmpty()) {
            ShowMessage(refused, MsgCritical, MessageTitle::SystemWarning);
            return nullptr;
        }
        return ShowReport(MakeSabeghePersonelReport(m_c, s, user), window());
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

bool frmrptSabegheKar::ExportToExcel()
{
    // The same refusal check as Print, so a selection the report would refuse is not exported
    // either.
    const SabegheSelection s = selection();
    const QString refused = CheckSabegheSelection(s, optOne->isChecked());
    if (!refused.isEmpty()) {
        ShowMessage(refused, MsgCritical, MessageTitle::SystemWarning);
        return false;
    }
    // The button stays disabled during the export to stop a second click, and is enabled again on
    // both the normal path and the DbError path.
    cmdExcel->setEnabled(false);
    try {
        // The previous export view is finished and replaced, so m_export always holds the latest
        // export.
        if (m_export)
            m_export->Done();
        m_export = std::make_unique<CXDataView>(m_c);
        CXDataView &dv = *m_export;
        dv.Init(m_exportHost, nullptr, nullptr, nullptr, 0);
        dv.setTableName(QStringLiteral("vw_SabegheKarReport"));
        // Masking with RightView keeps only the view right from the menu's rights, so this grid
        // cannot edit rows.
        dv.setAccessRight(GetAccessRight(QStringLiteral("mnuSabegheKar")) & RightView);
        const struct {
            const char16_t *name, *caption;
        } cols[] = {{u"PersonelID", u"كد پرسنلي"},        {u"FirstName", u"نام"},         {u"LastName", u"نام خانوادگي"},
                    {u"Status", u"وضعيت پرسنل"},          {u"CompanyName", u"نام شركت"},  {u"Semat", u"سمت"},
                    {u"StartDate", u"تاريخ شروع"},        {u"EndDate", u"تاريخ خاتمه"},   {u"ReasonLeave", u"دليل ترك"},
                    {u"City", u"شهر"},                    {u"SabegheDay", u"تعداد روزهاي سابقه"}, {u"DarsadSabeghe", u"درصد مؤثر در ارزشيابي"},
                    {u"MBS", u"داخل مجموعه"},             {u"JobDesc", u"شغل كنوني پرسنل"}, {u"DepName", u"واحد سازماني"},
                    {u"SecName", u"مكان استقرار"}};
        for (const auto &c : cols) {
            const QString name = QString::fromUtf16(c.name);
            // Status is shown as a two-state frame, and the names ending in "Date" (StartDate,
            // EndDate) get attribute 2. Every other column is a plain text box.
            DvField &f = name == QLatin1String("Status") ? dv.addField(name, QStringLiteral("Frame(غيرفعال,فعال)"))
                : name.endsWith(QLatin1String("Date"))   ? dv.addField(name, QStringLiteral("TextBox"), 2)
                                                         : dv.addField(name, QStringLiteral("TextBox"));
            f.Caption = QString::fromUtf16(c.caption);
        }
        // The filter and its bound values come from the same selection that was checked above, so
        // the export and the printed report select alike.
        const SabegheCondition w = SabegheWhere(s);
        dv.setSQLWhere(w.where, w.binds);
        dv.setSQLOrderBy(QStringLiteral("PersonelID"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        dv.Refresh(false, false);
        QApplication::restoreOverrideCursor();
        DvFlexGrid &g = dv.FlexGrid();
        ExportGridToExcel(this, g, g.rows(), g.Cols(), 1, QString());
    } catch (const DbError &e) {
        // Restores the wait cursor set before Refresh when the failure happens during the load.
        QApplication::restoreOverrideCursor();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
    cmdExcel->setEnabled(true);
    // true here means only that the selection passed the check; a database failure was already
    // reported by message.
    return true;
}
