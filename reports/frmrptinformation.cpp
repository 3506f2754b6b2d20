/*
 * Builds the personnel information report screen: an information kind, a date range, active or
 * inactive staff, one location or a set of units, and employment types for contract ends. The
 * constructor fills the location, unit and employment lists from the database, then sets the
 * starting choices. RunReport turns the controls into an InfoSelection through selection() and
 * checks it. The women-by-unit kind opens its report directly. Every other kind reads rows into
 * the grid and, for printable kinds, offers to print those same rows. ExportToExcel sends the grid
 * to a spreadsheet, but only after a report has filled it.
 */
#include "reports/frmrptinformation.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "report/reportwindow.h"
#include "reports/screenparts.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kFormName = QStringLiteral("frmrptInformationPersonel");
// Key for the access-right lookup that limits the grid to viewing.
const QString kMenuItem = QStringLiteral("mnu313");

} // namespace

frmrptInformationPersonel::frmrptInformationPersonel(Connection &personnel, QWidget *parent)
    : QWidget(parent), m_c(personnel), m_dv(std::make_unique<CXDataView>(personnel))
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("گزارشات اطلاعات پرسنلي"));
    setProperty("helpTopic", QStringLiteral("Html\\Re Information Personeli.htm"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    // Which information.
    auto *fraKind = new QGroupBox(QStringLiteral("بر اساس"), this);
    auto *kindGrid = new QGridLayout(fraKind);
    const QList<InfoKind> kinds = InfoKinds();
    // Button i stands for kinds[i]; chosenKind() depends on this index match. Buttons go two per
    // row: index 3 lands at row 3/2 = 1, column 3%2 = 1.
    for (int i = 0; i < kinds.size(); ++i) {
        auto *o = new QRadioButton(InfoCaption(kinds[i]), fraKind);
        o->setObjectName(QStringLiteral("optKind%1").arg(i));
        kindGrid->addWidget(o, i / 2, i % 2);
        optKind << o;
        // toggled fires for the button being unchecked as well as the one being checked; filtering
        // on true runs kindChosen once per switch.
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                kindChosen();
        });
    }
    // Stretch factors 2, 1 and 2 give the kind box and the two lists twice the width of the middle
    // column.
    top->addWidget(fraKind, 2);

    auto *side = new QVBoxLayout;
    top->addLayout(side, 1);
    auto *dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("  از تاريخ"), this), 0, 0);
    DateF = new ShamsiD(this);
    DateF->setObjectName(QStringLiteral("DateF"));
    dates->addWidget(DateF, 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("  تا تاريخ "), this), 1, 0);
    DateT = new ShamsiD(this);
    DateT->setObjectName(QStringLiteral("DateT"));
    dates->addWidget(DateT, 1, 1);
    side->addLayout(dates);

    auto *fraStatus = new QGroupBox(QStringLiteral("وضعيت پرسنل"), this);
    auto *statusRow = new QHBoxLayout(fraStatus);
    optActive = new QRadioButton(QStringLiteral("پرسنل فعال"), fraStatus);
    optActive->setObjectName(QStringLiteral("optActive"));
    optInactive = new QRadioButton(QStringLiteral("پرسنل غير فعال"), fraStatus);
    optInactive->setObjectName(QStringLiteral("optInactive"));
    statusRow->addWidget(optActive);
    statusRow->addWidget(optInactive);
    side->addWidget(fraStatus);

    auto *fraPlace = new QGroupBox(QStringLiteral("بر اساس مكان استقرار"), this);
    auto *placeGrid = new QGridLayout(fraPlace);
    optAllSections = new QRadioButton(QStringLiteral("همگي پرسنل"), fraPlace);
    optAllSections->setObjectName(QStringLiteral("optAllSections"));
    optSection = new QRadioButton(QStringLiteral("انتخاب مكان استقرار"), fraPlace);
    optSection->setObjectName(QStringLiteral("optSection"));
    DCbsec = new QComboBox(fraPlace);
    DCbsec->setObjectName(QStringLiteral("DCbsec"));
    placeGrid->addWidget(optAllSections, 0, 0);
    placeGrid->addWidget(optSection, 1, 0);
    placeGrid->addWidget(DCbsec, 1, 1);
    side->addWidget(fraPlace);

    auto *lists = new QHBoxLayout;
    auto *fraUnits = new QGroupBox(QStringLiteral("واحد سازماني"), this);
    lstDeparteman = MakeIdList(fraUnits, QStringLiteral("lstDeparteman"));
    (new QVBoxLayout(fraUnits))->addWidget(lstDeparteman);
    auto *fraTypes = new QGroupBox(QStringLiteral(" نوع همكاري"), this);
    lstStekhdam = MakeIdList(fraTypes, QStringLiteral("lstStekhdam"));
    (new QVBoxLayout(fraTypes))->addWidget(lstStekhdam);
    lists->addWidget(fraUnits);
    lists->addWidget(fraTypes);
    top->addLayout(lists, 2);

    auto *buttons = new QHBoxLayout;
    cmdReport = new QPushButton(QStringLiteral("گــــــــزارش"), this);
    cmdReport->setObjectName(QStringLiteral("cmdReport"));
    cmdExcel = new QPushButton(QStringLiteral("ارسال به اكسل"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    buttons->addStretch();
    buttons->addWidget(cmdReport);
    buttons->addWidget(cmdExcel);
    layout->addLayout(buttons);

    // The result: hidden until the first report.
    picResult = new QWidget(this);
    picResult->setObjectName(QStringLiteral("picResult"));
    picResult->setVisible(false);
    layout->addWidget(picResult, 1);
    // The grid is hosted inside picResult, so hiding picResult hides the grid too.
    m_dv->Init(picResult, nullptr, nullptr, nullptr, 127);
    // The bitwise AND keeps only the view bit of the menu item's rights.
    m_dv->setAccessRight(GetAccessRight(kMenuItem) & RightView);

    // The lists.
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT sectionid, sectionname FROM section WHERE isavtive = 1 ORDER BY sectionid")).rows)
        DCbsec->addItem(r[1].toString(), r[0]);
    // Only departments with flagLife = 1 are offered.
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT DepId, DepName FROM Departeman WHERE flagLife = 1 ORDER BY DepId")).rows)
        AddIdItem(lstDeparteman, r[0].toLongLong(), r[1].toString());
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT stekhdamid, stekhdamname FROM Stekhdam ORDER BY stekhdamid")).rows)
        AddIdItem(lstStekhdam, r[0].toLongLong(), r[1].toString());

    // Both buttons trigger placeChosen, so it runs twice per switch. This does no harm because it
    // reads only optSection's current state.
    connect(optAllSections, &QRadioButton::toggled, this, [this] { placeChosen(); });
    connect(optSection, &QRadioButton::toggled, this, [this] { placeChosen(); });
    connect(cmdReport, &QPushButton::clicked, this, [this] { RunReport(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { ExportToExcel(); });

    // Start: the first day of this year to today, active staff, every
    // location, the latest education.
    const QString today = TodayShamsi(QStringLiteral("LONG"));
    // Takes the first four characters of today's long date as the year and appends 0101, giving
    // that year's first day.
    DateF->setDateString(today.left(4) + QStringLiteral("0101"));
    DateT->setDateString(today);
    optActive->setChecked(true);
    optAllSections->setChecked(true);
    // Called directly so the enabled states are right even if setChecked emitted no toggle; the
    // same holds for kindChosen below.
    placeChosen();
    optKind.first()->setChecked(true);
    kindChosen();
    SetupChildForm(this);
}

frmrptInformationPersonel::~frmrptInformationPersonel()
{
    // Lets the view release its grid before the unique_ptr destroys it.
    m_dv->Done();
}

void frmrptInformationPersonel::kindChosen()
{
    // The employment-type list is only usable for contract ends, matching selection(), which reads
    // it only for that kind.
    lstStekhdam->setEnabled(chosenKind() == InfoKind::ContractEnd);
}

void frmrptInformationPersonel::placeChosen()
{
    const bool one = optSection->isChecked();
    DCbsec->setEnabled(one);
    // Clears any chosen section so no stale choice remains; selection() ignores the combo unless
    // optSection is checked.
    if (!one)
        DCbsec->setCurrentIndex(-1);
    // A single location and the unit list exclude each other: exactly one of the two is enabled.
    lstDeparteman->setEnabled(!one);
}

InfoKind frmrptInformationPersonel::chosenKind() const
{
    const QList<InfoKind> kinds = InfoKinds();
    for (int i = 0; i < optKind.size(); ++i)
        if (optKind[i]->isChecked())
            return kinds[i];
    // Falls back to Education when no button is checked.
    return InfoKind::Education;
}

InfoSelection frmrptInformationPersonel::selection() const
{
    InfoSelection s;
    s.kind = chosenKind();
    // Any state other than optActive checked maps to 0.
    s.status = optActive->isChecked() ? 1 : 0;
    if (optSection->isChecked()) {
        // With no item chosen (index -1), s.section keeps its default, and RunReport then refuses
        // with the location message.
        if (DCbsec->currentIndex() >= 0)
            s.section = DCbsec->currentData().toLongLong();
    } else {
        s.units = SelectedIds(lstDeparteman);
    }
    if (s.kind == InfoKind::ContractEnd)
        s.employmentTypes = SelectedIds(lstStekhdam);
    s.from = ReportDateOf(DateF);
    s.to = ReportDateOf(DateT);
    return s;
}

ReportWindow *frmrptInformationPersonel::RunReport()
{
    const InfoSelection s = selection();
    // An empty string means the selection passed; otherwise the text is shown as the refusal
    // message.
    const QString refused = CheckInfoSelection(s);
    if (!refused.isEmpty()) {
        ShowMessage(refused, MsgExclamation, InfoCheckTitle(s));
        return nullptr;
    }
    if (optSection->isChecked() && !s.section) {
        ShowMessage(QStringLiteral("لطفا مكان استقرار پرسنل خود را وارد كنيد."), MsgExclamation, MessageTitle::System);
        DCbsec->setFocus();
        return nullptr;
    }
    const QString user = Globals().CurrentUserName;
    try {
        // The women report skips the grid and the wait cursor entirely and returns its own window.
        if (s.kind == InfoKind::Women)
            return ShowReport(MakeWomenByUnitReport(m_c, user), window());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RowSet rows;
        // The inner catch restores the cursor on any exception and rethrows. A DbError then
        // reaches the outer handler; other exception types leave RunReport.
        try {
            rows = ReadInfoRows(m_c, s);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        // Shown before the rows are loaded; ExportToExcel tests this visibility to know a report
        // has run.
        picResult->setVisible(true);
        ShowRows(*m_dv, rows, InfoColumnCaption);
        m_dv->FlexGrid().AutoSize();
        // Restored before the print question, so the dialog does not appear under a wait cursor.
        QApplication::restoreOverrideCursor();
        // Kinds that are not printed stop here with the grid filled and no window returned.
        if (!InfoPrinted(s.kind))
            return nullptr;
        if (!CurrentPrompts().question(QStringLiteral("آيا مايل به چاپ گزارش ميباشيد ؟"), TitleText(MessageTitle::System), this))
            return nullptr;
        // Passes the rows already read, so the printed report matches the grid without a second
        // query.
        return ShowReport(MakeInfoReport(m_c, s, rows, user), window());
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

void frmrptInformationPersonel::ExportToExcel()
{
    // Refuses before any report has run (picResult still hidden) and when the last report returned
    // no data rows.
    if (!picResult->isVisible() || m_dv->DataRows() == 0) {
        ShowMessage(QStringLiteral("هيچ ركوردي براي ارسال وجود ندارد ."), MsgExclamation, QStringLiteral("پرسنلي"));
        return;
    }
    DvFlexGrid &grid = m_dv->FlexGrid();
    // Exports every row and column the grid currently holds.
    ExportGridToExcel(this, grid, grid.rows(), grid.Cols(), 1, QString());
}
