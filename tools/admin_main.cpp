// personnel-admin: creating, migrating and filling the system's databases
// from the command line.

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char *kUsage =
    "usage: personnel-admin COMMAND [--sqlite DIR | --postgres CONN] [options]\n"
    "commands:\n"
    "  version            print the program version\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("help")) {
        std::fputs(kUsage, stdout);
        return args.size() < 2 ? 2 : 0;
    }
    if (args.at(1) == QLatin1String("version")) {
        std::printf("personnel-admin %s\n", PERSONNEL_VERSION);
        return 0;
    }
    std::fprintf(stderr, "personnel-admin: unknown command %s\n%s", qPrintable(args.at(1)), kUsage);
    return 2;
}
