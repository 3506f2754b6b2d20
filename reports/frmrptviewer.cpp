/*
 * Shows the personnel list view V_rptpersonel in a CXDataView with a command bar and navigator,
 * one text field for each kColumns entry, ordered by personelid. The status radios set a WHERE on
 * the view's status and reload. The view's print command is replaced by printing the grid. Each
 * user's column visibility is saved under the form name after the column chooser closes, and
 * loaded each time the view fills its details. The screen is registered by form name and is made
 * only when a main connection exists.
 */
#include "reports/frmrptviewer.h"

#include "dataview/frmshowhidecols.h"
#include "dataview/gridexport.h"
#include "db/textkey.h"
#include "security/access.h"
#include "session/globals.h"
#include "ui/appearance.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// attributes is passed as the third argument of addField; only Tarkdate carries one,
// kAttrShamsiDate.
struct Column {
    const char16_t *name;
    const char16_t *caption;
    int attributes;
};

// The array order is the field order, and so the column order of the grid and of its export.
// NumBimeh has an empty caption.
const Column kColumns[] = {
    {u"Personelid", u"كد پرسنل", 0}, {u"KartId", u"شماره كارت", 0}, {u"PersOnelName", u"نام", 0},
    {u"PersonelFamily", u"نام خانوادگي", 0}, {u"IDNumber", u"شماره شناسنامه", 0}, {u"codeMelli", u"كد ملي ", 0},
    {u"BirthDate", u"تاريخ تولد شناسنامه اي", 0}, {u"realBirthDate", u"تاريخ تولد واقعي", 0}, {u"CityCode", u"شهر تولد", 0},
    {u"CitySodoor", u"شهر صدور", 0}, {u"FatherName", u"نام پدر", 0}, {u"jensiat", u"جنسيت", 0},
    {u"Vazeaitfamilly", u"وضعيت تاهل", 0}, {u"WeddingDate", u"تاريخ ازدواج", 0}, {u"vazeaitkhedmat", u"وضعيت خدمت", 0},
    {u"Resonmoeaf", u"دليل معافيت", 0}, {u"Tel", u"تلفن", 0}, {u"Mobile", u"تلفن همراه", 0},
    {u"TelZarory", u"تلفن ضروري", 0}, {u"citysokonat", u"شهر محل سكونت", 0}, {u"Address", u"آدرس", 0},
    {u"Address2", u"آدرس 2", 0}, {u"TypeOfSokonat", u"نوع محل سكونت", 0}, {u"Rahn", u"مبلغ رهن", 0},
    {u"Ejareh", u"مبلغ اجاره", 0}, {u"BimehId", u"شماره بيمه", 0}, {u"NumBimeh", u"", 0},
    {u"HireDate", u"تاريخ استخدام", 0}, {u"BooldGroup", u"گروه خوني", 0}, {u"Din", u"دين", 0},
    {u"status", u"وضعيت", 0}, {u"Body", u"وضعيت جسماني", 0}, {u"Semat", u"سمت", 0},
    {u"flagBimehOlad", u"بيمه", 0}, {u"AccountNo", u"شماره حساب", 0}, {u"BankName", u"نام بانك", 0},
    {u"isjanbaz", u"جانباز بودن", 0}, {u"perslastStekhdamname", u"استخدام", 0}, {u"perslastSecname", u"مكان استقرار", 0},
    {u"LastDeparteman", u"نام واحد", 0}, {u"Rotbeh", u"گروه شغلي", 0}, {u"PerLastDepatmat", u"واحد سرپرست", 0},
    {u"Madrak", u" نوع مدرك", 0}, {u"ReshteTahsili", u"رشته تحصيلي", 0}, {u"MozdeMabna", u"مزد مبنا", 0},
    {u"Mazaya", u"مزايا", 0}, {u"MozdAndMazaya", u"مزد و مزايا", 0}, {u"Tarkdate", u"تاريخ ترك كار", kAttrShamsiDate},
    {u"alatTark", u"علت ترك كار", 0}, {u"ActivityName", u"حوزه فعاليت", 0}, {u"Nationality", u"مليت", 0},
};

const QString kFormName = QStringLiteral("frmRptViewer");

} // namespace

