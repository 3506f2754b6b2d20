/*
 * Holds the table of every admin command and parses a command line against it. `makeCommands`
 * builds the table once, and `AdminCommands` keeps it in a function-local static, so the
 * `AdminCommand` pointers handed out stay valid for the whole run. `ParseAdminArgs` picks the
 * longest command path that matches the leading words. It then walks the remaining words as help
 * switches, positional words and typed options, checking each value before storing it, and checks
 * the word count and the database target last. The first error it finds is returned together with
 * the command's usage. `AdminCommandUsage` and `AdminUsage` print from the same table, adding the
 * target line each command needs.
 */
#include "tools/adminargs.h"

#include "calendar/shamsi.h"
#include "personnel/personnelrules.h"

#include <QRegularExpression>

namespace {

// These helpers build the table's options. `min` and `max` are only read for `Number` options; a
// `Flag` takes no following word, and every other kind consumes the next word as its value.
AdminOption flag(const char *name) { return {QString::fromLatin1(name), AdminValue::Flag, 0, 0}; }
AdminOption text(const char *name) { return {QString::fromLatin1(name), AdminValue::Text, 0, 0}; }
AdminOption date(const char *name) { return {QString::fromLatin1(name), AdminValue::Date, 0, 0}; }
AdminOption number(const char *name, qint64 min, qint64 max) { return {QString::fromLatin1(name), AdminValue::Number, min, max}; }

// This is the upper bound for key-like numbers such as employee or location ids. It has twelve
// digits, well inside the 18 digits `wholeNumber` accepts.
constexpr qint64 kBig = 999999999999LL;

// An empty `explicitWhen`, the default, means no flag turns this command's target into a required
// one.
AdminCommand cmd(const char *path, const QString &words, int minWords, int maxWords, AdminTarget target, const QList<AdminOption> &options,
                 const QString &usage, const QString &explicitWhen = QString())
{
    return AdminCommand{QString::fromLatin1(path), words, minWords, maxWords, target, options, usage, explicitWhen};
}

// The list order is the order the usage prints and the order `ParseAdminArgs` scans. When two
// paths of the same length match, the earlier one wins, because a later match must be strictly
// longer to replace it.
QList<AdminCommand> makeCommands()
{
    using T = AdminTarget;
    // These four output options are shared: `report` starts from a copy of this list, and each
    // command that takes a file names its own subset.
    const QList<AdminOption> outputs{text("--pdf"), text("--xlsx"), text("--rtf"), text("--txt")};
    QList<AdminCommand> c;
    // Passing `--force` as `explicitWhen` makes `init --force` require `--sqlite` or `--postgres`,
    // while a plain `init` may use the default data folder.
    c << cmd("init", QString(), 0, 0, T::Default,
                      {flag("--force"), flag("--password-stdin"), number("--admin-code", 1, 9999), text("--admin-name"), text("--company-name"),
                       number("--company-no", 1, 999999), text("--shared-group")},
                      QStringLiteral("[--force] [--password-stdin] [--admin-code N] [--admin-name NAME]\n"
                                     "       [--company-name NAME] [--company-no N] [--shared-group GROUP]\n"
                                     "    create the three databases, the company, this system, a system location\n"
                                     "    and the first administrator (code 1 unless --admin-code); the password is\n"
                                     "    asked on the terminal, or read from standard input with --password-stdin.\n"
                                     "    The folder is made readable by its owner only (0700, files 0600), or by\n"
                                     "    the owner and GROUP (2770, files 0660) with --shared-group. --force\n"
                                     "    replaces existing databases and needs an explicit --sqlite or --postgres"),
                      QStringLiteral("--force"));
    c << cmd("migrate", QString(), 0, 0, T::Default, {},
                      QStringLiteral("\n    bring the databases to this program's schema version"));
    // `--personel-id` allows 0 and `--location` does not: the ranges here are the only checks the
    // parser applies to these values.
    c << cmd("user add", QStringLiteral("CODE"), 1, 1, T::Default,
                      {text("--name"), text("--rights"), number("--location", 1, kBig), number("--personel-id", 0, kBig), flag("--password-stdin")},
                      QStringLiteral("--name NAME [--rights DIGIT] [--location SN] [--personel-id P] [--password-stdin]\n"
                                     "    register a user; DIGIT is the right on every item: F all, 1 view only, 0 none"));
    c << cmd("user passwd", QStringLiteral("CODE"), 1, 1, T::Default, {flag("--password-stdin")},
                      QStringLiteral("[--password-stdin]\n    set a user's password"));
    c << cmd("user token", QStringLiteral("CODE"), 1, 1, T::Default,
                      {flag("--password-stdin"), number("--seconds", 10, 3600)},
                      QStringLiteral("[--password-stdin] [--seconds N]\n"
                                     "    after checking the user's password, print a one-time ticket for a\n"
                                     "    command-line login (personnel CODE TICKET): valid once, for N seconds\n"
                                     "    (default 120), on this installation only"));
    c << cmd("user rights", QStringLiteral("CODE"), 1, 1, T::Default, {number("--location", 1, kBig)},
                      QStringLiteral("[--location SN]\n"
                                     "    the user's effective right on every access item at the location\n"
                                     "    (default: the user's only location, else 1)"));
    c << cmd("user verify", QStringLiteral("CODE"), 1, 1, T::Default, {number("--location", 1, kBig), flag("--password-stdin")},
                      QStringLiteral("[--location SN] --password-stdin\n"
                                     "    run the program's login checks for the user: exit 0, or 1 with the\n"
                                     "    message the program would show"));
    c << cmd("decree compute", QString(), 0, 0, T::Default,
                      {number("--employee", 1, kBig), date("--date"), number("--group", 0, 9999), number("--rank", 0, 9999), number("--step", 0, 9999),
                       number("--type", 0, 9999)},
                      QStringLiteral("--employee P --date YYYYMMDD [--group G] [--rank R] [--step S] [--type T]\n"
                                     "    the pay items and total the pay computation gives the employee for a decree\n"
                                     "    starting on the date (what is not given is taken from the employee's latest\n"
                                     "    salary decree on or before it): item code, name and amount, tab-separated"));
    // `--raise` is the table's only `Many` option. Each occurrence is appended to
    // `AdminArgs::raises` in command-line order and is never put in `values`, so it may repeat.
    c << cmd("decree batch", QString(), 0, 0, T::Explicit,
                      {date("--start"), {QStringLiteral("--raise"), AdminValue::Many, 0, 0}, number("--section", 0, kBig), number("--kind", 1, 9999),
                       text("--description"), flag("--dry-run")},
                      QStringLiteral("--start YYYYMMDD [--raise ITEM=PERCENT[+RIALS]]... [--section S] [--kind K]\n"
                                     "       [--description TEXT] [--dry-run]\n"
                                     "    a new salary decree for every active employee (or those of one place of\n"
                                     "    work) following the latest one, with the raises per pay item, in one\n"
                                     "    transaction; prints the batch id, the counts, the pay totals before and\n"
                                     "    after, and each employee left out with the reason (progress on stderr).\n"
                                     "    Without --raise the raises of the group-decree screen are used"));
    c << cmd("decree withdraw-batch", QStringLiteral("ID"), 1, 1, T::Explicit, {},
                      QStringLiteral("\n    take a batch back: its decrees without computed pay, their companions and\n"
                                     "    pay items, in one transaction"));
    c << cmd("grading run", QString(), 0, 0, T::Default, {date("--as-of"), flag("--dry-run"), flag("--issue")},
                      QStringLiteral("--as-of YYYYMMDD [--dry-run | --issue]\n"
                                     "    the grading under the classification plan as of the date: each active\n"
                                     "    employee's points, computed rank and monthly rank wage beside the rank\n"
                                     "    held; --issue issues, in one transaction, the salary decrees of those\n"
                                     "    whose rank changed (and who have a rank wage); --issue needs an explicit target"));
    c << cmd("check national-codes", QString(), 0, 0, T::Default, {},
                      QStringLiteral("\n    list the employees and dependants whose stored national code fails the\n"
                                     "    length or check-digit rule: kind, key, name and code, tab-separated"));
    c << cmd("import tamin", QStringLiteral("FILE.dbf"), 1, 1, T::Explicit, {},
                      QStringLiteral("\n    add the social-security job codes of the agency's DBF file (Job_Code,\n"
                                     "    Job_Desc in the Iran System code page) that the database does not have;\n"
                                     "    a file that is not the agency's job table is refused whole"));
    c << cmd("demo", QString(), 0, 0, T::Explicit, {number("--employees", 1, 2000000), number("--seed", 0, 4294967295LL)},
                      QStringLiteral("--employees N [--seed S]\n    fill the personnel database with N realistic sample employees"));
    // `report` is built from a copy of `outputs`, so the shared list is not changed. `--param` is
    // `KeyValue`: it can repeat, and its pairs land in `AdminArgs::params`.
    QList<AdminOption> report = outputs;
    report << flag("--list") << AdminOption{QStringLiteral("--param"), AdminValue::KeyValue, 0, 0} << text("--status") << text("--by")
           << text("--order") << text("--user") << text("--table") << text("--title") << text("--columns") << number("--employee", 1, kBig)
           << number("--unit", 1, kBig) << number("--decree", 1, kBig) << text("--date") << text("--kind") << text("--layout")
           << text("--query-view") << text("--where");
    // With `minWords` 0 and `maxWords` 1, `report --list` needs no name, while a second positional
    // word is refused as an extra word.
    c << cmd("report", QStringLiteral("[NAME]"), 0, 1, T::Default, report,
                      QStringLiteral("--list | NAME [--param KEY=VALUE]... (--pdf|--xlsx|--rtf|--txt) FILE\n"
                                     "    render a report layout to a file (report --list: the layouts and their\n"
                                     "    parameters)\n"
                                     "  report --layout FILE --query-view NAME [--where COLUMN=VALUE] --pdf FILE\n"
                                     "    a saved report layout (JSON) on the rows of a table or view\n"
                                     "  report decree (--employee P | --unit U | --decree AHKAMID) [--date YYYYMMDD]\n"
                                     "       [--kind normal|compare|picture] (--pdf|--xlsx|--rtf|--txt) FILE\n"
                                     "    the decrees in force at the date for one employee or a unit's active staff"));
    c << cmd("orgchart", QString(), 0, 0, T::Default, {text("--pdf"), text("--svg")},
                      QStringLiteral("(--pdf|--svg) FILE\n    draw the organisation chart of the active units"));
    c << cmd("contract docx", QString(), 0, 0, T::Default,
                      {number("--employee", 1, kBig), number("--template", 1, kBig), text("--out")},
                      QStringLiteral("--employee P --template ID --out FILE\n"
                                     "    the employee's contract from a word-processor template, filled and protected"));
    c << cmd("contract print", QString(), 0, 0, T::Default, {number("--employee", 1, kBig), text("--layout"), text("--pdf")},
                      QStringLiteral("--employee P [--layout N|NAME] --pdf FILE\n"
                                     "    the employee's latest contract in its fixed layout, or a named or stored one"));
    c << cmd("backup", QStringLiteral("FILE"), 1, 1, T::Default, {},
                      QStringLiteral("\n    write one archive of the three databases, consistent while the program\n"
                                     "    runs, with their schema versions and checksums (made beside FILE)"));
    // The usage already contains the exact text "(--sqlite DIR | --postgres CONN)", so
    // `AdminCommandUsage` does not add its own target line for `restore`.
    c << cmd("restore", QStringLiteral("FILE"), 1, 1, T::Explicit, {flag("--force")},
                      QStringLiteral("[--force] (--sqlite DIR | --postgres CONN)\n"
                                     "    restore an archive into the target, which must be named; refuses a damaged\n"
                                     "    archive, one from a newer program, and a target that has databases already\n"
                                     "    unless --force. The databases are loaded and checked beside the target and\n"
                                     "    take its place only when all three are whole: a failure or a kill leaves\n"
                                     "    the current ones as they were"));
    // Commands with target `None` get no `--sqlite`/`--postgres` options from the parser, so
    // giving either one to them is an unknown option.
    c << cmd("backup-info", QStringLiteral("FILE"), 1, 1, T::None, {},
                      QStringLiteral("\n    check an archive and say what it holds"));
    c << cmd("checksums", QString(), 0, 0, T::Default, {},
                      QStringLiteral("\n    every table of the three databases: its rows and checksum"));
    c << cmd("copy", QString(), 0, 0, T::None,
                      {text("--from-sqlite"), text("--from-postgres"), text("--to-sqlite"), text("--to-postgres"), flag("--force")},
                      QStringLiteral("(--from-sqlite DIR | --from-postgres CONN) (--to-sqlite DIR | --to-postgres CONN) [--force]\n"
                                     "    copy every row of the databases to another target, keys and identities\n"
                                     "    kept; prints rows and checksums per table on both sides"));
    c << cmd("sms settings", QString(), 0, 0, T::Default,
                      {text("--user"), text("--sender"), text("--url"), flag("--password-stdin"), flag("--ask-password")},
                      QStringLiteral("[--user NAME] [--sender NUMBER] [--url URL] [--password-stdin | --ask-password]\n"
                                     "    the text-message gateway of the site; the password is sealed with this\n"
                                     "    workstation's key"));
    c << cmd("sms fake-gateway", QString(), 0, 0, T::None,
                      {number("--port", 0, 65535), text("--user"), flag("--password-stdin"), number("--credit", 0, kBig), number("--fail-after", 0, kBig)},
                      QStringLiteral("--port N --user NAME --password-stdin [--credit RIALS] [--fail-after N]\n"
                                     "    a stand-in gateway on 127.0.0.1 for trying the sender window by hand"));
    c << cmd("alerts", QString(), 0, 0, T::Default, {date("--as-of"), text("--check"), text("--pdf")},
                      QStringLiteral("[--as-of YYYYMMDD] [--check NAME] [--pdf DIR]\n"
                                     "    the login-time checks on the date (default today): for each check a line\n"
                                     "    \"== NAME<tab>title<tab>count\", then its employees; with --pdf also each\n"
                                     "    list's printout as DIR/NAME.pdf"));
    c << cmd("version", QString(), 0, 0, T::None, {}, QStringLiteral("\n    print the program version"));
    return c;
}

// The text is trimmed and passed through `AsciiDigits`, then must be an optional minus sign and 1
// to 18 digits. Eighteen digits always fit in a `qint64`, so `toLongLong` cannot overflow. For
// example, " 42 " gives 42, while "4.2", "1e3", "" and a 19-digit number give `nullopt`.
std::optional<qint64> wholeNumber(const QString &text)
{
    // The regular expression is a function-local static, built once and reused by every call.
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,18}$"));
    const QString s = AsciiDigits(text.trimmed());
    if (!whole.match(s).hasMatch())
        return std::nullopt;
    return s.toLongLong();
}

