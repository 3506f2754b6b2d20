#pragma once
// "تغيير کد پرسنلي": a new personnel number for an employee (the rules and
// the one transaction are in personnel/renumber.h).

#include <QWidget>

class Connection;
class QComboBox;
class QLineEdit;
class QPushButton;

class frmupdatepersonelid : public QWidget {
    Q_OBJECT
public:
    explicit frmupdatepersonelid(Connection &personnel, QWidget *parent = nullptr);

    QComboBox *DCbpid = nullptr;      // the employee (number _ family name and name)
    QLineEdit *Txtnewpid = nullptr;   // the new number: digits only
    QPushButton *Cmdok = nullptr;     // "تاييد"
    QPushButton *Cmdunload = nullptr; // " انصراف "

    // "تاييد": the checks, then the renumbering; true when it was done.
    bool Renumber();
    // The personnel number chosen in DCbpid (empty when none).
    QString chosenNumber() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void closeScreen();
    void fillEmployees();
    void normaliseNewNumber();

    Connection &m_c;
};

void RegisterRenumberScreen();
