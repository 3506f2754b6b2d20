#pragma once
// FrmPersonelContract ("ساخت گزارش"): contract layouts the personnel office
// designs itself, kept in PersonelContractFormats, and contracts printed
// with them for one employee, a unit, a section or an employment type. The
// designer and the preview are the report engine's own (LayoutDesigner,
// ReportPreview); the rules are contractformats.h's.

#include <QWidget>

class Connection;
class LayoutDesigner;
class ReportPreview;
class ScreenHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class FrmPersonelContract : public QWidget {
    Q_OBJECT
public:
    explicit FrmPersonelContract(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~FrmPersonelContract() override;

    LayoutDesigner *designer() const { return ARDesigner1; }
    ReportPreview *preview() const { return ARViewer21; }

    QWidget *FraCommand = nullptr;
    QComboBox *dcbFormat = nullptr;
    QPushButton *CmdCreat = nullptr, *CmdEditLayout = nullptr, *CmdDel = nullptr, *CmdOk = nullptr;
    QRadioButton *OpPersonel = nullptr, *OpDeparteman = nullptr, *OpSection = nullptr, *OPGharardadType = nullptr;
    QComboBox *dcbPersonel = nullptr, *cboDeparteman = nullptr, *cboSection = nullptr, *cbogharardadType = nullptr;
    QWidget *PicNewFormat = nullptr;
    QLineEdit *txtFormatName = nullptr;
    QComboBox *dcbFormatForCopy = nullptr;
    QPushButton *CmdSave = nullptr, *CmdFormatCopy = nullptr, *cmdabortnewformat = nullptr;
    QTabWidget *SSTab1 = nullptr;
    LayoutDesigner *ARDesigner1 = nullptr;
    QCheckBox *Chk_NewPage = nullptr;
    ReportPreview *ARViewer21 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void bindFormats(QComboBox *combo);
    void bindList(QComboBox *combo, const QString &sql);
    void chooseTarget();
    void chooseFormat();
    void createFormat();
    void saveNewFormat();
    void copyFormat();
    void abandonNewFormat();
    void saveChanges();
    void deleteFormat();
    void setNewPage(bool on);
    void print();
    void backToNormal();
    static qint64 keyOf(const QComboBox *combo);

    Connection &m_c;
    ScreenHost *m_host;
    QByteArray m_beforeNew; // the layout shown before a new one was started
};
