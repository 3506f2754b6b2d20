#pragma once
// CXViewer: a read-only list on a screen (the users' rights, the users, their
// locations, the promotion report): a grid, optionally a navigator, no
// details panel and no command bar. It is a CXDataView set up as a read-only
// list; this class only offers the few members such screens use.
//
// Setting up, in the screens' order: Init(grid, navigator); SqlSelect, or
// DataSource, or ViewName with SQLWhere / SQLOrderBy; Refresh. A grid whose
// FlexGrid().rows() is 1 holds only its caption row: nothing to show.

#include "dataview/cxdataview.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class Connection;
class DvFlexGrid;
class QTableView;
class QWidget;

class CXViewer : public QObject {
    Q_OBJECT

public:
    explicit CXViewer(Connection &connection, QObject *parent = nullptr);
    ~CXViewer() override;

    // The data view the viewer is made of (tests, the few screens that need more).
    CXDataView &Viewer() { return m_view; }
    // Releases the grid and rows; harmless when called twice.
    void Done();

    // Places the grid and, when given, the navigator (nullptr: the grid alone).
    void Init(QWidget *picGrid, QWidget *picNavigation = nullptr);

    // ---- where the rows come from ----
    // A complete SELECT; ? placeholders take `values`.
    QString SqlSelect() const { return m_select; }
    void setSqlSelect(const QString &sql, const QVariantList &values = {});
    // A table or view read whole ("SELECT * FROM name") when no SELECT is given.
    QString ViewName() const { return m_viewName; }
    void setViewName(const QString &name);
    // Condition (without WHERE, ? placeholders bound to `values`) and order
    // (without ORDER BY) laid over the SELECT or the view.
    QString SQLWhere() const { return m_where; }
    void setSQLWhere(const QString &condition, const QVariantList &values = {});
    QString SQLOrderBy() const { return m_orderBy; }
    void setSQLOrderBy(const QString &orderBy);
    // Rows handed over, shown instead of a SELECT (copied).
    void setDataSource(const RowSet &rows);
    // Reads and shows the rows; false (with the message shown) when the
    // database refused the SELECT.
    bool Refresh();

    int State() const { return m_view.State(); }
    int AccessRight() const { return m_view.AccessRight(); }
    void setAccessRight(int right) { m_view.setAccessRight(right); }
    // Show a cell's text as its tooltip (off by default).
    bool CellTextInTooltip() const { return m_cellTips; }
    void setCellTextInTooltip(bool on) { m_cellTips = on; }

    // Makes this viewer a child of another viewer or data view; Parent()
    // reads the master's engine (nullptr: none).
    using QObject::setParent;
    void setParent(CXViewer *master);
    void setParent(CXDataView *master);
    DvEngine *Parent() { return m_view.engine().parent(); }

    QTableView *Grid() const { return m_view.Grid(); }
    DvFlexGrid &FlexGrid() { return m_view.FlexGrid(); }

Q_SIGNALS:
    void CommandClick(int command, bool &cancel);
    void AfterCommandClick(int command);
    void GetGridProperties();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void compose();

    CXDataView m_view;
    QPointer<QWidget> m_viewport;
    QString m_select;
    QVariantList m_selectValues;
    QString m_viewName;
    QString m_where;
    QVariantList m_whereValues;
    QString m_orderBy;
    bool m_dataSource = false;
    bool m_cellTips = false;
};
