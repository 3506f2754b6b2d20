#pragma once
// The editors of a grid edited in place, one kind per column: a lookup picks
// the shown text and stores the key, a date column edits with the date
// control, an option column picks one of its captions, a number column takes
// ASCII or Persian digits and refuses anything else with a message while the
// editor stays open. Check columns are ticked in the cell itself.
//
// Cells of one line are drawn from text shaped once and kept (a grid draws
// the same names again on every move and scroll); others as Qt draws them.

#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

class CXDataView;
class DvField;
class DvGridModel;

class DvItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    DvItemDelegate(CXDataView &view, DvGridModel &model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Why the editor's text cannot be taken (a number that is none, a date
    // that does not exist); empty when it can.
    QString refusal(QWidget *editor) const;

    // The editor open in the grid, if any.
    QWidget *openEditor() const { return m_open; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { Plain, Lookup, Date, Option, Number };
    Kind kindOf(const DvField &field) const;
    DvField *fieldOf(const QModelIndex &index) const;
    DvField *fieldOfEditor(QWidget *editor) const;
    // Takes an editor's text into the record and closes it when it can be
    // taken; shows why not otherwise (the editor stays open).
    bool finish(QWidget *editor);

    CXDataView &m_view;
    DvGridModel &m_model;
    mutable QPointer<QWidget> m_open;
};
