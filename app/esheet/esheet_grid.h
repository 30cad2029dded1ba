#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

class TXbDataSet;

// The quick-entry sheet as an editable grid: one row per sheet row in RECNO order (then LIC),
// each cell written to its column as soon as it is edited.
class ESheetModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum class Editor { Text, Number, TypeList, Date, Money, Check, TruthText };
    struct Column {
        const char* field;
        const char* caption;
        Editor editor;
        int maxLength;  // typed characters, for the text editors; shown ones, for money
        bool visible;
    };
    static const std::vector<Column>& columns();

    explicit ESheetModel(QObject* parent = nullptr);

    void setDataSet(TXbDataSet* sheet);
    // Reads the rows again.
    void reload();
    // The record number of a grid row.
    int recNoOf(int row) const;
    int columnOf(const std::string& field) const;

    // Called with the record number and the value when a VIN cell is edited, before it is
    // stored; false keeps the row as the callback left it.
    std::function<bool(int recNo, const std::string& vin)> validateVin;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    TXbDataSet* sheet_ = nullptr;
    std::vector<int> recNos_;
};

// The cell editors of the sheet: upper-case boxes of the column's width, the type list, a
// date that may be left empty, a money box.
class ESheetDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
