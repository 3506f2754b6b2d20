/*
 * Builds the full-disk error, tells which errno values mean a full disk, and implements the
 * crash-drill kill points.
 */
#include "db/filesafety.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <map>
#include <string>

DbError NoRoomIn(const QString &folder)
{
    return DbError(DbError::Kind::NoRoom,
                   QStringLiteral("جاي خالي در پوشه «%1» نيست؛ كار نيمه تمام ماند و آنچه بود دست نخورده است. "
                                  "جا باز كنيد و دوباره اجرا كنيد (no room left in %1)")
                       .arg(folder));
}

bool IsNoRoomError(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

void DrillPoint(const char *name)
{
    static const QByteArray wanted = qgetenv("PERSONNEL_DRILL_KILL_AT");
    if (wanted.isEmpty())
        return;
    static std::map<std::string, int> passed;
    // Passings are counted per name from the first call; with PERSONNEL_DRILL_KILL_AT=swap:2 the
    // second passing of "swap" raises SIGKILL, while a plain "swap" kills on the first.
    const int n = ++passed[name];
    const QByteArray point(name);
    if (wanted == point || wanted == point + ':' + QByteArray::number(n))
        std::raise(SIGKILL);
}
