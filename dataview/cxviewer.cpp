#include "dataview/cxviewer.h"

#include "dataview/dvgrid.h"
#include "db/connection.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QRegularExpression>
#include <QTableView>

namespace {

// Read-only list: grid and navigator, rows never changed.
constexpr int kReadOnlyList = 127;

} // namespace

CXViewer::CXViewer(Connection &connection, QObject *parent) : QObject(parent), m_view(connection)
{
    connect(&m_view, &CXDataView::CommandClick, this, &CXViewer::CommandClick);
    connect(&m_view, &CXDataView::AfterCommandClick, this, &CXViewer::AfterCommandClick);
    connect(&m_view, &CXDataView::GetGridProperties, this, &CXViewer::GetGridProperties);
}

CXViewer::~CXViewer() { Done(); }

void CXViewer::Done()
{
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_viewport.clear();
    m_view.Done();
}

void CXViewer::Init(QWidget *picGrid, QWidget *picNavigation)
{
    m_view.Init(picGrid, nullptr, nullptr, picNavigation, kReadOnlyList);
    if (QTableView *grid = m_view.Grid()) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_viewport = grid->viewport();
        m_viewport->installEventFilter(this);
    }
}

void CXViewer::setSqlSelect(const QString &sql, const QVariantList &values)
{
    m_select = sql.trimmed(); // a closing semicolon is dropped where the rows are read
    m_selectValues = values;
}

void CXViewer::setViewName(const QString &name)
{
    // The name goes into the statement as it is: nothing but a (schema-)qualified name.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    const QString n = name.trimmed();
    if (!n.isEmpty() && !plainName.match(n).hasMatch())
        throw DbError(DbError::Kind::Invalid, QStringLiteral("not a table or view name: %1").arg(name));
    m_viewName = n;
    m_view.setViewName(n);
}

void CXViewer::setSQLWhere(const QString &condition, const QVariantList &values)
{
    m_where = condition.trimmed();
    m_whereValues = values;
}

void CXViewer::setSQLOrderBy(const QString &orderBy) { m_orderBy = orderBy.trimmed(); }

void CXViewer::setDataSource(const RowSet &rows)
{
    m_dataSource = true;
    m_view.setDataSource(rows);
}

bool CXViewer::Refresh()
{
    if (!m_dataSource) {
        // The SELECT, or every row of the view (its name checked as a plain
        // name); the condition and the order apply to those rows in the
        // engine, their values bound.
        if (!m_select.isEmpty())
            m_view.setSqlSelect(m_select, m_selectValues);
        else if (!m_viewName.isEmpty())
            m_view.setSqlSelect(QStringLiteral("SELECT * FROM %1").arg(m_viewName));
        m_view.setSQLWhere(m_where, m_whereValues);
        m_view.setSQLOrderBy(m_orderBy);
    }
    return m_view.Refresh(false, false);
}

void CXViewer::setParent(CXViewer *master) { m_view.setParent(master ? &master->m_view : nullptr); }

void CXViewer::setParent(CXDataView *master) { m_view.setParent(master); }

bool CXViewer::eventFilter(QObject *watched, QEvent *event)
{
    // The grid offers every cell's text as its tooltip; only wanted when asked for.
    if (watched == m_viewport && event->type() == QEvent::ToolTip && !m_cellTips)
        return true;
    return QObject::eventFilter(watched, event);
}
