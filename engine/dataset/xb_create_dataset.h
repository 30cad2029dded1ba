#pragma once

#include <functional>
#include <string>
#include <vector>

#include "xb_create_table.h"

class TXbDataSet;

// Makes a new, empty table for a dataset from field lines ("NAME;T;width;decimals"), then
// opens the dataset. The file is the dataset's folder and table name.
class TCreateXbDataSet {
  public:
    // The engine shows no windows: the program answers the overwrite question (true: OK).
    // Without an answer an existing table is never replaced.
    using TxbQuestion = std::function<bool(const std::string& question)>;

    bool AutoOverwrite() const { return autoOverwrite_; }
    void SetAutoOverwrite(bool b) { autoOverwrite_ = b; }
    const std::vector<std::string>& CreateFields() const { return createFields_; }
    void SetCreateFields(std::vector<std::string> lines) { createFields_ = std::move(lines); }
    TXbDataSet* DBFTable() const { return dbfTable_; }
    void SetDBFTable(TXbDataSet* table) { dbfTable_ = table; }
    TxbDBFTypes DBFType() const { return dbfType_; }
    void SetDBFType(TxbDBFTypes type) { dbfType_ = type; }
    TxbQuestion OnQuestion;

    // True when the file was written and the dataset opened, false when the overwrite
    // question was declined (nothing written). "A table is not assigned to this object" and
    // "Cannot perform this operation on an open table" are dataset errors; a bad field list
    // fails with "Field list is invalid" before anything is written.
    bool CreateTable();

  private:
    bool autoOverwrite_ = false;
    std::vector<std::string> createFields_;
    TXbDataSet* dbfTable_ = nullptr;
    TxbDBFTypes dbfType_ = TxbDBFTypes::DBaseIII;
};
