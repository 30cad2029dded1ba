// A compound index file: opening or creating it, its tag directory, adding, replacing and
// deleting tags, rebuilding the whole file and the change counter.

#include "xb_cdx.h"
#include "xb_error.h"
#include "xb_indx_lock.h"
#include "xb_text.h"

using namespace cdx;

namespace {

// The directory's header and root leaf are the least a valid file holds.
constexpr uint32_t kSmallestFile = kHeaderSize + kPageSize;

// Tag names are held in upper case with every space dropped, so "my tag" becomes "MYTAG".
std::string upperName(const std::string& name) {
    std::string s;
    for (char c : name)
        if (c != ' ') s += xbUpperChar(c);
    return s;
}

}  // namespace

GSobjCDXFile::GSobjCDXFile(IndexedTable* table, const std::string& fileName, bool replace,
                           bool create, bool shared, bool readWrite)
    : GSobjIndexFile(table) {
    // Equal keys in this format are expected in rising record number, which the tag check relies
    // on.
    recordOrdered_ = true;
    // opening_ is cleared on both normal ways out of the constructor.
    opening_ = true;
    OpenIndexDisk(fileName, replace, create, shared, readWrite, ".cdx");
    // A file that could not be opened or created gets no directory and stays unopened.
    if (!disk_) {
        opening_ = false;
        return;
    }
    try {
        // A new empty file, or one being replaced, gets a fresh directory; any other file is read
        // in.
        if (create && (replace || KnownSize() == 0))
            makeDirectory();
        else
            openExisting();
    } catch (const EXbError& e) {
        // Only corruption is absorbed, leaving the file unopened with corrupted_ set; any other
        // error leaves the constructor.
        if (e.Code() != XbMsg::IndexCorrupted) throw;
        corrupted_ = true;
    }
    if (!corrupted_) MarkProductionIndex();
    opened_ = !corrupted_;
    opening_ = false;
}

// Close may raise, and a destructor must not, so its errors are dropped. The tags are released
// only after closing.
GSobjCDXFile::~GSobjCDXFile() {
    try {
        Close();
    } catch (...) {
    }
    for (auto& tag : tags_) tag.reset();
}

void GSobjCDXFile::openExisting() {
    const uint32_t size = KnownSize();
    // Too short to hold a directory: damaged, not new (its tags must not be lost silently).
    if (size < kSmallestFile) Corrupted();
    directory_ = std::make_unique<GSobjCDXTag>(this, 0, "");
    if (corrupted_) return;
    directory_->options_ = kDirectoryOptions;
    // Taking the page end from the file's size makes later pages go past the current end.
    ResetPageEnd();
    directory_->ResetPosition(0);
    // Each directory entry gives a tag's name and, as its record number, the tag's header offset.
    // The walk ends at the last entry, on corruption, or at record number 0.
    while (!directory_->EOF_ && !corrupted_ && directory_->currentKey_.recordNumber_ != 0) {
        const GSobjIndexKeyData& key = directory_->currentKey_;
        const int32_t offset = key.recordNumber_;
        // A header offset must lie past the file header, sit on a page boundary and keep the whole
        // tag header inside the file.
        if (offset < static_cast<int32_t>(kHeaderSize) || offset % kPageSize != 0 ||
            static_cast<uint32_t>(offset) + kHeaderSize > size)
            Corrupted();
        auto tag = std::make_unique<GSobjCDXTag>(this, offset, upperName(key.AsText()));
        if (corrupted_) break;
        tags_.push_back(std::move(tag));
        directory_->Navigate(xbgo::kNext);
    }
    directory_->ReleaseNodes();
}

void GSobjCDXFile::makeDirectory() {
    // Starting at 0 makes the new directory's header take the first pages of the file.
    nextPage_ = 0;
    directory_ = std::make_unique<GSobjCDXTag>(this, -1, "");
    directory_->options_ = kDirectoryOptions;
    directory_->DefineTag("", "", "", true, false);
}

int32_t GSobjCDXFile::AllocatePage() {
    // -1 means the end is unknown, so it is taken again from the file's size.
    if (nextPage_ == -1) ResetPageEnd();
    const int32_t page = nextPage_;
    nextPage_ += kPageSize;
    return page;
}

int32_t GSobjCDXFile::ResetPageEnd() {
    const uint32_t size = KnownSize();
    // Rounds the size up to whole pages; one page plus one byte gives the offset of the third
    // page.
    nextPage_ = static_cast<int32_t>((size + kPageSize - 1) / kPageSize * kPageSize);
    return nextPage_;
}

void GSobjCDXFile::FlushChanges() {
    GSobjIndexFile::FlushChanges();
    // The base flush writes the nodes before the counter is raised by the pending updates.
    if (pendingChanges_ > 0 && directory_) {
        writeChangeCounter(pendingChanges_);
        pendingChanges_ = 0;
    }
    if (directory_ && (directory_->HasChain() || directory_->headerChanged_))
        directory_->ReleaseNodes();
}

void GSobjCDXFile::removeDirectoryEntry(GSobjIndexTag* tag) {
    GSobjIndexKeyData key;
    key.SetText(tag->Name());
    key.recordNumber_ = key.link_ = tag->HeaderOffset();
    directory_->ResetPosition(2);
    directory_->EncodeKey(key, true);
    // Only an entry matching both name and header offset is deleted; when none matches, nothing
    // changes.
    if (directory_->SearchKey(directory_->root_.get(), key.link_, key, -1) == 0)
        directory_->DeleteCurrent(directory_->Deepest());
    directory_->ReleaseNodes();
}

