#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "xb_progress.h"
#include "xb_variant.h"

class XbDataFolder;

// A compiled key or FOR expression of an index tag, evaluated on the table's current record.
class IndexExpression {
  public:
    virtual ~IndexExpression() = default;
    // The value on the current record: character, numeric, date or logical. False when the
    // expression cannot give a value.
    virtual bool Evaluate(TxbVariant& out) = 0;
};

// What the index layer needs of the table its files belong to. The table handler provides it;
// an index file without a table can still be read and walked.
class IndexedTable {
  public:
    virtual ~IndexedTable() = default;
    virtual std::string TablePath() const = 0;
    // The folder the table is open in (none: its path's).
    virtual std::shared_ptr<XbDataFolder> TableFolder() { return nullptr; }
    virtual int32_t RecordCount() = 0;
    // Whether the table holds record n; a table that others may append to looks again before
    // it says no.
    virtual bool HoldsRecord(int32_t n) { return n >= 1 && n <= RecordCount(); }
    virtual int32_t CurrentRecordNumber() const = 0;
    // A hint that record n will be read soon; it changes nothing and may do nothing.
    virtual void PrefetchRecord(int32_t /*n*/) {}
    // Seeks compare exactly (no key prefix matches).
    virtual bool ExactSetting() const = 0;
    // Compiles against the table's fields; `strWidth` is the width of STR() without one.
    // Raises the expression error for a text that does not compile.
    virtual std::unique_ptr<IndexExpression> CompileIndexExpression(const std::string& text,
                                                                    int strWidth) = 0;
    // Makes record n the current record for a build (deleted records included); the build
    // ends with FinishBuildScan.
    virtual void LoadRecordForBuild(int32_t n) = 0;
    virtual void FinishBuildScan() {}
    // Where the value of `expression` lies in the record bytes when the expression names one
    // character field of the table and nothing else; false for any other expression.
    virtual bool CharacterFieldKey(const std::string& /*expression*/, int& /*offset*/,
                                   int& /*width*/, int& /*recordLength*/) {
        return false;
    }
    // Copies `count` records from record `first` on, as stored (deciphered), one after
    // another into `out`; makes no record current.
    virtual void ReadRecordsForBuild(int32_t /*first*/, int32_t /*count*/, uint8_t* /*out*/) {}
    // The record as last read or written exists; the record buffer was changed since.
    virtual bool HasSavedRecord() const = 0;
    virtual bool RecordModified() const = 0;
    // Runs `work` with the saved (old) record as the current record.
    virtual void WithSavedRecord(const std::function<void()>& work) = 0;
    // Header byte 28 bit 0: the table has a production index.
    virtual bool HasProductionIndexFlag() const = 0;
    virtual void SetProductionIndexFlag() = 0;
    virtual void ReportProgress(XbProgress /*kind*/, int /*position*/, int /*total*/) {}
    // Width and decimals of the table's field `name` (any letter case); false when the table
    // has no such field.
    virtual bool FieldLayout(const std::string& /*name*/, int& /*width*/, int& /*decimals*/) const {
        return false;
    }
    // The table cipher, applied to index pages block by block (512 bytes, the last shorter).
    virtual bool IsEnciphered() const { return false; }
    virtual void DecipherBlock(uint8_t* /*bytes*/, int /*count*/) {}
    virtual void EncipherBlock(uint8_t* /*bytes*/, int /*count*/) {}
};
