/*
 * Shows a screen that filters employees' birthdays by year, month or date range, by location, by
 * marital status and by sex. Matching rows go into an embedded data view that can also be exported
 * to Excel. The constructor loads the three ID lists from the database and fills the grid with an
 * initial empty result. selection gathers the form state into a BirthdaySelection, and Show
 * validates it through CheckBirthdaySelection before querying BirthdayRows. The Excel button
 * reuses Show and exports only when it succeeds.
 */
#include "reports/frmrptbirthday.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "reports/screenparts.h"
#include "security/access.h"
#include "session/messages.h"
#include "ui/appearance.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Used as the widget's object name.
const QString kFormName = QStringLiteral("frmrptBirthDay");

QRadioButton *option(QWidget *parent, const QString &caption, const QString &name)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QPushButton *button(QWidget *parent, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

frmrptBirthDay::frmrptBirthDay(Connection &personnel, QWidget *parent)
    : QWidget(parent), m_c(personnel), m_dv(std::make_unique<CXDataView>(personnel))
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("گزارش تاريخ تولد پرسنل"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(QStringLiteral("انتخاب نوع گزارشگيري"), this);
    auto *grid = new QGridLayout(frame);
    layout->addWidget(frame);

    // The period: by year, by month, or a range of dates.
    auto *period = new QGroupBox(frame);
    auto *periodGrid = new QGridLayout(period);
    optYear = option(period, QStringLiteral("براساس سال"), QStringLiteral("optYear"));
    optMonth = option(period, QStringLiteral("براساس ماه"), QStringLiteral("optMonth"));
    optRange = option(period, QStringLiteral("براساس بازه تاريخي"), QStringLiteral("optRange"));
    ListSal = MakeIdList(period, QStringLiteral("ListSal"));
    ListMah = MakeIdList(period, QStringLiteral("ListMah"));
    cmdYearAll = button(period, QStringLiteral("همه"), QStringLiteral("cmdYearAll"));
    cmdYearNone = button(period, QStringLiteral("هيچ"), QStringLiteral("cmdYearNone"));
    cmdMonthAll = button(period, QStringLiteral("همه"), QStringLiteral("cmdMonthAll"));
    cmdMonthNone = button(period, QStringLiteral("هيچ"), QStringLiteral("cmdMonthNone"));
    txtDateFrom = new ShamsiD(period);
    txtDateFrom->setObjectName(QStringLiteral("txtDateFrom"));
    txtDateTo = new ShamsiD(period);
    txtDateTo->setObjectName(QStringLiteral("txtDateTo"));
    periodGrid->addWidget(optYear, 0, 0);
    periodGrid->addWidget(ListSal, 1, 0, 1, 2);
    periodGrid->addWidget(cmdYearAll, 2, 0);
    periodGrid->addWidget(cmdYearNone, 2, 1);
    periodGrid->addWidget(optMonth, 0, 2);
    periodGrid->addWidget(ListMah, 1, 2, 1, 2);
    periodGrid->addWidget(cmdMonthAll, 2, 2);
    periodGrid->addWidget(cmdMonthNone, 2, 3);
    periodGrid->addWidget(optRange, 0, 4, 1, 2);
    periodGrid->addWidget(new QLabel(QStringLiteral("از تاريخ:"), period), 1, 4);
    periodGrid->addWidget(txtDateFrom, 1, 5);
    periodGrid->addWidget(new QLabel(QStringLiteral("تا تاريخ:"), period), 2, 4);
    periodGrid->addWidget(txtDateTo, 2, 5);
    grid->addWidget(period, 0, 0, 1, 3);

    auto *place = new QGroupBox(frame);
    auto *placeBox = new QVBoxLayout(place);
    optAllSections = option(place, QStringLiteral("همه پرسنل شركت"), QStringLiteral("optAllSections"));
    optSections = option(place, QStringLiteral("براساس مكان استقرار"), QStringLiteral("optSections"));
    ListSection = MakeIdList(place, QStringLiteral("ListSection"));
    placeBox->addWidget(optAllSections);
    placeBox->addWidget(optSections);
    placeBox->addWidget(ListSection);
    grid->addWidget(place, 1, 0);

    auto *marital = new QGroupBox(frame);
    auto *maritalBox = new QVBoxLayout(marital);
    optAllMarital = option(marital, QStringLiteral("همه پرسنل شركت"), QStringLiteral("optAllMarital"));
    optSingle = option(marital, QStringLiteral("افراد مجرد"), QStringLiteral("optSingle"));
    optMarried = option(marital, QStringLiteral("افراد متاهل"), QStringLiteral("optMarried"));
    for (QWidget *w : {optAllMarital, optSingle, optMarried})
        maritalBox->addWidget(w);
    grid->addWidget(marital, 1, 1);

    auto *sex = new QGroupBox(frame);
    auto *sexBox = new QVBoxLayout(sex);
    optAllSex = option(sex, QStringLiteral("همه پرسنل شركت"), QStringLiteral("optAllSex"));
    optMen = option(sex, QStringLiteral("فقط آقايان"), QStringLiteral("optMen"));
    optWomen = option(sex, QStringLiteral("فقط خانمها"), QStringLiteral("optWomen"));
    for (QWidget *w : {optAllSex, optMen, optWomen})
        sexBox->addWidget(w);
    grid->addWidget(sex, 1, 2);

    auto *buttons = new QHBoxLayout;
    cmdShow = button(this, QStringLiteral("نمايش"), QStringLiteral("cmdShow"));
    cmdExcel = button(this, QStringLiteral("ارسال به Excel"), QStringLiteral("cmdExcel"));
    cmdBack = button(this, QStringLiteral("بازگشت"), QStringLiteral("cmdBack"));
    buttons->addStretch();
    buttons->addWidget(cmdShow);
    buttons->addWidget(cmdExcel);
    buttons->addWidget(cmdBack);
    layout->addLayout(buttons);

    auto *picMain = new QWidget(this);
    picMain->setObjectName(QStringLiteral("PicMain"));
    layout->addWidget(picMain, 1);
    // The data view draws into PicMain, which takes the stretch in the layout so the grid gets the
    // spare height.
    m_dv->Init(picMain, nullptr, nullptr, nullptr, 127);
    // Only the view-right bit of the menu's access rights is passed on to the data view.
    m_dv->setAccessRight(GetAccessRight(QStringLiteral("mnurptbirthDay")) & RightView);

    // The lists, from the database.
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT sectionid, sectionname FROM section WHERE isavtive = 1 ORDER BY sectionid")).rows)
        AddIdItem(ListSection, r[0].toLongLong(), r[1].toString());
    for (const BirthdayListItem &y : BirthdayYears(m_c))
        AddIdItem(ListSal, y.id.toLongLong(), y.text);
    for (const BirthdayListItem &m : BirthdayMonths(m_c))
        AddIdItem(ListMah, m.id.toLongLong(), m.text);

    for (QRadioButton *o : {optYear, optMonth, optRange})
        connect(o, &QRadioButton::clicked, this, [this] { periodChosen(); });
    // The section list is enabled exactly while "by location" is checked, following each toggle of
    // that option.
    connect(optSections, &QRadioButton::toggled, ListSection, &QWidget::setEnabled);
    connect(cmdYearAll, &QPushButton::clicked, this, [this] { SelectAllItems(ListSal, true); });
    connect(cmdYearNone, &QPushButton::clicked, this, [this] { SelectAllItems(ListSal, false); });
    connect(cmdMonthAll, &QPushButton::clicked, this, [this] { SelectAllItems(ListMah, true); });
    connect(cmdMonthNone, &QPushButton::clicked, this, [this] { SelectAllItems(ListMah, false); });
    connect(cmdShow, &QPushButton::clicked, this, [this] { Show(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] {
        // Export runs only after a successful Show, so it always exports the rows that were just
        // queried; a refused or failed query exports nothing.
        if (!Show())
            return;
        DvFlexGrid &g = m_dv->FlexGrid();
        ExportGridToExcel(this, g, g.rows(), g.Cols(), 1, QString());
    });
    connect(cmdBack, &QPushButton::clicked, this, [this] { CloseReportScreen(this); });

    const QString today = TodayShamsi(QStringLiteral("LONG"));
    txtDateFrom->setDateString(today);
    txtDateTo->setDateString(today);
    optYear->setChecked(true);
    optAllSections->setChecked(true);
    // Set by hand because the toggled connection fires only on changes, and optSections starts
    // unchecked.
    ListSection->setEnabled(false);
    optAllMarital->setChecked(true);
    optAllSex->setChecked(true);
    // Applies the year mode to the lists, buttons and date fields.
    periodChosen();
    // Empty until "نمايش".
    BirthdaySelection none;
    // The placeholder selection is a range whose "from" value is "1" and "to" value is "0", passed
    // through BirthdayRows and ShowRows like a real query.
    none.period = BirthdaySelection::Period::Range;
    none.from = QStringLiteral("1");
    none.to = QStringLiteral("0");
    ShowRows(*m_dv, BirthdayRows(m_c, none));
    SetupChildForm(this);
    resize(900, 650);
}

// Done is called on the data view while this widget and its PicMain child still exist, before the
// unique_ptr destroys the view.
frmrptBirthDay::~frmrptBirthDay()
{
    m_dv->Done();
}

// Enables only the controls of the checked period mode. Choosing year or month also clears that
// mode's list, so each switch starts with nothing selected.
void frmrptBirthDay::periodChosen()
{
    const bool range = optRange->isChecked();
    ListSal->setEnabled(optYear->isChecked());
    ListMah->setEnabled(optMonth->isChecked());
    for (QPushButton *b : {cmdYearAll, cmdYearNone})
        b->setEnabled(optYear->isChecked());
    for (QPushButton *b : {cmdMonthAll, cmdMonthNone})
        b->setEnabled(optMonth->isChecked());
    txtDateFrom->setEnabled(range);
    txtDateTo->setEnabled(range);
    if (optYear->isChecked())
        SelectAllItems(ListSal, false);
    if (optMonth->isChecked())
        SelectAllItems(ListMah, false);
}

// All fields are filled whatever the period mode, including both lists and both dates;
// CheckBirthdaySelection and BirthdayRows decide which fields apply.
BirthdaySelection frmrptBirthDay::selection() const
{
    BirthdaySelection s;
    s.period = optYear->isChecked() ? BirthdaySelection::Period::Year
        : optMonth->isChecked()     ? BirthdaySelection::Period::Month
                                    : BirthdaySelection::Period::Range;
    for (qint64 y : SelectedIds(ListSal))
        s.years << QString::number(y);
    for (qint64 m : SelectedIds(ListMah))
        s.months << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    s.from = ReportDateOf(txtDateFrom);
    s.to = ReportDateOf(txtDateTo);
    // Marital filter: single gives 0, married gives 1, and "all" gives -1. The sex filter below
    // uses the same scheme, with men 0 and women 1.
    s.married = optSingle->isChecked() ? 0 : optMarried->isChecked() ? 1 : -1;
    s.sex = optMen->isChecked() ? 0 : optWomen->isChecked() ? 1 : -1;
    s.bySection = optSections->isChecked();
    s.sections = SelectedIds(ListSection);
    return s;
}

bool frmrptBirthDay::Show()
{
    const BirthdaySelection s = selection();
    // A non-empty string from CheckBirthdaySelection is the refusal message; the database is not
    // queried in that case.
    const QString refused = CheckBirthdaySelection(s);
    if (!refused.isEmpty()) {
        ShowMessage(refused, MsgExclamation, MessageTitle::System);
        return false;
    }
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const RowSet rows = BirthdayRows(m_c, s);
        // The new rows replace the grid contents, and the columns are then resized to fit them.
        ShowRows(*m_dv, rows);
        m_dv->FlexGrid().AutoSize();
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const DbError &e) {
        // The wait cursor is restored on this path too, so the error message appears with the
        // normal cursor.
        QApplication::restoreOverrideCursor();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
}
