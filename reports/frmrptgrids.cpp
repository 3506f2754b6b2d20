/*
 * Builds five grid-based personnel report screens on the CXDataView grid: language skills, a month
 * view with master and detail grids, active and inactive personnel, activity areas, and fields of
 * study. Filter controls are read into a selection struct and passed to a row or condition
 * builder. The result is shown in the grid, exported to a spreadsheet or turned into a printed
 * report. Helpers in the anonymous namespace name widgets, export a grid, and load or save each
 * user's column choices keyed by form name and optional grid name. The activity screen creates its
 * data view only on first show and rebuilds it on every later one.
 */
#include "reports/frmrptgrids.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "dataview/frmshowhidecols.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "report/gridprint.h"
#include "report/reportwindow.h"
#include "reports/reportparts.h"
#include "reports/rptbirthday.h"
#include "reports/screenparts.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sets the Qt object name and returns the widget, so creating and naming it fit in one expression.
template <typename T>
T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

QPushButton *button(QWidget *parent, const QString &caption, const QString &name)
{
    return named(new QPushButton(caption, parent), name);
}

QRadioButton *option(QWidget *parent, const QString &caption, const QString &name)
{
    return named(new QRadioButton(caption, parent), name);
}

// Exports the whole grid, passing its own row and column counts.
void exportGrid(QWidget *owner, CXDataView &dv)
{
    DvFlexGrid &g = dv.FlexGrid();
    ExportGridToExcel(owner, g, g.rows(), g.Cols(), 1, QString());
}

// Opens the column chooser modally on the grid, then saves the grid's column settings for the
// current user under formName and gridName, the same key loadColumns reads. With no main
// connection nothing is saved.
void chooseColumns(QWidget *owner, CXDataView &dv, const QString &formName, const QString &gridName = QString())
{
    frmShowHideCols chooser(owner);
    chooser.ShowCols(dv.FlexGrid());
    chooser.exec();
    ProcessGlobals &g = Globals();
    if (g.MainConnection)
        frmShowHideCols::SaveColsSetting(*g.MainConnection, g.CurrentUserId, dv.FlexGrid(), formName, gridName);
}

// Applies the current user's saved column settings. Callers run it after ShowRows, so the columns
// it acts on are present.
void loadColumns(CXDataView &dv, const QString &formName, const QString &gridName = QString())
{
    ProcessGlobals &g = Globals();
    if (g.MainConnection)
        frmShowHideCols::LoadColsSetting(*g.MainConnection, g.CurrentUserId, dv.FlexGrid(), formName, gridName);
}

// The report grid look: merged first column, right-aligned columns, sized
// to their texts.
void reportGridLook(CXDataView &dv, bool mergeFirst)
{
    DvFlexGrid &g = dv.FlexGrid();
    // Column 0 is skipped: alignment starts at 1, the same column that is merged below.
    for (int c = 1; c < g.Cols(); ++c)
        g.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    g.setMergeCol(1, mergeFirst);
    g.setWordWrap(true);
    g.AutoSize();
}

// Builds the header for printed grids from the company name read over the connection, the
// signed-in user's name and the given title.
StandardHeader headerOf(Connection &c, const QString &title)
{
    StandardHeader h;
    h.company = CompanyNameOf(c);
    h.user = Globals().CurrentUserName;
    h.title = title;
    return h;
}

} // namespace

// ---------------------------------------------------------------------------
// Language skills

