/*
 * A modal dialog that exports a grid, handed over by inti, in one of four formats chosen with
 * radio buttons. cmdExport_Click sends the choice to exportXlsx or exportHtml. Each writes under a
 * WaitCursor, then reports, or opens the file or its folder through open. Failures leave their
 * text in error, which tell shows before the dialog is accepted. inti must be called before
 * Export; without a grid only the "no grid" message appears.
 */
#include "dataview/frmexporttoexcel.h"

#include "dataview/dvgrid.h"
#include "dataview/gridexport.h"
#include "report/xlsxexport.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("EXCEL");
const QString kXlsxFilter = QStringLiteral("Excel Format (*.xlsx)");
const QString kHtmlFilter = QStringLiteral("HTML Format (*.html *.htm)");
// A styled export deletes .xlsx files in the working folder whose last-modified time is older than
// this many days; with 7, a file last changed eight days ago is removed.
constexpr int kKeepWorkingFilesDays = 7;

// The hourglass while a format runs; restored before anything is said.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    // m_on makes this run once, so the override cursor pushed by the constructor is popped exactly
    // once, even after an explicit restore and the destructor.
    void restore()
    {
        if (m_on) {
            QApplication::restoreOverrideCursor();
            m_on = false;
        }
    }

private:
    // True while this object's override cursor is still pushed.
    bool m_on = true;
};

} // namespace

