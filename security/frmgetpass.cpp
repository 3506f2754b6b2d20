/*
 * The login dialog: a user-code box checked against the common database on Enter or when left, a
 * password box whose Enter runs ok(), and CommandLineLogin for logins passed as program arguments.
 * Both paths verify the user on the security connection, then run CheckSystemLocation with
 * chooseLocation as the location chooser, and only on LoggedIn apply menu rights and call
 * After_Login on the host. Ending the process and choosing a location go through replaceable
 * hooks; unset, they exit the application and show the location window.
 */
#include "security/frmgetpass.h"

#include "calendar/shamsi.h"
#include "dataview/cxviewer.h"
#include "dataview/formaccess.h"
#include "security/access.h"
#include "security/password.h"
#include "security/scrambler.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/login.h"
#include "session/loginticket.h"
#include "session/workstation.h"
#include "ui/help.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QDebug>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QFocusEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Function-local statics hold the hooks so they exist before any dialog and outlive each one; an
// empty function means the default behaviour.
std::function<void()> &endHook()
{
    static std::function<void()> h;
    return h;
}

std::function<bool(const QString &, qint64 &, QString &)> &chooseHook()
{
    static std::function<bool(const QString &, qint64 &, QString &)> h;
    return h;
}

// The location window: the user's system locations to choose from.
bool showLocationWindow(const QString &userCode, qint64 &serial, QString &text)
{
    ProcessGlobals &g = Globals();
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("سيستمهاي در دسترس"));
    dialog.setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(&dialog);
    auto *grid = new QWidget(&dialog);
    layout->addWidget(grid, 1);
    CXViewer viewer(*g.CommonConnection);
    viewer.Init(grid);
    // Rows are limited to this user and this application, and further to the command-line company
    // number when it is not 0.
    QString where = QStringLiteral("UserID = ? AND SystemNO = ?");
    QVariantList values{userCode.toInt(), ApplicationNumber};
    if (g.CommandLineCompanyNo != 0) {
        where += QStringLiteral(" AND CompanyNO = ?");
        values << g.CommandLineCompanyNo;
    }
    viewer.setSqlSelect(QStringLiteral("SELECT * FROM V_UserSystemLocation"));
    viewer.setSQLWhere(where, values);
    viewer.setSQLOrderBy(QStringLiteral("SystemLocationNo"));
    viewer.Refresh();
    DvFlexGrid &flex = viewer.FlexGrid();
    flex.setFormatString(QStringLiteral("| كد محل تماس | سيستم محل تماس| گروه كاربري| شركت| Identifier| ServerIP | سرور | كد كاربر | شماره شركت | شماره سيستم "));
    // A super user sees the server columns: known by the code before the
    // rights are read.
    AccessList &access = AccessList::instance();
    // Sets the process-wide IsSuperUser flag as a side effect; nothing here clears it when the
    // window closes.
    if (access.isSuperUserCode(userCode.trimmed().toInt()))
        access.IsSuperUser = true;
    const bool super = access.IsSuperUser;
    // Id and number columns are always hidden; SystemLocationSN, ServerIP and ServerName only for
    // users who are not super users, though the serial is still read from the hidden column below.
    for (int c = 1; c < flex.Cols(); ++c) {
        const QString key = flex.ColKey(c).toLower();
        const bool hidden = key == QLatin1String("identifier") || key == QLatin1String("userid") || key == QLatin1String("companyno")
            || key == QLatin1String("systemno") || key == QLatin1String("systemlocationno")
            || (!super && (key == QLatin1String("systemlocationsn") || key == QLatin1String("serverip") || key == QLatin1String("servername")));
        flex.setColHidden(c, hidden);
    }
    flex.setBackColor(QColor(150, 250, 250));
    flex.AutoSize();
    auto *buttons = new QHBoxLayout;
    auto *select = new QPushButton(QStringLiteral("انتخاب"), &dialog);
    auto *back = new QPushButton(QStringLiteral("بازگشت"), &dialog);
    select->setDefault(true);
    buttons->addWidget(select);
    buttons->addWidget(back);
    layout->addLayout(buttons);
    QObject::connect(select, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(back, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(700, 300);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    serial = 0;
    // Grid row 0 is the header, so view row r is grid row r + 1; with no current index the first
    // data row is taken.
    const int row = flex.Grid() && flex.Grid()->currentIndex().isValid() ? flex.Grid()->currentIndex().row() + 1 : 1;
    // With no data rows, serial stays 0 and text keeps its old value, yet the function still
    // returns true because Select was pressed.
    if (flex.rows() > 1) {
        serial = flex.TextMatrix(row, flex.ColIndex(QStringLiteral("SystemLocationSN"))).toLongLong();
        text = flex.TextMatrix(row, flex.ColIndex(QStringLiteral("Sharh")));
    }
    return true;
}

} // namespace

void frmGetPass::setEndProcessHook(std::function<void()> hook) { endHook() = std::move(hook); }

