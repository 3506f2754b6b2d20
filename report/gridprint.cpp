#include "report/gridprint.h"

#include "dataview/cxdataview.h"
#include "dataview/cxinterface.h"
#include "dataview/dvgrid.h"
#include "db/rowset.h"
#include "report/reportwindow.h"
#include "report/standardparts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>


std::unique_ptr<Report> MakeGridReport(DvFlexGrid &grid, const GridReportOptions &options)
{
    // The visible columns and their widths on screen, in points.
    QList<int> shown;
    QList<qreal> widths;
    QStringList fields, captions;
    GridReportOptions laid = options;
    const bool gridRtl = !grid.Grid() || grid.Grid()->layoutDirection() == Qt::RightToLeft;
    const bool alignmentsGiven = !laid.alignments.isEmpty();
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.ColHidden(c))
            continue;
        shown << c;
        if (!alignmentsGiven) {
            // Where the column's texts sit on the screen, the right edge or
            // the left one, is where they sit on paper.
            const Qt::Alignment a = QStyle::visualAlignment(gridRtl ? Qt::RightToLeft : Qt::LeftToRight, grid.ColAlignment(c));
            laid.alignments << (a & Qt::AlignHCenter ? RptAlign::Center
                                : a & Qt::AlignRight  ? RptAlign::Leading
                                                      : RptAlign::Trailing);
        }
        const int pixels = grid.Grid() ? grid.Grid()->columnWidth(c - 1) : 80;
        widths << qMax<qreal>(24, pixels * 0.75);
        fields << QStringLiteral("c%1").arg(c);
        captions << grid.TextMatrix(0, c);
    }
    // The rows as the grid shows them now. The printout keeps its own copy:
    // the pages are laid out while the program goes on, and the screen (and
    // its grid) may be closed before the last page.
    auto texts = std::make_shared<QList<QStringList>>();
    const int rows = grid.rows();
    texts->reserve(rows);
    for (int r = 1; r < rows; ++r) {
        QStringList row;
        row.reserve(shown.size());
        for (int c : shown)
            row << grid.TextMatrix(r, c);
        texts->append(row);
    }
    auto report = LayoutGridReport(captions, widths, fields, laid, *texts);
    RowSet held;
    held.columns = fields;
    held.rows.reserve(texts->size());
    for (const QStringList &row : *texts) {
        QVariantList values;
        values.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            values << row.value(i);
        held.rows << values;
    }
    report->setRecordset(held);
    return report;
}

std::unique_ptr<Report> Rpt_k_ToGrid(DvFlexGrid &grid, const QString &title, int paperCode, bool landscape, const StandardHeader &header,
                                     const QString &reporterName, int reporterNumber, const std::optional<QFont> &headingFont,
                                     const std::optional<QFont> &detailFont)
{
    GridReportOptions options;
    options.headingFont = headingFont;
    options.detailFont = detailFont;
    // Top and bottom 144, left 288, right 72 twips.
    options.margins = QMarginsF(288 / 20.0, 144 / 20.0, 72 / 20.0, 144 / 20.0);
    Report probe;
    if (!probe.setPaperCode(paperCode))
        probe.setPaperCode(9);
    options.paper = probe.paper;
    options.autoOrientation = false;
    options.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    options.header = header;
    options.header.title = title;
    options.reporterName = reporterName;
    options.reporterNumber = reporterNumber;
    auto report = MakeGridReport(grid, options);
    SetupReportWindow(*report);
    // Only the exports, stop and back: a grid printout is not saved as a document.
    report->toolbar.tools.removeAll(QStringLiteral("ذخيره"));
    report->toolbar.tools.removeAll(QStringLiteral("بازيابي"));
    return report;
}

QHash<QString, QList<qreal>> &GridDesigns()
{
    static QHash<QString, QList<qreal>> designs;
    return designs;
}

