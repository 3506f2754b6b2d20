/*
 * Builds the three selection screens for the decree look-back reports and registers them, along
 * with a menu entry that opens its report with no screen. Each screen reads its radio buttons and
 * combos into a selection: a scope plus a key, where in two of the screens a key of 0 stands for
 * everyone. An incomplete choice is refused with a warning. Otherwise rows are fetched over the
 * shared Connection and the built report is handed to ShowReport. Lookup combos are filled by
 * fill() from two-column queries, and DbError failures are caught and shown as messages.
 */
#include "reports/frmrptdecreehistory.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "report/reportwindow.h"
#include "reports/frmrprhokm.h"
#include "reports/rptdecreehistory.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/help.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column 1 becomes the visible text and column 0 the item data, so every query passed here must
// list its key first. The current index ends at -1, so nothing is preselected. Callers check the
// key from frmRprHokm::ChosenKey for a negative value and treat that as no choice.
void fill(QComboBox *combo, const RowSet &rows)
{
    combo->clear();
    for (int i = 0; i < rows.size(); ++i)
        combo->addItem(rows.value(i, 1).toString(), rows.value(i, 0));
    combo->setCurrentIndex(-1);
}

// A screen hosted in the MDI area sits inside a QMdiSubWindow, and closing only the inner widget
// would leave the empty frame. So the frame is closed when there is one, and the widget itself
// otherwise.
void closeScreen(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

QString userName() { return Globals().CurrentUserName; }

// ShowReport is given the calling screen's top-level window, not the screen widget itself.
ReportWindow *showReportOver(std::unique_ptr<Report> report, QWidget *from)
{
    return ShowReport(std::move(report), from->window());
}

} // namespace

// ---- last two decrees ----

