/*
 * Builds the grading screens and registers each under its screen name. frmRotbeBandi runs the
 * grading for an effective date through SP_Calc_RotbehBandi. It ticks and colours each row whose
 * new rank is above the last one. It then issues decrees for the ticked rows in one call to
 * IssueGradingDecrees, against the date that was loaded. The other screens are BaseDataWindow
 * editors over grading tables. Each is built by addView, a field table passed to addFields,
 * defaults, filters, ordering and parent links, and then finish(). The helpers in the anonymous
 * namespace build field tables, clear text defaults and add active, inactive and both filters that
 * re-read a view.
 */
#include "grading/frmrotbebandi.h"

#include "basedata/frmtamin.h"
#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "dataview/dvgrid.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "grading/frmgradingreports.h"
#include "grading/gradingreports.h"
#include "grading/gradingrules.h"
#include "report/reportwindow.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/prompts.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Rows promoted on loading are painted in this colour.
const QColor kPromotedColour(245, 170, 141);

// One entry of a field table: column (possibly a join path such as "postid->vw_PostInJobs.name"),
// control kind (empty for hidden fields), attribute flags and caption.
struct Field {
    const char16_t *name;
    const char16_t *control;
    int attributes;
    const char16_t *caption;
};

// Adds the fields in the order given and sets each caption on the field that addField returns. A
// null caption becomes an empty QString.
void addFields(CXDataView &dv, std::initializer_list<Field> fields)
{
    for (const Field &f : fields)
        dv.addField(QString::fromUtf16(f.name), QString::fromUtf16(f.control), f.attributes).Caption =
            f.caption ? QString::fromUtf16(f.caption) : QString();
}

// Gives a text field an empty-string default. It does nothing when the view has no field of that
// name.
void textDefault(CXDataView &dv, const QString &field)
{
    if (DvField *f = dv.Fields(field))
        f->DefaultValue = QString();
}

// Three options over a view: active, inactive, both; each re-reads it.
QWidget *statusOptions(QWidget *parent, CXDataView &dv, const QString &column, const QString &active, const QString &inactive)
{
    auto *box = new QWidget(parent);
    auto *l = new QHBoxLayout(box);
    auto *group = new QButtonGroup(box);
    const QStringList captions = {active, inactive, QStringLiteral("هر دو ")};
    const QStringList conditions = {column + QStringLiteral(" = 1"), column + QStringLiteral(" = 0"), QString()};
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(captions.at(i), box);
        option->setObjectName(QStringLiteral("opt%1").arg(i));
        option->setChecked(i == 0);
        group->addButton(option, i);
        l->addWidget(option);
        // toggled fires for the option turning off as well as for the one turning on. Returning
        // early when on is false keeps each click to a single refresh.
        QObject::connect(option, &QRadioButton::toggled, box, [&dv, condition = conditions.at(i)](bool on) {
            if (!on)
                return;
            dv.setSQLWhere(condition);
            dv.Refresh(true, false);
        });
    }
    l->addStretch();
    return box;
}

// A null connection falls back to the session's main connection, so every screen can be created
// with nullptr, as RegisterGradingScreens does.
Connection &connectionOf(Connection *c) { return c ? *c : *Globals().MainConnection; }

} // namespace

// ---- the grading run ----

