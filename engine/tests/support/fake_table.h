#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "xb_indx.h"

// A table held in memory for index tests: rows of named values and a fixed set of expressions
// (each a function of the current row). Appends and rewrites follow the table core's order:
// the record is written, then the index files are told, with the old row still saved.
struct FakeRow {
    std::map<std::string, TxbVariant> values;
    const TxbVariant& operator[](const std::string& name) const { return values.at(name); }
};

class FakeTable : public IndexedTable {
  public:
    using Expression = std::function<void(const FakeRow&, TxbVariant&)>;

    explicit FakeTable(std::string path) : path_(std::move(path)) {}

    // Known expressions; CompileIndexExpression refuses any other text.
    void Define(const std::string& text, Expression e) { expressions_[text] = std::move(e); }
    // The expressions of the reference data set "fox".
    void DefineFoxExpressions();
    // Rows of a reference dump's [records] section.
    void LoadDumpRecords(const std::string& dumpPath);

    std::vector<FakeRow> rows;
    // Used while no row is current (an empty table).
    FakeRow blank;

    // Appends a row and brings the index files up to date.
    void Append(const FakeRow& row, const std::vector<GSobjIndexFile*>& files);
    // Rewrites row n (1-based) and brings the index files up to date.
    void Rewrite(int32_t n, const FakeRow& row, const std::vector<GSobjIndexFile*>& files);

    std::string TablePath() const override { return path_; }
    int32_t RecordCount() override { return static_cast<int32_t>(rows.size()); }
    int32_t CurrentRecordNumber() const override { return current_; }
    bool ExactSetting() const override { return exact; }
    std::unique_ptr<IndexExpression> CompileIndexExpression(const std::string& text,
                                                            int strWidth) override;
    void LoadRecordForBuild(int32_t n) override { current_ = n; }
    bool HasSavedRecord() const override { return hasSaved_; }
    bool RecordModified() const override { return modified_; }
    void WithSavedRecord(const std::function<void()>& work) override;
    bool FieldLayout(const std::string& name, int& width, int& decimals) const override;
    bool HasProductionIndexFlag() const override { return productionFlag; }
    void SetProductionIndexFlag() override { productionFlag = true; }

    const FakeRow& CurrentRow() const;
    void SetCurrent(int32_t n) { current_ = n; }

    bool exact = false;
    bool productionFlag = false;
    // Width and decimals of the fields the expressions read.
    std::map<std::string, std::pair<int, int>> fieldLayouts;

  private:
    std::string path_;
    std::map<std::string, Expression> expressions_;
    int32_t current_ = 0;
    bool hasSaved_ = false, modified_ = false;
    const FakeRow* savedOverride_ = nullptr;
    FakeRow saved_;
};

// Fox data set helpers.
FakeRow FoxRow(int id, const std::string& name, int qty, double amount, int32_t day);
