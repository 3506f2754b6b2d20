/*
 * Copies the main window's menu items into the uAccess rows of this application's system in the
 * common database, or lists how the two differ. Use runs in order: Connect, then GetData, then
 * Insert or Update. connectToCommon opens a connection of the screen's own. getData fills a
 * temporary TAccess table on that connection from MenuTable(). insertNewItems and updateItems then
 * compare or write TAccess against uAccess, joined to uSystem by ApplicationNumber. m_haveData
 * records that TAccess was filled on the current connection, and both write steps do nothing
 * without it. Each action catches DbError, logs the full text and shows the short one.
 */
#include "security/frmmnunameverify.h"

#include "db/connection.h"
#include "session/globals.h"
#include "session/menutable.h"
#include "ui/screenhost.h"

#include <QDebug>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QDir>
#include <QSettings>
#include <QVBoxLayout>

FrmMnuNameVerify::FrmMnuNameVerify(ScreenHost &main, QWidget *parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("FrmMnuNameVerify"));
    setWindowTitle(QStringLiteral("update Qmr (uAccess Info)"));
    const ProcessGlobals &g = Globals();
    // The login comes from the site's settings or is typed; nothing is built in.
    QSettings ini(QDir(g.programFolder).filePath(QStringLiteral("StartInfo.ini")), QSettings::IniFormat);
    txtServerIP = new QLineEdit(g.target.serverAddress(), this);
    txtUserID = new QLineEdit(ini.value(QStringLiteral("MenuVerify/User"), g.target.user).toString(), this);
    txtPass = new QLineEdit(this);
    txtPass->setEchoMode(QLineEdit::Password);
    cmdConnect = new QPushButton(QStringLiteral("Connect"), this);
    CmdData = new QPushButton(QStringLiteral("GetData"), this);
    CmdInsert = new QPushButton(QStringLiteral("Insert New Item"), this);
    CmdUpdate = new QPushButton(QStringLiteral("Update Exist Items"), this);
    ChkJustCompareInsert = new QCheckBox(QStringLiteral("Just Compare(New)"), this);
    ChkJustCompareUpdate = new QCheckBox(QStringLiteral("Just Compare(Inner join)"), this);
    GrdData = new QTableWidget(this);
    GrdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Server"), txtServerIP);
    form->addRow(QStringLiteral("User"), txtUserID);
    form->addRow(QStringLiteral("Password"), txtPass);
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(cmdConnect), static_cast<QWidget *>(CmdData), static_cast<QWidget *>(CmdInsert),
                       static_cast<QWidget *>(ChkJustCompareInsert), static_cast<QWidget *>(CmdUpdate), static_cast<QWidget *>(ChkJustCompareUpdate)})
        buttons->addWidget(w);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(GrdData, 1);
    connect(cmdConnect, &QPushButton::clicked, this, &FrmMnuNameVerify::connectToCommon);
    connect(CmdData, &QPushButton::clicked, this, &FrmMnuNameVerify::getData);
    connect(CmdInsert, &QPushButton::clicked, this, &FrmMnuNameVerify::insertNewItems);
    connect(CmdUpdate, &QPushButton::clicked, this, &FrmMnuNameVerify::updateItems);
    resize(760, 480);
}

FrmMnuNameVerify::~FrmMnuNameVerify() = default;

// Counts as connected only when this screen has opened a connection of its own and its State()
// reports 1.
bool FrmMnuNameVerify::connected() const { return m_connection && m_connection->State() == 1; }

bool FrmMnuNameVerify::connectToCommon()
{
    const ProcessGlobals &g = Globals();
    auto c = g.target.connection(DatabaseKind::Common);
    // The typed server, user and password are applied only for a server dialect. For other
    // dialects the connection opens as the target set it up, and the boxes are ignored.
    if (c->dialect().isServer()) {
        c->dialect().setAddress(*c, txtServerIP->text().trimmed());
        c->SQLUserId = txtUserID->text().trimmed();
        c->SQLPassword = txtPass->text();
    }
    c->ConnectionTimeout = 60;
    // On failure the previous connection, if any, stays in m_connection together with its data.
    if (!c->OpenConnection()) {
        ShowMessage(c->lastError(), MsgCritical);
        return false;
    }
    // Replacing the connection discards the old one and, with it, its session's temporary TAccess.
    // That is why GetData has to run again before Insert or Update.
    m_connection = std::move(c);
    m_haveData = false;
    ShowMessage(QStringLiteral("Finished ...."), 0);
    return true;
}

void FrmMnuNameVerify::showRows(const QList<QStringList> &rows, const QStringList &captions)
{
    GrdData->clear();
    GrdData->setColumnCount(static_cast<int>(captions.size()));
    GrdData->setHorizontalHeaderLabels(captions);
    GrdData->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            GrdData->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
    GrdData->resizeColumnsToContents();
}