frmDesign::frmDesign(DvFlexGrid &grid, const QList<qreal> &widths, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("طراحي"));
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    picHeader = new QSplitter(Qt::Horizontal, this);
    picHeader->setObjectName(QStringLiteral("picHeader"));
    picDetail = new QSplitter(Qt::Horizontal, this);
    picDetail->setObjectName(QStringLiteral("picDetail"));
    int visible = 0;
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.ColHidden(c))
            continue;
        auto *caption = new QLabel(grid.TextMatrix(0, c), picHeader);
        caption->setFrameShape(QFrame::Box);
        caption->setAlignment(Qt::AlignCenter);
        auto *sample = new QLabel(grid.rows() > 1 ? grid.TextMatrix(1, c) : QString(), picDetail);
        sample->setFrameShape(QFrame::Box);
        picHeader->addWidget(caption);
        picDetail->addWidget(sample);
        const qreal w = visible < widths.size() ? widths.at(visible) : (grid.Grid() ? grid.Grid()->columnWidth(c - 1) * 0.75 : 60);
        m_initial << qMax(20, int(w / 0.75));
        ++visible;
    }
    // Moving an edge in one area moves it in the other.
    connect(picHeader, &QSplitter::splitterMoved, this, [this] { picDetail->setSizes(picHeader->sizes()); });
    connect(picDetail, &QSplitter::splitterMoved, this, [this] { picHeader->setSizes(picDetail->sizes()); });
    layout->addWidget(new QLabel(QStringLiteral("سرستون‌ها"), this));
    layout->addWidget(picHeader);
    layout->addWidget(new QLabel(QStringLiteral("رديف نمونه"), this));
    layout->addWidget(picDetail);
    auto *buttons = new QHBoxLayout;
    cmdRestart = new QPushButton(QStringLiteral("طراحي مجدد"), this);
    cmdBack = new QPushButton(QStringLiteral("بازگشت"), this);
    buttons->addWidget(cmdRestart);
    buttons->addStretch();
    buttons->addWidget(cmdBack);
    layout->addLayout(buttons);
    connect(cmdRestart, &QPushButton::clicked, this, &frmDesign::Restart);
    connect(cmdBack, &QPushButton::clicked, this, &QDialog::accept);
    int total = 0;
    for (int p : m_initial)
        total += p;
    resize(qMin(1200, total + 40), 200);
    apply(m_initial);
}

void frmDesign::apply(const QList<int> &pixels)
{
    picHeader->setSizes(pixels);
    picDetail->setSizes(pixels);
}

void frmDesign::Restart() { apply(m_initial); }

QList<qreal> frmDesign::widths() const
{
    QList<qreal> out;
    for (int p : picHeader->sizes())
        out << p * 0.75;
    return out;
}

void InstallGridPrinting(std::function<StandardHeader()> header)
{
    // The data view's printout; its "Design" tool opens the design form and
    // prints again with the widths chosen there.
    // The handlers installed below own it; it refers to itself weakly.
    std::shared_ptr<std::function<void(CXDataView &)>> print = std::make_shared<std::function<void(CXDataView &)>>();
    *print = [header, self = std::weak_ptr<std::function<void(CXDataView &)>>(print)](CXDataView &view) {
        GridReportOptions options;
        if (header)
            options.header = header();
        if (options.header.title.isEmpty())
            options.header.title = view.TableName();
        options.columnWidths = GridDesigns().value(view.id());
        auto report = MakeGridReport(view.FlexGrid(), options);
        report->toolbar.tools << QStringLiteral("Design");
        QPointer<CXDataView> guard(&view);
        report->onToolbarClick = [guard, print = self.lock()](Report &r, const QString &caption) {
            ReportWindow *window = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *rw = qobject_cast<ReportWindow *>(w); rw && rw->report() == &r)
                    window = rw;
            if (caption != QLatin1String("Design")) {
                if (window)
                    HandleReportToolbar(*window, caption);
                return;
            }
            if (!guard)
                return;
            frmDesign design(guard->FlexGrid(), GridDesigns().value(guard->id()), window);
            design.exec();
            if (!guard) // the screen closed meanwhile
                return;
            GridDesigns().insert(guard->id(), design.widths());
            if (window)
                window->close();
            if (print)
                (*print)(*guard);
        };
        // The rows are the printout's own now; its pages are laid out from
        // the event loop, not inside the data view's command, since the
        // screen may be closed while they are.
        auto pending = std::make_shared<std::unique_ptr<Report>>(std::move(report));
        const QPointer<QWidget> over = view.Grid() ? view.Grid()->window() : nullptr;
        QTimer::singleShot(0, qApp, [pending, over] { ShowReport(std::move(*pending), over.data()); });
    };
    CXInterface::instance().GetReportForm = [print](CXDataView &view) { (*print)(view); };
    CXDataView::setPrintHandler([print](CXDataView &view) { (*print)(view); });
}
