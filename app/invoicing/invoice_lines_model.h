#pragma once

#include <QAbstractTableModel>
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
    // Puts the row back as it was loaded.
    void cancelRow(int row);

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
