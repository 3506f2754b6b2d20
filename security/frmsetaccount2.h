#pragma once
// frmSetAccount2 ("كاربران", administration menu): who may use this system
// in the current company. Each registration (AppUsers, read through
// V_ZebUsers) holds the allowed hours, the active flag, four role boxes and
// the rights string UserAccessString: one hexadecimal digit per leaf of the
// rights tree (view 1, add 2, edit 4, delete 8).
//
// The login reads rights from the common database (uUserAccess at the system
// location), so a saved registration is copied there too: one row per menu
// item, the menus above a viewable item opened for viewing.

#include "session/menutable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class Connection;

// ---- the rights tree as data ----------------------------------------------------------

// One node of the rights tree made from a menu item.
struct RightsTreeNode {
    QString key;       // the name from its fourth character, plus "R"
    QString parentKey; // "R" for the root
    QString itemName;  // the menu item (access item) it stands for
    QString caption;
};

// The menu items that become nodes, in the order they are put into the tree:
// separators are left out; an item whose name (from the fourth character)
// reads as a number below 10, or not as a number at all, hangs under the
// root; below 1 000 its parent is the node of the first character, below
// 100 000 of the first three, below 10 000 000 of the first five; larger
// numbers make no node of their own.
QList<RightsTreeNode> RightsTreeNodes(const QList<MenuItemSpec> &menu);
// The leading number of a text as the old Val() read it (0 when none).
qint64 LeadingNumber(const QString &text);
// The nodes without children (the ones given rights), in tree order: the
// order of the rights digits.
QStringList RightsLeafItems(const QList<RightsTreeNode> &nodes);

// Rights of every menu item (access flags 1 view, 2 add, 4 edit, 8 delete)
// from a rights string: a leaf takes its digit (missing digits: nothing); a
// menu or a tree node with items below it is also opened for viewing when
// any item below it may be viewed; a separator shows when its menu shows.
struct MenuItemRight {
    QString itemName;
    int flags = 0;
};
QList<MenuItemRight> MenuRightsFromDigits(const QString &digits, const QList<MenuItemSpec> &menu);

// The screens' own access items (data-view tables, buttons, alerts) as a
// branch of the tree after the menu: a node per screen, a leaf per item.
QList<RightsTreeNode> ScreenItemNodes();
// The whole rights tree: the menu's nodes, then the screens' items.
QList<RightsTreeNode> AccessRightsTree(const QList<MenuItemSpec> &menu);
// Rights of every access item from a rights string: the menu's as above,
// then each screen item from the digit after the menu leaves'.
QList<MenuItemRight> AccessRightsFromDigits(const QString &digits, const QList<MenuItemSpec> &menu);

// Keeps the common database's rights of a user at a system location in step
// with a rights string (one transaction, on `common`): the user's rows of
// every access item are replaced by those the string grants. The user
// and the user's place at the location are added when missing (`userName`
// for the user list). Throws DbError.
void WriteMenuRights(Connection &common, int userId, const QString &userName, qint64 systemLocationSerial, const QString &digits);
// Removes every right of a user at a system location.
void RemoveUserRights(Connection &common, int userId, qint64 systemLocationSerial);

// ---- the screen -------------------------------------------------------------------------

class frmSetAccount2 : public QWidget {
    Q_OBJECT

public:
    enum class Mode { View, New, Edit };

    explicit frmSetAccount2(QWidget *parent = nullptr);
    ~frmSetAccount2() override;

    // Controls, by their old names.
    QTabWidget *SSTab1 = nullptr;
    QTableWidget *Data_dbGrid = nullptr; // registrations of this company
    QTableWidget *dgrUsers = nullptr;    // every user
    QComboBox *dbcUsers = nullptr;       // every user: text the name, data the code
    QLabel *lblUserCode = nullptr;
    QFrame *fraDetails = nullptr;
    QFrame *fraSave = nullptr;
    QLineEdit *txtStartTime = nullptr;
    QLineEdit *txtEndTime = nullptr;
    QCheckBox *chkActive = nullptr;
    QListWidget *List1 = nullptr; // role boxes
    QTreeWidget *TreeView1 = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QAction *actCollapse = nullptr; // button 1
    QAction *actExpand = nullptr;   // button 3
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdAbort = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *Cmdini = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *Command6 = nullptr; // "new user": no action


    Mode mode() const { return m_mode; }
    bool loaded() const { return m_loaded; }
    // What opening the screen does (done once, when first shown): tabs,
    // grids, the current registration, the tree from its rights, VIEW.
    void activate();

    // ---- registrations ----
    int registrationCount() const;
    int currentRegistration() const; // row in Data_dbGrid, -1 when none
    int currentUserId() const;       // of the current registration, 0 when none
    bool selectRegistration(int userId);
    QString keptRights() const { return m_keptRights; }
    // The user chosen in the combo (0: none).
    int chosenUserId() const;
    bool chooseUser(int userId);

    // ---- the rights tree ----
    QTreeWidgetItem *node(const QString &key) const;
    // Picture of a right node: 5 granted, 6 not granted (0: not a right node).
    static int picture(const QTreeWidgetItem *node);
    // A click on a node: right nodes toggle with their dependencies.
    void clickNode(QTreeWidgetItem *node);
    // The rights string of the tree (one upper-case digit per leaf item).
    QString rightsFromTree() const;
    // Sets the right nodes from a rights string; items past its end stay as
    // they are.
    void rightsToTree(const QString &digits);
    // The role string: "1"/"0" per role box in list order.
    QString rolesFromList() const;

    // ---- buttons ----
    void add();
    void edit();
    bool save();
    void abort();
    bool remove();
    void refresh();
    void makeIni();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void buildTree();
    bool loadLists();
    void fillRegistrations(int keepUserId);
    void fillUsers(int keepUserId);
    void showRegistration(int row);
    void setMode(Mode mode);
    void setRight(QTreeWidgetItem *node, bool granted);
    void sortUsers(int column);
    void registrationMoved();
    void userMoved();
    void closeScreen();
    void showLoadError(const QString &text, bool network);

    Mode m_mode = Mode::View;
    bool m_loaded = false;
    bool m_activated = false;
    bool m_syncing = false;
    QString m_keptRights;
    QStringList m_leafKeys; // leaf items' node keys, in digit order
    QHash<QString, QTreeWidgetItem *> m_nodes; // node key -> node
    QList<QStringList> m_registrations; // UserID, UserName, start, end, active, rights string, roles
    QList<QStringList> m_users;         // UserID, UserName
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};

// Registers frmSetAccount2 and frmUsersInThisApp for their menu items.
void RegisterUserAdminScreens();
