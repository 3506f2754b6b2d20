/*
 * Three report screens of the grading module. The grading report takes a date and a scope (every
 * employee, one employee, or one unit picked from a combo filled for that scope). It either shows
 * the report built by MakeGradingReport or loads GradingSheetRows into a data view that is never
 * shown and exports its grid as a spreadsheet. The classification plan list takes a date and
 * either one active employee or at least one checked place of work. The promotions screen loads
 * its rows when opened and offers print and spreadsheet export. Each screen works on the given
 * connection or the main one, shows a DbError's message, and closes its MDI subwindow on cancel.
 */
#include "grading/frmgradingreports.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "dataview/dvgrid.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "grading/gradingreports.h"
#include "report/reportwindow.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/screenhost.h"
#include "ui/searchcombo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// A null connection means the main connection from Globals.
Connection &connectionOf(Connection *c) { return c ? *c : *Globals().MainConnection; }

// A screen hosted in an MDI area closes its subwindow, so the frame goes with it; otherwise the
// widget closes itself.
void closeScreen(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

// Column 0 of the query becomes the item data and column 1 the text. Nothing is left selected and
// the edit text is cleared, so the user must pick an item before chosen returns anything.
void fillCombo(Connection &c, QComboBox *combo, const QString &sql)
{
    combo->clear();
    QSqlQuery q = c.exec(sql);
    while (q.next())
        combo->addItem(q.value(1).toString(), q.value(0));
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

QVariant chosen(const QComboBox *combo)
{
    const int at = combo->currentIndex();
    // An item counts only while the edit text still equals its text. After picking an item and
    // then typing over it, the result is invalid rather than the old item's id.
    if (at < 0 || combo->itemText(at) != combo->currentText())
        return QVariant();
    return combo->itemData(at);
}

// Reports open over the host's window, or over this screen's top-level window when there is no
// host.
QWidget *hostWindowOf(ScreenHost *host, QWidget *w) { return host ? host->hostWindow() : w->window(); }

} // namespace

// ---- the grading report ----

frmRptRotbehBandi::frmRptRotbehBandi(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connectionOf(connection)), m_host(host), m_dv(std::make_unique<CXDataView>(m_c))
{
    setObjectName(QStringLiteral("frmRptRotbehBandi"));
    setWindowTitle(QStringLiteral("رتبه بندي پرسنل"));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("محاسبه تا تاريخ:"), this));
    m_txtDate = new ShamsiD(this);
    m_txtDate->setObjectName(QStringLiteral("txtDate"));
    m_txtDate->setDateString(TodayShamsi(QStringLiteral("LONG")));
    dateRow->addWidget(m_txtDate);
    dateRow->addStretch();
    l->addLayout(dateRow);
    auto *frame = new QGroupBox(QStringLiteral("محدوده گزارش گيري"), this);
    auto *fl = new QVBoxLayout(frame);
    m_optAll = new QRadioButton(QStringLiteral("همـــه پرسنــــل"), frame);
    m_optPerson = new QRadioButton(QStringLiteral("يك پرسنــــــل خاص"), frame);
    m_optUnit = new QRadioButton(QStringLiteral("بـه تفكيــك واحـــدها"), frame);
    auto *group = new QButtonGroup(frame);
    for (QRadioButton *o : {m_optAll, m_optPerson, m_optUnit}) {
        group->addButton(o);
        fl->addWidget(o);
        // Only the button that turns on reacts. The button turning off also emits toggled, and
        // reacting to both would refill the combo twice.
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optionChanged();
        });
    }
    m_cboFilter = new QComboBox(frame);
    m_cboFilter->setObjectName(QStringLiteral("cboFilter"));
    m_cboFilter->setEditable(true);
    new SearchCompleter(m_cboFilter);
    fl->addWidget(m_cboFilter);
    l->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    m_cmdOk = new QPushButton(QStringLiteral("تاييـد"), this);
    m_cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    m_cmdCancel = new QPushButton(QStringLiteral("انصـراف"), this);
    for (QPushButton *b : {m_cmdOk, m_cmdExcel, m_cmdCancel})
        buttons->addWidget(b);
    l->addLayout(buttons);
    // The spreadsheet's rows go through a view that is never shown.
    m_hidden = new QWidget(this);
    m_hidden->hide();
    m_dv->Init(m_hidden, nullptr, nullptr, nullptr, 127);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmRptRotbehBandi::showReport);
    connect(m_cmdExcel, &QPushButton::clicked, this, &frmRptRotbehBandi::exportSheet);
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { closeScreen(this); });
    // Checking "all" runs optionChanged, which leaves the filter combo empty and disabled.
    m_optAll->setChecked(true);
    SetupChildForm(this, m_host ? m_host->mdiArea() : nullptr);
}

