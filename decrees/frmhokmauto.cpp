/*
 * Issues and withdraws salary decrees for many employees at once: the window collects a start
 * date, a decree kind, all staff or one section, per-item raises edited in a grid over
 * MazayaInAutoHokm, and the seniority and job-plan options. Issuing confirms with the user, saves
 * pending raise edits, reads the FlagMozd_e_Shoghl preference and then hands a GroupDecreeOptions
 * to RunGroupDecree, whose progress callback feeds the bar and reports cancellation. Withdrawing
 * finds the open batches for the same date, kind and section and withdraws each, totalling removed
 * and kept decrees. m_running, set through setBusy, blocks a second run and turns Cancel and
 * closing into a cancel request while a batch runs.
 */
#include "decrees/frmhokmauto.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "db/connection.h"
#include "personnel/personnelrules.h"
#include "decrees/frmdecreelog.h"
#include "decrees/groupdecree.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "session/preferences.h"
#include "ui/appearance.h"
#include "ui/help.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

namespace {

const QString kWarning = QStringLiteral("هشدار سيستم");

// Each row gives column 1 as the shown text and column 0 as the item data, so currentData() later
// yields the key (pkid or sectionid).
void fillCombo(QComboBox *combo, const RowSet &rows)
{
    combo->clear();
    for (int i = 0; i < rows.size(); ++i)
        combo->addItem(rows.value(i, 1).toString(), rows.value(i, 0));
}

} // namespace

