#pragma once
// The user's rights: the access list read at login from the common
// database, looked up by item name (menu items, screens, tables, alerts).
//
// Two encodings: access flags 1 view, 2 add, 4 edit, 8 delete; data-view
// rights 8 view, 1 add, 2 edit, 4 delete. Both 15 for everything.

#include <QHash>
#include <QList>
#include <QString>

struct SplitRight {
    bool add = false, edit = false, remove = false, view = false;
};

class AccessList {
public:
    static AccessList &instance();

    // Rows as the rights procedure gives them: name and the four cells
    // (RefreshAccess in session/rights.h reads them).
    void setRows(const QList<QStringList> &rows);
    void clear();
    bool exists() const { return m_exists; }

    // 0..15; 255 for a super user or the name "UnKnown"; 0 without a list
    // or without the item.
    int GetAccessFlags(const QString &name) const;
    // 0..15 as the data views count rights; 15 for a super user.
    int GetAccessRight(const QString &name) const;

    // Super users get every right. Their codes are site settings.
    bool IsSuperUser = false;
    void setSuperUserCodes(const QList<int> &codes) { m_superUsers = codes; }
    bool isSuperUserCode(int userId) const { return m_superUsers.contains(userId); }

private:
    QHash<QString, int> m_flags; // upper-cased name -> flags
    QList<int> m_superUsers;
    bool m_exists = false;
};

int GetAccessFlags(const QString &name);
int GetAccessRight(const QString &name);
SplitRight SplitRights(int dataViewRight);
// Access flags (1 view, 2 add, 4 edit, 8 delete) as a data-view right.
int FlagsToDataViewRight(int flags);
// A rights digit of UserAccessString ("0".."F"): does it grant the right?
bool DigitGrants(QChar digit, int flag);
// The four rights of such a digit as access flags (0 for what is no digit).
int DigitFlags(QChar digit);