// The data view's Done runs here, before the member that owns the view destroys it.
frmRptRotbehBandi::~frmRptRotbehBandi() { m_dv->Done(); }

void frmRptRotbehBandi::optionChanged()
{
    // The filter is cleared on every switch and stays enabled only for a person or a unit. A
    // failed query leaves it empty with the error shown.
    m_cboFilter->clear();
    m_cboFilter->setEnabled(!m_optAll->isChecked());
    try {
        // Employees are listed as id, family name and name, sorted by that combined text; only
        // units whose flaglife is 1 are listed.
        if (m_optPerson->isChecked())
            fillCombo(m_c, m_cboFilter,
                      QStringLiteral("SELECT Personelid, CAST(Personelid AS VARCHAR(20)) || '_' || PersonelFamily || '  ' || PersOnelName FROM personel "
                                     "ORDER BY 2"));
        else if (m_optUnit->isChecked())
            fillCombo(m_c, m_cboFilter, QStringLiteral("SELECT depid, depname FROM Departeman WHERE flaglife = 1 ORDER BY 2"));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, TitleText(MessageTitle::Error));
    }
}

bool frmRptRotbehBandi::choice(GradingReportChoice *out)
{
    // The date is read after ISDataOK. Scope All needs nothing more and leaves out->id untouched.
    m_txtDate->ISDataOK();
    out->date = m_txtDate->DateString();
    out->scope = GradingReportChoice::Scope::All;
    if (m_optAll->isChecked())
        return true;
    const QVariant id = chosen(m_cboFilter);
    // For a person or unit scope an item must be chosen; otherwise the message names what is
    // missing and nothing runs.
    if (!id.isValid()) {
        ShowMessage(m_optPerson->isChecked() ? QStringLiteral("شما هيچ فردي را انتخاب نکرده ايد.") : QStringLiteral("شما هيچ واحدي را انتخاب نکرده ايد."),
                    MsgCritical, TitleText(MessageTitle::SystemWarning));
        return false;
    }
    out->scope = m_optPerson->isChecked() ? GradingReportChoice::Scope::Person : GradingReportChoice::Scope::Unit;
    out->id = id.toLongLong();
    return true;
}

bool frmRptRotbehBandi::showReport()
{
    GradingReportChoice c;
    if (!choice(&c))
        return false;
    try {
        ShowReport(MakeGradingReport(m_c, c, Globals().CurrentUserName), hostWindowOf(m_host, this));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, TitleText(MessageTitle::Error));
        return false;
    }
    return true;
}

bool frmRptRotbehBandi::exportSheet()
{
    GradingReportChoice c;
    if (!choice(&c))
        return false;
    try {
        // The rows go to the hidden data view only so its grid can be exported, passing the grid's
        // full row and column counts.
        m_dv->setDataSource(GradingSheetRows(m_c, c));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, TitleText(MessageTitle::Error));
        return false;
    }
    DvFlexGrid &flex = m_dv->FlexGrid();
    ExportGridToExcel(this, flex, flex.rows(), flex.Cols(), 1, QString());
    return true;
}

// ---- the plan list ----