frmRptAhkamCompare::frmRptAhkamCompare(Connection &c, QWidget *parent) : QWidget(parent), m_c(c)
{
    // Two radio options choose between all personnel and one department. The department combo
    // stays empty and disabled until the unit option is first turned on.
    setObjectName(QStringLiteral("frmRptAhkamCompare"));
    setWindowTitle(QStringLiteral("گزارش مقايسه اي احكام كارگزيني"));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    m_optAll = new QRadioButton(QStringLiteral("براي كليه پرسنل"), this);
    m_optAll->setObjectName(QStringLiteral("optAll"));
    m_optUnit = new QRadioButton(QStringLiteral("براي واحد"), this);
    m_optUnit->setObjectName(QStringLiteral("optUnit"));
    m_dcbDep = new QComboBox(this);
    m_dcbDep->setObjectName(QStringLiteral("dcbDep"));
    l->addWidget(m_optAll);
    auto *row = new QHBoxLayout;
    row->addWidget(m_optUnit);
    row->addWidget(m_dcbDep, 1);
    l->addLayout(row);
    auto *buttons = new QHBoxLayout;
    m_cmdOk = new QPushButton(QStringLiteral("تاييد"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdCancel = new QPushButton(QStringLiteral("انصراف"), this);
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdCancel);
    l->addLayout(buttons);
    // Fills the department list lazily, only when the unit option turns on and the combo is still
    // empty, so the query normally runs once. A failed query leaves the combo empty, and it is
    // tried again on the next toggle.
    connect(m_optUnit, &QRadioButton::toggled, this, [this](bool on) {
        m_dcbDep->setEnabled(on);
        if (on && m_dcbDep->count() == 0) {
            try {
                // Each item's text joins the department id and name with a dash, and the id is
                // kept as item data.
                fill(m_dcbDep, m_c.rows(QStringLiteral("SELECT depid, CAST(depid AS VARCHAR(10)) || '-' || depname FROM Departeman ORDER BY depid")));
            } catch (const DbError &e) {
                ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
            }
        }
    });
    // optUnit was never checked, so checking optAll emits no toggled signal from it. The combo
    // therefore has to be disabled by hand.
    m_optAll->setChecked(true);
    m_dcbDep->setEnabled(false);
    connect(m_cmdOk, &QPushButton::clicked, this, [this] { run(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { closeScreen(this); });
}

ReportWindow *frmRptAhkamCompare::run()
{
    // 0 is the key for all personnel. It is replaced by the chosen department only when the unit
    // option is on.
    qint64 unit = 0;
    if (m_optUnit->isChecked()) {
        unit = frmRprHokm::ChosenKey(m_dcbDep);
        // A negative key means the combo has no current item, for example when the unit option is
        // on but no department was picked after fill left the index at -1.
        if (unit < 0) {
            ShowMessage(QStringLiteral("شما هيچ واحدي را انتخاب نکرده ايد."), MsgExclamation, MessageTitle::SystemWarning);
            return nullptr;
        }
    }
    try {
        return showReportOver(MakeCompareAhkamReport(m_c, CompareAhkamRows(m_c, unit), userName()), this);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// ---- dates of the decrees in force ----

frmRptHokmDate::frmRptHokmDate(Connection &c, QWidget *parent) : QWidget(parent), m_c(c)
{
    // The comparison date starts on today. A scope of all, one employee or one unit is chosen by
    // three options that share a single filter combo, which is refilled for whichever option turns
    // on.
    setObjectName(QStringLiteral("frmRptHokmDate"));
    setWindowTitle(QStringLiteral("گزارش تاريخ حكم كارگزيني"));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("انتخاب تاريخ جهت مقايسه:"), this));
    m_date = new ShamsiD(this);
    m_date->setObjectName(QStringLiteral("shDate"));
    // The date box starts on today's date in the LONG form.
    m_date->setDateText(TodayShamsi(QStringLiteral("LONG")));
    top->addWidget(m_date);
    l->addLayout(top);
    auto *frame = new QGroupBox(QStringLiteral("محدوده گزارش گيري"), this);
    auto *fl = new QHBoxLayout(frame);
    const QString captions[3] = {QStringLiteral("همـــه پرسنــــل"), QStringLiteral("يك پرسنــــــل خاص"), QStringLiteral("بـه تفكيــك واحـــدها")};
    for (int i = 0; i < 3; ++i) {
        m_opt[i] = new QRadioButton(captions[i], frame);
        m_opt[i]->setObjectName(QStringLiteral("opt%1").arg(i));
        fl->addWidget(m_opt[i]);
    }
    m_combo = new QComboBox(frame);
    m_combo->setObjectName(QStringLiteral("dcbFilter"));
    fl->addWidget(m_combo, 1);
    l->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    m_cmdPrint = new QPushButton(QStringLiteral("نمايش گزارش"), this);
    m_cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    m_cmdGrid = new QPushButton(QStringLiteral("نمايش در گريد"), this);
    m_cmdGrid->setObjectName(QStringLiteral("cmdGrid"));
    m_cmdCancel = new QPushButton(QStringLiteral("انصـراف"), this);
    buttons->addWidget(m_cmdPrint);
    buttons->addWidget(m_cmdGrid);
    buttons->addWidget(m_cmdCancel);
    l->addLayout(buttons);
    // The grid and its export button stay hidden until showGrid has filled them the first time.
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("grdHokmDate"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setVisible(false);
    l->addWidget(m_grid, 1);
    m_cmdExcel = new QPushButton(QStringLiteral("ارسال به اكسل"), this);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExcel->setVisible(false);
    l->addWidget(m_cmdExcel, 0, Qt::AlignLeft);
    // The row and column counts handed to the export are each one larger than the table's own
    // counts.
    connect(m_cmdExcel, &QPushButton::clicked, this,
            [this] { ExportGridToExcel(this, m_grid, m_grid->rowCount() + 1, m_grid->columnCount() + 1, 1, QString()); });
    // Option 0 (all personnel) needs no key, so the combo is emptied and disabled.
    connect(m_opt[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            m_combo->clear();
            m_combo->setEnabled(false);
        }
    });
    // Each keyed option refetches its own list every time it turns on. Because fill clears the
    // combo first, switching between person and unit never mixes the two lists.
    const auto bind = [this](int option, const QString &sql) {
        connect(m_opt[option], &QRadioButton::toggled, this, [this, sql](bool on) {
            if (!on)
                return;
            m_combo->setEnabled(true);
            try {
                fill(m_combo, m_c.rows(sql));
            } catch (const DbError &e) {
                ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
            }
        });
    };
    // Person items read as id, underscore, family name and name, sorted by that text. Units list
    // only rows with flaglife = 1.
    bind(1, QStringLiteral("SELECT Personelid, CAST(Personelid AS VARCHAR(15)) || '_' || PersonelFamily || '  ' || PersOnelName FROM personel ORDER BY 2"));
    bind(2, QStringLiteral("SELECT depid, depname FROM Departeman WHERE flaglife = 1 ORDER BY 2"));
    // This is checked after the connections are made, so the option-0 handler runs and the combo
    // starts cleared and disabled.
    m_opt[0]->setChecked(true);
    connect(m_cmdPrint, &QPushButton::clicked, this, [this] { print(); });
    connect(m_cmdGrid, &QPushButton::clicked, this, &frmRptHokmDate::showGrid);
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { closeScreen(this); });
}

// Maps the checked option to 0 (all), 1 (employee) or 2 (unit). For 1 and 2 the key comes from the
// combo, and a negative key raises a warning worded for a unit or for a person. On false the
// warning has already been shown and the caller must stop.
bool frmRptHokmDate::selection(int *scope, qint64 *key)
{
    *scope = m_opt[1]->isChecked() ? 1 : m_opt[2]->isChecked() ? 2 : 0;
    *key = 0;
    if (*scope == 0)
        return true;
    *key = frmRprHokm::ChosenKey(m_combo);
    if (*key < 0) {
        ShowMessage(*scope == 2 ? QStringLiteral("شما هيچ واحدي را انتخاب نکرده ايد.") : QStringLiteral("شما هيچ فردي را انتخاب نکرده ايد."),
                    MsgExclamation, MessageTitle::SystemWarning);
        return false;
    }
    return true;
}

// Takes the same selection as showGrid, but the rows go into a printed report that also carries
// the date box's text.
ReportWindow *frmRptHokmDate::print()
{
    int scope = 0;
    HokmDateSelection s;
    if (!selection(&scope, &s.key))
        return nullptr;
    // The 0/1/2 code from selection() becomes the scope enum. showGrid repeats this mapping, so
    // the two must change together.
    s.scope = scope == 1 ? HokmDateSelection::Scope::Employee : scope == 2 ? HokmDateSelection::Scope::Unit : HokmDateSelection::Scope::All;
    m_date->ISDataOK();
    try {
        return showReportOver(MakeHokmDateReport(m_c, HokmDateRows(m_c, s), m_date->dateText(), userName()), this);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

// Puts the HokmDateRows into the table instead of a report. Unlike print, it does not read the
// date box.
void frmRptHokmDate::showGrid()
{
    int scope = 0;
    HokmDateSelection s;
    if (!selection(&scope, &s.key))
        return;
    s.scope = scope == 1 ? HokmDateSelection::Scope::Employee : scope == 2 ? HokmDateSelection::Scope::Unit : HokmDateSelection::Scope::All;
    try {
        const RowSet rows = HokmDateRows(m_c, s);
        // Field names and header captions are paired by position, seven of each.
        const QStringList fields{QStringLiteral("Personelid"), QStringLiteral("PersonelName"), QStringLiteral("PersonelFamily"), QStringLiteral("DateStart"),
                                 QStringLiteral("DateEnd"), QStringLiteral("Hokm_No"), QStringLiteral("HokmType")};
        // clear() drops both the items and the header labels, so the labels are set again on every
        // fill.
        m_grid->clear();
        m_grid->setColumnCount(int(fields.size()));
        m_grid->setHorizontalHeaderLabels({QStringLiteral("کد پرسنلي"), QStringLiteral("نام"), QStringLiteral("نام خانوادگي"), QStringLiteral("تاريخ شروع"),
                                           QStringLiteral("تاريخ خاتمه"), QStringLiteral("شماره حكم"), QStringLiteral("نوع حكم")});
        // There is one table row per result row, and cells are read by field name, not by column
        // position.
        m_grid->setRowCount(rows.size());
        for (int r = 0; r < rows.size(); ++r)
            for (int f = 0; f < fields.size(); ++f) {
                QString v = rows.value(r, fields.at(f)).toString();
                // Positions 3 and 4 are DateStart and DateEnd, shown through ShamsiDisplayText.
                // Reordering the field list means moving this test too.
                if (f == 3 || f == 4)
                    v = ShamsiDisplayText(v);
                m_grid->setItem(r, f, new QTableWidgetItem(v));
            }
        // Both the grid and its export button become visible only after a fill without a DbError.
        m_grid->setVisible(true);
        m_cmdExcel->setVisible(true);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
}

// ---- decree history ----

FrmrptfinalHokmPid::FrmrptfinalHokmPid(Connection &c, QWidget *parent) : QWidget(parent), m_c(c)
{
    // Every scope combo is filled up front with one query each. A failing query leaves its own
    // combo empty while the others still load.
    setObjectName(QStringLiteral("FrmrptfinalHokmPid"));
    setWindowTitle(QStringLiteral("گزارش سوابق حكم كارگزيني پرسنل"));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    auto *range = new QGroupBox(QStringLiteral("محدوده حکمها"), this);
    auto *rl = new QHBoxLayout(range);
    m_optAllDecrees = new QRadioButton(QStringLiteral("همه حكمها"), range);
    m_optAllDecrees->setObjectName(QStringLiteral("optAllDecrees"));
    m_optLast = new QRadioButton(QStringLiteral("آخرين حكم"), range);
    m_optLast->setObjectName(QStringLiteral("optLast"));
    rl->addWidget(m_optAllDecrees);
    rl->addWidget(m_optLast);
    l->addWidget(range);
    auto *people = new QGroupBox(QStringLiteral("محدوده پرسنل"), this);
    auto *pl = new QGridLayout(people);
    const QString captions[3] = {QStringLiteral("پرسنل خاص"), QStringLiteral("همه پرسنل"), QStringLiteral("واحد خاص")};
    // The queries follow the order of the captions and of m_scope: employees, sections,
    // departments. The employee view is read with *, so its first two columns must be the key and
    // the text.
    const QString sql[3] = {QStringLiteral("SELECT * FROM V_PersName ORDER BY personelid"),
                            QStringLiteral("SELECT sectionid, sectionname FROM section WHERE isavtive = 1"),
                            QStringLiteral("SELECT depid, depname FROM departeman WHERE flaglife = 1")};
    for (int i = 0; i < 3; ++i) {
        m_scope[i] = new QRadioButton(captions[i], people);
        m_scope[i]->setObjectName(QStringLiteral("optScope%1").arg(i));
        m_combos[i] = new QComboBox(people);
        m_combos[i]->setObjectName(QStringLiteral("dcbScope%1").arg(i));
        pl->addWidget(m_scope[i], i, 0);
        pl->addWidget(m_combos[i], i, 1);
        try {
            fill(m_combos[i], m_c.rows(sql[i]));
        } catch (const DbError &e) {
            ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        }
        connect(m_scope[i], &QRadioButton::toggled, this, &FrmrptfinalHokmPid::scopeChanged);
    }
    l->addWidget(people);
    auto *buttons = new QHBoxLayout;
    m_cmdOk = new QPushButton(QStringLiteral("تاييـد"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdCancel = new QPushButton(QStringLiteral("انصـراف"), this);
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdCancel);
    l->addLayout(buttons);
    // Defaults are all decrees and scope 1, whose combo lists active sections.
    m_optAllDecrees->setChecked(true);
    m_scope[1]->setChecked(true);
    // Brings every combo's enabled state and current item in line with the defaults just set.
    scopeChanged();
    connect(m_cmdOk, &QPushButton::clicked, this, [this] { run(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { closeScreen(this); });
}

void FrmrptfinalHokmPid::scopeChanged()
{
    // Each option enables its own combo and empties and disables the others.
    for (int i = 0; i < 3; ++i) {
        m_combos[i]->setEnabled(m_scope[i]->isChecked());
        if (!m_scope[i]->isChecked())
            m_combos[i]->setCurrentIndex(-1);
    }
}

ReportWindow *FrmrptfinalHokmPid::run()
{
    FinalHokmSelection s;
    s.lastOnly = m_optLast->isChecked();
    // When neither option 0 nor option 2 is checked, this falls to 1, the section scope, whose key
    // comes from the section combo.
    const int chosen = m_scope[0]->isChecked() ? 0 : m_scope[2]->isChecked() ? 2 : 1;
    s.scope = chosen == 0 ? FinalHokmSelection::Scope::Employee : chosen == 2 ? FinalHokmSelection::Scope::Unit : FinalHokmSelection::Scope::Section;
    s.key = frmRprHokm::ChosenKey(m_combos[chosen]);
    // CheckFinalHokmSelection returns an empty string to accept, or otherwise the message to show.
    // The key, possibly negative, is not checked here before being passed on.
    if (const QString refused = CheckFinalHokmSelection(s); !refused.isEmpty()) {
        ShowMessage(refused, MsgExclamation, QStringLiteral("حقوق و دستمزد"));
        return nullptr;
    }
    try {
        // The rows are fetched and the report is built only after the selection passed that check.
        return showReportOver(MakeFinalHokmReport(m_c, FinalHokmRows(m_c, s), userName()), this);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return nullptr;
    }
}

void FrmrptfinalHokmPid::keyPressEvent(QKeyEvent *event)
{
    // Plain F1 opens this report's help page. Shift+F1 and every other key go on to QWidget.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        ShowHelpTopic(QStringLiteral("Html\\Re Hokm Hoghooghi Personel.htm"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void RegisterDecreeHistoryScreens()
{
    // make wraps a form constructor into a screen factory. With no main connection it opens
    // nothing; otherwise it builds the form on that connection and attaches it to the host's MDI
    // area through SetupChildForm.
    const auto make = [](auto factory) {
        return [factory](ScreenHost &host) -> QWidget * {
            ProcessGlobals &g = Globals();
            if (!g.MainConnection)
                return nullptr;
            QWidget *w = factory(*g.MainConnection);
            SetupChildForm(w, host.mdiArea());
            return w;
        };
    };
    RegisterScreen(QStringLiteral("frmRptAhkamCompare"), make([](Connection &c) -> QWidget * { return new frmRptAhkamCompare(c); }));
    RegisterScreen(QStringLiteral("frmRptHokmDate"), make([](Connection &c) -> QWidget * { return new frmRptHokmDate(c); }));
    RegisterScreen(QStringLiteral("FrmrptfinalHokmPid"), make([](Connection &c) -> QWidget * { return new FrmrptfinalHokmPid(c); }));
    // Shown directly: the report window, no screen of its own.
    RegisterScreen(QStringLiteral("rptHokmCompare"), [](ScreenHost &host) -> QWidget * {
        ProcessGlobals &g = Globals();
        if (!g.MainConnection)
            return nullptr;
        // The report is built and shown at once. The factory returns nullptr whether or not that
        // succeeds, since there is no form to host.
        try {
            ShowReport(MakeHokmCompareReport(*g.MainConnection, HokmDifferenceRows(*g.MainConnection)), host.mdiArea()->window());
        } catch (const DbError &e) {
            ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        }
        return nullptr;
    });
}
