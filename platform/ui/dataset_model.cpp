/*
 * Presents a dataset as a read-only Qt table model by copying it into memory: reload() walks every
 * record once, formats each column's cell as text and keeps each row's record number, then puts
 * the cursor back. data() and headerData() serve only those copies, so the grid changes only after
 * reload() or setDataSet(). moveTo() and recNoAt() map a grid row back to its record through the
 * kept numbers.
 */
#include "platform/ui/dataset_model.h"

#include "platform/core/format_float.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/field.h"
#include "platform/ui/ansi_text.h"

namespace {

// Empty for a column the dataset lacks; amounts go through the column's picture as doubles, and
// other values through the field's string, converted from the code page.
QString cellText(const TField* f, const GridColumn& c) {
    if (!f) return {};
    if (c.moneyFormat)
        return QString::fromStdString(
            numbers::FormatFloat(c.moneyFormat, f->AsCurrency().toDouble()));
    // Days 0 and below (12/30/1899, and 12/29/1899 that stands for "not set") are no date.
    const bool isDate = f->DataType() == ftDate || f->DataType() == ftDateTime;
    if (isDate && (f->IsNull() || f->AsDateTime() < 1)) return {};
    return ui::fromAnsi(f->AsString());
}

}  // namespace

DataSetModel::DataSetModel(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void DataSetModel::setDataSet(TDataSet* dataSet) {
    dataSet_ = dataSet;
    reload();
}

void DataSetModel::reload() {
    // The reset brackets both the clearing and the refilling, so views drop their indexes before
    // rows_ changes.
    beginResetModel();
    rows_.clear();
    recNos_.clear();
    if (dataSet_ && dataSet_->Active() && !dataSet_->IsEmpty()) {
        std::vector<TField*> fields;
        // Fields are looked up once per reload; a missing one stays nullptr and gives empty cells.
        for (const GridColumn& c : columns_) fields.push_back(dataSet_->FindField(c.field));
        // First/Next move the cursor, so its place is saved here and restored if that record is
        // still valid.
        const TBookmark here = dataSet_->Bookmark();
        for (dataSet_->First(); !dataSet_->Eof(); dataSet_->Next()) {
            QStringList row;
            for (size_t i = 0; i < fields.size(); ++i) row << cellText(fields[i], columns_[i]);
            rows_.push_back(std::move(row));
            recNos_.push_back(dataSet_->RecNo());
        }
        if (dataSet_->BookmarkValid(here)) dataSet_->GotoBookmark(here);
    }
    endResetModel();
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Only amount columns answer the alignment role.
    if (role == Qt::TextAlignmentRole &&
        columns_.at(static_cast<size_t>(index.column())).moneyFormat)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // QStringList::value gives an empty string past the row's end rather than failing.
    return rows_.at(static_cast<size_t>(index.row())).value(index.column());
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1: section 0 shows 1.
    if (orientation == Qt::Vertical) return section + 1;
    return columns_.at(static_cast<size_t>(section)).caption;
}

int DataSetModel::columnOf(const std::string& field) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field) return static_cast<int>(i);
    return -1;
}

int DataSetModel::recNoAt(int row) const {
    // Out of range gives 0, which moveTo treats as no row.
    return row >= 0 && row < static_cast<int>(recNos_.size()) ? recNos_[static_cast<size_t>(row)]
                                                              : 0;
}

void DataSetModel::moveTo(int row) {
    const int recNo = recNoAt(row);
    // SetRecNo is skipped when the cursor is already on that record.
    if (dataSet_ && recNo > 0 && dataSet_->RecNo() != recNo) dataSet_->SetRecNo(recNo);
}
