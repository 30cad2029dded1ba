#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <vector>

#include "data/invoices.h"

// The Invoicing tab's grid rows: a copy of each line of the shown invoice with its detail.DBF
// record number. Cells are edited in the copy; Save writes a row back, Cancel Changes puts
// the row as it was loaded.
class TInvoiceLinesModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit TInvoiceLinesModel(QObject* owner = nullptr);

    // The rows afresh: `lines` and the record number of each (same index).
    void setLines(const std::vector<TDetailLine>& lines, const std::vector<int>& records);
    const TDetailLine& line(int row) const { return rows_.at(row); }
    int record(int row) const { return records_.at(row); }
    // Whether the row holds edits not yet saved.
    bool edited(int row) const { return rows_.at(row) != loaded_.at(row); }
    // Whether any row holds edits not yet saved.
    bool anyEdited() const { return rows_ != loaded_; }
    // Puts the row back as it was loaded.
    void cancelRow(int row);
    // Whether the column shows an amount (edited in a money box).
    static bool isMoney(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  private:
    std::vector<TDetailLine> rows_, loaded_;
    std::vector<int> records_;
};

// The grid's editors: a money box for the amounts, so a key that is no amount is refused as
// it is typed; the platform's box for the other columns.
class TInvoiceLinesDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit TInvoiceLinesDelegate(QObject* owner = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    // The editors open now: made by this delegate and not closed since (a closed one is no
    // longer the view's to commit, though it lives on a while).
    std::vector<QWidget*> openEditors() const;

  private:
    mutable std::vector<QPointer<QWidget>> editors_;
};