void GSobjCDXFile::addDirectoryEntry(GSobjCDXTag* tag) {
    GSobjIndexKeyData key;
    key.SetText(tag->name_);
    key.recordNumber_ = key.link_ = tag->headerOffset_;
    directory_->InsertKey(key);
    directory_->ReleaseNodes();
}

bool GSobjCDXFile::AddTag(const std::string& name, const std::string& keyExpr,
                          const std::string& forExpr, bool ascending, bool unique) {
    const std::string tagName = upperName(name);
    // The length is checked on the upper-case name without spaces.
    if (tagName.empty() || tagName.size() > static_cast<size_t>(kDirectoryKeyLength))
        throw EXbError(XbMsg::TagNameLength, {name});
    if (!disk_ || !directory_) return false;
    IndexLockGuard lock(*this);
    // The page end is read again under the lock, since another writer may have grown the file.
    nextPage_ = -1;
    // Everything that can fail is done before the first byte of the file changes.
    auto tag = std::make_unique<GSobjCDXTag>(this, GSobjCDXTag::kUnplaced, tagName);
    tag->collationCode_ = kCollationMachine;
    tag->PrepareDefinition(tagName, keyExpr, forExpr, ascending, unique);
    auto keys = tag->CollectKeys();
    FlushChanges();
    // A tag of the same name is replaced, but only after the new keys have been collected without
    // error.
    if (GSobjIndexTag* old = TagByName(tagName)) {
        removeDirectoryEntry(old);
        RemoveTag(old);
    }
    GSobjCDXTag* added = tag.get();
    tags_.push_back(std::move(tag));
    added->BuildFromKeys(keys.get());
    addDirectoryEntry(added);
    FlushChanges();
    return true;
}

bool GSobjCDXFile::DeleteTag(const std::string& name) {
    GSobjIndexTag* tag = TagByName(name);
    if (tag == nullptr || !directory_) return false;
    {
        IndexLockGuard lock(*this);
        FlushChanges();
        removeDirectoryEntry(tag);
        RemoveTag(tag);
        FlushChanges();
    }
    // Deleting the last tag rebuilds the file, leaving only an empty directory.
    if (tags_.empty()) Reindex();
    return true;
}

void GSobjCDXFile::Reindex() {
    if (!disk_) return;
    WholeFileLock lock(*disk_);
    startRebuild();
    // Every key of every tag is evaluated before the file is emptied.
    struct Rebuilt {
        std::unique_ptr<GSobjCDXTag> tag;
        std::unique_ptr<GSobjSortCDX> keys;
    };
    std::vector<Rebuilt> rebuilt;
    // Each tag is defined afresh from the old tag's texts and flags with the machine collation, so
    // a tag built in another order is rebuilt in this one.
    for (const auto& old : tags_) {
        Rebuilt r;
        r.tag = std::make_unique<GSobjCDXTag>(this, GSobjCDXTag::kUnplaced, old->Name());
        r.tag->collationCode_ = kCollationMachine;
        r.tag->PrepareDefinition(old->Name(), old->KeyExprText(), old->ForExprText(),
                                 old->IsAscending(), old->IsUnique());
        r.keys = r.tag->CollectKeys();
        rebuilt.push_back(std::move(r));
    }
    FlushChanges();
    tags_.clear();
    directory_.reset();
    // The file is emptied and its page cache dropped, so the fresh directory takes the first
    // pages.
    disk_->TruncateAt(0);
    forgetCache();
    makeDirectory();
    for (Rebuilt& r : rebuilt) {
        GSobjCDXTag* tag = r.tag.get();
        tags_.push_back(std::move(r.tag));
        tag->BuildFromKeys(r.keys.get());
        addDirectoryEntry(tag);
    }
    FlushChanges();
}

bool GSobjCDXFile::UpdateTags(int32_t recordNumber, bool appended) {
    const bool any = GSobjIndexFile::UpdateTags(recordNumber, appended);
    // One change is counted per record update that touched any tag, however many tags it touched.
    if (any) ++pendingChanges_;
    return any;
}

void GSobjCDXFile::writeChangeCounter(int32_t changes) {
    uint8_t page[kPageSize];
    if (!ReadPage(0, page, kPageSize)) Corrupted();
    // Counted on from the file's value, so that every workstation's change shows.
    const int32_t counter = static_cast<int32_t>(Get32(page + 8)) + changes;
    Put32(page + 8, static_cast<uint32_t>(counter));
    WritePage(0, page, kPageSize);
    // The directory keeps the written value, which ChangedOnDisk compares against.
    if (directory_) directory_->changeCounter_ = counter;
    counterWritten(static_cast<uint32_t>(counter));
}

bool GSobjCDXFile::ChangedOnDisk() {
    // An unshared file, or one without a directory, is never reported as changed.
    if (!disk_ || !disk_->IsShared() || !directory_) return false;
    uint8_t page[kPageSize];
    // The counter at byte 8 of page 0 is read with readFromDisk, not ReadPage.
    if (!readFromDisk(0, page, kPageSize)) Corrupted();
    return static_cast<int32_t>(Get32(page + 8)) != directory_->changeCounter_;
}

bool GSobjCDXFile::ReadDiskCounter(int64_t& counter, std::vector<uint8_t>& page,
                                   int32_t& pageOffset) {
    page.resize(kPageSize);
    // A failed read gives false and leaves counter and pageOffset unset.
    if (!readFromDisk(0, page.data(), kPageSize)) return false;
    counter = Get32(page.data() + 8);
    pageOffset = 0;
    return true;
}
