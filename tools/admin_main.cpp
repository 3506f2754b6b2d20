// personnel-admin: creating, migrating and filling the system's databases
// from the command line.

#include "basedata/taminjobs.h"
#include "calendar/shamsi.h"
#include "contracts/contractcommands.h"
#include "db/backup.h"
#include "db/connection.h"
#include "db/provision.h"
#include "decrees/decreerules.h"
#include "grading/gradingreports.h"
#include "grading/gradingrules.h"
#include "decrees/groupdecree.h"
#include "orgchart/orgchartdraw.h"
#include "personnel/personnelrules.h"
#include "report/layoutformat.h"
#include "report/reportexport.h"
#include "report/tablereport.h"
#include "reports/rptdecreehistory.h"
#include "reports/rptheadless.h"
#include "reports/rptlistsheadless.h"
#include "reports/rpthokm.h"
#include "reports/rptpersonellist.h"
#include "reports/rptpersonellists.h"
#include "security/access.h"
#include "security/password.h"
#include "session/accessitems.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/login.h"
#include "session/loginticket.h"
#include "session/menutable.h"
#include "session/rights.h"
#include "session/startup_options.h"
#include "security/secretbox.h"
#include "sms/fakesmsgateway.h"
#include "sms/smssender.h"
#include "tools/adminargs.h"
#include "tools/demo.h"
#include "alerts/alertchecks.h"
#include "alerts/alertreport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "personnel-admin: %s\n", qPrintable(message));
    return 1;
}

QString readLineNoEcho(const char *prompt)
{
#ifdef Q_OS_UNIX
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fputs("\n", stderr);
    }
    return QString::fromStdString(line);
#else
    std::fputs(prompt, stderr);
    std::string line;
    std::getline(std::cin, line);
    return QString::fromStdString(line);
#endif
}

// The password from standard input (one line) or asked twice on the terminal.
std::optional<QString> readPassword(bool fromStdin, QString *error)
{
    if (fromStdin) {
        std::string line;
        if (!std::getline(std::cin, line)) {
            *error = QStringLiteral("no password on standard input");
            return std::nullopt;
        }
        QString p = QString::fromStdString(line);
        if (p.endsWith(QLatin1Char('\r')))
            p.chop(1);
        if (p.isEmpty()) {
            *error = QStringLiteral("the password is empty");
            return std::nullopt;
        }
        return p;
    }
#ifdef Q_OS_UNIX
    if (!isatty(STDIN_FILENO)) {
        *error = QStringLiteral("no terminal to ask the password on; use --password-stdin");
        return std::nullopt;
    }
#endif
    const QString first = readLineNoEcho("password: ");
    const QString second = readLineNoEcho("password again: ");
    if (first != second) {
        *error = QStringLiteral("the two passwords differ");
        return std::nullopt;
    }
    if (first.isEmpty()) {
        *error = QStringLiteral("the password is empty");
        return std::nullopt;
    }
    return first;
}

using Args = AdminArgs;

std::optional<DatabaseTarget> targetOf(const Args &a, QString *error)
{
    if (a.values.contains(QStringLiteral("--postgres")))
        return DatabaseTarget::postgres(a.values.value(QStringLiteral("--postgres")), error);
    return DatabaseTarget::sqlite(a.values.value(QStringLiteral("--sqlite"), DefaultDataFolder()));
}

// A number option the command line's table has checked already.
int toInt(const Args &a, const QString &name, int fallback, bool *)
{
    return static_cast<int>(a.number(name, fallback));
}

