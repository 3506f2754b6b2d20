#pragma once
// FrmPrintWord2 ("چاپ قرارداد با Word"): the contract templates (.docx files
// kept in k_p_ContractTypes), a file attached to each, and the contract of a
// chosen employee made from the current template (contractdocx.h): filled,
// protected, written to the user's private folder and opened in the
// desktop's default program for such documents.

#include "dataview/cxdataview.h"

#include <QWidget>

#include <memory>

class Connection;
class ScreenHost;
class QComboBox;
class QPushButton;

class FrmPrintWord2 : public QWidget {
    Q_OBJECT
public:
    explicit FrmPrintWord2(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~FrmPrintWord2() override;

    CXDataView &templates() { return *m_dv; }
    qint64 chosenEmployee() const;
    // The contract file written last (empty before any).
    QString lastFile() const { return m_lastFile; }

    QComboBox *dcbPersonel = nullptr;
    QPushButton *cmdAssign = nullptr; // "اختصاص فايل Word"
    QPushButton *cmdShow = nullptr;   // "نمايش قرارداد"

    void assignFile();
    void showContract();

private:
    void onCommandClick(int command, bool &cancel);

    Connection &m_c;
    ScreenHost *m_host;
    std::unique_ptr<CXDataView> m_dv;
    QString m_lastFile;
};