// This is a linear search by exact name. The returned pointer points into the list the caller
// passed, so that list must outlive the pointer; `ParseAdminArgs` keeps its local `options` alive
// for the whole loop.
const AdminOption *findOption(const QList<AdminOption> &options, const QString &name)
{
    for (const AdminOption &o : options)
        if (o.name == name)
            return &o;
    return nullptr;
}

} // namespace

// The table is built on the first call; C++ makes this static's initialisation run once even under
// threads. `AdminArgs::command` points into it.
const QList<AdminCommand> &AdminCommands()
{
    static const QList<AdminCommand> commands = makeCommands();
    return commands;
}

// `ParseAdminArgs` stores `Number` values already normalised by `QString::number`, so re-parsing
// them here succeeds. The fallback is returned when the option is absent, or when a `Text`
// option's value is not a whole number.
qint64 AdminArgs::number(const QString &name, qint64 fallback) const
{
    if (!values.contains(name))
        return fallback;
    return wholeNumber(values.value(name)).value_or(fallback);
}

// For example, `migrate` gives "personnel-admin migrate", then its text starting on a new line,
// then the default-target line. `user add` gives "personnel-admin user add CODE --name NAME ..."
// on one line.
QString AdminCommandUsage(const AdminCommand &command)
{
    QString head = QStringLiteral("personnel-admin ") + command.path;
    if (!command.words.isEmpty())
        head += QLatin1Char(' ') + command.words;
    QString rest = command.usage;
    // A usage that starts with a newline has only a description, so no space is put before it;
    // otherwise the option synopsis follows the path and words after one space.
    if (!rest.startsWith(QLatin1Char('\n')))
        head += QLatin1Char(' ');
    // The target line is added for every command except `None` ones, unless the usage already
    // spells out the target choice itself.
    if (command.target != AdminTarget::None && !rest.contains(QLatin1String("(--sqlite DIR | --postgres CONN)")))
        rest += command.target == AdminTarget::Explicit ? QStringLiteral("\n    target (required): --sqlite DIR | --postgres CONN")
                                                        : QStringLiteral("\n    target: --sqlite DIR | --postgres CONN (default: the program's data folder)");
    return head + rest + QLatin1Char('\n');
}