void frmGetPass::endProcess()
{
    // An empty hook means the default: leave the event loop with code 0.
    if (endHook())
        endHook()();
    else
        QCoreApplication::exit(0);
}

void frmGetPass::setChooseLocationHook(std::function<bool(const QString &, qint64 &, QString &)> hook) { chooseHook() = std::move(hook); }

bool frmGetPass::chooseLocation(const QString &userCode, qint64 &serial, QString &text)
{
    // A set hook replaces the window entirely; it fills serial and text and returns whether a
    // location was chosen.
    return chooseHook() ? chooseHook()(userCode, serial, text) : showLocationWindow(userCode, serial, text);
}

frmGetPass::frmGetPass(ScreenHost *main) : QDialog(main ? main->hostWindow() : nullptr), m_main(main)
{
    setObjectName(QStringLiteral("frmGetPass"));
    setWindowTitle(QStringLiteral("امنيت سيستم"));
    setLayoutDirection(Qt::RightToLeft);
    // Without a close-button hint the frame has no close button, so Cancel and Esc, both through
    // reject, are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *form = new QFormLayout;
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setMaxLength(4);
    txtUserID->setAlignment(Qt::AlignCenter);
    // The validator admits at most four digits, so the code later read with toInt is 0 when the
    // box is empty.
    txtUserID->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), txtUserID));
    txtInputPass = new QLineEdit(this);
    txtInputPass->setObjectName(QStringLiteral("txtInputPass"));
    txtInputPass->setMaxLength(20);
    txtInputPass->setEchoMode(QLineEdit::Password);
    txtInputPass->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 64; }"));
    form->addRow(QStringLiteral("كد كاربر "), txtUserID);
    form->addRow(QStringLiteral(" رمز عبور  "), txtInputPass);
    cmdOk = new QPushButton(QStringLiteral("تاييد"), this);
    cmdCancel = new QPushButton(QStringLiteral("خروج"), this);
    // No auto-default button, so Enter reaches the event filter instead of clicking a button.
    cmdOk->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    txtUserID->installEventFilter(this);
    txtInputPass->installEventFilter(this);
    connect(cmdOk, &QPushButton::clicked, this, &frmGetPass::ok);
    // Clicking Cancel does not take the focus (leaving the code box would
    // check the code first).
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGetPass::reject);
    RegisterOpenForm(objectName());
    // The lambda names the form by a literal, since the object is already being torn down when
    // destroyed fires.
    connect(this, &QObject::destroyed, [] { UnregisterOpenForm(QStringLiteral("frmGetPass")); });
}

bool frmGetPass::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter is swallowed in both boxes; from the code box it moves to the password box only
        // when validateUserCode returns true.
        if (watched == txtUserID && enter) {
            if (validateUserCode())
                txtInputPass->setFocus();
            return true;
        }
        if (watched == txtInputPass && enter) {
            ok();
            return true;
        }
        // F1 opens the login help from either box unless Shift is held.
        if (key->key() == Qt::Key_F1 && !(key->modifiers() & Qt::ShiftModifier)) {
            ShowHelpTopic(QStringLiteral("Html\\login.htm"));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == txtUserID) {
        // Leaving the code box by Tab or the mouse checks the code; a code
        // of 0 keeps the focus there.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Queued so the check runs after the focus has moved on, letting validateUserCode move it
        // back.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(this, [this] { validateUserCode(); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusIn) {
        // Entering the password box always clears it, so each visit, including after a failed try,
        // starts the password over.
        if (watched == txtInputPass)
            txtInputPass->clear();
        else if (watched == txtUserID)
            txtUserID->selectAll();
    }
    // Events not swallowed above go on to QDialog's own filtering.
    return QDialog::eventFilter(watched, event);
}

bool frmGetPass::validateUserCode()
{
    ProcessGlobals &g = Globals();
    // Only a missing or zero code returns false; an unknown code or a database error shows a
    // message and still returns true.
    const int code = txtUserID->text().trimmed().toInt();
    if (code <= 0) {
        ShowMessage(QStringLiteral("كد كاربر وارد نشده است"), MsgCritical, MessageTitle::SystemMessage);
        txtUserID->setFocus();
        return false;
    }
    try {
        // The user is looked up by application number and code; on a hit the host's status bar
        // gets the version, today's weekday and date, the user's name from the second column of
        // the first row, and the workstation address.
        const RowSet r = g.CommonConnection->rows(
            QStringLiteral("SELECT * FROM _v_zebusers WHERE applicationid = ? AND UserID = ? ORDER BY UserID"), {ApplicationNumber, code});
        if (r.isEmpty()) {
            ShowMessage(QStringLiteral("كد كاربر وجود ندارد "), MsgCritical, MessageTitle::SystemMessage);
            return true;
        }
        if (m_main) {
            m_main->setStatusText(QStringLiteral("Version"), QStringLiteral("نسخه ") + QCoreApplication::applicationVersion());
            m_main->setStatusText(QStringLiteral("MyDtae"), WeekdayOfShamsi(TodayShamsi(QStringLiteral("LONG")), QStringLiteral("LONG"))
                                                               + QLatin1Char(' ') + InsertDateSlashes(TodayShamsi(QStringLiteral("LONG"))));
            m_main->setStatusText(QStringLiteral("CurrentUser"), r.value(0, 1).toString());
            m_main->setStatusText(QStringLiteral("WorkStation"), g.WorkstationAddress);
        }
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::SystemMessage);
    }
    return true;
}

