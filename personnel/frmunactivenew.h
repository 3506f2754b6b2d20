#pragma once
// "فعال و غير فعال كردن پرسنل": the status history of one employee, edited in
// its grid under the rules of personnel/statushistory.h. Every write (the
// row, the hire-date mark moved by the user's answer, the employee's status
// and hire date) is one transaction.

#include "dataview/cxdataview.h"
#include "personnel/statushistory.h"

#include <QWidget>

#include <memory>

class Connection;
class QComboBox;
class QLabel;
class QPushButton;

class frmUnActiveNew : public QWidget {
    Q_OBJECT
public:
    explicit frmUnActiveNew(Connection &personnel, QWidget *parent = nullptr);
    ~frmUnActiveNew() override;

    QComboBox *dcbPersonel = nullptr;
    QLabel *lblDesc = nullptr;
    QPushButton *cmdChangeDefaultHireDate = nullptr; // "اصلاح وضعيت"
    CXDataView &history() { return *m_dv; }

    // The chosen employee (0 when none).
    qint64 chosenId() const { return m_id; }
    // Chooses an employee as picking it in the combo does.
    void choose(qint64 personelId);

private:
    void onCommandClick(int command, bool &cancel);
    void onAfterCommand(int command);
    void onRowFetched();
    void onComboChosen();
    // Runs a command of the view after `moves`, then the resynchronisation,
    // in one transaction; false (nothing changed) when any part fails.
    bool runInOneTransaction(int command, const QList<StatusStatement> &moves);
    void resynchronise();
    StatusRow currentRow();

    Connection &m_c;
    std::unique_ptr<CXDataView> m_dv;
    qint64 m_id = 0;
    LatestStatus m_latest;
    qint64 m_hireRowUnderEdit = 0;
    int m_userRight = 0;
    bool m_inner = false;
};

void RegisterActivationScreen();
