#pragma once
// frmUsersInThisApp ("دسترسيهاي كاربران", administration menu): every
// user's rights at the current system location, read-only. The four right
// columns show as check boxes; a user's repeated code and name are merged.

#include <QList>
#include <QWidget>

#include <memory>

class CXViewer;
class QPushButton;

class frmUsersInThisApp : public QWidget {
    Q_OBJECT

public:
    explicit frmUsersInThisApp(QWidget *parent = nullptr);
    ~frmUsersInThisApp() override;

    QWidget *picGrid = nullptr;
    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdExit = nullptr;
    QPushButton *cmdReportToExcel = nullptr; // no action

    CXViewer *viewer() const { return m_viewer.get(); }
    // Grid columns (model columns) drawn as check boxes.
    QList<int> checkColumns() const { return m_checkColumns; }
    // Reads the rights again; false when the database refused.
    bool refresh();

private:
    void decorateGrid();

    std::unique_ptr<CXViewer> m_viewer;
    QList<int> m_checkColumns;
};
