#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <string>
#include <vector>

class TDataSet;

// A grid's column: the field it shows and its caption; an amount column names the picture it
// is shown through (e.g. "$,0.00;($,0.00)") and is right-aligned.
struct GridColumn {
    std::string field;
    QString caption;
    const char* moneyFormat = nullptr;
};

// The rows of a dataset as a grid shows them: every visible row in the dataset's order and
// range, one column per GridColumn. The grid shows a small range (the parties of one order);
// it reads the rows again on reload(), and the dataset's cursor stays where it was; moveTo()
// moves it to a row.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit DataSetModel(std::vector<GridColumn> columns, QObject* parent = nullptr);

    // The dataset shown; nullptr detaches the grid (no rows).
    TDataSet* dataSet() const { return dataSet_; }
    void setDataSet(TDataSet* dataSet);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The column of `field`, -1 when the grid has none.
    int columnOf(const std::string& field) const;
    // The physical record number of a row as it was read; 0 for a row the grid does not have.
    int recNoAt(int row) const;
    // Moves the dataset's cursor to the record of `row`, so that what reads the dataset reads
    // the row a grid has current; a row the grid does not have moves nothing.
    void moveTo(int row);

  private:
    std::vector<GridColumn> columns_;
    TDataSet* dataSet_ = nullptr;
    std::vector<QStringList> rows_;
    std::vector<int> recNos_;
};
