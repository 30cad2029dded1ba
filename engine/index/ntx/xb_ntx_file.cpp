// A single-order index file: opening or creating it, adding its tag, emptying and rebuilding
// it, and the change counter that shows other workstations' updates.

#include "xb_bytes.h"
#include "xb_filename.h"
#include "xb_indx_lock.h"
#include "xb_ntx.h"
#include "xb_text.h"

using namespace ntx;

namespace {

constexpr size_t kLongestTagName = 16;

// The tag of a file is named after it: its name without folder and extension.
std::string tagNameOf(const std::string& fileName) {
    std::string s = BareFileName(fileName);
    if (s.size() > kLongestTagName) s.resize(kLongestTagName);
    for (char& c : s) c = xbUpperChar(c);
    return s;
}

}  // namespace

GSobjNTXFile::GSobjNTXFile(IndexedTable* table, const std::string& fileName, bool replace,
                           bool create, bool shared, bool readWrite)
    : GSobjIndexFile(table) {
    // A node ends with a key of the node above it on the path.
    nodesStandAlone_ = false;
    OpenIndexDisk(fileName, replace, create, shared, readWrite, ".ntx");
    if (!disk_) return;
    if (create && (replace || KnownSize() == 0)) {
        nextPage_ = 0;
        changeCounter_ = 1;
        opened_ = true;
        return;
    }
    // A header and a root node are the least a valid file holds.
    if (KnownSize() < 2 * kPageSize) {
        corrupted_ = true;
        return;
    }
    auto tag = std::make_unique<GSobjNTXTag>(this, tagNameOf(fileName_));
    try {
        if (!tag->ReadTagHeader()) corrupted_ = true;
    } catch (const EXbError& e) {
        if (e.Code() != XbMsg::IndexCorrupted) throw;
        corrupted_ = true;
    }
    if (corrupted_) return;
    tags_.push_back(std::move(tag));
    ResetPageEnd();
    opened_ = true;
}

GSobjNTXFile::~GSobjNTXFile() {
    try {
        Close();
    } catch (...) {
    }
}

GSobjNTXTag* GSobjNTXFile::Tag() const {
    return tags_.empty() ? nullptr : static_cast<GSobjNTXTag*>(tags_.front().get());
}

int32_t GSobjNTXFile::AllocatePage() {
    if (nextPage_ == -1) ResetPageEnd();
    const int32_t page = nextPage_;
    nextPage_ += kPageSize;
    return page;
}

int32_t GSobjNTXFile::ResetPageEnd() {
    const uint32_t size = KnownSize();
    nextPage_ = static_cast<int32_t>((size + kPageSize - 1) / kPageSize * kPageSize);
    return nextPage_;
}

bool GSobjNTXFile::AddTag(const std::string& name, const std::string& keyExpr,
                          const std::string& forExpr, bool ascending, bool unique) {
    if (!disk_) return false;
    // Everything that can fail is done before the first byte of the file changes.
    auto tag = std::make_unique<GSobjNTXTag>(this, name.empty() ? tagNameOf(fileName_) : name);
    if (!tag->PrepareDefinition(tag->name_, keyExpr, forExpr, ascending, unique)) return false;
    auto keys = tag->CollectKeys();
    WholeFileLock lock(*disk_);
    if (GSobjNTXTag* old = Tag()) old->ReleaseNodes();
    tags_.clear();
    disk_->TruncateAt(0);
    forgetCache();
    nextPage_ = 0;
    changeCounter_ = 1;
    tag->headerOffset_ = AllocatePage();
    GSobjNTXTag* added = tag.get();
    tags_.push_back(std::move(tag));
    added->BuildFromKeys(keys.get());
    opened_ = true;
    corrupted_ = false;
    return true;
}

void GSobjNTXFile::ClearIndexFile() {
    GSobjNTXTag* tag = Tag();
    if (tag == nullptr || !disk_) return;
    WholeFileLock lock(*disk_);
    tag->ReleaseNodes();
    disk_->TruncateAt(2 * kPageSize);
    forgetCache();
    nextPage_ = kPageSize;
    changeCounter_ = 1;
    tag->rootPage_ = tag->WriteEmptyNode();
    tag->headerChanged_ = true;
    tag->WriteTagHeader();
}

void GSobjNTXFile::Reindex() {
    GSobjNTXTag* old = Tag();
    if (old == nullptr || !disk_) return;
    startRebuild();
    // Every key is evaluated before the file is emptied.
    auto tag = std::make_unique<GSobjNTXTag>(this, old->name_);
    if (!tag->PrepareDefinition(old->name_, old->keyExpr_, old->forExpr_, old->ascending_,
                                old->unique_))
        return;
    auto keys = tag->CollectKeys();
    ClearIndexFile();
    WholeFileLock lock(*disk_);
    tags_.clear();
    nextPage_ = 0;
    tag->headerOffset_ = AllocatePage();
    GSobjNTXTag* rebuilt = tag.get();
    tags_.push_back(std::move(tag));
    rebuilt->BuildFromKeys(keys.get());
}

bool GSobjNTXFile::UpdateTags(int32_t recordNumber, bool appended) {
    GSobjNTXTag* tag = Tag();
    if (tag == nullptr) return false;
    // Counted on from the file's value (another workstation may have counted too); the root
    // is taken from the file as well, as the header is written whole.
    uint8_t h[kPageSize / 2];
    if (!ReadPage(0, h, sizeof h)) Corrupted();
    int counter = xbbytes::getLE16(h + 2) + 1;
    if (counter > kCounterLimit || counter < 1) counter = 1;
    changeCounter_ = static_cast<int16_t>(counter);
    tag->rootPage_ = tag->RootPage();
    tag->headerChanged_ = true;
    tag->WriteTagHeader();
    const bool any = GSobjIndexFile::UpdateTags(recordNumber, appended);
    for (const GSobjIndexKeyData& key : tag->TakeDisplaced()) {
        const bool hadChain = tag->HasChain();
        tag->InsertKey(key);
        if (!hadChain) tag->ReleaseNodes();
    }
    return any;
}

bool GSobjNTXFile::ChangedOnDisk() {
    if (!disk_ || !disk_->IsShared() || tags_.empty()) return false;
    uint8_t h[kPageSize / 2];
    if (!ReadPage(0, h, sizeof h)) Corrupted();
    return static_cast<int16_t>(xbbytes::getLE16(h + 2)) != changeCounter_;
}
