#pragma once
// Group decrees (frmhokmAuto, "ثبت حکم اتوماتيک"): the batch's start date,
// kind, place of work and description, the raises per pay item
// (MazayaInAutoHokm, edited in its grid) and the seniority options; issues
// the batch with a progress bar and a cancel that leaves nothing, lists the
// employees left out, and withdraws a batch. The rules are groupdecree.h's.

#include "dataview/cxdataview.h"

#include <QWidget>

#include <memory>

class Connection;
class ScreenHost;
class ShamsiD;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

class frmhokmAuto : public QWidget {
    Q_OBJECT
public:
    explicit frmhokmAuto(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~frmhokmAuto() override;

    ShamsiD *startDate() const { return m_shStartDate; }
    QComboBox *kindCombo() const { return m_dcbhokm; }
    QComboBox *sectionCombo() const { return m_DCbsec; }
    QRadioButton *allOption() const { return m_optAll; }
    QRadioButton *groupOption() const { return m_optGroup; }
    QRadioButton *withPlanOption() const { return m_optPlan; }
    QRadioButton *withoutPlanOption() const { return m_optNoPlan; }
    QRadioButton *intoBaseOption() const { return m_optIntoBase; }
    QLineEdit *rateBox() const { return m_txtsanavat; }
    QPlainTextEdit *descriptionBox() const { return m_TxtSharh; }
    QPushButton *issueButton() const { return m_cmdIssue; }
    QPushButton *withdrawButton() const { return m_cmdWithdraw; }
    QPushButton *cancelButton() const { return m_cmdCancel; }
    QProgressBar *progressBar() const { return m_progress; }
    QTableWidget *skippedList() const { return m_skipped; }
    CXDataView &raises() { return *m_dvRaises; }
    // The last batch issued here (0 when none).
    qint64 lastBatch() const { return m_lastBatch; }
    bool running() const { return m_running; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString validate() const;
    void issue();
    void withdraw();
    int chosenSection() const;
    int chosenKind() const;
    void setBusy(bool busy);

    Connection &m_c;
    ScreenHost *m_host = nullptr;
    ShamsiD *m_shStartDate = nullptr;
    QComboBox *m_dcbhokm = nullptr, *m_DCbsec = nullptr;
    QRadioButton *m_optAll = nullptr, *m_optGroup = nullptr;
    QRadioButton *m_optSeparate = nullptr, *m_optIntoBase = nullptr;
    QRadioButton *m_optPlan = nullptr, *m_optNoPlan = nullptr;
    QLineEdit *m_txtsanavat = nullptr;
    QPlainTextEdit *m_TxtSharh = nullptr;
    QPushButton *m_cmdIssue = nullptr, *m_cmdWithdraw = nullptr, *m_cmdCancel = nullptr;
    QLabel *m_wait = nullptr, *m_count = nullptr;
    QProgressBar *m_progress = nullptr;
    QTableWidget *m_skipped = nullptr;
    std::unique_ptr<CXDataView> m_dvRaises;
    bool m_running = false;
    bool m_cancelRequested = false;
    qint64 m_lastBatch = 0;
};

// RegisterScreen for frmhokmAuto, FrmhokmPerView and the two decree-log screens.
void RegisterGroupDecreeScreens();
