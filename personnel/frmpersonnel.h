#pragma once
// frmPersonnel ("اطلاعات پرسنلي"): the employee file. The employee list and
// details panel (dvPersonnel over personel, written through the three
// personnel procedures), and under it the tab pages of the employee's
// sub-records, the photo page and the strip from the latest decree.
//
// The save rules are PersonnelSaveCheck's; this window only carries the
// values between the controls and the check, and shows its messages.

#include "cxdataview.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class Connection;
class MDIfrmPersonel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmPersonnel : public QWidget {
    Q_OBJECT

public:
    // Photos larger than this are refused.
    static constexpr qint64 kMaxPhotoBytes = 2 * 1024 * 1024;

    // Tab pages, in the window's order.
    enum Page {
        PagePersonal = 0,
        PageDocuments = 1,
        PageEducation = 2,
        PageWorkHistory = 3,
        PageLanguages = 4,
        PageDependants = 5,
        PageCourses = 6,
        PagePhoto = 7,
        PageGuarantor = 8,
        PageIntroducer = 9
    };
    enum StatusFilter { ShowActive = 0, ShowInactive = 1, ShowAll = 2 };

    // Works on `connection` (the main connection when null).
    explicit frmPersonnel(Connection *connection = nullptr, MDIfrmPersonel *mainWindow = nullptr, QWidget *parent = nullptr);
    ~frmPersonnel() override;

    CXDataView &personnel() { return *m_dvPersonnel; }
    CXDataView &dependants() { return *m_dvTafakol; }
    CXDataView &education() { return *m_dvSavabeghTahsil; }
    CXDataView &workHistory() { return *m_dvSavabeghKar; }
    CXDataView &languages() { return *m_dvLanguege; }
    CXDataView &courses() { return *m_dvDorehAmozesh; }
    QTabWidget *tabs() const { return m_tabs; }

    // The active / inactive / all choice (as its option buttons).
    void setStatusFilter(StatusFilter filter);
    // Limits the list to names containing `text` (first or family name,
    // either letter form, Persian digits alike); empty: no limit.
    void setSearchText(const QString &text);
    QLineEdit *searchBox() const { return m_search; }

    // Photo of the current employee: reads and stores the file (false with
    // the reason in the message label when refused), deletes it after the
    // user's yes, and shows it again.
    bool loadPhotoFromFile(const QString &path);
    bool deletePhoto();
    void showPhoto();
    bool hasPhotoShown() const;
    QLabel *photo() const { return m_imgPersonel; }
    QCheckBox *showPhotoBox() const { return m_chkLoadPic; }
    QLabel *messageLabel() const { return m_lbMessage; }

    // The strip of the latest decree.
    QString stripUnit() const;
    QString stripEmployment() const;
    QString stripPost() const;
    QString stripSection() const;

    // The yes/no question (tests, scripted runs); default a message box
    // with No preselected.
    static void setQuestionHook(std::function<bool(const QString &text, const QString &title)> hook);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<CXDataView> childView(int page, bool withDetails, const QString &table);
    void buildWindow();
    void buildPersonnelView();
    void buildChildViews();
    void hookDetailControls();
    void applyRights();
    void onCommandClick(int command, bool &cancel);
    void onAfterCommandClick(int command);
    void onFillDetails(const DvClip &clip, bool fetched);
    void fillStrip(const QString &personelId);
    void showInactiveLine(const QString &personelId);
    void applyGenderToServiceCombos();
    void applyHousingRule();
    void refreshMain();
    QWidget *control(const QString &field) const;
    qint64 currentPersonelId() const;
    bool ask(const QString &text, const QString &title) const;

    Connection &m_c;
    QPointer<MDIfrmPersonel> m_main;
    QString m_rememberedHireDate;

    QTabWidget *m_tabs = nullptr;
    QWidget *m_picMain = nullptr, *m_picPerDetails = nullptr, *m_picCommand = nullptr, *m_picNavigation = nullptr;
    QRadioButton *m_optActive = nullptr, *m_optUnactive = nullptr, *m_optAll = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_imgPersonel = nullptr, *m_lbMessage = nullptr;
    QCheckBox *m_chkLoadPic = nullptr;
    QPushButton *m_cmdLoadPic = nullptr, *m_cmdDelete = nullptr;
    QLabel *m_lbDep = nullptr, *m_lbStekhdam = nullptr, *m_lbSematVal = nullptr, *m_lbSec = nullptr;

    std::unique_ptr<CXDataView> m_dvPersonnel, m_dvTafakol, m_dvSavabeghTahsil, m_dvSavabeghKar, m_dvLanguege,
        m_dvDorehAmozesh;
};

// Registers the window under its form name with the main window.
void RegisterPersonnelScreen();