void progress(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

// report decree: the decrees in force at a date for one employee or a unit's
// active staff, or one decree by its key with the decree editor's checks.
std::unique_ptr<Report> makeDecreeReport(const Args &a, Connection &personnel, QString *error)
{
    const QString employee = a.values.value(QStringLiteral("--employee"));
    const QString unit = a.values.value(QStringLiteral("--unit"));
    const QString decree = a.values.value(QStringLiteral("--decree"));
    if (int(!employee.isEmpty()) + int(!unit.isEmpty()) + int(!decree.isEmpty()) != 1) {
        *error = QStringLiteral("report decree needs one of --employee P, --unit U or --decree AHKAMID");
        return nullptr;
    }
    const DecreePrintSettings settings = ReadDecreePrintSettings(personnel);
    if (!decree.isEmpty()) {
        const DecreePrintCheck check = CheckDecreeForPrint(personnel, decree);
        if (!check.ok) {
            *error = check.message;
            return nullptr;
        }
        return MakeEditorDecreePrint(personnel, decree.trimmed().toLongLong(), settings);
    }
    DecreeSelection selection;
    bool ok = false;
    selection.scope = employee.isEmpty() ? DecreeSelection::Scope::Unit : DecreeSelection::Scope::Employee;
    selection.key = (employee.isEmpty() ? unit : employee).toLongLong(&ok);
    if (!ok || selection.key <= 0) {
        *error = QStringLiteral("--employee and --unit take a number");
        return nullptr;
    }
    // Today unless given; an empty --date means the latest decrees whatever their dates.
    selection.date = a.values.contains(QStringLiteral("--date")) ? a.values.value(QStringLiteral("--date")).trimmed()
                                                                : TodayShamsi(QStringLiteral("LONG"));
    if (!selection.date.isEmpty()) {
        const auto date = ParseShamsiDate(selection.date);
        if (!date) {
            *error = QStringLiteral("--date %1 is not a date (yyyymmdd or yymmdd)").arg(selection.date);
            return nullptr;
        }
        selection.date = ShamsiStorageText(*date);
    }
    const QString kindText = a.values.value(QStringLiteral("--kind"), QStringLiteral("normal"));
    DecreePrintKind kind = DecreePrintKind::Normal;
    if (kindText == QLatin1String("compare"))
        kind = DecreePrintKind::Compare;
    else if (kindText == QLatin1String("picture"))
        kind = DecreePrintKind::Picture;
    else if (kindText != QLatin1String("normal")) {
        *error = QStringLiteral("--kind is normal, compare or picture");
        return nullptr;
    }
    selection.logo = ReadCompanyLogo(personnel);
    if (selection.logo.isEmpty() && kind == DecreePrintKind::Picture)
        progress(QStringLiteral("no company logo is stored: printed without pictures"));
    return MakeDecreePrint(personnel, selection, kind, settings);
}

// A name the catalogue spells the same way in every engine: letters, digits
// and underscores, not starting with a digit.
bool isPlainIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// report --layout: a saved layout run on the rows of a table or view. Only
// names the catalogue knows reach the statement; the value is bound. Nothing
// is written unless the whole report was made.
int runLayoutReport(const Args &a, const DatabaseTarget &target)
{
    const QString layoutFile = a.values.value(QStringLiteral("--layout"));
    const QString viewName = a.values.value(QStringLiteral("--query-view")).trimmed();
    const QString out = a.values.value(QStringLiteral("--pdf"));
    if (layoutFile.isEmpty() || viewName.isEmpty() || out.isEmpty())
        return fail(QStringLiteral("usage: report --layout FILE --query-view NAME [--where COLUMN=VALUE] --pdf FILE"));
    for (const QString &other : {QStringLiteral("--xlsx"), QStringLiteral("--rtf"), QStringLiteral("--txt")})
        if (a.values.contains(other))
            return fail(QStringLiteral("گزارش از روي فايل طرح فقط به صورت PDF نوشته مي شود (--pdf)"));

    QString error;
    std::unique_ptr<Report> report = LoadReportLayoutFile(layoutFile, &error);
    if (!report)
        return fail(error);

    if (!isPlainIdentifier(viewName))
        return fail(QStringLiteral("«%1» نام جدول يا نما نيست").arg(viewName));
    std::optional<QString> whereColumn;
    QString whereValue;
    if (a.values.contains(QStringLiteral("--where"))) {
        const QString where = a.values.value(QStringLiteral("--where"));
        const qsizetype eq = where.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(QStringLiteral("شرط --where بايد به شكل ستون=مقدار باشد"));
        whereColumn = where.left(eq).trimmed();
        whereValue = where.mid(eq + 1);
    }

    auto personnel = provisioning::open(target, DatabaseKind::Personnel);
    const CatalogTable table = personnel->dialect().readTable(*personnel, viewName);
    if (!table.exists)
        return fail(QStringLiteral("جدول يا نمايي به نام «%1» در بانك اطلاعات پرسنلي نيست").arg(viewName));
    QString sql = QStringLiteral("SELECT * FROM ") + viewName; // checked above: plain, and known to the catalogue
    QVariantList binds;
    if (whereColumn) {
        QString column;
        for (const QString &c : table.columns)
            if (c.compare(*whereColumn, Qt::CaseInsensitive) == 0 && isPlainIdentifier(c))
                column = c;
        if (column.isEmpty())
            return fail(QStringLiteral("«%1» ستوني به نام «%2» ندارد").arg(viewName, *whereColumn));
        sql += QStringLiteral(" WHERE ") + column + QStringLiteral(" = ?");
        binds << whereValue;
    }
    report->setSource(*personnel, sql, binds);

    QString emptyMessage;
    report->messageHook() = [&emptyMessage](const QString &text, const QString &) { emptyMessage = text; };
    if (!report->run())
        return fail(emptyMessage.isEmpty() ? QStringLiteral("گزارش لغو شد") : emptyMessage);

    // Drawn beside the output first, then put in its place in one step: a
    // reader never finds half a file, and a failed run leaves the old one.
    const QFileInfo file(out);
    const QString part = file.absoluteDir().filePath(QStringLiteral(".%1.%2.part").arg(file.fileName()).arg(QCoreApplication::applicationPid()));
    if (!ExportReportPdf(report->pages(), part, &error)) {
        QFile::remove(part);
        return fail(error);
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file.absoluteFilePath()).constData()) != 0) {
        QFile::remove(part);
        return fail(QStringLiteral("فايل PDF در جاي خود نوشته نشد: ") + out);
    }
    std::printf("%d\n", report->pageCount());
    progress(QStringLiteral("%1 page(s) written to %2").arg(report->pageCount()).arg(out));
    return 0;
}

