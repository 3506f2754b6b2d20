// A clerk's writes for the crash drills, as a process of its own that a test
// can kill or cut off from its server part-way:
//
//   drill_writer decrees (--sqlite DIR | --postgres CONN) --employee P --count N
//       saves N salary decrees for the employee, each with its companion
//       personnel decree and every pay item in one transaction (as the decree
//       editor saves), printing "committed ID" after each commit
//   drill_writer edit (--sqlite DIR | --postgres CONN) --employee P --family NAME
//       opens the employee in a data view, starts editing, prints "editing",
//       waits for a line on standard input, then changes the family name and
//       saves: prints "saved", or "refused: MESSAGE" (exit 4)
//
// A database error ends it with exit 3 and its Persian message on stderr.

#include "dataview/dvengine.h"
#include "db/connection.h"
#include "db/provision.h"
#include "decrees/decreerules.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

QString option(const QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

int decrees(Connection &c, qint64 employee, int count)
{
    RegisterDecreeProcedures();
    const QVariant kind = c.scalar(QStringLiteral("SELECT MIN(pkid) FROM KindHokm"));
    const RowSet items = c.rows(QStringLiteral("SELECT MazayaId FROM Mazaya ORDER BY MazayaId"));
    for (int i = 0; i < count; ++i) {
        Transaction t(c);
        QVariantList args;
        for (int column = 0; column < kDecreeColumnCount; ++column) {
            const QString name = QLatin1String(kDecreeColumns[column]);
            if (name == QLatin1String("PersonelID"))
                args << employee;
            else if (name == QLatin1String("DateStart"))
                args << QString::number(1350 + i / 12) + QStringLiteral("%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("01");
            else if (name == QLatin1String("HokmType"))
                args << kind;
            else if (name == QLatin1String("HokmDes"))
                args << QStringLiteral("حكم آزمايشي %1").arg(i + 1);
            else
                args << QVariant();
        }
        c.CallSP(QStringLiteral("Ahkam_Insert_WithIsPersonel"), args);
        const qint64 id = args.value(kDecreeColumnCount).toLongLong();
        std::vector<std::pair<int, QString>> pay;
        for (int r = 0; r < items.size(); ++r)
            pay.emplace_back(items.value(r, 0).toInt(), QString::number(1000 * (r + 1) + i));
        WritePayItems(c, id, pay);
        t.commit();
        say(QStringLiteral("committed %1").arg(id));
    }
    return 0;
}

int edit(Connection &c, qint64 employee, const QString &family)
{
    DvEngine dv(c);
    dv.TableName = QStringLiteral("personel");
    dv.addField(QStringLiteral("Personelid"));
    dv.addField(QStringLiteral("PersOnelName"), QStringLiteral("TextBox"));
    dv.addField(QStringLiteral("PersonelFamily"), QStringLiteral("TextBox"));
    dv.SQLOrderBy = QStringLiteral("personel.Personelid");
    QString message;
    dv.onMessage = [&message](const QString &m) { message = m; };
    if (!dv.Refresh())
        return 3;
    bool found = false;
    for (int row = 0; row < dv.DataRows() && !found; ++row)
        found = dv.setCurrentRow(row) && dv.CurrentKey() == QString::number(employee);
    if (!found || !dv.Edit()) {
        std::fprintf(stderr, "no employee %lld to edit\n", static_cast<long long>(employee));
        return 3;
    }
    say(QStringLiteral("editing"));
    std::string line;
    std::getline(std::cin, line);
    dv.field(QStringLiteral("PersonelFamily"))->setValue(family);
    if (!dv.Save()) {
        say(QStringLiteral("refused: ") + message);
        return 4;
    }
    say(QStringLiteral("saved"));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return 2;
    QString error;
    std::optional<DatabaseTarget> target = args.contains(QStringLiteral("--postgres"))
        ? DatabaseTarget::postgres(option(args, QStringLiteral("--postgres")), &error)
        : std::optional<DatabaseTarget>(DatabaseTarget::sqlite(option(args, QStringLiteral("--sqlite"))));
    if (!target) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    const qint64 employee = option(args, QStringLiteral("--employee")).toLongLong();
    try {
        auto c = provisioning::open(*target, DatabaseKind::Personnel, false);
        if (args.first() == QLatin1String("decrees"))
            return decrees(*c, employee, option(args, QStringLiteral("--count")).toInt());
        if (args.first() == QLatin1String("edit"))
            return edit(*c, employee, option(args, QStringLiteral("--family")));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.userMessage()));
        return 3;
    }
    return 2;
}
