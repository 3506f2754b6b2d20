/*
 * Keeps the logged-in user's rights as one process-wide table from upper-cased item name to a
 * 4-bit access-flag mask, filled by setRows and read by GetAccessFlags and GetAccessRight,
 * directly or through the free functions of the same names. FlagsToDataViewRight, SplitRights and
 * the digit helpers convert between the two encodings and the hex digits of a rights string.
 */
#include "security/access.h"

#include <QVariant>

AccessList &AccessList::instance()
{
    static AccessList list;
    return list;
}

// Any trimmed text other than empty or "0" grants, so "1", "-1" or "True" all count.
static bool granted(const QVariant &cell)
{
    const QString t = cell.toString().trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

void AccessList::setRows(const QList<QStringList> &rows)
{
    m_flags.clear();
    for (const QStringList &row : rows) {
        const QString key = row.value(0).toUpper();
        // Names are compared upper-cased, so "Menu" and "MENU" are one item and only the first of
        // them keeps its flags.
        if (m_flags.contains(key))
            continue; // the first row of a name counts
        int f = 0;
        if (granted(row.value(1)))
            f |= 1;
        if (granted(row.value(2)))
            f |= 2;
        if (granted(row.value(3)))
            f |= 4;
        if (granted(row.value(4)))
            f |= 8;
        m_flags.insert(key, f);
    }
    // exists() turns true here even when rows was empty.
    m_exists = true;
}

void AccessList::clear()
{
    m_flags.clear();
    m_exists = false;
}

int AccessList::GetAccessFlags(const QString &name) const
{
    const QString key = name.toUpper();
    // The list must exist before anything else counts: without it even a super user gets 0 here,
    // whereas GetAccessRight still gives a super user 15.
    if (!m_exists)
        return 0;
    if (IsSuperUser || key == QLatin1String("UNKNOWN"))
        return 255;
    return m_flags.value(key, 0);
}

int AccessList::GetAccessRight(const QString &name) const
{
    if (IsSuperUser)
        return 15;
    return FlagsToDataViewRight(GetAccessFlags(name));
}

int FlagsToDataViewRight(int f)
{
    // Each flag bit moves to its data-view bit: flags 5 (view and edit) give 8 + 2 = 10.
    f &= 15;
    int right = 0;
    if (f & 1)
        right += 8;
    if (f & 2)
        right += 1;
    if (f & 4)
        right += 2;
    if (f & 8)
        right += 4;
    return right;
}

int GetAccessFlags(const QString &name) { return AccessList::instance().GetAccessFlags(name); }
int GetAccessRight(const QString &name) { return AccessList::instance().GetAccessRight(name); }

SplitRight SplitRights(int v)
{
    SplitRight s;
    // Peels bits from the top: 13 gives view (13 > 7, leaves 5), remove (5 > 3, leaves 1), no
    // edit, then add.
    if (v > 7) {
        s.view = true;
        v %= 8;
    }
    if (v > 3) {
        s.remove = true;
        v %= 4;
    }
    if (v > 1) {
        s.edit = true;
        v %= 2;
    }
    if (v == 1)
        s.add = true;
    return s;
}

int DigitFlags(QChar digit)
{
    bool ok = false;
    // The digit is read as hex, so "A" gives 10 (add and delete flags) and any non-hex character
    // 0.
    const int v = QString(digit).toInt(&ok, 16);
    return ok ? v : 0;
}

bool DigitGrants(QChar digit, int flag) { return (DigitFlags(digit) & flag) != 0; }