frmExportToExcel::frmExportToExcel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExportToExcel"));
    setWindowTitle(QStringLiteral("ارسال به اكسل"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    const QString captions[4] = {QStringLiteral("فرمت I"), QStringLiteral("فرمت II"), QStringLiteral("فرمت III"),
                                 QStringLiteral("فرمت VI")};
    // Button i is named optFormat<i>, and its index equals the Format value that formatIndex
    // returns and the switch in cmdExport_Click expects.
    for (int i = 0; i < 4; ++i) {
        m_options[i] = new QRadioButton(captions[i], this);
        m_options[i]->setObjectName(QStringLiteral("optFormat%1").arg(i));
        layout->addWidget(m_options[i]);
    }
    m_options[FormatI]->setChecked(true);

    auto *buttons = new QHBoxLayout;
    auto *cmdExport = new QPushButton(QStringLiteral("Export"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdExport);
    layout->addLayout(buttons);
    connect(cmdExport, &QPushButton::clicked, this, &frmExportToExcel::cmdExport_Click);
}

void frmExportToExcel::inti(QTableView *grid, int rows, int cols, int gridStyle, const QString &sheetName)
{
    // m_grid is a QPointer, so a grid destroyed before Export reads as null and gives the "no
    // grid" error instead of a dangling pointer.
    m_grid = grid;
    m_rows = rows;
    m_cols = cols;
    m_gridStyle = gridStyle;
    m_sheetName = sheetName;
}

void frmExportToExcel::inti(DvFlexGrid &grid, int rows, int cols, int gridStyle, const QString &sheetName)
{
    // Forwards the DvFlexGrid's inner QTableView to the first overload.
    inti(grid.Grid(), rows, cols, gridStyle, sheetName);
}

int frmExportToExcel::formatIndex() const
{
    // Returns the first checked button; if none is checked it falls back to FormatI.
    for (int i = 0; i < 4; ++i)
        if (m_options[i]->isChecked())
            return i;
    return FormatI;
}

void frmExportToExcel::setFormatIndex(int index)
{
    // Out-of-range indexes are ignored; the buttons share one parent, so checking one unchecks the
    // others.
    if (index >= 0 && index < 4)
        m_options[index]->setChecked(true);
}

QString frmExportToExcel::workingFolder()
{
    // Uses the platform cache folder, or ~/.cache when Qt reports none, plus grid-exports.
    // Owner-only permissions are set on every call, so an existing folder is tightened too.
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    const QString folder = base + QStringLiteral("/grid-exports");
    QDir().mkpath(folder);
    // Personnel data: readable by the user alone.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}

void frmExportToExcel::cmdExport_Click()
{
    QString error;
    bool ok = true;
    if (!m_grid) {
        ok = false;
        error = QStringLiteral("جدولي براي ارسال وجود ندارد");
    } else {
        switch (formatIndex()) {
        case FormatI:
            // A grid with its caption row alone has nothing to save.
            if (m_rows > 1)
                ok = exportXlsx(false, &error);
            break;
        case FormatII:
            ok = exportHtml(false, &error);
            break;
        case FormatIII:
            ok = exportHtml(true, &error);
            break;
        case FormatVI:
            ok = exportXlsx(true, &error);
            break;
        }
    }
    if (!ok)
        tell(error, QMessageBox::Warning);
    // The dialog is accepted on every path, after any warning.
    accept();
}

QString frmExportToExcel::askFileName(const QString &filter, const QString &suffix)
{
    return GridExportAskSaveFile(this, filter, suffix);
}

// The plain form asks for a path, and cancelling returns true. The styled form reserves a unique
// file in the working folder and opens it after writing.
bool frmExportToExcel::exportXlsx(bool styled, QString *error)
{
    QString path;
    if (!styled) {
        path = askFileName(kXlsxFilter, QStringLiteral("xlsx"));
        if (path.isEmpty())
            return true;   // cancelled: nothing written, nothing said
    } else {
        // Opened straight away like a new, unsaved workbook: the file goes to
        // the user's own working folder; old ones are cleared out.
        const QString folder = workingFolder();
        const QDateTime cutoff = QDateTime::currentDateTime().addDays(-kKeepWorkingFilesDays);
        QDirIterator old(folder, {QStringLiteral("*.xlsx")}, QDir::Files);
        while (old.hasNext()) {
            const QFileInfo fi(old.next());
            if (fi.lastModified() < cutoff)
                QFile::remove(fi.absoluteFilePath());
        }
        QString stem;
        // Characters other than letters, digits and underscore become '-', so sheet name "Staff
        // list/1" gives the stem "Staff-list-1"; an empty result becomes "grid".
        for (const QChar ch : m_sheetName)
            stem += (ch.isLetterOrNumber() || ch == QLatin1Char('_')) ? ch : QChar(u'-');
        if (stem.isEmpty())
            stem = QStringLiteral("grid");
        // The XXXXXX part is replaced with a unique suffix. With auto-removal off, the created
        // empty file keeps that name reserved after close, and WriteXlsx then writes to the same
        // path.
        QTemporaryFile placeholder(folder + QLatin1Char('/') + stem + QStringLiteral("-XXXXXX.xlsx"));
        placeholder.setAutoRemove(false);
        if (!placeholder.open()) {
            *error = QStringLiteral("فايل موقت در %1 ساخته نشد: %2")
                         .arg(QDir::toNativeSeparators(folder), placeholder.errorString());
            return false;
        }
        path = placeholder.fileName();
        placeholder.close();
    }

    bool written = false;
    {
        WaitCursor wait;
        // One sheet is written; styled and m_gridStyle decide whether the grid's colours and
        // borders are carried over.
        written = WriteXlsx(path, {GridToXlsxSheet(m_grid, m_rows, m_cols, styled, m_gridStyle, m_sheetName)}, error);
    }
    if (!written) {
        // Only the placeholder from the working folder is removed; a path the user chose is left
        // as the writer left it.
        if (styled)
            QFile::remove(path);
        return false;
    }
    if (!styled) {
        tell(QStringLiteral("فايل ذخيره شد"), QMessageBox::Information);
        return true;
    }
    return open(path, path, error);
}

// Both HTML formats ask for a path; openFile chooses between opening the file (Format III) and its
// folder (Format II).
bool frmExportToExcel::exportHtml(bool openFile, QString *error)
{
    const QString path = askFileName(kHtmlFilter, QStringLiteral("html"));
    if (path.isEmpty())
        return true;
    bool written = false;
    {
        WaitCursor wait;
        written = WriteGridAsHtml(m_grid, path, error);
    }
    if (!written)
        return false;
    // Format II shows where the file went; format III opens it.
    return open(openFile ? path : QFileInfo(path).absolutePath(), path, error);
}

bool frmExportToExcel::open(const QString &target, const QString &savedFile, QString *error)
{
    // The target is made absolute and passed as a file URL; on failure, the message names the
    // saved file even when the folder was the target.
    if (GridExportOpenUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())))
        return true;
    *error = QStringLiteral("فايل %1 ذخيره شد ولي باز نشد").arg(QDir::toNativeSeparators(savedFile));
    return false;
}

void frmExportToExcel::tell(const QString &text, int icon)
{
    // The icon travels as an int and is cast back to QMessageBox::Icon.
    GridExportMessage(this, kTitle, text, static_cast<QMessageBox::Icon>(icon));
}
