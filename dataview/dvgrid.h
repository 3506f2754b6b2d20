#pragma once
// The grid of a data view: a table model over the engine's rows (read a page
// at a time as rows come into sight), and a flex-grid style facade through
// which screens reach the grid: rows counting the caption row, TextMatrix,
// column keys, hidden columns, colours and sizes.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTableView>

class DvEngine;
class CXDataView;

class DvGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DvGridModel(DvEngine &engine, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    // Columns are the fields shown in the grid, in field order.
    int fieldOfColumn(int column) const;
    int columnOfField(int field) const;
    void rebuildColumns();
    void resetRows();
    void rowChanged(int row);

    // Texts written by screens over the engine's (caption row and cells).
    void setCaption(int column, const QString &text);
    void setCellText(int row, int column, const QString &text);
    void setCellColor(int row, int column, const QColor &color);
    void setEditable(bool on) { m_editable = on; }
    // The row of the record being added (after the last row) or edited.
    bool isEditedRow(int row) const;
    bool addingRow() const;

private:
    DvEngine &m_engine;
    QList<int> m_columns;              // field index per grid column
    QHash<int, QString> m_captions;    // grid column -> caption
    QHash<quint64, QString> m_texts;   // (row, column) -> text
    QHash<quint64, QColor> m_colors;
    bool m_editable = false;
};

// Columns are counted from 1 (column 0 stands for the row marker) and rows
// from 1 (row 0 holds the captions), as the screens have always counted.
class DvFlexGrid {
public:
    DvFlexGrid(DvGridModel *model, QTableView *view) : m_model(model), m_view(view) {}
    int rows() const;
    int Cols() const;
    int FixedRows() const { return 1; }
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    QString ColKey(int col) const;
    int ColIndex(const QString &key) const;
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    void AutoSize();
    void setRedraw(bool on);
    // Captions separated by "|" (a leading "|" or tab stands for the marker column).
    void setFormatString(const QString &captions);
    void setRowHeight(int pixels);
    void setBackColor(const QColor &color);
    void setCellBackColor(int row, int col, const QColor &color);
    void setFont(int pointSize, bool bold);
    QTableView *Grid() const { return m_view; }

private:
    DvGridModel *m_model;
    QPointer<QTableView> m_view;
};
