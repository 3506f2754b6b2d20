#pragma once
// The login window "امنيت سيستم": user code (four digits) and password (shown
// as "@"). Enter moves on; three wrong passwords end the program.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

class ScreenHost;

class frmGetPass : public QDialog {
    Q_OBJECT
public:
    explicit frmGetPass(ScreenHost *main);
    QLineEdit *txtUserID = nullptr;
    QLineEdit *txtInputPass = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    int failures() const { return m_failures; }

    // How the program ends (tests replace it).
    static void setEndProcessHook(std::function<void()> hook);
    static void endProcess();
    // The location choice for users with several locations (tests replace it).
    static void setChooseLocationHook(std::function<bool(const QString &, qint64 &, QString &)> hook);
    static bool chooseLocation(const QString &userCode, qint64 &serial, QString &text);

    // Leaving the code box: checks the code and shows who it is.
    bool validateUserCode();
    void ok();
    // Cancel and Esc: the window closes and the program ends.
    void reject() override;

    // Logs in from the command line (words 1 and 2: code and transformed
    // password). False leaves the main window without menus.
    static bool CommandLineLogin(ScreenHost &main, const QStringList &words);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScreenHost *m_main;
    int m_failures = 0;
};