FrmRptPersonelLanguageSkill::FrmRptPersonelLanguageSkill(Connection &personnel, QWidget *parent)
    : QWidget(parent), m_c(personnel), m_dv(std::make_unique<CXDataView>(personnel))
{
    // Three lookup boxes (languages, skills with levels, certificates) plus a mode, a place and a
    // status filter feed selection(). The grid below shows the resulting LanguageSkillRows.
    setObjectName(QStringLiteral("FrmRptPersonelLanguageSkill"));
    setWindowTitle(QStringLiteral("گزارش مهارت زبان هاي خارجي پرسنل"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    layout->addLayout(lists);
    auto *fraLang = new QGroupBox(QStringLiteral("زبان"), this);
    // Lists are built by MakeIdList and filled with AddIdItem below, and SelectedIds reads their
    // chosen ids back in selection().
    lstLanguages = MakeIdList(fraLang, QStringLiteral("lstLanguages"));
    (new QVBoxLayout(fraLang))->addWidget(lstLanguages);
    auto *fraSkill = new QGroupBox(QStringLiteral("مهارت و سطح زبان"), this);
    lstSkill = MakeIdList(fraSkill, QStringLiteral("lstSkill"));
    lstSkillType = MakeIdList(fraSkill, QStringLiteral("lstSkillType"));
    auto *skillBox = new QHBoxLayout(fraSkill);
    skillBox->addWidget(lstSkill);
    skillBox->addWidget(lstSkillType);
    auto *fraCert = new QGroupBox(QStringLiteral("مدارك"), this);
    lstCertificate = MakeIdList(fraCert, QStringLiteral("lstCertificate"));
    (new QVBoxLayout(fraCert))->addWidget(lstCertificate);
    lists->addWidget(fraLang);
    lists->addWidget(fraSkill);
    lists->addWidget(fraCert);

    auto *options = new QHBoxLayout;
    layout->addLayout(options);
    auto *fraMode = new QGroupBox(this);
    auto *modeBox = new QVBoxLayout(fraMode);
    optSkill = option(fraMode, QStringLiteral("مهارت"), QStringLiteral("optSkill"));
    optCertificate = option(fraMode, QStringLiteral("مدارك"), QStringLiteral("optCertificate"));
    optBoth = option(fraMode, QStringLiteral("هر دو"), QStringLiteral("optBoth"));
    for (QWidget *w : {optSkill, optCertificate, optBoth})
        modeBox->addWidget(w);
    auto *fraPlace = new QGroupBox(this);
    auto *placeBox = new QVBoxLayout(fraPlace);
    optAllSections = option(fraPlace, QStringLiteral("همه پرسنل"), QStringLiteral("optAllSections"));
    optSection = option(fraPlace, QStringLiteral("محل استقرار"), QStringLiteral("optSection"));
    dcbSec = named(new QComboBox(fraPlace), QStringLiteral("dcbSec"));
    placeBox->addWidget(optAllSections);
    placeBox->addWidget(optSection);
    placeBox->addWidget(dcbSec);
    auto *fraStatus = new QGroupBox(this);
    auto *statusBox = new QVBoxLayout(fraStatus);
    optActive = option(fraStatus, QStringLiteral("نمايش پرسنل فعال"), QStringLiteral("optActive"));
    optInactive = option(fraStatus, QStringLiteral("نمايش پرسنل غير فعال"), QStringLiteral("optInactive"));
    optAll = option(fraStatus, QStringLiteral("همه"), QStringLiteral("optAll"));
    for (QWidget *w : {optActive, optInactive, optAll})
        statusBox->addWidget(w);
    options->addWidget(fraMode);
    options->addWidget(fraPlace);
    options->addWidget(fraStatus);
    auto *buttons = new QVBoxLayout;
    cmdReport = button(this, QStringLiteral("گزارش"), QStringLiteral("cmdReport"));
    cmdExcel = button(this, QStringLiteral("ارسال به اكسل"), QStringLiteral("cmdExcel"));
    cmdColumns = button(this, QStringLiteral("نمايش ستونها"), QStringLiteral("cmdColumns"));
    cmdFont = button(this, QStringLiteral("انتخاب فونت گزارش"), QStringLiteral("cmdFont"));
    cmdTitleFont = button(this, QStringLiteral("انتخاب فونت تيتر گزارش"), QStringLiteral("cmdTitleFont"));
    cmdPrint = button(this, QStringLiteral("چاپ"), QStringLiteral("cmdPrint"));
    cmdPrint->setEnabled(false);
    cmdBack = button(this, QStringLiteral("بازگشت"), QStringLiteral("cmdBack"));
    for (QWidget *w : {cmdReport, cmdExcel, cmdColumns, cmdFont, cmdTitleFont, cmdPrint, cmdBack})
        buttons->addWidget(w);
    options->addLayout(buttons);

    auto *grid = new QWidget(this);
    auto *nav = new QWidget(this);
    layout->addWidget(grid, 1);
    layout->addWidget(nav);
    m_dv->Init(grid, nullptr, nullptr, nav, 64);
    // The grid gets only the view bit of the user's right on the menu entry.
    m_dv->setAccessRight(GetAccessRight(QStringLiteral("mnuRptPersonelLanguageSkill")) & RightView);

    // All four lists are filled from their lookup functions once, when the screen opens.
    for (const IdText &i : LanguageList(m_c))
        AddIdItem(lstLanguages, i.id, i.text);
    for (const IdText &i : LanguageSkillList(m_c))
        AddIdItem(lstSkill, i.id, i.text);
    for (const IdText &i : LanguageLevelList(m_c))
        AddIdItem(lstSkillType, i.id, i.text);
    for (const IdText &i : LanguageCertificateList(m_c))
        AddIdItem(lstCertificate, i.id, i.text);
    // Only sections with isavtive = 1 are offered, and each id is stored as item data for
    // selection().
    for (const QVariantList &r : m_c.rows(QStringLiteral("SELECT SectionID, SectionName FROM section WHERE isavtive = 1 ORDER BY SectionID")).rows)
        dcbSec->addItem(r[1].toString(), r[0]);
    dcbSec->setCurrentIndex(-1);

    for (QRadioButton *o : {optSkill, optCertificate, optBoth})
        connect(o, &QRadioButton::toggled, this, [this] { modeChosen(); });
    connect(optSection, &QRadioButton::toggled, dcbSec, &QWidget::setEnabled);
    connect(cmdReport, &QPushButton::clicked, this, [this] { Report(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { exportGrid(this, *m_dv); });
    connect(cmdColumns, &QPushButton::clicked, this, [this] { chooseColumns(this, *m_dv, objectName()); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { CloseReportScreen(this); });
    // The fonts of the grid's cells and of its caption row.
    connect(cmdFont, &QPushButton::clicked, this, [this] {
        // Fonts apply to the visible grid at once. With no grid, or when the prompt returns no
        // font, nothing changes.
        if (QTableView *grid = m_dv->Grid())
            if (const auto f = CurrentPrompts().font(grid->font(), QStringLiteral("انتخاب فونت گزارش"), this))
                grid->setFont(*f);
    });
    connect(cmdTitleFont, &QPushButton::clicked, this, [this] {
        if (QTableView *grid = m_dv->Grid())
            if (const auto f = CurrentPrompts().font(grid->horizontalHeader()->font(), QStringLiteral("انتخاب فونت تيتر گزارش"), this))
                grid->horizontalHeader()->setFont(*f);
    });

    // Defaults are set after the connections: both modes, all sections and active staff.
    // modeChosen is then called directly so the lists match.
    optBoth->setChecked(true);
    optAllSections->setChecked(true);
    // optSection starts unchecked and so never emits toggled here, which means the section combo
    // must be disabled by hand.
    dcbSec->setEnabled(false);
    optActive->setChecked(true);
    modeChosen();
    // The columns before the first report.
    ShowRows(*m_dv, m_c.rows(QStringLiteral("SELECT * FROM vw_PersonelLanguageSkill LIMIT 0")), ViewColumnCaption);
    HideGridColumns(*m_dv, {QStringLiteral("_H_I_D_D_E_N_")});
    // After each ShowRows in Report, the hide, saved-column and look steps run again in this same
    // order, so a new row set looks like this first, empty one.
    loadColumns(*m_dv, objectName());
    reportGridLook(*m_dv, true);
    SetupChildForm(this);
    resize(1000, 650);
}

FrmRptPersonelLanguageSkill::~FrmRptPersonelLanguageSkill() { m_dv->Done(); }

// Skill mode disables the certificate list, certificate mode disables the skill and level lists,
// and Both leaves all three on. For example, with optCertificate checked, lstSkill and
// lstSkillType are disabled and lstCertificate is enabled.
void FrmRptPersonelLanguageSkill::modeChosen()
{
    lstSkill->setEnabled(!optCertificate->isChecked());
    lstSkillType->setEnabled(!optCertificate->isChecked());
    lstCertificate->setEnabled(!optSkill->isChecked());
}

// The section is copied only when the place option is on and the combo has a current item. Status
// is 1 for active, 0 for inactive and -1 for all, and each list contributes its selected ids.
LanguageSkillSelection FrmRptPersonelLanguageSkill::selection() const
{
    LanguageSkillSelection s;
    s.mode = optSkill->isChecked() ? LanguageSkillSelection::Mode::Skill
        : optCertificate->isChecked() ? LanguageSkillSelection::Mode::Certificate
                                      : LanguageSkillSelection::Mode::Both;
    if (optSection->isChecked() && dcbSec->currentIndex() >= 0)
        s.section = dcbSec->currentData().toLongLong();
    s.languages = SelectedIds(lstLanguages);
    s.skills = SelectedIds(lstSkill);
    s.levels = SelectedIds(lstSkillType);
    s.certificates = SelectedIds(lstCertificate);
    s.status = optActive->isChecked() ? 1 : optInactive->isChecked() ? 0 : -1;
    return s;
}

bool FrmRptPersonelLanguageSkill::Report()
{
    const LanguageSkillSelection s = selection();
    // With the place option on and no section chosen, selection() left section unset, so the
    // report is refused before any query.
    if (optSection->isChecked() && !s.section) {
        ShowMessage(QStringLiteral("مكان استقرار را مشخص نمائيد"), MsgExclamation, MessageTitle::System);
        return false;
    }
    try {
        // A failing LanguageSkillRows throws before ShowRows is reached, so the grid keeps its
        // earlier rows.
        ShowRows(*m_dv, LanguageSkillRows(m_c, s), ViewColumnCaption);
        HideGridColumns(*m_dv, {QStringLiteral("_H_I_D_D_E_N_")});
        loadColumns(*m_dv, objectName());
        reportGridLook(*m_dv, true);
        return true;
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
}

// ---------------------------------------------------------------------------
// The multi-dimensional month view

FrmOLAPView::FrmOLAPView(Connection &personnel, QWidget *parent)
    : QWidget(parent), m_c(personnel), m_master(std::make_unique<CXDataView>(personnel)), m_detail(std::make_unique<CXDataView>(personnel))
{
    // The master grid sits above the detail grid, and both are reloaded for the chosen year and
    // month. The detail grid is the one that is exported, column-chosen and printed.
    setObjectName(QStringLiteral("FrmOLAPView"));
    setWindowTitle(QStringLiteral("گزارش OLAP"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("سال:"), this));
    cmbYear = named(new QComboBox(this), QStringLiteral("cmbYear"));
    top->addWidget(cmbYear);
    top->addWidget(new QLabel(QStringLiteral("ماه:"), this));
    cmbMonth = named(new QComboBox(this), QStringLiteral("cmbMonth"));
    top->addWidget(cmbMonth);
    auto *paper = new QGroupBox(this);
    auto *paperBox = new QHBoxLayout(paper);
    opt80 = option(paper, QStringLiteral("80 ستوني"), QStringLiteral("opt80"));
    opt132 = option(paper, QStringLiteral("132ستوني"), QStringLiteral("opt132"));
    optA4 = option(paper, QStringLiteral("A4"), QStringLiteral("optA4"));
    optA5 = option(paper, QStringLiteral("A5"), QStringLiteral("optA5"));
    for (QWidget *w : {opt80, opt132, optA4, optA5})
        paperBox->addWidget(w);
    auto *turn = new QGroupBox(this);
    auto *turnBox = new QHBoxLayout(turn);
    optLandscape = option(turn, QStringLiteral("صفحه گزارش افقي "), QStringLiteral("optLandscape"));
    optPortrait = option(turn, QStringLiteral("صفحه گزارش عمودي"), QStringLiteral("optPortrait"));
    turnBox->addWidget(optLandscape);
    turnBox->addWidget(optPortrait);
    top->addWidget(paper);
    top->addWidget(turn);
    auto *buttons = new QHBoxLayout;
    cmdExcel = button(this, QStringLiteral("ارسال به اكسل"), QStringLiteral("cmdExcel"));
    cmdFont = button(this, QStringLiteral("انتخاب فونت گزارش"), QStringLiteral("cmdFont"));
    cmdTitleFont = button(this, QStringLiteral("انتخاب فونت   تيتر گزارش"), QStringLiteral("cmdTitleFont"));
    cmdColumns = button(this, QStringLiteral("نمايش ستونها"), QStringLiteral("cmdColumns"));
    cmdPrint = button(this, QStringLiteral("چاپ"), QStringLiteral("cmdPrint"));
    cmdBack = button(this, QStringLiteral("بازگشت"), QStringLiteral("cmdBack"));
    for (QWidget *w : {cmdExcel, cmdFont, cmdTitleFont, cmdColumns, cmdPrint, cmdBack})
        buttons->addWidget(w);
    buttons->addStretch();
    layout->addLayout(buttons);
    auto *picMaster = new QWidget(this);
    picMaster->setMinimumHeight(140);
    auto *picDetail = new QWidget(this);
    auto *nav = new QWidget(this);
    layout->addWidget(picMaster);
    layout->addWidget(picDetail, 1);
    layout->addWidget(nav);
    m_master->Init(picMaster, nullptr, nullptr, nullptr, 127);
    m_detail->Init(picDetail, nullptr, nullptr, nav, 64);
    // Both grids share the view bit of the user's right on the menu entry.
    const int right = GetAccessRight(QStringLiteral("mnuOlapView")) & RightView;
    m_master->setAccessRight(right);
    m_detail->setAccessRight(right);

    // Years of the work records and this year (so years from 1400 on are
    // offered), months by name.
    for (int y : OlapYears(m_c))
        cmbYear->addItem(QString::number(y), y);
    for (int m = 1; m <= 12; ++m)
        cmbMonth->addItem(ShamsiMonthName(m), m);
    // The first four characters of today's date give the year and the two after them give the
    // month. The month index is month minus one, so month 7 selects index 6. A year missing from
    // the list leaves index -1, and Reload then does nothing.
    const QString today = TodayShamsi(QStringLiteral("LONG"));
    cmbYear->setCurrentIndex(cmbYear->findData(today.left(4).toInt()));
    cmbMonth->setCurrentIndex(today.mid(4, 2).toInt() - 1);
    optA4->setChecked(true);
    optPortrait->setChecked(true);

    // The combos are connected only after their first values are set, so choosing those values
    // triggers no load.
    connect(cmbYear, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
    connect(cmbMonth, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { exportGrid(this, *m_detail); });
    connect(cmdColumns, &QPushButton::clicked, this, [this] { chooseColumns(this, *m_detail, objectName(), QStringLiteral("detail")); });
    connect(cmdFont, &QPushButton::clicked, this, [this] {
        // The chosen fonts are only stored here and passed to the printed report; the on-screen
        // grids keep their font. An unset font starts the dialog from the form's own font.
        if (const auto f = CurrentPrompts().font(m_font.value_or(font()), QStringLiteral("انتخاب فونت گزارش"), this))
            m_font = *f;
    });
    connect(cmdTitleFont, &QPushButton::clicked, this, [this] {
        if (const auto f = CurrentPrompts().font(m_titleFont.value_or(font()), QStringLiteral("انتخاب فونت تيتر گزارش"), this))
            m_titleFont = *f;
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Print(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { CloseReportScreen(this); });

    // Reload returns at once while m_loading is set, and clearing it here lets the first load
    // below run.
    m_loading = false;
    Reload();
    // An empty detail grid after the first load, whether from no rows or a skipped or failed load,
    // brings an information message.
    if (m_detail->DataRows() == 0)
        ShowMessage(QStringLiteral("اطلاعاتي براي نمايش وجود ندارد."), MsgInformation, QStringLiteral("كارت ساعت "));
    SetupChildForm(this);
    resize(1000, 650);
}

FrmOLAPView::~FrmOLAPView()
{
    // Both views are finished in the destructor, master first.
    m_master->Done();
    m_detail->Done();
}

// OlapMonthKey builds the key from the year and month numbers stored as the combos' item data.
QString FrmOLAPView::monthKey() const { return OlapMonthKey(cmbYear->currentData().toInt(), cmbMonth->currentData().toInt()); }

// Both grids are refilled for the same month key. Only the detail grid gets the saved columns and
// a merged first column.
void FrmOLAPView::Reload()
{
    // Skips the load while construction is in progress or when either combo has no current item.
    if (m_loading || cmbYear->currentIndex() < 0 || cmbMonth->currentIndex() < 0)
        return;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const QString month = monthKey();
        ShowRows(*m_master, OlapMasterRows(m_c, month));
        ShowRows(*m_detail, OlapDetailRows(m_c, month));
        loadColumns(*m_detail, objectName(), QStringLiteral("detail"));
        reportGridLook(*m_master, false);
        reportGridLook(*m_detail, true);
        DvFlexGrid &g = m_detail->FlexGrid();
        // Only when there are data rows, rows 1 to rows()-1 and columns 1 to at most 3 get the
        // fixed background. With Cols() of 3, the range ends at column 2.
        if (m_detail->DataRows() > 0)
            g.setRangeBackColor(1, 1, g.rows() - 1, qMin(3, g.Cols() - 1), CXDataView::fromWindowsColor(16433052));
        // The override cursor is restored on both the success and the error path, because each
        // setOverrideCursor call stacks.
        QApplication::restoreOverrideCursor();
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
}

ReportWindow *FrmOLAPView::Print()
{
    // The paper option becomes the numeric code the report builder takes, with A4 as the fallback
    // when no other option is checked.
    const int paper = opt80->isChecked() ? 1 : opt132->isChecked() ? 39 : optA5->isChecked() ? 11 : 9;
    ProcessGlobals &g = Globals();
    // Prints the detail grid as it stands on screen, with the orientation from the landscape
    // option and the fonts chosen earlier.
    auto report = Rpt_k_ToGrid(m_detail->FlexGrid(), QStringLiteral("OLAP گزارش"), paper, optLandscape->isChecked(),
                               headerOf(m_c, QStringLiteral("OLAP گزارش")), g.CurrentUserName, g.CurrentUserId, m_titleFont, m_font);
    return ShowReport(std::move(report), window());
}

// ---------------------------------------------------------------------------
// Active and inactive personnel

frmRptUnctive::frmRptUnctive(Connection &personnel, QWidget *parent)
    : QWidget(parent), m_c(personnel), m_dv(std::make_unique<CXDataView>(personnel))
{
    // One grid shows personnel filtered by status: -1 for both, 0 for inactive and 1 for active.
    setObjectName(QStringLiteral("frmRptUnctive"));
    setWindowTitle(QStringLiteral("گزارش اطلاعات پرسنل فعال/غيرفعال"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    optBoth = option(this, QStringLiteral("هر دو "), QStringLiteral("optBoth"));
    optInactive = option(this, QStringLiteral("نمايش پرسنل غير فعال"), QStringLiteral("optInactive"));
    optActive = option(this, QStringLiteral("نمايش پرسنل فعال"), QStringLiteral("optActive"));
    cmdExcel = button(this, QStringLiteral("ارسال به اكسل"), QStringLiteral("cmdExcel"));
    cmdColumns = button(this, QStringLiteral("نمايش ستونها"), QStringLiteral("cmdColumns"));
    for (QWidget *w : {static_cast<QWidget *>(optBoth), static_cast<QWidget *>(optInactive), static_cast<QWidget *>(optActive)})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(cmdColumns);
    row->addWidget(cmdExcel);
    layout->addLayout(row);
    auto *grid = new QWidget(this);
    layout->addWidget(grid, 1);
    m_dv->Init(grid, nullptr, nullptr, nullptr, 127);
    m_dv->setAccessRight(GetAccessRight(QStringLiteral("mnuRptUnctive")) & RightView);
    // Unlike toggled, clicked is not emitted by setChecked, so the constructor calls
    // showStatus(-1) itself after checking optBoth.
    connect(optBoth, &QRadioButton::clicked, this, [this] { showStatus(-1); });
    connect(optInactive, &QRadioButton::clicked, this, [this] { showStatus(0); });
    connect(optActive, &QRadioButton::clicked, this, [this] { showStatus(1); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { exportGrid(this, *m_dv); });
    connect(cmdColumns, &QPushButton::clicked, this, [this] { chooseColumns(this, *m_dv, objectName()); });
    optBoth->setChecked(true);
    showStatus(-1);
    SetupChildForm(this);
    resize(900, 600);
}

frmRptUnctive::~frmRptUnctive() { m_dv->Done(); }

void frmRptUnctive::showStatus(int status)
{
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Each status choice replaces the grid's rows, and the column named Hidden is hidden again
        // after every load.
        ShowRows(*m_dv, UnActiveRows(m_c, status), UnActiveCaption);
        HideGridColumns(*m_dv, {QStringLiteral("Hidden")});
        m_dv->FlexGrid().AutoSize();
        QApplication::restoreOverrideCursor();
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
}

// ---------------------------------------------------------------------------
// Activity areas

frmRptHozehFaaliat::frmRptHozehFaaliat(Connection &personnel, QWidget *parent) : QWidget(parent), m_c(personnel)
{
    // No grid is built here. m_gridHost stays empty until the first ShowGrid creates the data
    // view.
    setObjectName(QStringLiteral("frmRptHozehFaaliat"));
    setWindowTitle(QStringLiteral("گزارش حوزه هاي فعاليت"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    auto *listBox = new QVBoxLayout;
    lstActivity = MakeIdList(this, QStringLiteral("lstActivity"));
    listBox->addWidget(lstActivity);
    auto *listButtons = new QHBoxLayout;
    cmdSelectAll = button(this, QStringLiteral("انتخاب همه"), QStringLiteral("cmdSelectAll"));
    cmdClearAll = button(this, QStringLiteral("حذف همه"), QStringLiteral("cmdClearAll"));
    listButtons->addWidget(cmdSelectAll);
    listButtons->addWidget(cmdClearAll);
    listBox->addLayout(listButtons);
    top->addLayout(listBox);
    auto *side = new QVBoxLayout;
    top->addLayout(side);
    chkActive = named(new QCheckBox(QStringLiteral("فعــــــــال"), this), QStringLiteral("chkActive"));
    chkInactive = named(new QCheckBox(QStringLiteral("غير فعــال"), this), QStringLiteral("chkInactive"));
    side->addWidget(chkActive);
    side->addWidget(chkInactive);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("گزارش نسبت به تاريخ:"), this));
    txtDate = named(new ShamsiD(this), QStringLiteral("txtDate"));
    dateRow->addWidget(txtDate);
    cmdToday = button(this, QStringLiteral("امروز"), QStringLiteral("cmdToday"));
    dateRow->addWidget(cmdToday);
    side->addLayout(dateRow);
    cmdShow = button(this, QStringLiteral("نمايش در گريد"), QStringLiteral("cmdShow"));
    cmdPrint = button(this, QStringLiteral("چاپ گزارش"), QStringLiteral("cmdPrint"));
    cmdExcel = button(this, QStringLiteral("ارسال به اكسل"), QStringLiteral("cmdExcel"));
    cmdCancel = button(this, QStringLiteral("انصـراف"), QStringLiteral("cmdCancel"));
    for (QWidget *w : {cmdShow, cmdPrint, cmdExcel, cmdCancel})
        side->addWidget(w);
    side->addStretch();
    m_gridHost = new QWidget(this);
    layout->addWidget(m_gridHost, 1);
    (new QVBoxLayout(m_gridHost))->setContentsMargins(0, 0, 0, 0);

    for (const IdText &a : ActivityList(m_c))
        AddIdItem(lstActivity, a.id, a.text);
    // Select all and clear all go through changed(), so an existing grid follows at once.
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] {
        SelectAllItems(lstActivity, true);
        changed();
    });
    connect(cmdClearAll, &QPushButton::clicked, this, [this] {
        SelectAllItems(lstActivity, false);
        changed();
    });
    connect(lstActivity, &QListWidget::itemSelectionChanged, this, [this] { changed(); });
    connect(chkActive, &QCheckBox::toggled, this, [this] { changed(); });
    connect(chkInactive, &QCheckBox::toggled, this, [this] { changed(); });
    connect(txtDate, &ShamsiD::dateEdited, this, [this] { changed(); });
    connect(cmdToday, &QPushButton::clicked, this, [this] {
        txtDate->setDateString(TodayShamsi(QStringLiteral("LONG")));
        changed();
    });
    connect(cmdShow, &QPushButton::clicked, this, [this] { ShowGrid(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Print(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] {
        // Export needs a grid. With none yet, ShowGrid builds one first, and the export goes ahead
        // only if it returns true.
        if (m_dv || ShowGrid())
            exportGrid(this, *m_dv);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CloseReportScreen(this); });

    // Only active staff are ticked at first and the date is today. These settings build no grid,
    // since changed() needs an existing one.
    chkActive->setChecked(true);
    txtDate->setDateString(TodayShamsi(QStringLiteral("LONG")));
    SetupChildForm(this);
    resize(1000, 650);
}

frmRptHozehFaaliat::~frmRptHozehFaaliat()
{
    // m_dv stays null until the first ShowGrid, so Done() is called only on a view that exists.
    if (m_dv)
        m_dv->Done();
}

// The date comes from ReportDateOf on the date box, and both status boxes are passed as they
// stand. CheckHozehSelection decides which combinations are refused.
HozehSelection frmRptHozehFaaliat::selection() const
{
    HozehSelection s;
    s.active = chkActive->isChecked();
    s.inactive = chkInactive->isChecked();
    s.activities = SelectedIds(lstActivity);
    s.date = ReportDateOf(txtDate);
    return s;
}

// Before the first show, changes are ignored. An invalid date also skips the refresh, with no
// message.
void frmRptHozehFaaliat::changed()
{
    // Once the grid exists it follows every change.
    if (m_dv && IsValidShamsiDate(ReportDateOf(txtDate)))
        ShowGrid();
}

bool frmRptHozehFaaliat::ShowGrid()
{
    const HozehSelection s = selection();
    const QString refused = CheckHozehSelection(s);
    if (!refused.isEmpty()) {
        ShowMessage(refused, MsgExclamation, MessageTitle::System);
        return false;
    }
    // The show button is disabled while the view is rebuilt and enabled again on both the success
    // and the error path.
    cmdShow->setEnabled(false);
    try {
        // Each show builds a new CXDataView, and the old one is finished with Done() before it is
        // replaced.
        if (m_dv)
            m_dv->Done();
        m_dv = std::make_unique<CXDataView>(m_c);
        // The new grid and navigator widgets are created before the layout is emptied but added
        // only afterwards, so the loop below removes only the old ones.
        auto *grid = new QWidget(m_gridHost);
        auto *nav = new QWidget(m_gridHost);
        QLayoutItem *old;
        while ((old = m_gridHost->layout()->takeAt(0))) {
            // deleteLater defers deleting the old widgets until control returns to the event loop.
            if (old->widget())
                old->widget()->deleteLater();
            delete old;
        }
        m_gridHost->layout()->addWidget(grid);
        m_gridHost->layout()->addWidget(nav);
        CXDataView &dv = *m_dv;
        dv.Init(grid, nullptr, nullptr, nav, 0);
        dv.setTableName(QStringLiteral("vw_rptHozehFaaliat"));
        dv.setAccessRight(GetAccessRight(QStringLiteral("mnuRptHozehFaaliat")) & RightView);
        // Each entry is a view field name, its caption and an attribute value; DateStart alone
        // carries 2.
        const struct {
            const char16_t *name, *caption;
            int attributes;
        } cols[] = {{u"ActivityName", u"نام حوزه", 0}, {u"PersonelID", u"كد پرسنلي", 0}, {u"PersName", u"نام پرسنل", 0},
                    {u"DateStart", u"تاريخ حكم", 2},   {u"Tel", u"تلفن", 0},           {u"PersonMobile", u"شماره تلفن همراه", 0},
                    {u"PersAddress", u"آدرس پرسنل", 0}, {u"PerCodePosti", u"كد پستي", 0}, {u"PerCodeMelli", u"كد ملي", 0},
                    {u"JobDesc", u"شغل", 0},           {u"DepName", u"واحد", 0},        {u"SecName", u"مكان اسقرار", 0}};
        for (const auto &c : cols)
            dv.addField(QString::fromUtf16(c.name), QStringLiteral("TextBox"), c.attributes).Caption = QString::fromUtf16(c.caption);
        // AhkamID, Status and ActivityID are added with attribute 1 and no control type.
        for (const char *hidden : {"AhkamID", "Status", "ActivityID"})
            dv.addField(QString::fromLatin1(hidden), QString(), 1);
        // HozehWhere turns the selection into WHERE text with bound values, and rows are ordered
        // by activity, then by personnel id.
        const Condition w = HozehWhere(s);
        dv.setSQLWhere(w.where, w.binds);
        dv.setSQLOrderBy(QStringLiteral("ActivityID, PersonelID"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        dv.Refresh(false, false);
        dv.FlexGrid().setBackColor(Qt::white);
        QApplication::restoreOverrideCursor();
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
    cmdShow->setEnabled(true);
    // Returns true when a data view now exists.
    return m_dv != nullptr;
}

ReportWindow *frmRptHozehFaaliat::Print()
{
    // The condition is built from the controls as they stand, also before
    // the grid was shown.
    const HozehSelection s = selection();
    // The same check as in ShowGrid runs first, so a refused selection never reaches the report
    // builder.
    const QString refused = CheckHozehSelection(s);
    if (!refused.isEmpty()) {
        ShowMessage(refused, MsgExclamation, MessageTitle::System);
        return nullptr;
    }
    try {
        // The report is built from the selection and user name, not from the grid's rows.
        return ShowReport(MakeHozehFaaliatReport(m_c, s, Globals().CurrentUserName), window());
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Fields of study

frmRptReshteTahsili::frmRptReshteTahsili(Connection &personnel, QWidget *parent)
    : QWidget(parent), m_c(personnel), m_dv(std::make_unique<CXDataView>(personnel))
{
    // Fields of study come from vw_rptReshteTahsili with no filter and are loaded once, when the
    // screen opens.
    setObjectName(QStringLiteral("frmRptReshteTahsili"));
    setWindowTitle(QStringLiteral("گزارش رشته هاي تحصيلي"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QWidget(this);
    auto *nav = new QWidget(this);
    layout->addWidget(grid, 1);
    layout->addWidget(nav);
    auto *buttons = new QHBoxLayout;
    cmdPrint = button(this, QStringLiteral("چاپ گزارش"), QStringLiteral("cmdPrint"));
    cmdExcel = button(this, QStringLiteral("ارسال به اكسل"), QStringLiteral("cmdExcel"));
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdExcel);
    layout->addLayout(buttons);
    CXDataView &dv = *m_dv;
    dv.Init(grid, nullptr, nullptr, nav, 0);
    dv.setTableName(QStringLiteral("vw_rptReshteTahsili"));
    dv.setAccessRight(GetAccessRight(QStringLiteral("mnuRptReshteTahsili")) & RightView);
    dv.addField(QStringLiteral("ReshteTypeID"), QStringLiteral("TextBox")).Caption = QStringLiteral("كد رشته");
    dv.addField(QStringLiteral("TypeName"), QStringLiteral("TextBox")).Caption = QStringLiteral("رشته ي اصلي");
    dv.addField(QStringLiteral("ReshteName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام رشته");
    dv.addField(QStringLiteral("GerayeshName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام گرايش");
    dv.addField(QStringLiteral("Madrak"), QStringLiteral("TextBox")).Caption = QStringLiteral("مقطع");
    dv.setSQLOrderBy(QStringLiteral("TypeName, ReshteName, GerayeshName, Madrak"));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Print(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { exportGrid(this, *m_dv); });
    dv.Refresh(false, false);
    SetupChildForm(this);
    resize(800, 600);
}

frmRptReshteTahsili::~frmRptReshteTahsili() { m_dv->Done(); }

// The printed report is built from the connection and user name only; the grid's contents are not
// passed.
ReportWindow *frmRptReshteTahsili::Print()
{
    try {
        return ShowReport(MakeReshteTahsiliReport(m_c, Globals().CurrentUserName), window());
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}
