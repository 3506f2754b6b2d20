#pragma once
// The export dialog ("ارسال به اكسل"): four formats and an "Export" button.
//   فرمت I   the grid as a spreadsheet file (asks the file name)
//   فرمت II  the grid as an HTML file, then its folder in the file manager
//   فرمت III the grid as an HTML file, opened with its program
//   فرمت VI  a spreadsheet with the grid's colours, borders and fitted
//            columns, written to a private working folder and opened
// Errors are told to the user; the dialog closes after Export either way.

#include <QDialog>
#include <QPointer>
#include <QString>

class DvFlexGrid;
class QRadioButton;
class QTableView;

class frmExportToExcel : public QDialog {
    Q_OBJECT
public:
    enum Format { FormatI = 0, FormatII = 1, FormatIII = 2, FormatVI = 3 };

    explicit frmExportToExcel(QWidget *parent = nullptr);

    // Keeps the grid, its row count (caption row included), its column count
    // (marker column included), the border style and the sheet name.
    void inti(QTableView *grid, int rows, int cols, int gridStyle, const QString &sheetName);
    void inti(DvFlexGrid &grid, int rows, int cols, int gridStyle, const QString &sheetName);

    int formatIndex() const;
    void setFormatIndex(int index);

    // Where format VI writes its files (a folder of the user's own).
    static QString workingFolder();

public Q_SLOTS:
    // The "Export" button: runs the chosen format and closes the dialog.
    void cmdExport_Click();

private:
    bool exportXlsx(bool styled, QString *error);
    bool exportHtml(bool openFile, QString *error);
    QString askFileName(const QString &filter, const QString &suffix);
    // Opens target (the file, or its folder); the message names the saved file.
    bool open(const QString &target, const QString &savedFile, QString *error);
    void tell(const QString &text, int icon);

    QPointer<QTableView> m_grid;
    int m_rows = 0;
    int m_cols = 0;
    int m_gridStyle = 1;
    QString m_sheetName;
    QRadioButton *m_options[4] = {};
};