// QDialog routes Esc through reject as well, so every way of cancelling ends the process through
// endProcess rather than just closing the dialog.
void frmGetPass::reject()
{
    // Cancel, Esc anywhere in the window: the program ends.
    QDialog::reject();
    endProcess();
}

void frmGetPass::ok()
{
    ProcessGlobals &g = Globals();
    // PrepareVerifier runs before anything else, including the open-form check.
    PrepareVerifier();
    // Only the main window, this one and the hidden helper windows may be open.
    for (const QString &form : OpenForms()) {
        // Names compare case-insensitively; any other registered form stops the login with a
        // message and leaves the entered code and password as they are.
        static const QStringList allowed{QStringLiteral("MDIfrmPersonel"), QStringLiteral("frmGetPass"), QStringLiteral("frmAccess"),
                                         QStringLiteral("frmFilter")};
        if (!allowed.contains(form, Qt::CaseInsensitive)) {
            ShowMessage(QStringLiteral("ابتدا كليه فرمهاي باز را ببنديد"), MsgExclamation);
            return;
        }
    }
    const QString code = txtUserID->text().trimmed();
    // The password is transformed together with the code, and only the transformed value is passed
    // to VerifyUser.
    const QString transformed = TransformPassword(code, txtInputPass->text());
    if (!g.SecurityConnection || !VerifyUser(*g.SecurityConnection, code, transformed)) {
        // A missing security connection counts as a failed try too. Each failure clears the
        // password, forgets the current user name and hides every menu.
        ++m_failures;
        txtInputPass->clear();
        txtInputPass->setFocus();
        g.CurrentUserName.clear();
        if (m_main)
            m_main->HideAllMenus();
        // The counter is not reset in this dialog, so the third failure (m_failures 3 > 2) ends
        // the process.
        if (m_failures > 2)
            endProcess();
        return;
    }
    LoginHooks hooks;
    hooks.chooseLocation = &frmGetPass::chooseLocation;
    // Any outcome other than LoggedIn ends the process rather than letting the user try again.
    if (CheckSystemLocation(code, hooks) != LoginOutcome::LoggedIn) {
        endProcess();
        return;
    }
    // The user id is set only after the location check succeeds, before the menus are applied and
    // After_Login runs on the host.
    g.CurrentUserId = code.toInt();
    if (m_main) {
        m_main->ApplyMenuAccess();
        m_main->After_Login();
    }
    // accept() closes the dialog as Accepted; the host window is then brought to the front.
    accept();
    if (m_main)
        m_main->hostWindow()->activateWindow();
}

bool frmGetPass::CommandLineLogin(ScreenHost &main, const QStringList &words)
{
    ProcessGlobals &g = Globals();
    // The first word is the user code, the second the ticket or transformed password, an optional
    // third a scrambled company number that also narrows the location window's rows.
    if (words.size() < 2)
        return false;
    if (words.size() >= 3)
        g.CommandLineCompanyNo = UnscrambleText(words.at(2)).toInt();
    PrepareVerifier();
    // Without a security connection nothing is verified and false is returned without a log entry.
    if (!g.SecurityConnection)
        return false;
    // The second word is a one-time ticket; the lasting transformed password
    // only where the site has turned it on. A refusal leaves the main window
    // without menus; the reason goes to the log, never the word itself.
    QString why;
    const TicketCheck ticket = UseLoginTicket(*g.SecurityConnection, words.at(0), words.at(1), &why);
    bool verified = ticket == TicketCheck::Accepted;
    // The transformed-password fallback applies only when the second word is not a ticket at all;
    // a rejected ticket never falls back. `why` is overwritten so a failed fallback logs its own
    // reason.
    if (ticket == TicketCheck::NotATicket && TransformedPasswordLoginAllowed(StartInfoFile())) {
        qWarning().noquote() << TransformedPasswordLoginWarning();
        verified = VerifyUser(*g.SecurityConnection, words.at(0), words.at(1));
        why = QStringLiteral("the transformed password does not match");
    }
    if (!verified) {
        // Only the first eight characters of the user word go to the log, together with the
        // reason.
        qWarning().noquote() << QStringLiteral("command-line login of user %1 refused: %2").arg(words.at(0).left(8), why);
        return false;
    }
    LoginHooks hooks;
    hooks.chooseLocation = &frmGetPass::chooseLocation;
    // A failed location check here both ends the process and returns false.
    if (CheckSystemLocation(words.at(0), hooks) != LoginOutcome::LoggedIn) {
        endProcess();
        return false;
    }
    main.ApplyMenuAccess();
    main.After_Login();
    return true;
}
