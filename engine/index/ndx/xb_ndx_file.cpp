// A dBase III single-order index file: opening or creating it, adding its tag, emptying and
// rebuilding it. Pages are addressed by number.

#include "xb_filename.h"
#include "xb_indx_lock.h"
#include "xb_ndx.h"
#include "xb_text.h"

using namespace ndx;

namespace {

// The default tag name is the bare file name, upper-cased character by character.
std::string tagNameOf(const std::string& fileName) {
    std::string s = BareFileName(fileName);
    for (char& c : s) c = xbUpperChar(c);
    return s;
}

}  // namespace

// A new or replaced file gets no header yet and starts allocating at page 0, which AddTag takes
// for the header. An existing file needs at least a header page, a root page and a valid header.
// Otherwise it is marked corrupted and left with no tag.
GSobjNDXFile::GSobjNDXFile(IndexedTable* table, const std::string& fileName, bool replace,
                           bool create, bool shared, bool readWrite)
    : GSobjIndexFile(table) {
    OpenIndexDisk(fileName, replace, create, shared, readWrite, ".ndx");
    if (!disk_) return;
    if (create && (replace || KnownSize() == 0)) {
        nextPage_ = 0;
        opened_ = true;
        return;
    }
    // A header and a root node are the least a valid file holds.
    if (KnownSize() < 2 * kPageSize) {
        corrupted_ = true;
        return;
    }
    auto tag = std::make_unique<GSobjNDXTag>(this, tagNameOf(fileName_));
    if (!tag->ReadTagHeader()) {
        corrupted_ = true;
        return;
    }
    tags_.push_back(std::move(tag));
    // Page allocation resumes after the last page of the file.
    ResetPageEnd();
    opened_ = true;
}

GSobjNDXFile::~GSobjNDXFile() {
    // Errors from Close are swallowed, so the destructor never throws.
    try {
        Close();
    } catch (...) {
    }
}

GSobjNDXTag* GSobjNDXFile::Tag() const {
    return tags_.empty() ? nullptr : static_cast<GSobjNDXTag*>(tags_.front().get());
}

int32_t GSobjNDXFile::AllocatePage() {
    // A value of -1 marks an unknown end, which is taken again from the file size.
    if (nextPage_ == -1) ResetPageEnd();
    // The header tells other software where the pages end.
    if (GSobjNDXTag* tag = Tag()) tag->headerChanged_ = true;
    return nextPage_++;
}

int32_t GSobjNDXFile::ResetPageEnd() {
    // Rounds a partial last page up: 1100 bytes give (1100 + 511) / 512 = 3, so page 3 comes next.
    nextPage_ = static_cast<int32_t>((KnownSize() + kPageSize - 1) / kPageSize);
    return nextPage_;
}

bool GSobjNDXFile::ReadPage(int32_t page, void* buffer, int length) {
    if (page < 0) return false;
    return GSobjIndexFile::ReadPage(page * kPageSize, buffer, length);
}

bool GSobjNDXFile::WritePage(int32_t page, const void* buffer, int length) {
    if (page < 0) return false;
    return GSobjIndexFile::WritePage(page * kPageSize, buffer, length);
}

// The for expression and the order are ignored, since the file holds one ascending tag. The file
// is truncated and rebuilt from scratch, with the header at page 0 and nodes from page 1.
bool GSobjNDXFile::AddTag(const std::string& name, const std::string& keyExpr, const std::string&,
                          bool, bool unique) {
    if (!disk_) return false;
    // Everything that can fail is done before the first byte of the file changes.
    auto tag = std::make_unique<GSobjNDXTag>(this, name.empty() ? tagNameOf(fileName_) : name);
    if (!tag->PrepareDefinition(tag->name_, keyExpr, unique)) return false;
    auto keys = tag->CollectKeys();
    WholeFileLock lock(*disk_);
    // The old tag's nodes are released before the tag itself is dropped.
    if (GSobjNDXTag* old = Tag()) old->ReleaseNodes();
    tags_.clear();
    disk_->TruncateAt(0);
    // Cached pages of the truncated file are forgotten so that none is read back.
    forgetCache();
    nextPage_ = 0;
    tag->headerOffset_ = AllocatePage();
    GSobjNDXTag* added = tag.get();
    tags_.push_back(std::move(tag));
    added->BuildFromKeys(keys.get());
    opened_ = true;
    corrupted_ = false;
    return true;
}

// Leaves exactly two pages: the header at page 0 and an all-zero root at page 1, which ReadNode
// reads as a leaf with no keys. Allocation resumes at page 2.
void GSobjNDXFile::ClearIndexFile() {
    GSobjNDXTag* tag = Tag();
    if (tag == nullptr || !disk_) return;
    WholeFileLock lock(*disk_);
    tag->ReleaseNodes();
    disk_->TruncateAt(2 * kPageSize);
    forgetCache();
    tag->rootPage_ = 1;
    nextPage_ = 2;
    tag->headerChanged_ = true;
    tag->WriteTagHeader();
    uint8_t zeros[kPageSize] = {};
    WritePage(1, zeros, kPageSize);
}

void GSobjNDXFile::Reindex() {
    GSobjNDXTag* old = Tag();
    if (old == nullptr || !disk_) return;
    startRebuild();
    // Every key is evaluated before the file is emptied.
    auto tag = std::make_unique<GSobjNDXTag>(this, old->name_);
    // A key expression that gives no value leaves the file as it was.
    if (!tag->PrepareDefinition(old->name_, old->keyExpr_, old->unique_)) return;
    auto keys = tag->CollectKeys();
    ClearIndexFile();
    WholeFileLock lock(*disk_);
    tags_.clear();
    // Allocation restarts at page 1, so the rebuilt tree overwrites the empty root that
    // ClearIndexFile wrote.
    nextPage_ = 1;
    GSobjNDXTag* rebuilt = tag.get();
    tags_.push_back(std::move(tag));
    rebuilt->BuildFromKeys(keys.get());
}
