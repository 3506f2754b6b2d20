/*
 * Shows and edits the UnActive history of one employee, picked from a combo that lists all
 * employees. Picking in the combo, or calling choose, sets m_id and reloads m_latest, the filtered
 * grid, the status label and the correction button. The CommandClick handler checks new, edit,
 * save and delete against the statushistory rules. For save and delete it cancels the view's own
 * command and reruns it through runInOneTransaction, together with the statements the check
 * returned and ResyncStatus. m_inner marks that rerun so that both command handlers ignore the
 * events it raises.
 */
#include "personnel/frmunactivenew.h"

#include "db/connection.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/appearance.h"
#include "ui/prompts.h"
#include "ui/screenhost.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kFormName = QStringLiteral("frmUnActiveNew");

} // namespace

frmUnActiveNew::frmUnActiveNew(Connection &personnel, QWidget *parent) : QWidget(parent), m_c(personnel)
{
    setObjectName(kFormName);
    setWindowTitle(QStringLiteral("فعال و غير فعال كردن پرسنل"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("پرسنل"), this));
    // The combo is editable so a number can be typed. NoInsert keeps typed text from becoming an
    // item, so onComboChosen resolves it only against the loaded employees.
    dcbPersonel = new QComboBox(this);
    dcbPersonel->setObjectName(QStringLiteral("dcbPersonel"));
    dcbPersonel->setEditable(true);
    dcbPersonel->setInsertPolicy(QComboBox::NoInsert);
    dcbPersonel->setMinimumWidth(320);
    top->addWidget(dcbPersonel);
    cmdChangeDefaultHireDate = new QPushButton(QStringLiteral("اصلاح وضعيت"), this);
    cmdChangeDefaultHireDate->setObjectName(QStringLiteral("cmdChangeDefaultHireDate"));
    cmdChangeDefaultHireDate->hide();
    top->addWidget(cmdChangeDefaultHireDate);
    top->addStretch();
    layout->addLayout(top);
    lblDesc = new QLabel(this);
    lblDesc->setObjectName(QStringLiteral("lblDesc"));
    QFont bold = lblDesc->font();
    bold.setBold(true);
    lblDesc->setFont(bold);
    lblDesc->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(lblDesc);

    auto *bar = new QWidget(this);
    auto *grid = new QWidget(this);
    auto *nav = new QWidget(this);
    layout->addWidget(bar);
    layout->addWidget(grid, 1);
    layout->addWidget(nav);

    // All employees, active or not.
    const RowSet people = m_c.rows(QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily FROM personel ORDER BY Personelid"));
    // Each item shows "id - name family" and carries the Personelid as its data. choose and
    // onComboChosen find employees through this data, not through the text.
    for (const QVariantList &r : people.rows)
        dcbPersonel->addItem(r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString() + QLatin1Char(' ') + r.value(2).toString(),
                             r.value(0));
    // Nothing is selected at start, and m_id stays 0 until an employee is chosen.
    dcbPersonel->setCurrentIndex(-1);

    m_userRight = GetAccessRight(QStringLiteral("UnActive"));
    m_dv = std::make_unique<CXDataView>(m_c);
    CXDataView &dv = *m_dv;
    // There is no details panel: rows are edited in the grid itself, since setEditInGrid is turned
    // on below.
    dv.Init(grid, nullptr, bar, nav, 223);
    dv.setTableName(QStringLiteral("UnActive"));
    dv.setAccessRight(m_userRight);
    dv.AddJoin(QStringLiteral("UnActive"), 1, QStringLiteral("vwUnactiveDalil"), QStringLiteral("AlatTark"), QStringLiteral("Id"));
    dv.addField(QStringLiteral("UnAcID"), QString(), kAttrNotInGrid);
    dv.addField(QStringLiteral("personelid"), QStringLiteral("TextBox"), kAttrNotInGrid).Caption = QStringLiteral("كد پرسنل");
    dv.addField(QStringLiteral("AlatTark->Dalil"), QStringLiteral("DataCombo")).Caption = QStringLiteral("علت ترک خدمت");
    dv.addField(QStringLiteral("TarkDate"), QStringLiteral("TextBox"), kAttrShamsiDate).Caption = QStringLiteral("تاريخ ترک/آغاز خدمت");
    DvField &status = dv.addField(QStringLiteral("flagStatus"), QStringLiteral("CheckBox"));
    status.Caption = QStringLiteral("فعال");
    dv.addField(QStringLiteral("DefaultHireDate"), QStringLiteral("CheckBox")).Caption = QStringLiteral("تاريخ استخدام درنظر گرفته شود؟");
    dv.addField(QStringLiteral("Tozihat"), QStringLiteral("TextBox")).Caption = QStringLiteral("توضيحات");
    // TasviehStatus is declared in both branches and only its visibility in the grid depends on
    // SettlementStatusShown.
    if (SettlementStatusShown(m_c))
        dv.addField(QStringLiteral("TasviehStatus"), QStringLiteral("TextBox")).Caption = QStringLiteral("وضعيت تسويه");
    else
        dv.addField(QStringLiteral("TasviehStatus"), QString(), kAttrNotInGrid);
    // The filter starts bound to 0. choose rebinds it to the chosen Personelid before each
    // refresh.
    dv.setSQLWhere(QStringLiteral("UnActive.PersonelID = ?"), {0});
    // Newest first. For rows with the same TarkDate, the higher UnAcID comes first.
    dv.setSQLOrderBy(QStringLiteral("TarkDate DESC, UnAcID DESC"));
    dv.setEditInGrid(true);
    connect(&dv, &CXDataView::CommandClick, this, &frmUnActiveNew::onCommandClick);
    connect(&dv, &CXDataView::AfterCommandClick, this, &frmUnActiveNew::onAfterCommand);
    // Every time the view fills a row into its controls, the per-row access right is recomputed.
    connect(&dv, &CXDataView::FillDetailsWithData, this, [this](const DvClip &, bool) { onRowFetched(); });

    connect(dcbPersonel, &QComboBox::activated, this, [this] { onComboChosen(); });
    connect(dcbPersonel->lineEdit(), &QLineEdit::returnPressed, this, [this] { onComboChosen(); });
    // The correction button only resyncs the stored status of the chosen employee, in its own
    // transaction. It then reloads through choose, which hides the button again unless
    // DescribeStatus still reports a mismatch.
    connect(cmdChangeDefaultHireDate, &QPushButton::clicked, this, [this] {
        if (m_id == 0)
            return;
        try {
            Transaction t(m_c);
            ResyncStatus(m_c, m_id);
            t.commit();
        } catch (const DbError &e) {
            ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
            return;
        }
        choose(m_id);
    });
    resize(820, 460);
    SetupChildForm(this);
}

frmUnActiveNew::~frmUnActiveNew()
{
    if (m_dv)
        m_dv->Done();
}

void frmUnActiveNew::onComboChosen()
{
    const QString text = dcbPersonel->currentText().trimmed();
    qint64 id = 0;
    // An exact item text wins. Otherwise the part before the first '-' is read as a number and
    // accepted only if some item carries it as data. For example, "123" or "123 - anything"
    // selects employee 123 when 123 is listed.
    const int i = dcbPersonel->findText(text, Qt::MatchExactly);
    if (i >= 0) {
        id = dcbPersonel->itemData(i).toLongLong();
    } else {
        bool numeric = false;
        const qint64 typed = text.section(QLatin1Char('-'), 0, 0).trimmed().toLongLong(&numeric);
        if (numeric && dcbPersonel->findData(typed) >= 0)
            id = typed;
    }
    if (id == 0) {
        // Nothing valid: the grid keeps what it showed.
        m_latest = LatestStatus();
        return;
    }
    choose(id);
}

void frmUnActiveNew::choose(qint64 personelId)
{
    if (personelId == 0)
        return;
    // The index is changed with the combo's signals blocked, so moving the combo from code emits
    // nothing while the form updates itself.
    const int at = dcbPersonel->findData(personelId);
    if (at >= 0 && dcbPersonel->currentIndex() != at) {
        const QSignalBlocker block(dcbPersonel);
        dcbPersonel->setCurrentIndex(at);
    }
    m_id = personelId;
    try {
        // m_latest is read before the refresh because onRowFetched compares each row's key with
        // m_latest.key.
        m_latest = LatestStatusOf(m_c, m_id);
        m_dv->setSQLWhere(QStringLiteral("UnActive.PersonelID = ?"), {m_id});
        m_dv->Refresh(false, true);
        if (QTableView *g = m_dv->Grid()) {
            g->resizeRowsToContents();
            g->resizeColumnsToContents();
        }
        // The button is hidden before DescribeStatus runs. If that call throws, the button is not
        // left showing from the previous employee.
        cmdChangeDefaultHireDate->hide();
        const StatusDescription d = DescribeStatus(m_c, m_id, m_latest);
        lblDesc->setText(d.text);
        cmdChangeDefaultHireDate->setVisible(d.mismatch);
        // Called directly so the access right matches the current row right after the reload.
        onRowFetched();
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
}

void frmUnActiveNew::onRowFetched()
{
    // Outside browse state the access right is left as it is, so an add or edit in progress keeps
    // the right it started with.
    if (!m_dv || m_dv->State() != StateBrowse)
        return;
    const qint64 key = m_dv->Fields(QStringLiteral("UnAcID"))->Value().toLongLong();
    // Only a row with a nonzero key equal to m_latest.key counts as latest. A row without a key
    // (0) never does.
    const bool latest = key != 0 && key == m_latest.key;
    // StatusRowRight narrows the user's right for this row, from whether it is the latest row and
    // whether the history holds at most one row. m_userRight keeps the unnarrowed right, so each
    // row starts from the same value.
    m_dv->setAccessRight(StatusRowRight(m_userRight, latest, m_dv->DataRows() <= 1));
}

StatusRow frmUnActiveNew::currentRow()
{
    StatusRow row;
    // A row being added has no key yet, so 0 is reported whatever the UnAcID field holds.
    row.unAcId = m_dv->State() == StateAdd ? 0 : m_dv->Fields(QStringLiteral("UnAcID"))->Value().toLongLong();
    row.tarkDate = m_dv->Fields(QStringLiteral("TarkDate"))->Value().toString().trimmed();
    row.flagStatus = m_dv->Fields(QStringLiteral("flagStatus"))->Value().toInt();
    row.alatTark = m_dv->Fields(QStringLiteral("AlatTark"))->Value().toInt();
    // Any nonzero DefaultHireDate becomes 1, so the rules only ever see 0 or 1.
    row.defaultHireDate = m_dv->Fields(QStringLiteral("DefaultHireDate"))->Value().toInt() != 0 ? 1 : 0;
    return row;
}

void frmUnActiveNew::onCommandClick(int command, bool &cancel)
{
    // Commands rerun from runInOneTransaction pass straight through, because their checks already
    // ran before the rerun.
    if (m_inner)
        return;
    // The lock on flagStatus is released for every command and set again only for an allowed edit.
    m_dv->setControlLocked(QStringLiteral("flagStatus"), false);
    const auto refuse = [&cancel](const RuleMessage &m) {
        ShowMessage(m.text, MsgCritical, m.title);
        cancel = true;
    };
    const StatusQuestion ask = [this](const QString &text, const QString &title) { return CurrentPrompts().question(text, title, this); };
    switch (command) {
    case CmdNew:
        // With no employee chosen, a new row would have no Personelid, so adding is cancelled
        // without a message.
        if (m_id == 0) {
            cancel = true;
            return;
        }
        // Cleared so that a hire-date row left from an earlier edit is not handed to the save
        // check of this new row.
        m_hireRowUnderEdit = 0;
        return;
    case CmdAbort:
        m_hireRowUnderEdit = 0;
        return;
    case CmdEdit: {
        const StatusRow row = currentRow();
        if (auto r = StatusEditRefusal(m_c, m_id, row)) {
            refuse(*r);
            return;
        }
        // The key of an edited row that carries the hire-date mark is kept, so StatusSaveCheck
        // receives it when the row is saved.
        if (row.defaultHireDate == 1)
            m_hireRowUnderEdit = row.unAcId;
        // An edit never changes a row's status.
        m_dv->setControlLocked(QStringLiteral("flagStatus"), true);
        return;
    }
    case CmdSave: {
        StatusRow row = currentRow();
        const StatusCheckResult check = StatusSaveCheck(m_c, m_id, row, m_latest, m_hireRowUnderEdit, ask);
        if (check.refusal) {
            refuse(*check.refusal);
            return;
        }
        // row.alatTark, as it stands after the check, and the chosen employee id are written into
        // the fields the view will save.
        m_dv->Fields(QStringLiteral("AlatTark"))->setValue(row.alatTark);
        m_dv->Fields(QStringLiteral("personelid"))->setValue(m_id);
        // The row goes with the moves, in one transaction, below.
        cancel = true;
        runInOneTransaction(CmdSave, check.moves);
        return;
    }
    case CmdDelete: {
        const StatusCheckResult check = StatusDeleteCheck(m_c, m_id, currentRow(), ask);
        if (check.refusal) {
            refuse(*check.refusal);
            return;
        }
        // As with save, the view's own delete is cancelled and rerun together with the moves.
        cancel = true;
        runInOneTransaction(CmdDelete, check.moves);
        return;
    }
    default:
        return;
    }
}

bool frmUnActiveNew::runInOneTransaction(int command, const QList<StatusStatement> &moves)
{
    bool ok = false;
    try {
        Transaction t(m_c);
        // The moves run first, then the view's command, all inside the one transaction t.
        for (const StatusStatement &s : moves)
            m_c.exec(s.sql, s.binds);
        // While set, m_inner makes onCommandClick and onAfterCommand skip the events the view
        // raises for this command.
        m_inner = true;
        ok = m_dv->command(command);
        m_inner = false;
        if (!ok)
            return false; // the engine said why; the moves roll back
        // ResyncStatus runs only after the row is written, so it sees the new history. A throw
        // here leaves t uncommitted, together with the moves and the row.
        ResyncStatus(m_c, m_id);
        t.commit();
    } catch (const DbError &e) {
        // Reset here as well. A throw from command would otherwise leave m_inner set, and every
        // later command would be ignored.
        m_inner = false;
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
    // Reached only after a commit: the hire-date mark is cleared, and choose reloads the latest
    // status, the grid, the label and the button.
    m_hireRowUnderEdit = 0;
    choose(m_id);
    return true;
}

void frmUnActiveNew::onAfterCommand(int command)
{
    if (m_inner)
        return;
    // flagStatus stays locked only while the view is editing, matching the lock taken for CmdEdit.
    m_dv->setControlLocked(QStringLiteral("flagStatus"), m_dv->State() == StateEdit);
    // A new row starts for the chosen employee, active (flagStatus 1), without the hire-date mark
    // and with AlatTark 0. refreshControls shows these defaults.
    if (command == CmdNew && m_dv->State() == StateAdd) {
        m_dv->Fields(QStringLiteral("personelid"))->setValue(m_id);
        m_dv->Fields(QStringLiteral("flagStatus"))->setValue(1);
        m_dv->Fields(QStringLiteral("DefaultHireDate"))->setValue(0);
        m_dv->Fields(QStringLiteral("AlatTark"))->setValue(0);
        m_dv->refreshControls();
    }
    // After an abort or a refresh the current row may be a different one, so its access right is
    // recomputed.
    if (command == CmdAbort || command == CmdRefresh)
        onRowFetched();
}

void RegisterActivationScreen()
{
    RegisterScreen(kFormName, [](ScreenHost &) -> QWidget * {
        ProcessGlobals &g = Globals();
        if (!g.MainConnection)
            return nullptr;
        return new frmUnActiveNew(*g.MainConnection);
    });
}
