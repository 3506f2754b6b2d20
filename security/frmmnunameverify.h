#pragma once
// "update Qmr (uAccess Info)": copies the main window's menu items into the
// access items of the common database, or lists what differs. Works on a
// connection of its own, opened with the login the administrator types.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <memory>

class Connection;
class ScreenHost;

class FrmMnuNameVerify : public QWidget {
    Q_OBJECT
public:
    explicit FrmMnuNameVerify(ScreenHost &main, QWidget *parent = nullptr);
    ~FrmMnuNameVerify() override;
    QLineEdit *txtServerIP, *txtUserID, *txtPass;
    QPushButton *cmdConnect, *CmdData, *CmdInsert, *CmdUpdate;
    QCheckBox *ChkJustCompareInsert, *ChkJustCompareUpdate;
    QTableWidget *GrdData;

    bool connectToCommon();
    void getData();
    void insertNewItems();
    void updateItems();
    bool connected() const;

private:
    void showRows(const QList<QStringList> &rows, const QStringList &captions);
    ScreenHost &m_main;
    std::unique_ptr<Connection> m_connection;
    bool m_haveData = false;
};

void RegisterMenuVerifyScreen();
