#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/xb_cdx.h"
#include "engine/xb_field.h"

// A table with its compound index files, kept up to date on every append and rewrite: every
// index file is locked before the record is written and released after every tag was brought
// up to date (also when the write fails). The tools and benchmarks work through it.
class TableWithIndexes : public GSO_dBaseFld {
public:
    TableWithIndexes(const std::string& fileName, bool shared, bool readWrite,
                     const std::string& password = "");
    ~TableWithIndexes() override;

    // The production index: the table's name with ".cdx".
    std::string ProductionIndexName() const;
    // Opens an index file; "Index file %s is corrupted" for a damaged one, "File %s could not
    // be found" when there is none.
    GSobjCDXFile* OpenIndex(const std::string& name);
    // Opens the production index when it exists; false when there is none.
    bool OpenProductionIndex();
    // The production index, created (empty) when it does not exist yet.
    GSobjCDXFile* ProductionIndex();
    // The first open tag of that name, or nullptr.
    GSobjIndexTag* FindTag(const std::string& name) const;
    const std::vector<std::unique_ptr<GSobjCDXFile>>& Indexes() const { return indexes_; }
    // Writes every index file's pending changes and closes them.
    void CloseIndexes();

    void AppendRecord() override;
    void UpdateRecord(int32_t number) override;
    bool RecordEvent(int code, int32_t value) override;
    bool HasIndexFiles() override { return !indexes_.empty(); }

    // The index layer's view of this table.
    IndexedTable* IndexLink();

    class Link;

private:
    void lockIndexes();
    void unlockIndexes();

    std::unique_ptr<Link> link_;
    std::vector<std::unique_ptr<GSobjCDXFile>> indexes_;
};