// The general header is followed by every command's usage, each indented by two spaces, in table
// order.
QString AdminUsage()
{
    QString text = QStringLiteral("usage: personnel-admin COMMAND [words] [options]   (COMMAND --help: that command alone)\n"
                                  "\n"
                                  "targets:\n"
                                  "  --sqlite DIR       the folder of the SQLite databases\n"
                                  "  --postgres CONN    \"host=H port=P user=U [dbprefix=X]\"; the password comes from PGPASSWORD\n"
                                  "                     or ~/.pgpass (password= in CONN works too, but is visible to other users)\n"
                                  "  Commands that replace, delete or fill data need one of them; the others use the\n"
                                  "  program's data folder without one.\n"
                                  "\n"
                                  "commands:\n");
    for (const AdminCommand &c : AdminCommands())
        text += QStringLiteral("  ") + AdminCommandUsage(c);
    return text;
}

// The arguments are the words after the program name; an empty list matches no command and is
// reported as an unknown, empty command.
AdminArgs ParseAdminArgs(const QStringList &arguments)
{
    AdminArgs a;
    // The command: the longest path the table knows in the leading words.
    const AdminCommand *found = nullptr;
    int pathWords = 0;
    // A path is skipped when it is longer than the arguments or not longer than the best match so
    // far, so the longest path wins. For example, ["user", "add", "7"] matches "user add" with
    // `pathWords` 2, leaving "7" as a positional word.
    for (const AdminCommand &c : AdminCommands()) {
        const QStringList path = c.path.split(QLatin1Char(' '));
        if (path.size() > arguments.size() || path.size() <= pathWords)
            continue;
        if (arguments.mid(0, path.size()) == path) {
            found = &c;
            pathWords = static_cast<int>(path.size());
        }
    }
    // When nothing matches, a first word that starts some path (such as "user" or "decree") is
    // treated as a group. The usage of every command in that group is collected, and the error
    // names the bad or missing subcommand. Any other first word gets a pointer to the full help.
    if (!found) {
        const QString first = arguments.value(0);
        bool group = false;
        for (const AdminCommand &c : AdminCommands())
            if (c.path.startsWith(first + QLatin1Char(' '))) {
                group = true;
                a.usage += QStringLiteral("usage: ") + AdminCommandUsage(c);
            }
        if (!group)
            a.usage = QStringLiteral("usage: personnel-admin --help (every command)\n");
        a.error = group ? QStringLiteral("فرمان «%1» بدون زيرفرمان درست داده شده است: «%2»").arg(first, arguments.value(1))
                        : QStringLiteral("فرمان ناشناخته: «%1»").arg(first);
        return a;
    }
    a.command = found;
    a.usage = QStringLiteral("usage: ") + AdminCommandUsage(*found);
    // `options` is a local copy, so adding the two target options does not change the table.
    // Commands with target `None` never receive them.
    QList<AdminOption> options = found->options;
    if (found->target != AdminTarget::None)
        options << text("--sqlite") << text("--postgres");
    for (qsizetype i = pathWords; i < arguments.size(); ++i) {
        const QString &w = arguments.at(i);
        // `--help` or `-h` may appear anywhere after the path. Parsing still continues, so a bad
        // later word is still reported, but the word-count and target checks after the loop are
        // skipped.
        if (w == QLatin1String("--help") || w == QLatin1String("-h")) {
            a.help = true;
            continue;
        }
        // Any word not starting with "--" is positional, including a negative number. Once
        // `maxWords` words are taken, the next one is an error.
        if (!w.startsWith(QLatin1String("--"))) {
            if (a.words.size() >= found->maxWords) {
                a.error = QStringLiteral("واژه اضافي در فرمان: «%1»").arg(w);
                return a;
            }
            a.words << w;
            continue;
        }
        const AdminOption *o = findOption(options, w);
        if (!o) {
            a.error = QStringLiteral("گزينه ناشناخته براي «%1»: %2").arg(found->path, w);
            return a;
        }
        // Flags go into a set, so repeating a flag is accepted and has no further effect.
        if (o->value == AdminValue::Flag) {
            a.flags.insert(w);
            continue;
        }
        // An option that takes a value cannot be the last word.
        if (i + 1 >= arguments.size()) {
            a.error = QStringLiteral("گزينه %1 مقدار مي خواهد").arg(w);
            return a;
        }
        // The next word is consumed as the value whatever it looks like. For example, "--name
        // --force" sets the name to "--force" and does not set the flag.
        const QString v = arguments.at(++i);
        switch (o->value) {
        case AdminValue::Number: {
            const std::optional<qint64> n = wholeNumber(v);
            if (!n) {
                a.error = QStringLiteral("مقدار %1 بايد عدد صحيح باشد: «%2»").arg(w, v);
                return a;
            }
            // The range check runs on the parsed value. For example, "--seconds 5" parses as 5 but
            // is refused because `user token` allows 10 to 3600.
            if (*n < o->min || *n > o->max) {
                a.error = QStringLiteral("مقدار %1 بايد بين %2 و %3 باشد: «%4»").arg(w).arg(o->min).arg(o->max).arg(v);
                return a;
            }
            break;
        }
        case AdminValue::Date:
            // A date only has to pass `ParseShamsiDate`; the text as given, not a normalised form,
            // is what gets stored.
            if (!ParseShamsiDate(v)) {
                a.error = QStringLiteral("مقدار %1 تاريخ معتبر نيست (yyyymmdd): «%2»").arg(w, v);
                return a;
            }
            break;
        case AdminValue::KeyValue: {
            const qsizetype eq = v.indexOf(QLatin1Char('='));
            // `eq` is -1 when there is no '=' and 0 when the key is empty; both are refused. The
            // key is trimmed, the value is kept verbatim, and a repeated key replaces the earlier
            // value.
            if (eq <= 0) {
                a.error = QStringLiteral("مقدار %1 بايد به شكل KEY=VALUE باشد: «%2»").arg(w, v);
                return a;
            }
            a.params.insert(v.left(eq).trimmed(), v.mid(eq + 1));
            // `KeyValue` and `Many` skip the duplicate check below by continuing, which is what
            // makes them repeatable.
            continue;
        }
        case AdminValue::Many:
            a.raises << v;
            continue;
        default:
            break;
        }
        // `Text`, `Number` and `Date` options may appear only once.
        if (a.values.contains(w)) {
            a.error = QStringLiteral("گزينه %1 دو بار آمده است").arg(w);
            return a;
        }
        // Numbers are stored in normalised form. For example, " 0012" is stored as "12", which is
        // what `AdminArgs::number` re-reads.
        a.values.insert(w, o->value == AdminValue::Number ? QString::number(*wholeNumber(v)) : v);
    }
    if (a.help)
        return a;
    // This error quotes the command's `words` text, such as "CODE", to say what is missing.
    if (a.words.size() < found->minWords) {
        a.error = QStringLiteral("فرمان «%1» كامل نيست: %2 لازم است").arg(found->path, found->words);
        return a;
    }
    if (a.values.contains(QStringLiteral("--sqlite")) && a.values.contains(QStringLiteral("--postgres"))) {
        a.error = QStringLiteral("يكي از --sqlite يا --postgres را بدهيد، نه هر دو");
        return a;
    }
    const bool named = a.values.contains(QStringLiteral("--sqlite")) || a.values.contains(QStringLiteral("--postgres"));
    // A target must be named for `Explicit` commands, for a command whose `explicitWhen` flag was
    // given, and for "grading run" with `--issue`. The last case is matched by its path here, not
    // through the table.
    const bool mustName = found->target == AdminTarget::Explicit || (!found->explicitWhen.isEmpty() && a.flags.contains(found->explicitWhen))
        || (found->path == QLatin1String("grading run") && a.flags.contains(QStringLiteral("--issue")));
    if (mustName && !named) {
        a.error = QStringLiteral("فرمان «%1» اطلاعات را جايگزين، حذف يا اضافه مي كند: محل بانك ها را صريحا با --sqlite DIR يا --postgres CONN بدهيد")
                      .arg(found->path);
        return a;
    }
    // An empty `error` together with a non-null `command` is the success case callers test for.
    return a;
}