void FrmMnuNameVerify::getData()
{
    if (!connected())
        return;
    try {
        // Dropping and recreating the table makes each GetData start from an empty TAccess, so
        // pressing it twice does not duplicate names.
        m_connection->exec(QStringLiteral("DROP TABLE IF EXISTS TAccess"));
        m_connection->exec(QStringLiteral("CREATE TEMP TABLE TAccess (Name VARCHAR(50), Sharh VARCHAR(50))"));
        QList<QStringList> rows;
        // All inserts share one transaction. A DbError before the commit leaves m_haveData as it
        // was.
        Transaction t(*m_connection);
        for (const MenuItemSpec &item : MenuTable()) {
            // Items without a caption are left out.
            if (item.captionText().trimmed().isEmpty())
                continue;
            // Sharh is cut to the column's 50 characters, while Name goes in as it is. The grid
            // still shows the full caption.
            m_connection->exec(QStringLiteral("INSERT INTO TAccess (Name, Sharh) VALUES (?, ?)"), {item.nameText(), item.captionText().left(50)});
            rows << QStringList{QString(), item.captionText(), item.nameText()};
        }
        t.commit();
        showRows(rows, {QString(), QStringLiteral("Sharh"), QStringLiteral("Name")});
        m_haveData = true;
        ShowMessage(QStringLiteral("Finished ...."), 0);
    } catch (const DbError &e) {
        qWarning().noquote() << e.message();
        ShowMessage(e.userMessage(), MsgCritical);
    }
}

void FrmMnuNameVerify::insertNewItems()
{
    if (!connected() || !m_haveData)
        return;
    try {
        if (ChkJustCompareInsert->isChecked()) {
            // Compare only: this lists the TAccess names that have no uAccess row for this system
            // and writes nothing.
            const RowSet r = m_connection->rows(QStringLiteral(
                "SELECT t.Sharh, t.Name FROM TAccess t WHERE NOT EXISTS (SELECT 1 FROM uAccess a INNER JOIN uSystem s ON s.SystemSN = a.SystemID "
                "WHERE s.SystemNO = ? AND a.Name = t.Name)"),
                {ApplicationNumber});
            QList<QStringList> rows;
            for (int i = 0; i < r.size(); ++i)
                rows << QStringList{r.value(i, 0).toString(), r.value(i, 1).toString()};
            showRows(rows, {QStringLiteral("Sharh"), QStringLiteral("Name")});
        } else {
            Transaction t(*m_connection);
            // The system serial is looked up once and used for the comparison and for every
            // insert.
            const QVariant system = m_connection->scalar(QStringLiteral("SELECT SystemSN FROM uSystem WHERE SystemNO = ?"), {ApplicationNumber});
            const RowSet fresh = m_connection->rows(QStringLiteral(
                "SELECT t.Name, t.Sharh FROM TAccess t WHERE NOT EXISTS (SELECT 1 FROM uAccess a WHERE a.SystemID = ? AND a.Name = t.Name)"),
                {system});
            for (int i = 0; i < fresh.size(); ++i) {
                // The next AccessNO is recomputed for each row inside the transaction, so each
                // insert sees the one before. With a current maximum of 40, two new names get 41
                // and 42. With no rows yet for the system, the first gets 1.
                const int next = m_connection->scalar(QStringLiteral("SELECT COALESCE(MAX(AccessNO), 0) + 1 FROM uAccess WHERE SystemID = ?"), {system}).toInt();
                // New rows start with DefaultEnable 0 and Type 'Mnu', and AccessSN is a fixed
                // literal.
                m_connection->exec(QStringLiteral("INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) "
                                                  "VALUES (?, ?, 0.021, ?, ?, 0, 'Mnu')"),
                                   {system, next, fresh.value(i, 0), fresh.value(i, 1)});
            }
            t.commit();
        }
        ShowMessage(QStringLiteral("Finished ...."), 0);
    } catch (const DbError &e) {
        qWarning().noquote() << e.message();
        ShowMessage(e.userMessage(), MsgCritical);
    }
}

void FrmMnuNameVerify::updateItems()
{
    if (!connected() || !m_haveData)
        return;
    try {
        if (ChkJustCompareUpdate->isChecked()) {
            // Compare only: this lists names present in both tables whose Sharh differs, showing
            // the stored text first and the menu caption second.
            const RowSet r = m_connection->rows(QStringLiteral(
                "SELECT a.Name, a.Sharh, t.Sharh FROM uAccess a INNER JOIN uSystem s ON s.SystemSN = a.SystemID "
                "INNER JOIN TAccess t ON t.Name = a.Name WHERE s.SystemNO = ? AND a.Sharh <> t.Sharh"),
                {ApplicationNumber});
            QList<QStringList> rows;
            for (int i = 0; i < r.size(); ++i)
                rows << QStringList{r.value(i, 0).toString(), r.value(i, 1).toString(), r.value(i, 2).toString()};
            showRows(rows, {QStringLiteral("Name"), QStringLiteral("Sharh_Original"), QStringLiteral("Sharh_Current")});
        } else {
            // One statement with no transaction of its own. Every uAccess row of this system whose
            // Name is in TAccess gets the menu caption and Type 'Mnu', including rows whose text
            // already matched.
            m_connection->exec(QStringLiteral(
                "UPDATE uAccess SET Sharh = (SELECT t.Sharh FROM TAccess t WHERE t.Name = uAccess.Name), Type = 'Mnu' "
                "WHERE SystemID = (SELECT SystemSN FROM uSystem WHERE SystemNO = ?) AND Name IN (SELECT Name FROM TAccess)"),
                {ApplicationNumber});
        }
        ShowMessage(QStringLiteral("Finished ...."), 0);
    } catch (const DbError &e) {
        qWarning().noquote() << e.message();
        ShowMessage(e.userMessage(), MsgCritical);
    }
}

void RegisterMenuVerifyScreen()
{
    // The screen is created under its object name through the host's registry, and the host passed
    // in is kept as m_main.
    RegisterScreen(QStringLiteral("FrmMnuNameVerify"), [](ScreenHost &main) { return new FrmMnuNameVerify(main); });
}
