#include "xb_table_indexes.h"

#include "xb_data_folder.h"
#include "xb_error.h"
#include "xb_filename.h"

bool TableWithIndexes::besideTable(const std::string& path) const {
    // The folder is the table's from its open on: looking it up changes nothing.
    return const_cast<TableWithIndexes*>(this)->Folder()->ExistsInAnyCase(xbNameOfPath(path));
}

std::string TableWithIndexes::ProductionIndexName() const {
    const std::string cdx = ReplaceExtension(FileName(), ".cdx");
    // A dBase IV table says in its header that it has one; it is the .mdx of the table's name.
    if ((FlagBits() & 1) != 0 && !besideTable(cdx)) {
        const std::string mdx = ReplaceExtension(FileName(), ".mdx");
        if (besideTable(mdx)) return mdx;
    }
    return cdx;
}

GSobjIndexFile* TableWithIndexes::OpenIndex(const std::string& name) {
    const std::string full = IndexFileName(WithDefaultExtension(name, ".cdx"));
    if (FindIndexFile(full) == 0) OpenIndexFile(full);
    return IndexFile(FindIndexFile(full));
}

bool TableWithIndexes::OpenProductionIndex() {
    const std::string name = ProductionIndexName();
    if (!besideTable(name)) return false;
    OpenIndex(name);
    return true;
}

GSobjCDXFile* TableWithIndexes::ProductionIndex() {
    const std::string name = ReplaceExtension(FileName(), ".cdx");
    if (!besideTable(name)) {
        GSobjCDXFile made(IndexLink(), name, false, true, false, true);
        if (!made.IsOpened()) throw EXbError(XbMsg::CouldNotCreate, {name});
        // Created exclusively; used from here on with the table's own sharing.
        made.Close();
    }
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