frmtarhtabaghebandi::frmtarhtabaghebandi(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connectionOf(connection)), m_host(host)
{
    setObjectName(QStringLiteral("frmtarhtabaghebandi"));
    setWindowTitle(QStringLiteral("گزارش طرح طبقه بندي مشاغل"));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("تاريخ"), this));
    m_ShD2 = new ShamsiD(this);
    m_ShD2->setObjectName(QStringLiteral("ShD2"));
    m_ShD2->setDateString(QStringLiteral("791230"));
    dateRow->addWidget(m_ShD2);
    dateRow->addStretch();
    l->addLayout(dateRow);
    m_optAll = new QRadioButton(QStringLiteral("همه پرسنل"), this);
    m_optOne = new QRadioButton(QStringLiteral("يك پرسنل"), this);
    auto *group = new QButtonGroup(this);
    group->addButton(m_optAll);
    group->addButton(m_optOne);
    auto *options = new QHBoxLayout;
    options->addWidget(m_optAll);
    options->addWidget(m_optOne);
    options->addStretch();
    l->addLayout(options);
    m_cboPerson = new QComboBox(this);
    m_cboPerson->setObjectName(QStringLiteral("cboPerson"));
    m_cboPerson->setEditable(true);
    new SearchCompleter(m_cboPerson);
    l->addWidget(m_cboPerson);
    l->addWidget(new QLabel(QStringLiteral("اماكن استقرار پرسنل  "), this));
    m_lstPlaces = new QListWidget(this);
    m_lstPlaces->setObjectName(QStringLiteral("lstPlaces"));
    l->addWidget(m_lstPlaces, 1);
    auto *buttons = new QHBoxLayout;
    m_cmdOk = new QPushButton(QStringLiteral("تاييـد"), this);
    m_cmdCancel = new QPushButton(QStringLiteral("انصـراف"), this);
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdCancel);
    l->addLayout(buttons);
    try {
        // Only employees with Status 1 are offered, sorted by family name. Places are active
        // sections, each checkable and carrying its sectionid under Qt::UserRole for showReport.
        fillCombo(m_c, m_cboPerson,
                  QStringLiteral("SELECT Personelid, PersonelFamily || '_' || PersOnelName FROM personel WHERE Status = 1 ORDER BY PersonelFamily"));
        QSqlQuery q = m_c.exec(QStringLiteral("SELECT sectionid, sectionname FROM section WHERE isavtive = 1 ORDER BY sectionid"));
        while (q.next()) {
            auto *item = new QListWidgetItem(q.value(1).toString(), m_lstPlaces);
            item->setData(Qt::UserRole, q.value(0));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, TitleText(MessageTitle::Error));
    }
    // The employee combo is usable only while "one employee" is selected.
    connect(m_optAll, &QRadioButton::toggled, this, [this](bool on) { m_cboPerson->setEnabled(!on); });
    connect(m_optOne, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_cboPerson->setFocus();
    });
    connect(m_cmdOk, &QPushButton::clicked, this, &frmtarhtabaghebandi::showReport);
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { closeScreen(this); });
    m_optAll->setChecked(true);
    m_cboPerson->setEnabled(false);
    SetupChildForm(this, m_host ? m_host->mdiArea() : nullptr);
}

