#include "app/mainwindow.h"
#include "basedata/frmcodetable.h"
#include "basedata/unitrules.h"
#include "contracts/frmgharardad.h"
#include "dataview/cxdataview.h"
#include "dataview/frmfilter.h"
#include "db/provision.h"
#include "decrees/frmbasedata.h"
#include "decrees/frmbasepay.h"
#include "decrees/frmhokm.h"
#include "grading/frmrotbebandi.h"
#include "decrees/frmhokmauto.h"
#include "orgchart/frmvtree.h"
#include "personnel/frmmadarek.h"
#include "personnel/frmotherinfo.h"
#include "personnel/frmpersonnel.h"
#include "personnel/frmtarfitanbih.h"
#include "personnel/frmunactivenew.h"
#include "personnel/frmupdatepersonelid.h"
#include "personnel/personnelrules.h"
#include "report/gridprint.h"
#include "reports/frmpersonellist.h"
#include "reports/frmrprhokm.h"
#include "reports/frmlistreports.h"
#include "reports/frmrptdecreehistory.h"
#include "reports/frmrptinformation.h"
#include "reports/frmrptviewer.h"
#include "security/access.h"
#include "security/frmgetpass.h"
#include "security/frmmnunameverify.h"
#include "security/frmsetaccount2.h"
#include "session/accessitems.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/loginticket.h"
#include "session/menutable.h"
#include "session/startup_options.h"
#include "sms/frmsms.h"
#include "ui/appearance.h"
#include "ui/frmsetting.h"
#include "ui/prompts.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QLockFile>
#include <QTimer>
#include <QMessageBox>

#include <QApplication>

#include <cstdio>

