#include "dataview/dvgrid.h"

#include "dataview/cxdataview.h"
#include "dataview/dvengine.h"

#include <QHeaderView>
#include <QTableView>

namespace {
quint64 cellKey(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
} // namespace

DvGridModel::DvGridModel(DvEngine &engine, QObject *parent) : QAbstractTableModel(parent), m_engine(engine)
{
    rebuildColumns();
}

void DvGridModel::rebuildColumns()
{
    beginResetModel();
    m_columns.clear();
    m_captions.clear();
    for (int i = 0; i < m_engine.fieldCount(); ++i)
        if (m_engine.field(i)->inGrid())
            m_columns << i;
    m_texts.clear();
    m_colors.clear();
    endResetModel();
}

void DvGridModel::resetRows()
{
    beginResetModel();
    QList<int> columns;
    for (int i = 0; i < m_engine.fieldCount(); ++i)
        if (m_engine.field(i)->inGrid())
            columns << i;
    if (columns != m_columns) {
        m_columns = columns;
        m_captions.clear();
    }
    m_texts.clear();
    m_colors.clear();
    endResetModel();
}

void DvGridModel::rowChanged(int row)
{
    if (row >= 0 && row < rowCount())
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DvGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // While a record is added in the grid it shows as an extra last row.
    return m_engine.DataRows() + (addingRow() ? 1 : 0);
}

bool DvGridModel::addingRow() const
{
    return m_editable && m_engine.State() == StateAdd;
}

bool DvGridModel::isEditedRow(int row) const
{
    if (m_engine.State() == StateAdd)
        return addingRow() && row == m_engine.DataRows();
    return m_engine.State() == StateEdit && row == m_engine.currentRow();
}

int DvGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

int DvGridModel::fieldOfColumn(int column) const
{
    return m_columns.value(column, -1);
}

int DvGridModel::columnOfField(int field) const
{
    return static_cast<int>(m_columns.indexOf(field));
}

QVariant DvGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int field = fieldOfColumn(index.column());
    DvField *f = m_engine.field(field);
    if (!f)
        return QVariant();
    const quint64 key = cellKey(index.row(), index.column());
    if (isEditedRow(index.row())) {
        // The record being edited shows what has been typed so far.
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            if (f->control().kind == ControlSpec::Kind::CheckBox)
                return QVariant();
            if (f->control().kind == ControlSpec::Kind::OptionFrame && !f->Value().isNull())
                return f->control().options.value(f->Value().toInt() - f->OptionBase, f->Text());
            return f->Text();
        case Qt::EditRole:
            return f->Value();
        case Qt::CheckStateRole:
            if (f->control().kind == ControlSpec::Kind::CheckBox)
                return f->Value().toInt() != 0 ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        case Qt::BackgroundRole:
            return QColor(255, 248, 225);
        default:
            break;
        }
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        const auto it = m_texts.constFind(key);
        if (it != m_texts.constEnd())
            return it.value();
        if (f->control().kind == ControlSpec::Kind::CheckBox)
            return QVariant();
        if (f->control().kind == ControlSpec::Kind::OptionFrame) {
            const int option = m_engine.FieldValue(field, index.row()).toInt() - f->OptionBase;
            return f->control().options.value(option, m_engine.FieldText(field, index.row()));
        }
        return m_engine.FieldText(field, index.row());
    }
    case Qt::EditRole:
        return m_engine.FieldValue(field, index.row());
    case Qt::CheckStateRole:
        if (f->control().kind == ControlSpec::Kind::CheckBox)
            return m_engine.FieldValue(field, index.row()).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::BackgroundRole: {
        const auto it = m_colors.constFind(key);
        return it != m_colors.constEnd() ? QVariant(it.value()) : QVariant();
    }
    case Qt::TextAlignmentRole:
        // Leading is the right side in the right-to-left grid.
        return int(Qt::AlignLeading | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant DvGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::UserRole && orientation == Qt::Horizontal) {
        DvField *f = m_engine.field(fieldOfColumn(section));
        return f ? f->name() : QVariant();
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    const auto it = m_captions.constFind(section);
    if (it != m_captions.constEnd())
        return it.value();
    DvField *f = m_engine.field(fieldOfColumn(section));
    return f ? f->Caption : QVariant();
}