frmRptViewer::frmRptViewer(Connection &personnel, QWidget *parent) : QWidget(parent), m_dv(std::make_unique<CXDataView>(personnel))
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("ليست پرسنل"));
    setProperty("helpTopic", QStringLiteral("Html\\Re Tarahi Re.htm"));
    auto *layout = new QVBoxLayout(this);
    auto *commands = new QWidget(this);
    auto *grid = new QWidget(this);
    auto *nav = new QWidget(this);
    auto *options = new QGroupBox(this);
    auto *optionRow = new QHBoxLayout(options);
    optActive = new QRadioButton(QStringLiteral("نمايش پرسنل فعال"), options);
    optInactive = new QRadioButton(QStringLiteral("نمايش پرسنل غير فعال "), options);
    optBoth = new QRadioButton(QStringLiteral("هر دو "), options);
    cmdExcel = new QPushButton(QStringLiteral("ارسال به اكسل"), this);
    cmdColumns = new QPushButton(QStringLiteral("نمايش ستونها"), this);
    for (QWidget *w : {static_cast<QWidget *>(optActive), static_cast<QWidget *>(optInactive), static_cast<QWidget *>(optBoth)})
        optionRow->addWidget(w);
    optionRow->addStretch();
    optionRow->addWidget(cmdColumns);
    optionRow->addWidget(cmdExcel);
    layout->addWidget(commands);
    layout->addWidget(options);
    layout->addWidget(grid, 1);
    layout->addWidget(nav);

    CXDataView &dv = *m_dv;
    // The view builds its grid in `grid`, its buttons in `commands` and its record navigation in
    // `nav`.
    dv.Init(grid, nullptr, commands, nav, 223);
    dv.setTableName(QStringLiteral("V_rptpersonel"));
    // Unlike the work-history export, the rights of V_rptpersonel are applied unmasked.
    dv.setAccessRight(GetAccessRight(QStringLiteral("V_rptpersonel")));
    for (const Column &c : kColumns)
        dv.addField(QString::fromUtf16(c.name), QStringLiteral("TextBox"), c.attributes).Caption = QString::fromUtf16(c.caption);
    dv.setSQLOrderBy(QStringLiteral(" personelid "));
    // Printing is the grid's own.
    connect(&dv, &CXDataView::CommandClick, this, [this](int command, bool &cancel) {
        if (command == CmdPrint) {
            m_dv->PrintGrid(false);
            cancel = true;
        }
    });
    // Saved column visibility is reapplied on each fill, so a reload does not bring back hidden
    // columns. This is skipped when there is no main connection.
    connect(&dv, &CXDataView::FillDetailsWithData, this, [this](const DvClip &, bool) {
        ProcessGlobals &g = Globals();
        if (g.MainConnection)
            frmShowHideCols::LoadColsSetting(*g.MainConnection, g.CurrentUserId, m_dv->FlexGrid(), kFormName);
    });
    connect(optActive, &QRadioButton::clicked, this, [this] { showStatus(0); });
    connect(optInactive, &QRadioButton::clicked, this, [this] { showStatus(1); });
    connect(optBoth, &QRadioButton::clicked, this, [this] { showStatus(2); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] {
        DvFlexGrid &flex = m_dv->FlexGrid();
        ExportGridToExcel(this, flex, flex.rows(), flex.Cols(), 1, QString());
    });
    // The chooser is modal, and the settings are saved once it closes, whichever way it was
    // closed.
    connect(cmdColumns, &QPushButton::clicked, this, [this] {
        frmShowHideCols chooser(this);
        chooser.ShowCols(m_dv->FlexGrid());
        chooser.exec();
        ProcessGlobals &g = Globals();
        if (g.MainConnection)
            frmShowHideCols::SaveColsSetting(*g.MainConnection, g.CurrentUserId, m_dv->FlexGrid(), kFormName);
    });
    SetupChildForm(this);
    // The first load has no WHERE. setChecked does not emit clicked, so showStatus does not run
    // and optBoth only shows that both statuses are listed.
    dv.Refresh(false, false);
    optBoth->setChecked(true);
    resize(1000, 600);
}

// The view is finished here, before the unique_ptr destroys it.
frmRptViewer::~frmRptViewer()
{
    m_dv->Done();
}

void frmRptViewer::showStatus(int which)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The view's status texts are compared by their search keys, so either
    // letter form of "غير فعال" matches.
    const QString key = SearchKeySql(QStringLiteral("V_rptpersonel.status"));
    const QString active = SearchKey(QStringLiteral("فعال"));
    const QString inactive = SearchKey(QStringLiteral("غير فعال"));
    // 0 compares with the key of "فعال" and 1 with that of "غير فعال"; any other value accepts
    // either one. Example: which = 1 gives "key = ?" bound to the inactive key.
    if (which == 0)
        m_dv->setSQLWhere(key + QStringLiteral(" = ?"), {active});
    else if (which == 1)
        m_dv->setSQLWhere(key + QStringLiteral(" = ?"), {inactive});
    else
        m_dv->setSQLWhere(key + QStringLiteral(" = ? OR ") + key + QStringLiteral(" = ?"), {active, inactive});
    // Reloads with the new WHERE while the wait cursor is shown.
    m_dv->Refresh(true, false);
    QApplication::restoreOverrideCursor();
}

void RegisterReportViewerScreen()
{
    RegisterScreen(kFormName, [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        if (!g.MainConnection)
            return nullptr;
        return new frmRptViewer(*g.MainConnection);
    });
}
