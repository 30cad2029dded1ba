#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xb_disk.h"

// Writers of new, empty tables (always plain, never enciphered). Add the fields in order with
// AddFieldDesc, then call WriteNewTable: it writes the table file and, when a memo field was
// added, the empty memo file beside it. GSO_DBFBuild writes dBase III tables with .DBT memo
// files; GSO_DB4Build and GSO_DBFoxBuild differ in the memo version byte and memo file.
class GSO_DBFBuild {
  public:
    explicit GSO_DBFBuild(const std::string& fileName);
    virtual ~GSO_DBFBuild();
    GSO_DBFBuild(const GSO_DBFBuild&) = delete;
    GSO_DBFBuild& operator=(const GSO_DBFBuild&) = delete;

    // Writes the table (and its memo file) as new files: an existing file of either name fails
    // "Could not create file %s" and nothing of the table is left, unless ReplaceExisting
    // was called, when each file is written under a name of its own and renamed over.
    virtual void WriteNewTable();
    void ReplaceExisting() { replace_ = true; }
    // The table name a dBase memo file's header holds: that of `fileName`, for a table written
    // under a staged name that is renamed to `fileName` later.
    void NameInMemo(const std::string& fileName);
    // Name in capitals cut to 10 characters; widths fixed by type (B, G, M 10; D 8; L 1);
    // a C field keeps widths above 255 in its decimals byte. An empty name adds nothing.
    virtual void AddFieldDesc(const std::string& name, char type, int width, int decimals);
    virtual void WriteTableFile();
    virtual void WriteMemoFile();

    const std::string& FileName() const { return fileName_; }
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    uint32_t RecordLength() const { return recordLength_; }
    bool HasMemo() const { return hasMemo_; }
    bool Written() const { return written_; }

  protected:
    GSO_DBFBuild(const std::string& fileName, uint8_t memoVersion);
    // Makes `name` new (or, replacing, renames a new file over it) with `bytes` in it.
    void writeNewFile(const std::string& name, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> dbtHeader(size_t size) const;

    std::vector<std::array<uint8_t, 32>> fields_;
    uint8_t plainVersion_ = 0x03;
    uint8_t memoVersion_;
    std::string fileName_;
    bool hasMemo_ = false;
    uint32_t recordLength_ = 1;  // the deletion mark
    std::string tableName_;
    bool written_ = false;
    bool replace_ = false;
    uint64_t tableMade_ = 0;  // the file number of the table file made, until it is whole
};

// dBase IV tables (0x8B) with a dBase IV memo file.
class GSO_DB4Build : public GSO_DBFBuild {
  public:
    explicit GSO_DB4Build(const std::string& fileName);
    void WriteMemoFile() override;
};

// FoxPro 2 tables (0xF5) with an .fpt memo file: the form of every table the system creates.
class GSO_DBFoxBuild : public GSO_DBFBuild {
  public:
    explicit GSO_DBFoxBuild(const std::string& fileName);
    void WriteMemoFile() override;
};
