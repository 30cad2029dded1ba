#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xb_cdx.h"
#include "xb_dbsy.h"

// A table handler with the conveniences of the index tools: the production index by name,
// created when missing, tags found by name and the open compound index files as a list. Index
// locking and the upkeep of every tag on each write are the handler's.
class TableWithIndexes : public GSO_dBHandler {
  public:
    using GSO_dBHandler::GSO_dBHandler;

    // The production index: the table's name with ".cdx", or with ".mdx" when there is no such
    // compound index and the table's header says it has a production index.
    std::string ProductionIndexName() const;
    // Opens an index file ("Index file %s is corrupted" for a damaged one, "File %s could not
    // be found" when there is none); an index file that is open already is given back.
    GSobjIndexFile* OpenIndex(const std::string& name);
    // Opens the production index when it exists; false when there is none.
    bool OpenProductionIndex();
    // The compound production index, created (empty) when it does not exist yet.
    GSobjCDXFile* ProductionIndex();
    // The first open tag of that name, or nullptr.
    GSobjIndexTag* FindTag(const std::string& name) const;
    // The open index files in slot order.
    std::vector<GSobjIndexFile*> Indexes() const;
    // Writes every index file's pending changes and closes them.
    void CloseIndexes() { CloseAllIndexFiles(); }

  private:
    // Whether a file of the name of `path` lies in the folder the table is open in.
    bool besideTable(const std::string& path) const;
};