namespace {

// Without a display Qt aborts with a message that names no remedy.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

// Messages on standard error instead of boxes; the other prompts as usual.
class StderrPrompts : public DialogPrompts {
public:
    int message(const QString &text, int, const QString &title, QWidget *) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(title.isEmpty() ? text : title + QStringLiteral(": ") + text));
        return AnswerOk;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("personnel: no display found. Start it in a graphical session, or set QT_QPA_PLATFORM "
                   "(for example QT_QPA_PLATFORM=offscreen, or xcb with DISPLAY set).\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("personnel"));
    QApplication::setOrganizationName(QStringLiteral("ZOQ"));
    QApplication::setApplicationVersion(QStringLiteral(PERSONNEL_VERSION));
    ApplyProgramLook(app);

    const StartupOptions options = ParseStartupOptions(QApplication::arguments());
    if (options.help) {
        std::fputs(qPrintable(StartupUsage()), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "personnel: %s\n%s", qPrintable(options.error), qPrintable(StartupUsage()));
        return 2;
    }

    // Every message, question and common dialog through one object: the
    // dialogs, or (scripted runs) the messages on standard error.
    static DialogPrompts dialogs;
    static StderrPrompts toStderr;
    InstallPrompts(qEnvironmentVariableIsSet("PERSONNEL_MESSAGES_TO_STDERR") ? static_cast<Prompts *>(&toStderr) : &dialogs);

    ProcessGlobals &g = Globals();
    g.programFolder = QCoreApplication::applicationDirPath();
    g.ExeBaseName = ExeBaseNameOf(QCoreApplication::applicationFilePath());
    g.commandLineWords = options.loginWords;
    if (options.engine == StartupOptions::Engine::Postgres) {
        QString error;
        const auto target = DatabaseTarget::postgres(options.postgres, &error);
        if (!target) {
            std::fprintf(stderr, "personnel: --postgres: %s\n", qPrintable(error));
            return 2;
        }
        g.target = *target;
    } else {
        g.target = DatabaseTarget::sqlite(options.sqliteFolder.isEmpty() ? DefaultDataFolder() : options.sqliteFolder);
    }
    const Dialect &dialect = Dialect::of(g.target.engine);
    if (!dialect.isServer() && !dialect.databaseExists(g.target, DatabaseKind::Common, nullptr)) {
        ShowMessage(QStringLiteral("بانك اطلاعاتي در اين پوشه ساخته نشده است:\n%1\n\npersonnel-admin init --sqlite \"%1\"")
                        .arg(g.target.folder),
                    MsgCritical, MessageTitle::Error);
        return 1;
    }
    // Salaries, national codes and password hashes: files other local
    // accounts can read are named to the user (nothing is changed here).
    for (const QString &warning : dialect.accessWarnings(g.target))
        ShowMessage(warning, MsgExclamation);
    if (TransformedPasswordLoginAllowed(StartInfoFile()))
        qWarning().noquote() << TransformedPasswordLoginWarning();
    // One copy per workstation and data folder, refused before anything is
    // opened or written.
    const QByteArray place = QCryptographicHash::hash(g.target.describe().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    QLockFile single(QDir(QDir::tempPath()).filePath(QStringLiteral("personnel-%1.lock").arg(QString::fromLatin1(place))));
    single.setStaleLockTime(0);
    if (!single.tryLock(100)) {
        ShowMessage(QStringLiteral("نسخه ديگري از برنامه اجرا شده است"), MsgInformation);
        return 0;
    }

    if (!OpenSecurityConnection() || !OpenCommonConnection())
        return 1;
    // Access items this program has and the common database does not know yet.
    try {
        provisioning::registerAccessItems(*g.CommonConnection, AllAccessItems());
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }

    // Super-user codes are site settings (StartInfo.ini, [Access] SuperUsers=1,2,3).
    AccessList::instance().setSuperUserCodes(SuperUserCodes());

    InstallFilterWindow();
    InstallFontSubstitutes();
    RegisterSettingScreen();
    RegisterMenuVerifyScreen();
    RegisterUserAdminScreens();
    RegisterPersonnelProcedures();
    RegisterPersonnelScreen();
    RegisterUnitProcedures();
    RegisterBaseDataScreens();
    RegisterDecreeProcedures();
    RegisterDecreeScreen();
    RegisterDecreeCodeScreens();
    RegisterBasePayScreens();
    // Group decrees, personnel decrees, the decree change log and the
    // decree look-back reports.
    RegisterGroupDecreeScreens();
    RegisterDecreeHistoryScreens();
    RegisterOrgTreeScreen();
    RegisterReportViewerScreen();
    RegisterDecreePrintScreen();
    RegisterInformationReportScreens();
    RegisterSmsScreen();
    RegisterRenumberScreen();
    RegisterActivationScreen();
    RegisterCommendationScreen();
    RegisterDocumentScreens();
    RegisterSupplementaryScreens();
    RegisterPersonnelListScreen();
    RegisterContractScreens();
    RegisterGradingScreens();
    RegisterListReportScreens();
    FrmHokm::setPrintHandler(PrintDecreeFromEditor);
    // Every data view prints its grid with the standard page header.
    InstallGridPrinting([] {
        StandardHeader h;
        h.company = GetCompanyName();
        h.user = Globals().CurrentUserName;
        return h;
    });
    // The database connections close after the windows that use them and
    // before the program's static data (the SQL drivers) goes away.
    struct CloseConnections {
        ~CloseConnections()
        {
            ProcessGlobals &g = Globals();
            g.MainConnection.reset();
            g.CommonConnection.reset();
            g.SecurityConnection.reset();
        }
    } closeConnections;
    MDIfrmPersonel window;
    window.showMaximized();
    if (options.loginWords.size() >= 2) {
        frmGetPass::CommandLineLogin(window, options.loginWords);
    } else {
        auto *login = new frmGetPass(&window);
        login->setAttribute(Qt::WA_DeleteOnClose);
        login->show();
        login->txtUserID->setFocus();
    }
    // PERSONNEL_SCREENSHOT=FILE.png [PERSONNEL_OPEN=menu item]: a picture of
    // the window a moment after start, then the program ends (documentation,
    // checks on machines without a display).
    const QString shot = qEnvironmentVariable("PERSONNEL_SCREENSHOT");
    if (!shot.isEmpty()) {
        QTimer::singleShot(1500, &window, [&window, shot] {
            const QString item = qEnvironmentVariable("PERSONNEL_OPEN");
            if (!item.isEmpty())
                window.openItem(item);
            QTimer::singleShot(800, &window, [&window, shot] {
                window.grab().save(shot);
                QCoreApplication::quit();
            });
        });
    }
    return app.exec();
}