frmRotbeBandi::frmRotbeBandi(Connection *connection, ScreenHost *host, QWidget *parent)
    : QWidget(parent), m_c(connectionOf(connection)), m_host(host), m_dv(std::make_unique<CXDataView>(m_c))
{
    // Runs before the constructor ends with loadGrading, which calls SP_Calc_RotbehBandi.
    RegisterGradingProcedures();
    setObjectName(QStringLiteral("frmRotbeBandi"));
    setWindowTitle(QStringLiteral("رتبه بندي پرسنل "));
    setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("تاريخ موثر:"), this));
    m_txtDate = new ShamsiD(this);
    m_txtDate->setObjectName(QStringLiteral("txtDate"));
    // The effective date starts at today's Shamsi date in its long form, so the first load needs
    // no input.
    m_txtDate->setDateString(TodayShamsi(QStringLiteral("LONG")));
    top->addWidget(m_txtDate);
    m_cmdOk = new QPushButton(QStringLiteral("تاييد"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    top->addWidget(m_cmdOk);
    m_cmdBack = new QPushButton(QStringLiteral("بازگشت"), this);
    m_cmdBack->setObjectName(QStringLiteral("cmdBack"));
    top->addWidget(m_cmdBack);
    m_chkRelated = new QCheckBox(QStringLiteral("فقط سابقه كاري مرتبط با گروه صنعتي را در نظر بگيرد"), this);
    m_chkRelated->setChecked(true);
    // Checked and disabled: the option is shown but cannot be turned off.
    m_chkRelated->setEnabled(false);
    top->addWidget(m_chkRelated);
    top->addStretch();
    l->addLayout(top);
    m_picGrid = new QWidget(this);
    m_picGrid->setObjectName(QStringLiteral("picGrid"));
    l->addWidget(m_picGrid, 1);
    m_picNavigator = new QWidget(this);
    l->addWidget(m_picNavigator);
    auto *buttons = new QHBoxLayout;
    m_cmdSelectAll = new QPushButton(QStringLiteral("انتخاب همه"), this);
    m_cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    m_cmdClearAll = new QPushButton(QStringLiteral("حذف همه"), this);
    m_cmdClearAll->setObjectName(QStringLiteral("cmdClearAll"));
    m_cmdExcel = new QPushButton(QStringLiteral("ارسال به Excel"), this);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdHokm = new QPushButton(QStringLiteral("صدور حكم اتوماتيك"), this);
    m_cmdHokm->setObjectName(QStringLiteral("cmdHokm"));
    for (QPushButton *b : {m_cmdSelectAll, m_cmdClearAll, m_cmdExcel, m_cmdHokm})
        buttons->addWidget(b);
    buttons->addStretch();
    l->addLayout(buttons);
    // The progress bar and its label stay hidden except while issueDecrees runs.
    m_progress = new QProgressBar(this);
    m_progress->hide();
    l->addWidget(m_progress);
    m_lblProgress = new QLabel(this);
    m_lblProgress->setObjectName(QStringLiteral("lblProgress"));
    m_lblProgress->hide();
    l->addWidget(m_lblProgress);

    m_dv->Init(m_picGrid, nullptr, nullptr, m_picNavigator, 127);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmRotbeBandi::loadGrading);
    // Hosted in an MDI area, the screen closes its subwindow. Otherwise it closes itself.
    connect(m_cmdBack, &QPushButton::clicked, this, [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    });
    connect(m_cmdSelectAll, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(m_cmdClearAll, &QPushButton::clicked, this, [this] { setAll(false); });
    connect(m_cmdExcel, &QPushButton::clicked, this, &frmRotbeBandi::exportToExcel);
    connect(m_cmdHokm, &QPushButton::clicked, this, &frmRotbeBandi::issueDecrees);
    resize(1000, 600);
    // Loads at once, so opening the screen already shows the grading for today's date.
    loadGrading();
    SetupChildForm(this, m_host ? m_host->mdiArea() : nullptr);
}

// The view is told it is done before the unique_ptr destroys it.
frmRotbeBandi::~frmRotbeBandi() { m_dv->Done(); }

// Hides or shows the grid, navigator and result buttons together. Showing them leaves the decree
// button visible only when the user holds the cmdHokm right.
void frmRotbeBandi::showResultParts(bool on)
{
    for (QWidget *w : {m_picGrid, m_picNavigator, static_cast<QWidget *>(m_cmdSelectAll), static_cast<QWidget *>(m_cmdClearAll),
                       static_cast<QWidget *>(m_cmdExcel), static_cast<QWidget *>(m_cmdHokm)})
        w->setVisible(on);
    // Issuing decrees is a right of its own.
    if (on)
        m_cmdHokm->setVisible(GetAccessRight(QStringLiteral("cmdHokm")) != 0);
}

// Hides the results first, so a missing date or a database error leaves them hidden rather than
// showing stale rows. The result of ISDataOK is not checked; only an empty DateString stops the
// load.
void frmRotbeBandi::loadGrading()
{
    showResultParts(false);
    m_txtDate->ISDataOK();
    const QString date = m_txtDate->DateString();
    if (date.isEmpty()) {
        ShowMessage(QStringLiteral("تاريخ موثر را وارد كنيد"), MsgExclamation, TitleText(MessageTitle::System));
        return;
    }
    RowSet rows;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The second argument is passed as 0.
        rows = m_c.SPRecordset(QStringLiteral("SP_Calc_RotbehBandi"), {date, 0});
    } catch (const DbError &e) {
        // The wait cursor is restored on both the error path and the success path.
        QApplication::restoreOverrideCursor();
        ShowMessage(e.userMessage(), MsgCritical, TitleText(MessageTitle::Error));
        return;
    }
    QApplication::restoreOverrideCursor();
    // Set only after a successful read. issueDecrees uses this date, not the box, so editing the
    // date without pressing OK leaves decrees on the loaded date.
    m_loadedDate = date;
    m_dv->setDataSource(rows);
    const QStringList &headings = GradingHeadings();
    // Captions are applied by position. Heading i names field i, and fields with no heading keep
    // their own captions.
    for (int i = 0; i < headings.size(); ++i)
        if (DvField *f = m_dv->Fields(i))
            f->Caption = headings.at(i);
    DvFlexGrid &flex = m_dv->FlexGrid();
    // The grid's column 1 becomes checkable, while the ticks themselves are held as field 0 of
    // each data row.
    flex.setColCheckable(1, true);
    showResultParts(true);
    // Promotions come ticked and coloured.
    const int last = GradingColumns().indexOf(QStringLiteral("LastRotbeh"));
    const int rank = GradingColumns().indexOf(QStringLiteral("Rotbeh"));
    // Example: Rotbeh 5 with LastRotbeh 4 ticks the row and colours it. Rotbeh 4 with LastRotbeh
    // 4, or 3 with 4, is left unticked. Both values are compared as integers.
    for (int row = 0; row < m_dv->DataRows(); ++row) {
        if (m_dv->FieldValue(rank, row).toLongLong() > m_dv->FieldValue(last, row).toLongLong()) {
            m_dv->engine().setHeldValue(row, 0, 1);
            // The grid row is row + 1 because data row 0 sits below the grid's first row.
            // Colouring runs from column 1 to the last column.
            flex.setRangeBackColor(row + 1, 1, row + 1, flex.Cols() - 1, kPromotedColour);
        } else {
            m_dv->engine().setHeldValue(row, 0, 0);
        }
    }
    // Held values are written under the grid, so the viewport is repainted to show the new ticks.
    m_dv->Grid()->viewport()->update();
}

