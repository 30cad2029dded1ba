/*
 * Locates a table's index files. The production index is named after the table with ".cdx".
 * OpenIndex opens a file only when no slot holds it yet. The tag and file lookups walk the open
 * slots from 1 to kMaxIndexFiles in order.
 */
#include "engine/xb_table_indexes.h"

#include <filesystem>

#include "engine/xb_error.h"
#include "engine/xb_filename.h"

std::string TableWithIndexes::ProductionIndexName() const {
    std::filesystem::path p(FileName());
    // replace_extension swaps or adds the extension, so "/data/JOBS.DBF" gives "/data/JOBS.cdx".
    p.replace_extension(".cdx");
    return p.string();
}

GSobjIndexFile* TableWithIndexes::OpenIndex(const std::string& name) {
    const std::string full = IndexFileName(WithDefaultExtension(name, ".cdx"));
    // FindIndexFile gives 0 for a file that is not open, since slots start at 1.
    if (FindIndexFile(full) == 0) OpenIndexFile(full);
    return IndexFile(FindIndexFile(full));
}

bool TableWithIndexes::OpenProductionIndex() {
    const std::string name = ProductionIndexName();
    if (!GSO_DiskFile(name, true, false).Exists()) return false;
    OpenIndex(name);
    return true;
}

GSobjCDXFile* TableWithIndexes::ProductionIndex() {
    const std::string name = ProductionIndexName();
    if (!GSO_DiskFile(name, true, false).Exists()) {
        GSobjCDXFile made(IndexLink(), name, false, true, false, true);
        if (!made.opened_) throw EXbError(XbMsg::CouldNotCreate, {name});
        // Created exclusively; used from here on with the table's own sharing.
        made.Close();
    }
    // The dynamic_cast gives nullptr when the opened file is not a compound index.
    return dynamic_cast<GSobjCDXFile*>(OpenIndex(name));
}

GSobjIndexTag* TableWithIndexes::FindTag(const std::string& name) const {
    for (GSobjIndexFile* f : Indexes())
        if (GSobjIndexTag* t = f->TagByName(name)) return t;
    return nullptr;
}

std::vector<GSobjIndexFile*> TableWithIndexes::Indexes() const {
    std::vector<GSobjIndexFile*> files;
    for (int slot = 1; slot <= kMaxIndexFiles; ++slot)
        if (GSobjIndexFile* f = IndexFile(slot)) files.push_back(f);
    return files;
}