Qt::ItemFlags DvGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    DvField *field = m_engine.field(fieldOfColumn(index.column()));
    if (m_editable && field && field->writable() && isEditedRow(index.row())) {
        f |= Qt::ItemIsEditable;
        if (field->control().kind == ControlSpec::Kind::CheckBox)
            f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

bool DvGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    DvField *f = m_engine.field(fieldOfColumn(index.column()));
    if (!f || !isEditedRow(index.row()))
        return false;
    if (role == Qt::CheckStateRole)
        f->setValue(value.toInt() == Qt::Checked ? 1 : 0);
    else if (role == Qt::EditRole)
        f->setValue(value);
    else
        return false;
    // The whole row: a lookup's text and what the screen derives change too.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    if (auto *view = qobject_cast<CXDataView *>(QObject::parent()))
        Q_EMIT view->CellEdited(f->index());
    return true;
}

void DvGridModel::setCaption(int column, const QString &text)
{
    m_captions.insert(column, text);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void DvGridModel::setCellText(int row, int column, const QString &text)
{
    m_texts.insert(cellKey(row, column), text);
    Q_EMIT dataChanged(index(row, column), index(row, column));
}

void DvGridModel::setCellColor(int row, int column, const QColor &color)
{
    m_colors.insert(cellKey(row, column), color);
    Q_EMIT dataChanged(index(row, column), index(row, column));
}

// ---- DvFlexGrid -------------------------------------------------------------------

int DvFlexGrid::rows() const { return m_model ? m_model->rowCount() + 1 : 1; }

int DvFlexGrid::Cols() const { return m_model ? m_model->columnCount() + 1 : 1; }

QString DvFlexGrid::TextMatrix(int row, int col) const
{
    if (!m_model || col < 1 || col > m_model->columnCount() || row < 0 || row > m_model->rowCount())
        return QString();
    if (row == 0)
        return m_model->headerData(col - 1, Qt::Horizontal, Qt::DisplayRole).toString();
    return m_model->data(m_model->index(row - 1, col - 1), Qt::DisplayRole).toString();
}

void DvFlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!m_model || col < 1 || col > m_model->columnCount() || row < 0 || row > m_model->rowCount())
        return;
    if (row == 0)
        m_model->setCaption(col - 1, text);
    else
        m_model->setCellText(row - 1, col - 1, text);
}

QString DvFlexGrid::ColKey(int col) const
{
    // A column's key is its field's name.
    if (!m_model || col < 1 || col > m_model->columnCount())
        return QString();
    return m_model->headerData(col - 1, Qt::Horizontal, Qt::UserRole).toString();
}

int DvFlexGrid::ColIndex(const QString &key) const
{
    for (int c = 1; c < Cols(); ++c)
        if (ColKey(c).compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool DvFlexGrid::ColHidden(int col) const
{
    return m_view ? m_view->isColumnHidden(col - 1) : true;
}

void DvFlexGrid::setColHidden(int col, bool hidden)
{
    if (m_view && col >= 1)
        m_view->setColumnHidden(col - 1, hidden);
}

void DvFlexGrid::AutoSize()
{
    if (m_view)
        m_view->resizeColumnsToContents();
}

void DvFlexGrid::setRedraw(bool on)
{
    if (m_view)
        m_view->setUpdatesEnabled(on);
}

void DvFlexGrid::setFormatString(const QString &captions)
{
    QStringList parts = QString(captions).replace(QLatin1Char('\t'), QLatin1Char('|')).split(QLatin1Char('|'));
    if (!parts.isEmpty() && parts.first().trimmed().isEmpty())
        parts.removeFirst(); // the marker column
    for (int i = 0; i < parts.size() && i + 1 < Cols(); ++i) {
        QString caption = parts.at(i).trimmed();
        // "<", ">" and "^" before a caption set the column's alignment.
        while (!caption.isEmpty() && (caption.front() == QLatin1Char('<') || caption.front() == QLatin1Char('>') || caption.front() == QLatin1Char('^')))
            caption.remove(0, 1);
        setTextMatrix(0, i + 1, caption.trimmed());
    }
}

void DvFlexGrid::setRowHeight(int pixels)
{
    if (m_view)
        m_view->verticalHeader()->setDefaultSectionSize(pixels);
}

void DvFlexGrid::setBackColor(const QColor &color)
{
    if (!m_view)
        return;
    QPalette p = m_view->palette();
    p.setColor(QPalette::Base, color);
    m_view->setPalette(p);
}

void DvFlexGrid::setCellBackColor(int row, int col, const QColor &color)
{
    if (m_model && row >= 1 && col >= 1)
        m_model->setCellColor(row - 1, col - 1, color);
}

void DvFlexGrid::setFont(int pointSize, bool bold)
{
    if (!m_view)
        return;
    QFont f = m_view->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    m_view->setFont(f);
}