bool frmtarhtabaghebandi::showReport()
{
    const QString title = QStringLiteral("پرسنلي");
    PlanListChoice choice;
    // The checks run in order: a chosen employee when "one" is selected, then a non-empty date,
    // then, for all employees only, at least one checked place. The first failure shows its
    // message and stops.
    if (m_optOne->isChecked()) {
        const QVariant id = chosen(m_cboPerson);
        if (!id.isValid()) {
            ShowMessage(QStringLiteral("پرسنل مورد نظر خود را وارد كنيد"), MsgExclamation, title);
            return false;
        }
        choice.person = id.toLongLong();
    }
    m_ShD2->ISDataOK();
    choice.date = m_ShD2->DateString();
    if (choice.date.isEmpty()) {
        ShowMessage(QStringLiteral("تاريخ  نمي تواند خالي باشد"), MsgExclamation, title);
        return false;
    }
    // A person of 0 means all employees. When one employee is chosen, the checked places are
    // ignored.
    if (choice.person == 0) {
        for (int i = 0; i < m_lstPlaces->count(); ++i)
            if (m_lstPlaces->item(i)->checkState() == Qt::Checked)
                choice.sections << m_lstPlaces->item(i)->data(Qt::UserRole).toLongLong();
        if (choice.sections.isEmpty()) {
            ShowMessage(QStringLiteral(" لطفا مراكز استقرار واحد (واحدها) مورد نظر خود را وارد كنيد."), MsgExclamation, QStringLiteral("حقوق و دستمزد"));
            return false;
        }
    }
    try {
        auto report = MakePlanListReport(m_c, choice, Globals().CurrentUserName);
        ShowReport(std::move(report), hostWindowOf(m_host, this));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, TitleText(MessageTitle::Error));
        return false;
    }
    return true;
}

// ---- promotions ----

frmrptErtegha::frmrptErtegha(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connectionOf(connection)), m_dv(std::make_unique<CXDataView>(m_c))
{
    setObjectName(QStringLiteral("frmrptErtegha"));
    setWindowTitle(QStringLiteral("گزارش ارتقاء و طرح طبقه بندي "));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("مشاهد گزارش ارتقاء و مقايسه مدرک  پرسنل با مدرک تحصيلي طرح طبقه بندي"), this));
    auto *grid = new QWidget(this);
    auto *nav = new QWidget(this);
    l->addWidget(grid, 1);
    l->addWidget(nav);
    auto *buttons = new QHBoxLayout;
    m_cmdBack = new QPushButton(QStringLiteral("بازگشت به قبل"), this);
    m_cmdPrint = new QPushButton(QStringLiteral("چاپ"), this);
    m_cmdExcel = new QPushButton(QStringLiteral("اكسل"), this);
    for (QPushButton *b : {m_cmdBack, m_cmdPrint, m_cmdExcel})
        buttons->addWidget(b);
    l->addLayout(buttons);
    m_dv->Init(grid, nullptr, nullptr, nav, 127);
    try {
        // PromotionCaptions replaces the column captions before the rows reach the view. An empty
        // result still fills the grid and adds a notice.
        RowSet rows = PromotionRows(m_c);
        rows.columns = PromotionCaptions();
        m_dv->setDataSource(rows);
        if (rows.isEmpty())
            ShowMessage(QStringLiteral("اطلاعاتي براي نمايش وجود ندارد."), MsgInformation, QStringLiteral("پرسنل "));
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, TitleText(MessageTitle::Error));
    }
    connect(m_cmdBack, &QPushButton::clicked, this, [this] { closeScreen(this); });
    connect(m_cmdPrint, &QPushButton::clicked, this, [this] { m_dv->PrintGrid(); });
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] {
        DvFlexGrid &flex = m_dv->FlexGrid();
        ExportGridToExcel(this, flex, flex.rows(), flex.Cols(), 1, QString());
    });
    // The screen is sized and centred in the host's MDI area instead of going through
    // SetupChildForm; without a host it only gets the size.
    resize(1000, 600);
    if (host)
        CenterInMainWindow(this, host->mdiArea());
}

frmrptErtegha::~frmrptErtegha() { m_dv->Done(); }

void RegisterGradingReportScreens()
{
    // Each screen is created by name with a null connection, so it works on the main connection.
    RegisterScreen(QStringLiteral("frmRptRotbehBandi"), [](ScreenHost &host) -> QWidget * { return new frmRptRotbehBandi(nullptr, &host); });
    RegisterScreen(QStringLiteral("frmtarhtabaghebandi"), [](ScreenHost &host) -> QWidget * { return new frmtarhtabaghebandi(nullptr, &host); });
    RegisterScreen(QStringLiteral("frmrptErtegha"), [](ScreenHost &host) -> QWidget * { return new frmrptErtegha(nullptr, &host); });
}