// A row counts as ticked when field 0 is non-zero.
QList<bool> frmRotbeBandi::ticks() const
{
    QList<bool> out;
    for (int row = 0; row < m_dv->DataRows(); ++row)
        out << (m_dv->FieldValue(0, row).toInt() != 0);
    return out;
}

// Writes every row's tick in one pass and repaints once at the end.
void frmRotbeBandi::setAll(bool on)
{
    for (int row = 0; row < m_dv->DataRows(); ++row)
        m_dv->engine().setHeldValue(row, 0, on ? 1 : 0);
    m_dv->Grid()->viewport()->update();
}

// Exports every row and column the grid currently has.
void frmRotbeBandi::exportToExcel()
{
    DvFlexGrid &flex = m_dv->FlexGrid();
    ExportGridToExcel(this, flex, flex.rows(), flex.Cols(), 1, QString());
}

// Returns -1 on each refusal: no right, answer no, nothing ticked or a database error. Otherwise
// it returns the count that IssueGradingDecrees reports. The right is checked again here although
// showResultParts already hides the button without it.
int frmRotbeBandi::issueDecrees()
{
    if (GetAccessRight(QStringLiteral("cmdHokm")) == 0)
        return -1;
    if (!CurrentPrompts().question(QStringLiteral("آيا براي صدور حكم جديد مطمئن هستيد؟"), QStringLiteral("هشدار"), this))
        return -1;
    // Column positions are looked up by name, so the row order of GradingColumns does not matter
    // here.
    const QStringList &columns = GradingColumns();
    const int person = columns.indexOf(QStringLiteral("personelId"));
    const int name = columns.indexOf(QStringLiteral("personelName"));
    const int family = columns.indexOf(QStringLiteral("personelFamily"));
    const int rank = columns.indexOf(QStringLiteral("Rotbeh"));
    const int wage = columns.indexOf(QStringLiteral("Mozd_E_Rotbeh_Month"));
    std::vector<GradingIssue> rows;
    for (int row = 0; row < m_dv->DataRows(); ++row) {
        if (m_dv->FieldValue(0, row).toInt() == 0)
            continue;
        GradingIssue issue;
        issue.personelId = m_dv->FieldValue(person, row).toString();
        issue.rank = m_dv->FieldValue(rank, row).toString();
        issue.monthlyWage = m_dv->FieldValue(wage, row).toString();
        // The label reads "automatic decree for" followed by name, family and personnel code, and
        // is shown as each row is processed.
        issue.label = QStringLiteral("صدور حكم اتوماتيك براي ") + m_dv->FieldText(name, row) + QLatin1Char(' ') + m_dv->FieldText(family, row)
            + QStringLiteral(" كد پرسنلي ") + issue.personelId;
        rows.push_back(issue);
    }
    if (rows.empty()) {
        ShowMessage(QStringLiteral("براي صدور حكم اتوماتيك لازم است كه حداقل يك گزينه را انتخاب نماييد"), MsgExclamation,
                    TitleText(MessageTitle::System));
        return -1;
    }
    // The range is the number of ticked rows. Example: 3 ticked rows give a range of 0 to 3, one
    // step per callback.
    m_progress->setRange(0, static_cast<int>(rows.size()));
    m_progress->setValue(0);
    m_progress->show();
    m_lblProgress->show();
    int issued = -1;
    try {
        // The callback ignores its index and counts its own steps, capped at the maximum.
        // processEvents lets the bar and label repaint while keeping clicks and keys out during
        // the run.
        issued = IssueGradingDecrees(m_c, rows, m_loadedDate, [this](int, const GradingIssue &row) {
            m_progress->setValue(std::min(m_progress->maximum(), m_progress->value() + 1));
            m_lblProgress->setText(row.label);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const DbError &e) {
        m_lblProgress->hide();
        m_progress->hide();
        // The run is one transaction: none of its decrees was kept.
        ShowMessage(e.userMessage() + QStringLiteral("\nهيچ حكمي صادر نشد."), MsgCritical, TitleText(MessageTitle::Error));
        return -1;
    }
    m_lblProgress->hide();
    m_progress->hide();
    return issued;
}

// ---- base values ----

frmEditValueBAseRotbeBandi::frmEditValueBAseRotbeBandi(Connection *connection, ScreenHost *host, QWidget *parent)
    : BaseDataWindow(connection, host, parent)
{
    setObjectName(QStringLiteral("frmEditValueBAseRotbeBandi"));
    setWindowTitle(QStringLiteral("تغيير مقادير پايه رتبه بندي"));
    CXDataView &dv = addView(this, true, 223, true);
    dv.setTableName(QStringLiteral("PreferenceRotbeBandi"));
    // The rows come with the database: only their two values are edited.
    dv.setAccessRight(GetAccessRight(QStringLiteral("PreferenceRotbeBandi")) & (RightView | RightEdit));
    addFields(dv, {{u"PrefId", u"", kAttrNotInGrid, nullptr},
                   {u"PrefKey", u"Disable", 0, u"نام كليد"},
                   {u"PreDes", u"Disable", 0, u"شرح كليد "},
                   {u"PrefIntValue1", u"TextBox", 0, u"مقدار اول"},
                   {u"PrefIntValue2", u"TextBox", 0, u"مقدار دوم"}});
    // Both values are bounded to 0 to 100. Each lookup is unchecked, which holds because the
    // fields were just added.
    for (const QString &name : {QStringLiteral("PrefIntValue1"), QStringLiteral("PrefIntValue2")}) {
        DvField *f = dv.Fields(name);
        f->MinValue = 0;
        f->MaxValue = 100;
    }
    dv.setSQLOrderBy(QStringLiteral("PrefId"));
    dv.setCommandVisible(CmdNew, false);
    dv.setCommandVisible(CmdDelete, false);
    finish();
}

// ---- the classification plan ----

frmNewjob::frmNewjob(Connection *connection, ScreenHost *host, QWidget *parent) : BaseDataWindow(connection, host, parent)
{
    setObjectName(QStringLiteral("frmNewjob"));
    setWindowTitle(QStringLiteral("اطلاعات پايه مشاغل"));
    m_helpTopic = QStringLiteral("Html\\Base Information Jobs.htm");
    auto *l = new QVBoxLayout(this);
    auto *upper = new QWidget(this);
    auto *upperLayout = new QVBoxLayout(upper);
    l->addWidget(upper, 1);
    auto *jobBox = new QWidget(upper);
    CXDataView &jobs = addView(jobBox, true, 223, true);
    jobs.setTableName(QStringLiteral("job"));
    jobs.setAccessRight(GetAccessRight(QStringLiteral("job")));
    addFields(jobs, {{u"jobcode", u"TextBox", 0, u"كد شغل"},
                     {u"jobname", u"TextBox", 0, u" عنوان شغل"},
                     {u"jobstatus", u"CheckBox", 0, u"وضعيت شغل"},
                     {u"jobdes", u"TextBox", 0, u" توضيحات"}});
    // New jobs start active, in line with the active-only filter the first status option applies.
    jobs.Fields(QStringLiteral("jobstatus"))->DefaultValue = 1;
    textDefault(jobs, QStringLiteral("jobdes"));
    // Matches the checked "active" option that statusOptions selects first.
    jobs.setSQLWhere(QStringLiteral("jobstatus = 1"));
    jobs.setSQLOrderBy(QStringLiteral("jobcode"));
    m_jobOptions = statusOptions(upper, jobs, QStringLiteral("jobstatus"), QStringLiteral("نمايش شغل فعال"), QStringLiteral("نمايش شغل غير فعال "));
    m_jobOptions->setObjectName(QStringLiteral("fraJob"));
    upperLayout->addWidget(m_jobOptions);
    upperLayout->addWidget(jobBox, 1);

    m_tabs = new QTabWidget(this);
    l->addWidget(m_tabs, 1);
    auto *groupPage = new QWidget;
    auto *postPage = new QWidget;
    m_tabs->addTab(groupPage, QStringLiteral("ويژگيهاي شغل"));
    m_tabs->addTab(postPage, QStringLiteral("عنوان  پست"));

    CXDataView &groups = addView(groupPage, true, 223, true);
    groups.setTableName(QStringLiteral("jobattribute"));
    groups.setAccessRight(GetAccessRight(QStringLiteral("jobattribute")));
    addFields(groups, {{u"pkid", u"", kAttrNotInGrid, nullptr},
                       {u"jobcode", u"", kAttrNotInGrid, nullptr},
                       {u"Attrcode", u"TextBox", 0, u"كد شغل "},
                       {u"jobgroup", u"TextBox", 0, u" گروه شغل"},
                       {u"tahsilid", u"DataCombo", 0, u" تحصيلات "},
                       {u"tajrobe", u"TextBox", 0, u" تجربه"},
                       {u"Attrstatus", u"CheckBox", 0, u"وضعيت"},
                       {u"Attrdes", u"TextBox", 0, u" توضيحات"}});
    groups.Fields(QStringLiteral("Attrstatus"))->DefaultValue = 1;
    textDefault(groups, QStringLiteral("Attrdes"));
    groups.setSQLOrderBy(QStringLiteral("jobgroup"));
    // Attributes are a detail of the current job, and posts below are another. Degrees are a
    // detail of the current post.
    groups.setParent(&jobs);

    auto *postLayout = new QHBoxLayout(postPage);
    auto *postSide = new QWidget(postPage);
    auto *postSideLayout = new QVBoxLayout(postSide);
    auto *postBox = new QWidget(postSide);
    auto *degreeBox = new QWidget(postPage);
    postLayout->addWidget(postSide, 2);
    postLayout->addWidget(degreeBox, 1);
    CXDataView &posts = addView(postBox, true, 223, true);
    posts.setTableName(QStringLiteral("Post"));
    posts.setAccessRight(GetAccessRight(QStringLiteral("Post")));
    addFields(posts, {{u"pkid", u"", kAttrNotInGrid, nullptr},
                      {u"jobcode", u"", kAttrNotInGrid, nullptr},
                      {u"postcode", u"TextBox", 0, u"كد پست"},
                      {u"postname", u"TextBox", 0, u" عنوان پست"},
                      {u"radeid", u"DataCombo", 0, u" سطح سازماني "},
                      {u"poststatus", u"CheckBox", 0, u"وضعيت"},
                      {u"postdes", u"TextBox", 0, u" توضيحات"}});
    posts.Fields(QStringLiteral("poststatus"))->DefaultValue = 1;
    textDefault(posts, QStringLiteral("postdes"));
    textDefault(posts, QStringLiteral("postcode"));
    // Same pairing as the jobs: the where matches the first, checked status option.
    posts.setSQLWhere(QStringLiteral("poststatus = 1"));
    posts.setSQLOrderBy(QStringLiteral("postcode"));
    posts.setParent(&jobs);
    m_postOptions = statusOptions(postSide, posts, QStringLiteral("Poststatus"), QStringLiteral("نمايش پست فعال"), QStringLiteral("نمايش پست غير فعال "));
    m_postOptions->setObjectName(QStringLiteral("fraPost"));
    postSideLayout->addWidget(m_postOptions);
    postSideLayout->addWidget(postBox, 1);

    CXDataView &degrees = addView(degreeBox, true, 223, true);
    degrees.setTableName(QStringLiteral("Post_madrak"));
    degrees.setAccessRight(GetAccessRight(QStringLiteral("Post_madrak")));
    addFields(degrees, {{u"pkid", u"", kAttrNotInGrid, nullptr},
                        {u"postmadrakid", u"", kAttrNotInGrid, nullptr},
                        {u"tahsilid", u"DataCombo", 0, u"مدرک تحصيلي"},
                        {u"elzami", u"CheckBox", 0, u" الزامي"},
                        {u"userid_name", u"", kAttrNotInGrid, nullptr}});
    degrees.setParent(&posts);
    // On Save, the hidden userid_name field is set to the current user's stamp, so each saved
    // degree records who saved it.
    connect(&degrees, &CXDataView::CommandClick, this, [&degrees](int command, bool &) {
        if (command == CmdSave)
            degrees.Fields(QStringLiteral("userid_name"))->setValue(CurrentUserStamp());
    });
    // The jobs first; their groups and posts follow.
    jobs.setEditInGrid(true);
    // Only the master view is refreshed here.
    jobs.Refresh(false, false);
    finish();
}

// ---- the organisation's posts ----

frmJobs::frmJobs(Connection *connection, ScreenHost *host, QWidget *parent) : BaseDataWindow(connection, host, parent)
{
    setObjectName(QStringLiteral("frmJobs"));
    setWindowTitle(QStringLiteral("پست سازماني"));
    m_helpTopic = QStringLiteral("Html\\Jobs.htm");
    auto *l = new QVBoxLayout(this);
    auto *body = new QWidget(this);
    l->addWidget(body, 1);
    CXDataView &dv = addView(body, true, 223, true);
    dv.setTableName(QStringLiteral("jobs"));
    dv.setAccessRight(GetAccessRight(QStringLiteral("jobs")));
    // The three joins back the combo fields below: plan posts, Tamin jobs and responsibility rows,
    // each matched on its own key.
    dv.AddJoin(QStringLiteral("jobs"), 1, QStringLiteral("vw_PostInJobs"), QStringLiteral("postid"), QStringLiteral("pkid"));
    dv.AddJoin(QStringLiteral("jobs"), 1, QStringLiteral("TaminJobs"), QStringLiteral("TaminJobId"), QStringLiteral("JobId"));
    dv.AddJoin(QStringLiteral("jobs"), 1, QStringLiteral("ResponsibilityRow"), QStringLiteral("ResponsibilityRowID"), QStringLiteral("RR_ID"));
    addFields(dv, {{u"jobid", u"Disable", 0, u"كد سيستمي پست "},
                   {u"ONVANjob", u"TextBox", 0, u"  سمت   "},
                   {u"titeljob", u"TextBox", 0, u"عنوان پست"},
                   {u"anjobid", u"TextBox", 0, u"كد پست"},
                   {u"postid->vw_PostInJobs.name", u"DataCombo", 0, u"پست سازماني  "},
                   {u"radeid", u"DataCombo", 0, u"سطح سازماني"},
                   {u"ResponsibilityRowID->ResponsibilityRow.RR_Title", u"DataCombo", 0, u"رده مسئوليتي"},
                   {u"groupjob", u"TextBox", kAttrNotInGrid, u"گروه شغلي"},
                   {u"TajrobhJob", u"TextBox", kAttrNotInGrid, u"نجربه"},
                   {u"tahsil", u"TextBox", kAttrNotInGrid, u"تحصيـــل"},
                   {u"Enabled", u"CheckBox", 0, u"فعال"},
                   {u"TaminJobId->TaminJobs.JobDesc", u"DataCombo", 0, u"شغل معادل تامين اجتماعي"}});
    for (const QString &f : {QStringLiteral("ONVANjob"), QStringLiteral("titeljob"), QStringLiteral("anjobid"), QStringLiteral("tahsil")})
        textDefault(dv, f);
    // Numeric fields default to 0 and new posts start enabled.
    dv.Fields(QStringLiteral("groupjob"))->DefaultValue = 0;
    dv.Fields(QStringLiteral("TajrobhJob"))->DefaultValue = 0;
    dv.Fields(QStringLiteral("Enabled"))->DefaultValue = 1;
    dv.setSQLOrderBy(QStringLiteral("jobs.jobid"));
    // A new or changed post chooses among the active plan posts.
    connect(&dv, &CXDataView::AfterCommandClick, this, [&dv](int command) {
        if (command != CmdNew && command != CmdEdit)
            return;
        DvField *post = dv.Fields(QStringLiteral("postid"));
        if (post && post->ComboWhereCondition.isEmpty()) {
            post->ComboWhereCondition = QStringLiteral("vw_PostInJobs.Poststatus = 1");
            dv.RefreshCombo(QStringLiteral("postid"));
        }
    });
    auto *buttons = new QHBoxLayout;
    m_cmdTamin = new QPushButton(QStringLiteral("دريافت جدول مشاغل تامين اجتماعي"), this);
    m_cmdTamin->setObjectName(QStringLiteral("cmdTamin"));
    buttons->addWidget(m_cmdTamin);
    buttons->addStretch();
    l->addLayout(buttons);
    // Opens frmTamin modally over the host window, or over this screen when there is no host. The
    // Tamin combo is re-read afterwards so jobs fetched there can be chosen.
    connect(m_cmdTamin, &QPushButton::clicked, this, [this, &dv] {
        frmTamin tamin(m_c, m_host ? m_host->hostWindow() : this);
        tamin.exec();
        dv.RefreshCombo(QStringLiteral("TaminJobId"));
    });
    dv.setEditInGrid(true);
    dv.Refresh(true, false);
    finish();
}

// ---- posts of units ----

frmDjobMe::frmDjobMe(Connection *connection, ScreenHost *host, QWidget *parent) : BaseDataWindow(connection, host, parent)
{
    setObjectName(QStringLiteral("frmDjobMe"));
    setWindowTitle(QStringLiteral("تخصيص مشاغــــل  به واحدها"));
    m_helpTopic = QStringLiteral("Html\\Takhsis Jobs Vahed.htm");
    auto *l = new QHBoxLayout(this);
    auto *unitBox = new QWidget(this);
    auto *postBox = new QWidget(this);
    l->addWidget(unitBox, 1);
    l->addWidget(postBox, 1);
    // The unit list is view-only, whatever the user's DepJob rights, and shows only rows with
    // flaglife=1.
    CXDataView &units = addView(unitBox, false, 127, false);
    units.setTableName(QStringLiteral("departeman"));
    units.setAccessRight(GetAccessRight(QStringLiteral("DepJob")) & RightView);
    addFields(units, {{u"depid", u"", kAttrNotInGrid, nullptr}, {u"Depname", u"TextBox", 0, u"نام واحد سازماني"}});
    units.setSQLWhere(QStringLiteral("flaglife=1"));
    units.setSQLOrderBy(QStringLiteral("departeman.depid"));
    CXDataView &posts = addView(postBox, true, 223, true);
    posts.setTableName(QStringLiteral("DepJob"));
    posts.setAccessRight(GetAccessRight(QStringLiteral("DepJob")));
    addFields(posts, {{u"pkid", u"", kAttrNotInGrid, nullptr},
                      {u"DepId", u"", kAttrNotInGrid, nullptr},
                      {u"jobid->titeljob", u"DataCombo", 0, u"عنــــــــوان شغــل  "},
                      {u"numbers", u"", kAttrNotInGrid, nullptr}});
    posts.Fields(QStringLiteral("numbers"))->DefaultValue = 255;
    posts.setSQLOrderBy(QStringLiteral("DepJob.DepId, DepJob.jobid"));
    // Allotments follow the selected unit.
    posts.setParent(&units);
    // Only enabled posts are offered to a new or changed allotment; the
    // list shows every post's title again afterwards.
    connect(&posts, &CXDataView::AfterCommandClick, this, [&posts](int command) {
        DvField *post = posts.Fields(QStringLiteral("jobid"));
        if (!post)
            return;
        if (command == CmdNew || command == CmdEdit)
            post->ComboWhereCondition = QStringLiteral("jobs.Enabled = 1");
        else if (command >= CmdDelete)
            post->ComboWhereCondition.clear();
        else
            return;
        posts.RefreshCombo(QStringLiteral("jobid"));
    });
    units.Refresh(false, false);
    finish();
}

// ---- job categories ----

FrmJobCategories::FrmJobCategories(Connection *connection, ScreenHost *host, QWidget *parent) : BaseDataWindow(connection, host, parent)
{
    setObjectName(QStringLiteral("FrmJobCategories"));
    setWindowTitle(QStringLiteral("رسته هاي شغلي"));
    m_helpTopic = QStringLiteral("Html\\Languages.htm");
    CXDataView &dv = addView(this, true, 223, true);
    dv.setTableName(QStringLiteral("tblJobcategories"));
    dv.setAccessRight(GetAccessRight(QStringLiteral("tblJobcategories")));
    // The code field is hidden from the grid although it has a caption.
    addFields(dv, {{u"jcID", u"", kAttrNotInGrid, u"كد"},
                   {u"jcName", u"TextBox", 0, u"شرح"},
                   {u"jc_MdCode", u"TextBox", 0, u"كد مسترديتا"},
                   {u"jc_status", u"CheckBox", 0, u"وضعيت"}});
    textDefault(dv, QStringLiteral("jc_MdCode"));
    dv.Fields(QStringLiteral("jc_status"))->DefaultValue = 1;
    dv.setSQLOrderBy(QStringLiteral("jcID"));
    finish();
}

// Each factory passes a null connection, so these screens use their fallback connection.
// RegisterGradingProcedures also runs here, as well as in frmRotbeBandi's constructor.
void RegisterGradingScreens()
{
    RegisterGradingProcedures();
    RegisterScreen(QStringLiteral("frmRotbeBandi"), [](ScreenHost &host) -> QWidget * { return new frmRotbeBandi(nullptr, &host); });
    RegisterScreen(QStringLiteral("frmEditValueBAseRotbeBandi"),
                   [](ScreenHost &host) -> QWidget * { return new frmEditValueBAseRotbeBandi(nullptr, &host); });
    RegisterScreen(QStringLiteral("frmNewjob"), [](ScreenHost &host) -> QWidget * { return new frmNewjob(nullptr, &host); });
    RegisterScreen(QStringLiteral("frmJobs"), [](ScreenHost &host) -> QWidget * { return new frmJobs(nullptr, &host); });
    RegisterScreen(QStringLiteral("frmDjobMe"), [](ScreenHost &host) -> QWidget * { return new frmDjobMe(nullptr, &host); });
    RegisterScreen(QStringLiteral("FrmJobCategories"), [](ScreenHost &host) -> QWidget * { return new FrmJobCategories(nullptr, &host); });
    RegisterGradingReportScreens();
    // The two reports the menu shows directly.
    RegisterScreen(QStringLiteral("rptHokmLastRotbeh"), [](ScreenHost &host) -> QWidget * {
        ShowReport(MakeRankChangesReport(*Globals().MainConnection, Globals().CurrentUserName), host.hostWindow());
        return nullptr;
    });
    RegisterScreen(QStringLiteral("rptJobs"), [](ScreenHost &host) -> QWidget * {
        ShowReport(MakeJobListReport(*Globals().MainConnection, Globals().CurrentUserName), host.hostWindow());
        return nullptr;
    });
}