// Without a connection the window works on the process's main connection; the reference is bound
// once and every query and the raise grid use it.
frmhokmAuto::frmhokmAuto(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connection ? *connection : *Globals().MainConnection), m_host(host)
{
    setObjectName(QStringLiteral("frmhokmAuto"));
    setWindowTitle(QStringLiteral("ثبت حکم اتوماتيک"));
    setLayoutDirection(Qt::RightToLeft);
    auto *root = new QVBoxLayout(this);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral(" تاريخ  شروع حکم:"), this), 0, 0);
    m_shStartDate = new ShamsiD(this);
    m_shStartDate->setObjectName(QStringLiteral("shStartDate"));
    // Defaults to the first six characters of today's long Shamsi date followed by "01", so the
    // start date opens on the first day of a month.
    m_shStartDate->setDateText(TodayShamsi(QStringLiteral("LONG")).left(6) + QStringLiteral("01"));
    top->addWidget(m_shStartDate, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("انتخاب نوع حکم:"), this), 0, 2);
    m_dcbhokm = new QComboBox(this);
    m_dcbhokm->setObjectName(QStringLiteral("dcbhokm"));
    top->addWidget(m_dcbhokm, 0, 3);
    m_optAll = new QRadioButton(QStringLiteral("براي همه پرسنل"), this);
    m_optAll->setObjectName(QStringLiteral("optAll"));
    m_optGroup = new QRadioButton(QStringLiteral("براي گروهي از پرسنل"), this);
    m_optGroup->setObjectName(QStringLiteral("optGroup"));
    top->addWidget(m_optAll, 1, 0);
    top->addWidget(m_optGroup, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("  مكان استقرار  پرسنل:"), this), 1, 2);
    m_DCbsec = new QComboBox(this);
    m_DCbsec->setObjectName(QStringLiteral("DCbsec"));
    top->addWidget(m_DCbsec, 1, 3);
    root->addLayout(top);

    auto *raiseBox = new QGroupBox(QStringLiteral("نحوه افزايش پارامترهاي حكم حقوقي:"), this);
    auto *rl = new QVBoxLayout(raiseBox);
    auto *bar = new QWidget(raiseBox);
    auto *grid = new QWidget(raiseBox);
    auto *nav = new QWidget(raiseBox);
    rl->addWidget(bar);
    rl->addWidget(grid, 1);
    rl->addWidget(nav);
    root->addWidget(raiseBox, 1);

    auto *seniority = new QGroupBox(QStringLiteral("نحوه محاسبه سنوات سال جاري"), this);
    seniority->setObjectName(QStringLiteral("fraSanavat"));
    auto *sl = new QHBoxLayout(seniority);
    m_optSeparate = new QRadioButton(QStringLiteral("بطور مجزا در حكم آورده شود"), seniority);
    m_optSeparate->setObjectName(QStringLiteral("optSeparate"));
    m_optIntoBase = new QRadioButton(QStringLiteral("به حقوق پايه اضافه گردد"), seniority);
    m_optIntoBase->setObjectName(QStringLiteral("optIntoBase"));
    m_optSeparate->setChecked(true);
    sl->addWidget(m_optSeparate);
    sl->addWidget(m_optIntoBase);
    root->addWidget(seniority);
    auto *plan = new QGroupBox(QStringLiteral("طرح طبقه بندي مشاغل"), this);
    auto *pl = new QGridLayout(plan);
    m_optPlan = new QRadioButton(QStringLiteral("با در نظر گرفتن طرح طبقه بندي مشاغل"), plan);
    m_optPlan->setObjectName(QStringLiteral("optPlan"));
    m_optNoPlan = new QRadioButton(QStringLiteral("بدون در نظر گرفتن طرح طبقه بندي مشاغل"), plan);
    m_optNoPlan->setObjectName(QStringLiteral("optNoPlan"));
    pl->addWidget(m_optPlan, 0, 0);
    pl->addWidget(m_optNoPlan, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("نرخ محاسبه سنوات سال جاري براي يك ماه:"), plan), 1, 0);
    m_txtsanavat = new QLineEdit(plan);
    m_txtsanavat->setObjectName(QStringLiteral("txtsanavat"));
    pl->addWidget(m_txtsanavat, 1, 1);
    root->addWidget(plan);
    // The rate box is only for the no-plan choice: checking optPlan disables it and checking
    // optNoPlan enables it.
    connect(m_optPlan, &QRadioButton::toggled, this, [this](bool on) { m_txtsanavat->setEnabled(!on); });
    m_optPlan->setChecked(true);
    m_txtsanavat->setEnabled(false);

    auto *desc = new QHBoxLayout;
    desc->addWidget(new QLabel(QStringLiteral("شرح حکم:"), this));
    m_TxtSharh = new QPlainTextEdit(this);
    m_TxtSharh->setObjectName(QStringLiteral("TxtSharh"));
    m_TxtSharh->setPlainText(QStringLiteral("ثبت اتوماتيک حکم براي ....") + QLatin1Char('\n'));
    m_TxtSharh->setMaximumHeight(60);
    m_TxtSharh->setTabChangesFocus(true);
    desc->addWidget(m_TxtSharh, 1);
    root->addLayout(desc);

    m_wait = new QLabel(QStringLiteral("لطفا کمي صبر کنيد ...."), this);
    m_wait->setObjectName(QStringLiteral("lblWait"));
    m_wait->setVisible(false);
    root->addWidget(m_wait);
    auto *progressRow = new QHBoxLayout;
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setVisible(false);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblCount"));
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_count);
    root->addLayout(progressRow);
    m_skipped = new QTableWidget(0, 3, this);
    m_skipped->setObjectName(QStringLiteral("lstSkipped"));
    m_skipped->setHorizontalHeaderLabels({QStringLiteral("كد پرسنلي"), QStringLiteral("نام و نام خانوادگي"), QStringLiteral("علت صادر نشدن حكم")});
    m_skipped->horizontalHeader()->setStretchLastSection(true);
    m_skipped->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_skipped->setVisible(false);
    root->addWidget(m_skipped, 1);

    auto *buttons = new QHBoxLayout;
    m_cmdIssue = new QPushButton(QStringLiteral("ثبت احکام "), this);
    m_cmdIssue->setObjectName(QStringLiteral("cmdIssue"));
    m_cmdWithdraw = new QPushButton(QStringLiteral("حذف احكام"), this);
    m_cmdWithdraw->setObjectName(QStringLiteral("cmdWithdraw"));
    m_cmdCancel = new QPushButton(QStringLiteral("انصراف"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_cmdIssue);
    buttons->addWidget(m_cmdWithdraw);
    buttons->addWidget(m_cmdCancel);
    root->addLayout(buttons);

    // The lists.
    try {
        // A database failure here leaves the combos partly or wholly empty; the window still
        // opens, and an empty kind combo makes chosenKind() return 0.
        fillCombo(m_dcbhokm, m_c.rows(QStringLiteral("SELECT pkid, kindhokm FROM KindHokm ORDER BY pkid")));
        // Preselects the kind whose pkid is 1; if no such row exists the index becomes -1.
        m_dcbhokm->setCurrentIndex(m_dcbhokm->findData(1));
        fillCombo(m_DCbsec, m_c.rows(QStringLiteral("SELECT sectionid, sectionname FROM section WHERE isavtive = 1 ORDER BY 1")));
        // No section is preselected, so choosing "group" without picking one is caught by
        // validate().
        m_DCbsec->setCurrentIndex(-1);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
    // With "all staff" the section combo is disabled and ignored by chosenSection().
    connect(m_optAll, &QRadioButton::toggled, this, [this](bool on) { m_DCbsec->setEnabled(!on); });
    m_optAll->setChecked(true);
    m_DCbsec->setEnabled(false);

    // The raises, edited in their grid.
    m_dvRaises = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dvRaises;
    // The raise grid is laid out in the group box's three areas: toolbar, grid and navigation.
    dv.Init(grid, nullptr, bar, nav, 215);
    dv.setTableName(QStringLiteral("MazayaInAutoHokm"));
    dv.setAccessRight(GetAccessRight(QStringLiteral("MazayaInAutoHokm")));
    dv.addField(QStringLiteral("ID"), QStringLiteral("TextBox"), kAttrNotInGrid);
    DvField &item = dv.addField(QStringLiteral("MazayaId->mazaya.MazayaName"), QStringLiteral("DataCombo"));
    item.Caption = QStringLiteral("مزايا");
    // Active decree items of type 1, except the two seniority items.
    item.ComboWhereCondition = QStringLiteral("TypeMazId IN (1) AND isActive = 1 AND ISmazaya = 1 AND MazayaId NOT IN "
                                              "(SELECT PrefInt1Value FROM Preferences WHERE PreferenceKey IN (?, ?) AND PrefInt1Value IS NOT NULL)");
    // The two preference keys fill the two ? placeholders in order, so the item combo leaves out
    // the items stored under both seniority preferences.
    item.ComboWhereValues = {QStringLiteral("PkMazForSanavatJari"), QStringLiteral("PkMazForSanavatGozashte")};
    dv.addField(QStringLiteral("IncPercent"), QStringLiteral("TextBox")).Caption = QStringLiteral("درصد افزايش");
    dv.addField(QStringLiteral("IncPrice"), QStringLiteral("TextBox")).Caption = QStringLiteral("مبلغ افزايش");
    dv.setSQLOrderBy(QStringLiteral("ID"));
    dv.setEditInGrid(true);
    dv.Refresh();

    // Issuing and withdrawing follow the user's rights on the decrees.
    const int right = GetAccessRight(QStringLiteral("Ahkam"));
    // Bit 1 of the Ahkam right allows issuing and bit 4 allows withdrawing; setBusy applies the
    // same bits again after each run.
    m_cmdIssue->setEnabled(right & 1);
    m_cmdWithdraw->setEnabled(right & 4);
    connect(m_cmdIssue, &QPushButton::clicked, this, &frmhokmAuto::issue);
    connect(m_cmdWithdraw, &QPushButton::clicked, this, &frmhokmAuto::withdraw);
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        if (m_running) {
            m_cancelRequested = true; // the batch stops at its next step and leaves nothing
            return;
        }
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    resize(760, 640);
    if (m_host)
        SetupChildForm(this, m_host->mdiArea());
}

// Done() on the raise view runs before the unique_ptr and the child widgets are destroyed.
frmhokmAuto::~frmhokmAuto()
{
    if (m_dvRaises)
        m_dvRaises->Done();
}

// Returns 0 for "all staff", and also when "group" is chosen with no section; e.g. optAll checked
// with a section still shown in the combo still gives 0.
int frmhokmAuto::chosenSection() const
{
    if (m_optAll->isChecked() || m_DCbsec->currentIndex() < 0)
        return 0;
    return m_DCbsec->currentData().toInt();
}

// Returns 0 when the combo is empty or nothing is chosen, otherwise the chosen row's pkid.
int frmhokmAuto::chosenKind() const
{
    if (m_dcbhokm->currentText().trimmed().isEmpty() || m_dcbhokm->currentIndex() < 0)
        return 0;
    return m_dcbhokm->currentData().toInt();
}

// Returns the first failing check's message in the order start date, section for a group, rate
// without the plan; an empty string means the options can be used.
QString frmhokmAuto::validate() const
{
    m_shStartDate->ISDataOK();
    if (m_shStartDate->dateText().trimmed().isEmpty())
        return QStringLiteral(" ثبت تاريخ شروع حکم الزامي است ");
    if (m_optGroup->isChecked() && m_DCbsec->currentIndex() < 0)
        return QStringLiteral(" انتخاب گروهي از پرسنل الزامي است. ");
    if (m_optNoPlan->isChecked() && m_txtsanavat->text().trimmed().isEmpty())
        return QStringLiteral("لطفا نرخ سنوات را وارد نماييد.");
    return QString();
}

// Every setBusy(true) must be matched by one setBusy(false), because the wait cursor is pushed and
// popped on the application's override stack; issue() and withdraw() clear it on every path after
// starting.
void frmhokmAuto::setBusy(bool busy)
{
    m_running = busy;
    m_wait->setVisible(busy);
    m_progress->setVisible(busy);
    // The buttons are re-enabled from the current access rights rather than simply turned back on,
    // so a user without a right never gets the button after a run.
    m_cmdIssue->setEnabled(!busy && (GetAccessRight(QStringLiteral("Ahkam")) & 1));
    m_cmdWithdraw->setEnabled(!busy && (GetAccessRight(QStringLiteral("Ahkam")) & 4));
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmhokmAuto::issue()
{
    // The progress callback processes events, so a click on this button can arrive while a batch
    // is running; this guard drops it.
    if (m_running)
        return;
    const QString error = validate();
    if (!error.isEmpty()) {
        ShowMessage(error, MsgExclamation, kWarning);
        return;
    }
    if (ShowMessage(QStringLiteral("  کاربر گرامي: ") + QLatin1Char('\n')
                        + QStringLiteral("حکم جديد با توجه به آخرين پارامترهاي سيستم مربوط به حقوق و مزايا ثبت خواهد گرديد .") + QLatin1Char('\n')
                        + QStringLiteral("آيا عمليات ادامه يابد ؟ "),
                    4 + MsgQuestion, QStringLiteral("هشدار سيستم "))
        != AnswerYes)
        return;
    // Raises typed in the grid and not yet saved go with the batch.
    if (m_dvRaises->State() != StateBrowse)
        m_dvRaises->Save();
    if (m_dvRaises->State() != StateBrowse)
        return;

    const int flag = m_c.scalar(QStringLiteral("SELECT PrefInt1Value FROM Preferences WHERE PreferenceKey = 'FlagMozd_e_Shoghl'")).toInt();
    // Only 0, 1 and 2 are accepted for this preference; any other value, or a missing row read as
    // 0 only if toInt() gives 0, decides nothing here beyond this range check.
    if (flag < 0 || flag > 2) {
        ShowMessage(QStringLiteral(" مدير سيستم تنظيمات پيش فرض را چك فرماييد"), MsgExclamation, kWarning);
        return;
    }
    const ProcessGlobals &g = Globals();
    GroupDecreeOptions o;
    o.start = m_shStartDate->dateText();
    o.kind = chosenKind();
    o.section = chosenSection();
    o.description = m_TxtSharh->toPlainText();
    o.stamp = GroupDecreeStamp(g.CurrentUserId, g.CurrentUserName, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                               TodayShamsi(QStringLiteral("LONG")));
    // The seniority options belong to the method with this year's seniority.
    if (flag == 2) {
        if (m_optNoPlan->isChecked())
            o.seniorityRate = AsciiDigits(m_txtsanavat->text().trimmed()).toLongLong();
        o.seniorityIntoBase = m_optIntoBase->isChecked();
    }
    m_cancelRequested = false;
    m_skipped->setRowCount(0);
    m_skipped->setVisible(false);
    // A 0..0 range shows a busy bar until the first progress call sets the real range.
    m_progress->setRange(0, 0);
    m_progress->setValue(0);
    m_count->clear();
    // Called by RunGroupDecree after each step; e.g. done 3 of total 10 shows the bar at 3 of 10
    // and "3 / 10", while total 0 gives a 0..1 range so the bar stays valid. Returning false asks
    // the batch to stop.
    o.progress = [this](int done, int total) {
        m_progress->setRange(0, qMax(1, total));
        m_progress->setValue(done);
        m_count->setText(QStringLiteral("%1 / %2").arg(done).arg(total));
        // Lets Cancel and the close button be handled during the run; they only set
        // m_cancelRequested, which the next call returns.
        QCoreApplication::processEvents();
        return !m_cancelRequested;
    };
    setBusy(true);
    GroupDecreeResult r;
    try {
        r = RunGroupDecree(m_c, o);
    } catch (const DbError &e) {
        setBusy(false);
        ShowMessage(e.userMessage(), MsgCritical, QStringLiteral("هشدار"));
        ShowMessage(QStringLiteral("عمليات  ثبت حکم انجام نپذيرفت."), MsgCritical, QStringLiteral("هشدار"));
        return;
    }
    setBusy(false);
    // A cancelled batch shows only the stop message; the count and skipped list stay cleared.
    if (r.cancelled) {
        ShowMessage(QStringLiteral("عمليات ثبت حکم متوقف شد و هيچ حکمي ثبت نگرديد."), MsgInformation, kWarning);
        return;
    }
    m_lastBatch = r.batchId;
    m_count->setText(QStringLiteral("%1 حکم صادر شد").arg(r.count));
    // Each skipped employee becomes one row with code, name and the reason no decree was issued;
    // the table is shown only when there is at least one.
    if (!r.skipped.empty()) {
        m_skipped->setRowCount(int(r.skipped.size()));
        for (int i = 0; i < int(r.skipped.size()); ++i) {
            m_skipped->setItem(i, 0, new QTableWidgetItem(QString::number(r.skipped[size_t(i)].person)));
            m_skipped->setItem(i, 1, new QTableWidgetItem(r.skipped[size_t(i)].name));
            m_skipped->setItem(i, 2, new QTableWidgetItem(r.skipped[size_t(i)].reason));
        }
        m_skipped->setVisible(true);
    }
    ShowMessage(QStringLiteral("عمليات  ثبت حکم تمام شد ."), MsgInformation, kWarning);
}

void frmhokmAuto::withdraw()
{
    if (m_running)
        return;
    const QString error = validate();
    if (!error.isEmpty()) {
        ShowMessage(error, MsgExclamation, kWarning);
        return;
    }
    if (ShowMessage(QStringLiteral("  کاربر گرامي: ") + QLatin1Char('\n')
                        + QStringLiteral("كليه احكامي كه جديداً صادر شده و هنوز براي آنها حقوق محاسبه نشده است حذف خواهد گرديد.") + QLatin1Char('\n')
                        + QStringLiteral("آيا عمليات ادامه يابد ؟ "),
                    4 + MsgQuestion, QStringLiteral("هشدار سيستم "))
        != AnswerYes)
        return;
    setBusy(true);
    int removed = 0, kept = 0;
    try {
        // Batches are matched on the same start date, kind and section as issuing would use, so a
        // section of 0 matches "all staff" batches only as RunGroupDecree stored them.
        const std::vector<qint64> batches = OpenGroupDecreeBatches(m_c, m_shStartDate->dateText(), chosenKind(), chosenSection());
        // Totals add up across batches; e.g. two batches removing 5 and 3 and keeping 0 and 1
        // report 8 removed and 1 kept.
        for (qint64 id : batches) {
            const GroupDecreeWithdrawal w = WithdrawGroupDecree(m_c, id);
            removed += w.removed;
            kept += w.kept;
        }
        setBusy(false);
        // setBusy(false) comes before this check so the "nothing found" message appears with the
        // normal cursor.
        if (batches.empty()) {
            ShowMessage(QStringLiteral("حکم گروهي با اين مشخصات براي حذف يافت نشد."), MsgExclamation, kWarning);
            return;
        }
    } catch (const DbError &e) {
        setBusy(false);
        ShowMessage(e.userMessage(), MsgCritical, QStringLiteral("هشدار"));
        return;
    }
    // Decrees already used for computed pay are reported separately as kept; with none kept only
    // the removed count is shown.
    m_count->setText(kept > 0 ? QStringLiteral("%1 حکم حذف شد؛ %2 حکم که حقوق با آن محاسبه شده باقي ماند").arg(removed).arg(kept)
                              : QStringLiteral("%1 حکم حذف شد").arg(removed));
    ShowMessage(QStringLiteral("عمليات  حذف حکم تمام شد ."), MsgInformation, kWarning);
}

void frmhokmAuto::keyPressEvent(QKeyEvent *event)
{
    // F1 without Shift opens this window's help page; Shift+F1 falls through to the base handler.
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        ShowHelpTopic(QStringLiteral("Html\\Sabt Hokm Otomatic.htm"));
        return;
    }
    // Enter moves to the next control everywhere except the description box, where it keeps
    // inserting a line break.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_TxtSharh->hasFocus()) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmhokmAuto::closeEvent(QCloseEvent *event)
{
    // Closing during a run only requests cancellation and refuses the close; the user can close
    // once the batch has returned.
    if (m_running) {
        m_cancelRequested = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Registers this window under its form name and, with it, the decree log screens.
void RegisterGroupDecreeScreens()
{
    RegisterScreen(QStringLiteral("frmhokmAuto"), [](ScreenHost &host) -> QWidget * { return new frmhokmAuto(nullptr, &host); });
    RegisterDecreeLogScreens();
}