// sms fake-gateway: the stand-in gateway until the process is stopped.
int runFakeGateway(const Args &a)
{
    bool ok = true;
    const int port = toInt(a, QStringLiteral("--port"), -1, &ok);
    const QString user = a.values.value(QStringLiteral("--user"));
    if (!ok || port < 0 || port > 65535 || user.isEmpty() || !a.flags.contains(QStringLiteral("--password-stdin")))
        return fail(QStringLiteral("usage: sms fake-gateway --port N --user NAME --password-stdin [--credit RIALS] [--fail-after N]"));
    QString error;
    const auto password = readPassword(true, &error);
    if (!password)
        return fail(error);
    FakeSmsGateway gateway(user, *password);
    if (a.values.contains(QStringLiteral("--credit")))
        gateway.credit = a.values.value(QStringLiteral("--credit")).toLongLong(&ok);
    const int failAfter = toInt(a, QStringLiteral("--fail-after"), -1, &ok);
    if (!ok)
        return fail(QStringLiteral("a number was expected"));
    if (failAfter >= 0)
        gateway.failAfter(failAfter, FakeSmsGateway::FailMode::Refuse);
    if (!gateway.listen(static_cast<quint16>(port)))
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port));
    std::printf("fake gateway at %s (user %s, credit %lld rials); stop with Ctrl+C\n", qPrintable(gateway.endpoint()), qPrintable(user),
                static_cast<long long>(gateway.credit));
    std::fflush(stdout);
    QObject::connect(&gateway, &FakeSmsGateway::messageAccepted, [](const FakeSmsGateway::Message &m) {
        std::printf("%s to %s: %s\n", qPrintable(m.id), qPrintable(m.to), qPrintable(QString(m.text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
    });
    return QCoreApplication::exec();
}

// alerts: every login-time check on a date, its employees on standard output.
int runAlerts(const Args &a, const DatabaseTarget &target)
{
    auto personnel = provisioning::open(target, DatabaseKind::Personnel);
    const QString asOf = a.values.value(QStringLiteral("--as-of"));
    const AlertContext context = LoadAlertContext(*personnel, asOf);
    if (context.asOf.isEmpty())
        return fail(QStringLiteral("--as-of is a date: YYYYMMDD"));
    const QString only = a.values.value(QStringLiteral("--check"));
    const QString pdfDir = a.values.value(QStringLiteral("--pdf"));
    if (!pdfDir.isEmpty() && !QDir().mkpath(pdfDir))
        return fail(QStringLiteral("cannot create %1").arg(pdfDir));
    bool known = only.isEmpty(), failed = false;
    for (const AlertCheckInfo &info : AlertChecks()) {
        if (!only.isEmpty() && info.key != only)
            continue;
        known = true;
        // The site's rules, not a user's rights.
        if ((info.check == AlertCheck::ChildrenOver18 && context.siteMiro) || (info.check == AlertCheck::PostPermanence && !context.siteZ))
            continue;
        QList<AlertList> lists;
        try {
            lists = RunAlertCheck(*personnel, info.check, context);
        } catch (const DbError &e) {
            std::fprintf(stderr, "personnel-admin: %s: %s\n", qPrintable(info.key), qPrintable(e.message()));
            failed = true;
            continue;
        }
        const QStringList pageNames = StatusHistoryPageCaptions();
        for (int l = 0; l < lists.size(); ++l) {
            const AlertList &list = lists.at(l);
            QString name = info.key, title = info.title.trimmed();
            if (lists.size() > 1) {
                name += QStringLiteral("/%1").arg(l);
                title += QStringLiteral(" - ") + pageNames.value(l).trimmed();
            }
            std::printf("== %s\t%s\t%d\n", qPrintable(name), qPrintable(title), static_cast<int>(list.rows.size()));
            for (int r = 0; r < list.rows.size(); ++r)
                std::printf("%s\n", qPrintable(list.shownRow(r).join(QLatin1Char('\t'))));
            if (!pdfDir.isEmpty() && !list.rows.isEmpty()) {
                StandardHeader header;
                auto report = MakeAlertReport(title, list, header);
                QString error;
                const QString file = QDir(pdfDir).filePath(QString(name).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".pdf"));
                if (!report->run() || !ExportReportPdf(report->pages(), file, &error)) {
                    std::fprintf(stderr, "personnel-admin: %s: %s\n", qPrintable(name), qPrintable(error));
                    failed = true;
                }
            }
        }
    }
    std::fflush(stdout);
    if (!known)
        return fail(QStringLiteral("no check named %1").arg(only));
    return failed ? 1 : 0;
}

int run(const QStringList &argv)
{
    if (argv.isEmpty() || argv.at(0) == QLatin1String("--help") || argv.at(0) == QLatin1String("help")) {
        std::fputs(qPrintable(AdminUsage()), stdout);
        return argv.isEmpty() ? 2 : 0;
    }
    AdminArgs a = ParseAdminArgs(argv);
    if (!a.error.isEmpty()) {
        std::fprintf(stderr, "personnel-admin: %s\n\n%s", qPrintable(a.error), qPrintable(a.usage));
        return 1;
    }
    if (a.help) {
        std::fputs(qPrintable(QStringLiteral("usage: ") + AdminCommandUsage(*a.command)), stdout);
        return 0;
    }
    // The command's first word, and the rest of its path before the
    // positional words, as the commands below read them.
    const QStringList path = a.command->path.split(QLatin1Char(' '));
    const QString command = path.first();
    a.words = path.mid(1) + a.words;
    if (command == QLatin1String("version")) {
        std::printf("personnel-admin %s\n", PERSONNEL_VERSION);
        return 0;
    }
    QString error;
    if (command == QLatin1String("sms") && a.words.value(0) == QLatin1String("fake-gateway"))
        return runFakeGateway(a);
    if (command == QLatin1String("copy")) {
        // Two targets: where the data are and where they go.
        const QString fromSqlite = a.values.value(QStringLiteral("--from-sqlite"));
        const QString fromPostgres = a.values.value(QStringLiteral("--from-postgres"));
        const QString toSqlite = a.values.value(QStringLiteral("--to-sqlite"));
        const QString toPostgres = a.values.value(QStringLiteral("--to-postgres"));
        if (fromSqlite.isEmpty() == fromPostgres.isEmpty() || toSqlite.isEmpty() == toPostgres.isEmpty())
            return fail(QStringLiteral("usage: copy --from-sqlite DIR --to-postgres CONN [--force]"));
        const auto from = fromSqlite.isEmpty() ? DatabaseTarget::postgres(fromPostgres, &error) : DatabaseTarget::sqlite(fromSqlite);
        if (!from)
            return fail(error);
        const auto to = toSqlite.isEmpty() ? DatabaseTarget::postgres(toPostgres, &error) : DatabaseTarget::sqlite(toSqlite);
        if (!to)
            return fail(error);
        QStringList lines;
        const bool whole = backup::copy(*from, *to, a.flags.contains(QStringLiteral("--force")), &lines, progress);
        std::printf("%-40s %8s %-16s    %8s %-16s\n", "table", "rows", "checksum", "rows", "checksum");
        for (const QString &line : std::as_const(lines)) {
            const QStringList w = line.split(QLatin1Char(' '));
            if (w.value(3) != QLatin1String("->")) {
                std::printf("%s\n", qPrintable(line));
                continue;
            }
            std::printf("%-40s %8s %-16s -> %8s %-16s %s\n", qPrintable(w.value(0)), qPrintable(w.value(1)), qPrintable(w.value(2)),
                        qPrintable(w.value(4)), qPrintable(w.value(5)), qPrintable(w.value(6)));
        }
        if (!whole)
            return fail(QStringLiteral("some tables differ after the copy"));
        progress(QStringLiteral("every table copied whole: %1 -> %2").arg(from->describe(), to->describe()));
        return 0;
    }
    if (command == QLatin1String("backup-info")) {
        if (a.words.size() != 1)
            return fail(QStringLiteral("usage: backup-info FILE"));
        for (const QString &line : backup::describe(a.words.first()))
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    const auto target = targetOf(a, &error);
    if (!target)
        return fail(error);
    bool ok = true;

    if (command == QLatin1String("backup") || command == QLatin1String("restore")) {
        if (a.words.size() != 1)
            return fail(QStringLiteral("usage: %1 FILE [--sqlite DIR | --postgres CONN]").arg(command));
        const QStringList lines = command == QLatin1String("backup")
            ? backup::create(*target, a.words.first(), progress)
            : backup::restore(a.words.first(), *target, a.flags.contains(QStringLiteral("--force")), progress);
        for (const QString &line : lines)
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    if (command == QLatin1String("checksums")) {
        for (DatabaseKind kind : {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel}) {
            auto c = provisioning::open(*target, kind, false);
            for (const TableSum &s : TableChecksums(*c))
                std::printf("%s.%s %lld %s\n", qPrintable(DatabaseKindName(kind)), qPrintable(s.table), static_cast<long long>(s.rows), qPrintable(s.checksum));
        }
        return 0;
    }

    if (command == QLatin1String("init")) {
        InitOptions o;
        o.force = a.flags.contains(QStringLiteral("--force"));
        o.adminCode = toInt(a, QStringLiteral("--admin-code"), o.adminCode, &ok);
        o.companyNo = toInt(a, QStringLiteral("--company-no"), o.companyNo, &ok);
        if (!ok)
            return fail(QStringLiteral("a number was expected"));
        o.adminName = a.values.value(QStringLiteral("--admin-name"), o.adminName);
        o.accessItems = AllAccessItems();
        o.companyName = a.values.value(QStringLiteral("--company-name"), o.companyName);
        // Refuse before asking for a password that would not be used.
        if (!o.force) {
            const QStringList found = provisioning::existingDatabases(*target);
            if (!found.isEmpty())
                return fail(QStringLiteral("اين بانك هاي اطلاعاتي از پيش هست: %1؛ براي جايگزين كردن آنها --force بدهيد (the databases exist already)").arg(found.join(QStringLiteral(", "))));
        }
        const auto password = readPassword(a.flags.contains(QStringLiteral("--password-stdin")), &error);
        if (!password)
            return fail(error);
        o.adminPassword = *password;
        // The folder is the owner's only (or his and a group's) before the
        // databases are made in it.
        const Dialect &dialect = Dialect::of(target->engine);
        const QString group = a.values.value(QStringLiteral("--shared-group"));
        if (!group.isEmpty() && dialect.isServer())
            return fail(QStringLiteral("--shared-group is for SQLite folders; the server keeps its own rights"));
        // Found open to others: said, then closed.
        for (const QString &warning : dialect.accessWarnings(*target))
            progress(warning);
        dialect.restrictAccess(*target, group);
        provisioning::init(*target, o, progress);
        dialect.restrictAccess(*target, group);
        return 0;
    }
    if (command == QLatin1String("migrate")) {
        for (const QString &line : provisioning::migrate(*target))
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    if (command == QLatin1String("user")) {
        if (a.words.size() != 2)
            return fail(QStringLiteral("usage: user add CODE --name NAME ... | user passwd CODE | user token CODE | user rights CODE | user verify CODE"));
        const int code = a.words.at(1).toInt(&ok);
        if (!ok || code <= 0 || code > 9999)
            return fail(QStringLiteral("a user code is a number 1..9999"));
        if (a.words.at(0) == QLatin1String("add")) {
            provisioning::UserOptions u;
            u.code = code;
            u.name = a.values.value(QStringLiteral("--name"));
            if (u.name.trimmed().isEmpty())
                return fail(QStringLiteral("--name is required"));
            u.rights = a.values.value(QStringLiteral("--rights"), QStringLiteral("1"));
            if (u.rights.size() != 1 || !QStringLiteral("0123456789ABCDEFabcdef").contains(u.rights))
                return fail(QStringLiteral("--rights is one hexadecimal digit"));
            u.systemLocationSN = toInt(a, QStringLiteral("--location"), 1, &ok);
            u.personelId = toInt(a, QStringLiteral("--personel-id"), 0, &ok);
            if (!ok)
                return fail(QStringLiteral("a number was expected"));
            const auto password = readPassword(a.flags.contains(QStringLiteral("--password-stdin")), &error);
            if (!password)
                return fail(error);
            u.password = *password;
            provisioning::addUser(*target, u);
            progress(QStringLiteral("user %1 registered").arg(code));
            return 0;
        }
        if (a.words.at(0) == QLatin1String("passwd")) {
            const auto password = readPassword(a.flags.contains(QStringLiteral("--password-stdin")), &error);
            if (!password)
                return fail(error);
            provisioning::setPassword(*target, code, *password);
            progress(QStringLiteral("password of user %1 changed").arg(code));
            return 0;
        }
        if (a.words.at(0) == QLatin1String("token")) {
            // A one-time ticket for the user's command-line login, minted
            // only after his own password was checked.
            std::optional<QString> password;
            if (a.flags.contains(QStringLiteral("--password-stdin"))) {
                password = readPassword(true, &error);
            } else {
#ifdef Q_OS_UNIX
                if (!isatty(STDIN_FILENO))
                    return fail(QStringLiteral("no terminal to ask the password on; use --password-stdin"));
#endif
                password = readLineNoEcho("password: ");
            }
            if (!password)
                return fail(error);
            auto security = provisioning::open(*target, DatabaseKind::Security);
            PrepareVerifier();
            if (!VerifyUser(*security, QString::number(code), TransformPassword(QString::number(code), *password)))
                return fail(QStringLiteral("كد كاربر يا رمز عبور درست نيست"));
            const int seconds = static_cast<int>(a.number(QStringLiteral("--seconds"), kLoginTicketSeconds));
            std::printf("%s\n", qPrintable(MintLoginTicket(*security, code, seconds)));
            progress(QStringLiteral("a ticket for one login of user %1 within %2 seconds").arg(code).arg(seconds));
            return 0;
        }
        if (a.words.at(0) == QLatin1String("rights") || a.words.at(0) == QLatin1String("verify")) {
            // The program's own start-up connections and login steps.
            ProcessGlobals &g = Globals();
            // The connections close before the program's SQL drivers go.
            struct CloseAll {
                ~CloseAll()
                {
                    CloseConnection(Globals().MainConnection);
                    CloseConnection(Globals().CommonConnection);
                    CloseConnection(Globals().SecurityConnection);
                }
            } closeAll;
            g.target = *target;
            g.ExeBaseName = QStringLiteral("personnel");
            g.programFolder = QCoreApplication::applicationDirPath();
            QStringList messages;
            SetMessageHandler([&messages](const QString &text, int, const QString &title) {
                messages << (title.isEmpty() ? text : title + QStringLiteral(": ") + text);
                return 0;
            });
            const auto said = [&messages] {
                for (const QString &m : std::as_const(messages))
                    std::fprintf(stderr, "%s\n", qPrintable(m));
            };
            if (!OpenSecurityConnection() || !OpenCommonConnection()) {
                said();
                return 1;
            }
            qint64 location = toInt(a, QStringLiteral("--location"), 0, &ok);
            if (!ok)
                return fail(QStringLiteral("a number was expected"));
            LoginHooks hooks;
            hooks.chooseLocation = [location](const QString &, qint64 &serial, QString &) {
                serial = location;
                return location > 0;
            };
            if (a.words.at(0) == QLatin1String("verify")) {
                if (!a.flags.contains(QStringLiteral("--password-stdin")))
                    return fail(QStringLiteral("verify reads the password from standard input: --password-stdin"));
                const auto password = readPassword(true, &error);
                if (!password)
                    return fail(error);
                PrepareVerifier();
                if (!VerifyUser(*g.SecurityConnection, QString::number(code), TransformPassword(QString::number(code), *password))) {
                    std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("كد كاربر يا رمز عبور درست نيست")));
                    return 1;
                }
                if (CheckSystemLocation(QString::number(code), hooks) != LoginOutcome::LoggedIn) {
                    said();
                    if (messages.isEmpty())
                        std::fprintf(stderr, "%s\n", qPrintable(QStringLiteral("اجازه كار با سيستم را نداريد")));
                    return 1;
                }
                std::printf("%s\n", qPrintable(QStringLiteral("user %1 may log in at location %2 (%3)").arg(code).arg(g.SystemLocationSerial).arg(g.SystemLocationText)));
                return 0;
            }
            // rights: of a registered user only.
            if (g.SecurityConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserID = ?"), {code}).toInt() == 0)
                return fail(QStringLiteral("كاربري با كد %1 ثبت نشده است").arg(code));
            // The location as the login would take it.
            if (location <= 0) {
                QVariantList count{ApplicationNumber, QString::number(code)};
                g.CommonConnection->CallSP(QStringLiteral("_sp_Count_SystemLocation"), count);
                QVariantList info{ApplicationNumber, QString::number(code)};
                location = count.value(2).toInt() == 1 && g.CommonConnection->CallSP(QStringLiteral("_sp_GetSystemLocationInfo"), info) == 0
                    ? info.value(2).toLongLong()
                    : 1;
            }
            AccessList list;
            list.setSuperUserCodes(SuperUserCodes());
            list.IsSuperUser = list.isSuperUserCode(code);
            if (!RefreshAccess(list, *g.CommonConnection, ApplicationNumber, code, location))
                return fail(QStringLiteral("the rights could not be read"));
            std::printf("user %d at location %lld%s\n", code, location, list.IsSuperUser ? " (super user: every right)" : "");
            for (const AccessItemDef &item : AllAccessItems()) {
                const int f = list.GetAccessFlags(item.name);
                const QString shown = f == 255 ? QStringLiteral("VAED")
                                               : QString(QLatin1Char((f & 1) ? 'V' : '-')) + QLatin1Char((f & 2) ? 'A' : '-')
                                                     + QLatin1Char((f & 4) ? 'E' : '-') + QLatin1Char((f & 8) ? 'D' : '-');
                std::printf("%-28s %-3s %s  %s\n", qPrintable(item.name), qPrintable(item.type), qPrintable(shown), qPrintable(item.caption));
            }
            return 0;
        }
        return fail(QStringLiteral("unknown user command %1").arg(a.words.at(0)));
    }
    if (command == QLatin1String("report")) {
        if (a.values.contains(QStringLiteral("--layout")) || a.values.contains(QStringLiteral("--query-view")))
            return runLayoutReport(a, *target);
        if (a.flags.contains(QStringLiteral("--list")) || a.words.isEmpty()) {
            for (const HeadlessReport &r : HeadlessReports() + GradingHeadlessReports())
                std::printf("%-16s %s\n%-16s   %s\n", qPrintable(r.name), qPrintable(r.parameters), "", qPrintable(r.description));
            return 0;
        }
        const QString name = a.words.first();
        QString kind, file;
        for (const QString &k : {QStringLiteral("--pdf"), QStringLiteral("--xlsx"), QStringLiteral("--rtf"), QStringLiteral("--txt")})
            if (a.values.contains(k)) {
                kind = k;
                file = a.values.value(k);
            }
        if (file.isEmpty())
            return fail(QStringLiteral("give the output: --pdf, --xlsx, --rtf or --txt FILE"));
        std::unique_ptr<Report> report;
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel);
        if (name.compare(QLatin1String("personelList"), Qt::CaseInsensitive) == 0) {
            const QString status = a.values.value(QStringLiteral("--status"), QStringLiteral("all"));
            const StaffStatus which = status == QLatin1String("active") ? StaffStatus::Active
                : status == QLatin1String("inactive")                   ? StaffStatus::Inactive
                                                                        : StaffStatus::All;
            if (status != QLatin1String("active") && status != QLatin1String("inactive") && status != QLatin1String("all"))
                return fail(QStringLiteral("--status is active, inactive or all"));
            report = MakePersonnelListReport(*personnel, which);
        } else if (name.compare(QLatin1String("RptTafkikPersonel"), Qt::CaseInsensitive) == 0
                   || name.compare(QLatin1String("RptlistPersonel"), Qt::CaseInsensitive) == 0) {
            const bool grouped = name.compare(QLatin1String("RptTafkikPersonel"), Qt::CaseInsensitive) == 0;
            const QString option = grouped ? QStringLiteral("--by") : QStringLiteral("--order");
            const QString word = a.values.value(option, grouped ? QStringLiteral("section") : QStringLiteral("number"));
            PersonnelListKind kind;
            if (!PersonnelListKindFromWord(word, grouped, &kind))
                return fail(grouped ? QStringLiteral("--by is section, unit or employment") : QStringLiteral("--order is number, family or inactive"));
            report = MakePersonnelListsReport(*personnel, kind, a.values.value(QStringLiteral("--user")));
        } else if (name == QLatin1String("grid")) {
            const QString table = a.values.value(QStringLiteral("--table"));
            if (table.isEmpty())
                return fail(QStringLiteral("report grid needs --table NAME"));
            GridReportOptions options;
            options.header.company = personnel->scalar(QStringLiteral("SELECT CompanyName FROM Initial ORDER BY InitialID LIMIT 1")).toString();
            options.header.title = a.values.value(QStringLiteral("--title"), table);
            const QStringList columns = a.values.value(QStringLiteral("--columns")).split(QLatin1Char(','), Qt::SkipEmptyParts);
            QString error;
            report = MakeTableGridReport(*personnel, table, columns, options, &error);
            if (!report)
                return fail(error);
        } else if (IsGradingHeadlessReport(name)) {
            QString error;
            report = MakeGradingHeadlessReport(*personnel, name, a.params, &error);
            if (!report)
                return fail(error);
        } else if (IsDecreeHistoryHeadlessReport(name)) {
            QString error;
            report = MakeDecreeHistoryHeadlessReport(*personnel, name, a.params, a.values.value(QStringLiteral("--user")), &error);
            if (!report)
                return fail(error);
        } else if (IsInformationHeadlessReport(name)) {
            QString error;
            report = MakeInformationHeadlessReport(*personnel, name, a.params, &error);
            if (!report)
                return fail(error);
        } else if (IsListHeadlessReport(name)) {
            QString error;
            report = MakeListHeadlessReport(*personnel, name, a.params, &error);
            if (!report)
                return fail(error);
        } else if (name.compare(QLatin1String("decree"), Qt::CaseInsensitive) == 0) {
            QString error;
            report = makeDecreeReport(a, *personnel, &error);
            if (!report)
                return fail(error);
        } else {
            return fail(QStringLiteral("no report named %1 (see report --list)").arg(name));
        }
        QString emptyMessage;
        report->messageHook() = [&emptyMessage](const QString &text, const QString &) { emptyMessage = text; };
        if (!report->run()) {
            return fail(emptyMessage.isEmpty() ? QStringLiteral("the report was cancelled") : emptyMessage);
        }
        QString error;
        bool ok = false;
        if (kind == QLatin1String("--pdf"))
            ok = ExportReportPdf(report->pages(), file, &error);
        else if (kind == QLatin1String("--xlsx"))
            ok = ExportReportXlsx(report->pages(), file, &error);
        else if (kind == QLatin1String("--rtf"))
            ok = ExportReportRtf(report->pages(), file, &error);
        else
            ok = ExportReportText(report->pages(), file, &error);
        if (!ok)
            return fail(error);
        progress(QStringLiteral("%1: %2 page(s) written to %3").arg(name).arg(report->pageCount()).arg(file));
        return 0;
    }
    if (command == QLatin1String("contract")) {
        const QString what = a.words.value(0);
        bool okEmployee = false;
        const qint64 employee = a.values.value(QStringLiteral("--employee")).toLongLong(&okEmployee);
        if (a.words.size() != 1 || !okEmployee || (what != QLatin1String("docx") && what != QLatin1String("print")))
            return fail(QStringLiteral("usage: contract docx --employee P --template ID --out FILE | "
                                       "contract print --employee P [--layout N|NAME] --pdf FILE"));
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel);
        ContractCommandResult result;
        if (what == QLatin1String("docx")) {
            bool okTemplate = false;
            const qint64 templateId = a.values.value(QStringLiteral("--template")).toLongLong(&okTemplate);
            const QString out = a.values.value(QStringLiteral("--out"));
            if (!okTemplate || out.isEmpty())
                return fail(QStringLiteral("usage: contract docx --employee P --template ID --out FILE"));
            result = WriteContractDocx(*personnel, employee, templateId, out);
        } else {
            const QString pdf = a.values.value(QStringLiteral("--pdf"));
            if (pdf.isEmpty())
                return fail(QStringLiteral("usage: contract print --employee P [--layout N|NAME] --pdf FILE"));
            result = PrintContractPdf(*personnel, employee, a.values.value(QStringLiteral("--layout")), pdf);
        }
        if (result.code != 0)
            return fail(result.message);
        progress(result.message);
        return 0;
    }
    if (command == QLatin1String("orgchart")) {
        const bool pdf = a.values.contains(QStringLiteral("--pdf"));
        const bool svg = a.values.contains(QStringLiteral("--svg"));
        if (pdf == svg)
            return fail(QStringLiteral("usage: orgchart (--pdf|--svg) FILE"));
        const QString file = a.values.value(pdf ? QStringLiteral("--pdf") : QStringLiteral("--svg"));
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel);
        const QList<OrgUnitRow> units = ActiveUnits(*personnel);
        if (units.isEmpty())
            return fail(QStringLiteral("واحد سازماني فعالي وجود ندارد"));
        const QString company = personnel->scalar(QStringLiteral("SELECT CompanyName FROM Initial ORDER BY InitialID LIMIT 1")).toString();
        QString error;
        const ReportDocument chart = DrawOrgChart(units, company + QStringLiteral(" چارت سازماني "), &error);
        if (chart.isEmpty())
            return fail(error);
        if (!(pdf ? WriteOrgChartPdf(chart, file, &error) : WriteOrgChartSvg(chart, file, &error)))
            return fail(error);
        progress(QStringLiteral("orgchart: %1 unit(s) written to %2").arg(units.size()).arg(file));
        return 0;
    }
    if (command == QLatin1String("decree") && a.words.value(0) == QLatin1String("batch")) {
        if (a.words.size() != 1 || !a.values.contains(QStringLiteral("--start")))
            return fail(QStringLiteral("usage: decree batch --start YYYYMMDD [--raise ITEM=PERCENT[+RIALS]]... [--section S] [--kind K] [--dry-run]"));
        GroupDecreeOptions o;
        o.start = a.values.value(QStringLiteral("--start"));
        o.section = a.values.value(QStringLiteral("--section"), QStringLiteral("0")).toInt();
        o.kind = a.values.value(QStringLiteral("--kind"), QStringLiteral("1")).toInt();
        o.description = a.values.value(QStringLiteral("--description"), QStringLiteral("ثبت اتوماتيک حکم براي ...."));
        o.dryRun = a.flags.contains(QStringLiteral("--dry-run"));
        o.raisesGiven = !a.raises.isEmpty();
        static const QRegularExpression raiseForm(QStringLiteral("^\\s*(\\d+)\\s*=\\s*(\\d+(?:\\.\\d{1,3})?)\\s*%?\\s*(?:\\+\\s*(\\d+))?\\s*$"));
        for (const QString &r : a.raises) {
            const QRegularExpressionMatch m = raiseForm.match(AsciiDigits(r));
            if (!m.hasMatch())
                return fail(QStringLiteral("--raise %1: expected ITEM=PERCENT or ITEM=PERCENT+RIALS").arg(r));
            o.raises.push_back(GroupDecreeRaise{m.captured(1).toInt(), m.captured(2).toDouble(), m.captured(3).toLongLong()});
        }
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel);
        const QString osUser = qEnvironmentVariable("USER", QStringLiteral("?"));
        personnel->setAuditIdentity(QStringLiteral("personnel-admin"), QString(), QStringLiteral("admin:") + osUser);
        o.stamp = GroupDecreeStamp(0, QStringLiteral("admin:") + osUser, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                                   TodayShamsi(QStringLiteral("LONG")));
        o.progress = [](int done, int total) {
            std::fprintf(stderr, "progress\t%d\t%d\n", done, total);
            return true;
        };
        const GroupDecreeResult r = RunGroupDecree(*personnel, o);
        std::printf("batch\t%lld\nconsidered\t%d\ncount\t%d\ntotal-before\t%lld\ntotal-after\t%lld\nnumbers\t%s\t%s\n%s",
                    static_cast<long long>(r.batchId), r.considered, r.count, static_cast<long long>(r.totalBefore),
                    static_cast<long long>(r.totalAfter), qPrintable(r.firstNumber), qPrintable(r.lastNumber), o.dryRun ? "dry-run\tnothing written\n" : "");
        for (const GroupDecreeSkip &k : r.skipped)
            std::printf("skipped\t%lld\t%s\t%s\n", static_cast<long long>(k.person), qPrintable(k.name), qPrintable(k.reason));
        return 0;
    }
    if (command == QLatin1String("decree") && a.words.value(0) == QLatin1String("withdraw-batch")) {
        bool ok = false;
        const qint64 id = a.words.value(1).toLongLong(&ok);
        if (a.words.size() != 2 || !ok)
            return fail(QStringLiteral("usage: decree withdraw-batch ID"));
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel);
        personnel->setAuditIdentity(QStringLiteral("personnel-admin"), QString(),
                                    QStringLiteral("admin:") + qEnvironmentVariable("USER", QStringLiteral("?")));
        const GroupDecreeWithdrawal w = WithdrawGroupDecree(*personnel, id);
        std::printf("batch\t%lld\nremoved\t%d\nkept\t%d\n", static_cast<long long>(id), w.removed, w.kept);
        return 0;
    }
    if (command == QLatin1String("decree")) {
        if (a.words.size() != 1 || a.words.at(0) != QLatin1String("compute"))
            return fail(QStringLiteral("usage: decree compute --employee P --date YYYYMMDD [--group G] [--rank R] [--step S] [--type T]"));
        bool ok = false;
        const qint64 person = a.values.value(QStringLiteral("--employee")).toLongLong(&ok);
        if (!ok || !a.values.contains(QStringLiteral("--date")))
            return fail(QStringLiteral("decree compute needs --employee P and --date YYYYMMDD"));
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel);
        RegisterDecreeProcedures();
        const PayWhatIf w = ComputePayWhatIf(*personnel, person, a.values.value(QStringLiteral("--date")), a.values.value(QStringLiteral("--group")),
                                             a.values.value(QStringLiteral("--rank")), a.values.value(QStringLiteral("--step")),
                                             a.values.value(QStringLiteral("--type")));
        if (!w.error.isEmpty())
            return fail(w.error);
        std::printf("employee\t%lld\ndate\t%s\ngroup\t%s\nrank\t%s\nstep\t%s\ntype\t%s\n", static_cast<long long>(person),
                    qPrintable(w.inputs.date), qPrintable(w.inputs.group), qPrintable(w.inputs.rank), qPrintable(w.inputs.step),
                    qPrintable(w.inputs.employment));
        for (const PayItem &item : w.items)
            std::printf("%d\t%s\t%lld\n", item.id, qPrintable(item.name), static_cast<long long>(item.amount));
        std::printf("total\t\t%lld\n", static_cast<long long>(w.total));
        return 0;
    }
    if (command == QLatin1String("grading")) {
        const bool issue = a.flags.contains(QStringLiteral("--issue"));
        if (a.words.size() != 1 || a.words.at(0) != QLatin1String("run") || !a.values.contains(QStringLiteral("--as-of"))
            || (issue && a.flags.contains(QStringLiteral("--dry-run"))))
            return fail(QStringLiteral("usage: grading run --as-of YYYYMMDD [--dry-run | --issue]"));
        const QString asOf = a.values.value(QStringLiteral("--as-of"));
        const std::optional<ShamsiDate> when = ParseShamsiDate(asOf);
        if (!when)
            return fail(QStringLiteral("--as-of %1 is not a date").arg(asOf));
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel);
        RegisterGradingProcedures();
        const std::vector<GradingRow> rows = ComputeGrading(*personnel, ShamsiStorageText(*when));
        std::printf("employee\tname\tgroup\tdegree points\texperience points\trank held\trank\tmonthly rank wage\tdaily rank wage\n");
        std::vector<GradingIssue> changed;
        for (const GradingRow &r : rows) {
            std::printf("%lld\t%s\t%s\t%d\t%d\t%d\t%d\t%lld\t%lld%s\n", static_cast<long long>(r.personelId),
                        qPrintable(r.family + QStringLiteral(" - ") + r.name), qPrintable(r.jobGroup.toString()), r.arzeshMadrak, r.tajrobehArzesh,
                        r.lastRotbeh, r.rotbeh, static_cast<long long>(r.monthly), static_cast<long long>(r.daily),
                        r.rotbeh != r.lastRotbeh ? "\tchanged" : "");
            if (r.rotbeh > 0 && r.rotbeh != r.lastRotbeh && r.monthly > 0)
                changed.push_back({QString::number(r.personelId), QString::number(r.rotbeh), QString::number(r.monthly),
                                   QStringLiteral("%1 %2 (%3)").arg(r.name, r.family).arg(r.personelId)});
        }
        progress(QStringLiteral("grading as of %1: %2 employee(s), %3 with a new rank and a rank wage")
                     .arg(ShamsiDisplayText(ShamsiStorageText(*when)))
                     .arg(rows.size())
                     .arg(changed.size()));
        if (!issue)
            return 0;
        try {
            const int issued = IssueGradingDecrees(*personnel, changed, ShamsiStorageText(*when));
            progress(QStringLiteral("%1 decree(s) issued").arg(issued));
        } catch (const DbError &e) {
            return fail(QStringLiteral("no decree was issued: %1").arg(e.message()));
        }
        return 0;
    }
    if (command == QLatin1String("alerts"))
        return runAlerts(a, *target);
    if (command == QLatin1String("check")) {
        if (a.words.size() != 1 || a.words.at(0) != QLatin1String("national-codes"))
            return fail(QStringLiteral("usage: check national-codes [--sqlite DIR | --postgres CONN]"));
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel);
        for (const StoredNationalCode &c : NationalCodesFailingTheCheck(*personnel))
            std::printf("%s\t%lld\t%s\t%s\n", c.kind == StoredNationalCode::Employee ? "employee" : "dependant", static_cast<long long>(c.id),
                        qPrintable(c.name), qPrintable(c.code));
        return 0;
    }
    if (command == QLatin1String("import")) {
        if (a.words.size() != 2 || a.words.at(0) != QLatin1String("tamin"))
            return fail(QStringLiteral("usage: import tamin FILE.dbf [--sqlite DIR | --postgres CONN]"));
        const TaminJobFile file = ReadTaminJobFile(a.words.at(1));
        if (!file.ok)
            return fail(file.error);
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel);
        const int added = ImportTaminJobs(*personnel, file.jobs);
        std::printf("%s\n", qPrintable(TaminImportMessage(added)));
        return 0;
    }
    if (command == QLatin1String("sms")) {
        if (a.words.value(0) != QLatin1String("settings"))
            return fail(QStringLiteral("usage: sms settings ... | sms fake-gateway ..."));
        QString password; // null: left as it is
        if (a.flags.contains(QStringLiteral("--password-stdin")) || a.flags.contains(QStringLiteral("--ask-password"))) {
            const auto typed = readPassword(a.flags.contains(QStringLiteral("--password-stdin")), &error);
            if (!typed)
                return fail(error);
            password = *typed;
        }
        auto personnel = provisioning::open(*target, DatabaseKind::Personnel, false);
        const auto value = [&a](const char *name) {
            const QString key = QString::fromLatin1(name);
            return a.values.contains(key) ? a.values.value(key) : QString();
        };
        if (!WriteSmsSettings(*personnel, value("--user"), password, value("--sender"), value("--url"), &error))
            return fail(error);
        const SmsSettings s = ReadSmsSettings(*personnel);
        std::printf("user: %s\nsender: %s\nurl: %s\npassword: %s\n", qPrintable(s.userName), qPrintable(s.sender), qPrintable(s.endpoint),
                    s.storedPassword.isEmpty() ? "not set" : "set");
        if (!password.isNull())
            progress(QStringLiteral("the password is sealed with the key in %1; a workstation that sends needs a copy of it").arg(SecretKeyFile()));
        return 0;
    }
    if (command == QLatin1String("demo")) {
        DemoOptions d;
        d.employees = toInt(a, QStringLiteral("--employees"), 0, &ok);
        d.seed = static_cast<quint32>(toInt(a, QStringLiteral("--seed"), 1, &ok));
        if (!ok || d.employees <= 0)
            return fail(QStringLiteral("--employees N (a positive number) is required"));
        const DemoReport report = FillDemoData(*target, d, progress);
        std::printf("%s\n", qPrintable(report.summary));
        return 0;
    }
    return fail(QStringLiteral("unknown command %1").arg(command));
}

} // namespace

int main(int argc, char *argv[])
{
    // Reports are drawn with fonts: they need the graphical part of Qt, on
    // the offscreen platform when there is no display.
    const bool drawing = argc > 1 && (std::string(argv[1]) == "report" || std::string(argv[1]) == "orgchart"
                                     || std::string(argv[1]) == "contract" || std::string(argv[1]) == "alerts");
    if (drawing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application;
    if (drawing)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("personnel"));
    QCoreApplication::setOrganizationName(QStringLiteral("ZOQ"));
    try {
        return run(QCoreApplication::arguments().mid(1));
    } catch (const DbError &e) {
        return fail(e.message());
    }
}
