// An index file: its tags, its pages on disk and its lock.
#include <algorithm>
#include <cstring>

#include "xb_constants.h"
#include "xb_data_folder.h"
#include "xb_error.h"
#include "xb_file_calls.h"
#include "xb_filename.h"
#include "xb_indx.h"
#include "xb_pending_writes.h"
#include "xb_prefetch.h"
#include "xb_staged_build.h"
#include "xb_text.h"

namespace {

constexpr int kCipherBlock = 512;
constexpr int kCachedPage = 512;
// Pages a file keeps at most (16 MiB); a full cache keeps what it has, the upper levels read
// first among them.
constexpr size_t kMostCachedPages = 32768;
// A write batch goes out in parts of this size, each written straight to the disk.
constexpr size_t kBatchBytes = XbPendingWrites::kDirectBytes;

std::string upper(std::string s) {
    for (char& c : s) c = xbUpperChar(c);
    return s;
}

}  // namespace

GSobjIndexFile::GSobjIndexFile(IndexedTable* table) : table_(table) {}

GSobjIndexFile::~GSobjIndexFile() {
    try {
        Close();
    } catch (...) {
    }
}

void GSobjIndexFile::Close() {
    if (disk_ && !disk_->IsClosed()) {
        FlushChanges();
        disk_->CloseFile();
    }
}

void GSobjIndexFile::Abandon() noexcept {
    tags_.clear();  // a tag frees its nodes without writing them
    forgetCache();
    if (disk_) {
        try {
            disk_->CloseFile();
        } catch (...) {
        }
    }
}

void GSobjIndexFile::Corrupted() const { throw EXbError(XbMsg::IndexCorrupted, {FilePath()}); }

bool GSobjIndexFile::AddTag(const std::string&, const std::string&, const std::string&, bool,
                            bool) {
    return false;
}
bool GSobjIndexFile::DeleteTag(const std::string&) { return false; }
int32_t GSobjIndexFile::AllocatePage() { return -1; }
int32_t GSobjIndexFile::ResetPageEnd() { return -1; }
void GSobjIndexFile::Reindex() {}
bool GSobjIndexFile::ChangedOnDisk() { return false; }

bool GSobjIndexFile::cacheUsable() {
    if (!disk_) return false;
    if (!disk_->IsShared()) return true;
    if (opDepth_ == 0 && lockDepth_ == 0) return false;
    if (validated_) return true;
    int64_t counter = 0;
    std::vector<uint8_t> page;
    int32_t at = 0;
    if (!ReadDiskCounter(counter, page, at)) return false;
    if (counter != seenCounter_) {
        forgetCache();
        seenCounter_ = counter;
    }
    if (page.size() == kCachedPage && at % kCachedPage == 0)
        if (uint8_t* kept = cachePut(static_cast<size_t>(at / kCachedPage), kCachedPage))
            std::memcpy(kept, page.data(), kCachedPage);
    validated_ = true;
    return true;
}

uint8_t* GSobjIndexFile::cachePut(size_t slot, uint32_t valid) {
    if (cache_.size() >= kMostCachedPages && cache_.Find(slot) == nullptr) return nullptr;
    return cache_.Put(slot, valid);
}

bool GSobjIndexFile::readFromDisk(int32_t offset, void* buffer, int length) {
    const uint32_t got =
        disk_->ReadAt(static_cast<uint32_t>(offset), buffer, static_cast<uint32_t>(length));
    if (got != static_cast<uint32_t>(length)) return false;
    if (table_ != nullptr && table_->IsEnciphered()) {
        auto* p = static_cast<uint8_t*>(buffer);
        for (int at = 0; at < length; at += kCipherBlock)
            table_->DecipherBlock(p + at, std::min(kCipherBlock, length - at));
    }
    return true;
}

bool GSobjIndexFile::ReadPage(int32_t offset, void* buffer, int length) {
    if (!disk_ || offset < 0 || length < 0) return false;
    const bool cache = length == kCachedPage && offset % kCachedPage == 0 && cacheUsable();
    if (batching_ && offset >= batchStart_ &&
        static_cast<size_t>(offset - batchStart_) + static_cast<size_t>(length) <= batch_.size()) {
        std::memcpy(buffer, batch_.data() + (offset - batchStart_), static_cast<size_t>(length));
        return true;
    }
    const auto slot = static_cast<size_t>(offset / kCachedPage);
    if (cache) {
        if (const uint8_t* kept = cache_.Find(slot)) {
            std::memcpy(buffer, kept, kCachedPage);
            return true;
        }
    }
    // A full cache takes no more pages: a block read for them would be read in vain.
    if (cache && WrittenAlone() && cache_.size() < kMostCachedPages && readAhead(offset, buffer))
        return true;
    if (!readFromDisk(offset, buffer, length)) return false;
    if (cache)
        if (uint8_t* kept = cachePut(slot, kCachedPage)) std::memcpy(kept, buffer, kCachedPage);
    return true;
}

bool GSobjIndexFile::readAhead(int32_t offset, void* buffer) {
    // A search through a cold index wants pages all over the file: one read per block instead
    // of one per page. Only where no one else writes, so the neighbours stay the file's bytes.
    constexpr int32_t kBlock = 32 * 1024;
    const int32_t start = offset - offset % kBlock;
    const int64_t known = KnownSize();
    const auto length =
        static_cast<int32_t>(std::min<int64_t>(kBlock, known - start)) / kCachedPage * kCachedPage;
    if (length < offset - start + kCachedPage) return false;
    thread_local std::vector<uint8_t> block;
    block.resize(kBlock);
    if (!readFromDisk(start, block.data(), length)) return false;
    for (int32_t at = 0; at < length; at += kCachedPage) {
        const auto slot = static_cast<size_t>((start + at) / kCachedPage);
        if (cache_.Find(slot) != nullptr) continue;
        if (uint8_t* kept = cachePut(slot, kCachedPage))
            std::memcpy(kept, block.data() + at, kCachedPage);
    }
    std::memcpy(buffer, block.data() + (offset - start), kCachedPage);
    return true;
}

const uint8_t* GSobjIndexFile::CachedPage(int32_t offset) {
    if (batching_ || !disk_ || offset < 0 || offset % kCachedPage != 0 || !cacheUsable())
        return nullptr;
    return cache_.Find(static_cast<size_t>(offset / kCachedPage));
}

bool GSobjIndexFile::WritePage(int32_t offset, const void* buffer, int length) {
    if (!disk_ || offset < 0 || length < 0) return false;
    const auto* p = static_cast<const uint8_t*>(buffer);
    if (knownSize_ >= 0) knownSize_ = std::max<int64_t>(knownSize_, int64_t{offset} + length);
    if (!decoded_.empty())
        for (int32_t at = offset - offset % kCachedPage; at < offset + length; at += kCachedPage)
            if (DecodedNode* d = decodedAt(at)) {
                d->present = false;
                d->keys.clear();
            }
    if (!cache_.empty() && length == kCachedPage && !batching_ && disk_->UndoLog() &&
        (!disk_->IsShared() || validated_) && !(table_ != nullptr && table_->IsEnciphered())) {
        // The page as the file holds it: the undo of the change need not read it back.
        if (offset % kCachedPage == 0)
            if (const uint8_t* kept = cache_.Find(static_cast<size_t>(offset / kCachedPage)))
                disk_->UndoLog()->Known(*disk_, static_cast<uint32_t>(offset), kept, kCachedPage);
    }
    if (!cache_.empty()) {
        // Keep cached pages equal to the file: replace a whole page, forget partly written ones.
        for (int32_t at = offset - offset % kCachedPage; at < offset + length; at += kCachedPage) {
            const auto slot = static_cast<size_t>(at / kCachedPage);
            uint8_t* kept = cache_.Find(slot);
            if (kept == nullptr) continue;
            if (at >= offset && at + kCachedPage <= offset + length)
                std::memcpy(kept, p + (at - offset), kCachedPage);
            else
                cache_.Erase(slot);
        }
    }
    if (batching_ && offset >= batchStart_) {
        const size_t at = static_cast<size_t>(offset - batchStart_);
        if (batch_.size() < at + static_cast<size_t>(length)) {
            if (batch_.capacity() < at + static_cast<size_t>(length))
                batch_.reserve(std::max(batch_.capacity() * 2, at + static_cast<size_t>(length)));
            batch_.resize(at + static_cast<size_t>(length));
        }
        std::memcpy(batch_.data() + at, p, static_cast<size_t>(length));
        if (batch_.size() >= kBatchBytes) {
            // Out in parts: a build's memory stays bounded. Pages taken earlier and written
            // later go to the file one by one.
            writeThrough(batchStart_, batch_.data(), static_cast<int>(batch_.size()));
            batchStart_ += static_cast<int32_t>(batch_.size());
            batch_.clear();
        }
        return true;
    }
    writeThrough(offset, p, length);
    return true;
}

void GSobjIndexFile::writeThrough(int32_t offset, const uint8_t* p, int length) {
    if (table_ != nullptr && table_->IsEnciphered()) {
        std::vector<uint8_t> copy(p, p + length);
        for (int at = 0; at < length; at += kCipherBlock)
            table_->EncipherBlock(copy.data() + at, std::min(kCipherBlock, length - at));
        disk_->WriteAt(static_cast<uint32_t>(offset), copy.data(), static_cast<uint32_t>(length));
    } else {
        disk_->WriteAt(static_cast<uint32_t>(offset), p, static_cast<uint32_t>(length));
    }
}

void GSobjIndexFile::BeginWriteBatch() {
    batching_ = true;
    batchStart_ = static_cast<int32_t>(KnownSize());
    batch_.clear();
    batch_.reserve(kBatchBytes + kCachedPage);
}

void GSobjIndexFile::EndWriteBatch() {
    batching_ = false;
    std::vector<uint8_t> pages;
    pages.swap(batch_);
    if (!pages.empty()) writeThrough(batchStart_, pages.data(), static_cast<int>(pages.size()));
}

GSobjIndexFile::DecodedNode* GSobjIndexFile::decodedAt(int32_t offset) {
    if (offset < 0 || offset % kCachedPage != 0) return nullptr;
    const auto slot = static_cast<size_t>(offset / kCachedPage);
    return slot < decoded_.size() ? &decoded_[slot] : nullptr;
}

bool GSobjIndexFile::TakeDecoded(int32_t page, GSobjIndexKey& node) {
    if (!nodesStandAlone_ || decoded_.empty() || !cacheUsable()) return false;
    DecodedNode* found = decodedAt(ByteOffsetOf(page));
    if (found == nullptr || !found->present) return false;
    // The entry stays (empty) for the node's return: no allocation either way.
    DecodedNode& d = *found;
    node.keys_.swap(d.keys);
    node.left_ = d.left;
    node.right_ = d.right;
    node.NodeType_ = d.nodeType;
    node.packing_ = d.packing;
    node.foreignAttributes_ = d.foreignAttributes;
    d.present = false;
    return true;
}

void GSobjIndexFile::PrefetchNode(int32_t page, bool deep) const {
    if (!WrittenAlone()) return;
    const int32_t offset = ByteOffsetOf(page);
    if (offset < 0 || offset % kCachedPage != 0) return;
    const auto slot = static_cast<size_t>(offset / kCachedPage);
    if (slot < decoded_.size()) {
        const DecodedNode& d = decoded_[slot];
        if (!deep) {
            __builtin_prefetch(&d);
            return;
        }
        if (d.present) {
            XbPrefetchBytes(d.keys.data(), d.keys.size() * sizeof(GSobjIndexKeyData));
            return;
        }
    }
    if (!deep) return;
    uint32_t valid = 0;
    if (const uint8_t* bytes = cache_.Find(slot, valid)) XbPrefetchBytes(bytes, valid);
}

void GSobjIndexFile::KeepDecoded(GSobjIndexKey& node) {
    // A node read before the cache was last dropped may be older than the file.
    if (!nodesStandAlone_ || node.generation_ < 0 || node.generation_ != generation_ ||
        node.page_ <= 0 || ByteOffsetOf(node.page_) < 0)
        return;
    const int32_t offset = ByteOffsetOf(node.page_);
    // Pages past the first 256 MiB of an index are not kept (the slots would outgrow them).
    constexpr size_t kMostSlots = size_t{1} << 19;
    if (offset % kCachedPage != 0 || static_cast<size_t>(offset / kCachedPage) >= kMostSlots)
        return;
    const auto slot = static_cast<size_t>(offset / kCachedPage);
    constexpr size_t kMostNodes = 8192;
    if (decodedNodes_ >= kMostNodes) {
        decoded_.clear();
        decodedNodes_ = 0;
    }
    if (slot >= decoded_.size()) decoded_.resize(slot + 1);
    DecodedNode& d = decoded_[slot];
    if (!d.used) {
        d.used = true;
        ++decodedNodes_;
    }
    d.keys.swap(node.keys_);
    d.present = true;
    d.left = node.left_;
    d.right = node.right_;
    d.nodeType = node.NodeType_;
    d.packing = node.packing_;
    d.foreignAttributes = node.foreignAttributes_;
}

uint32_t GSobjIndexFile::KnownSize() {
    if (!disk_) return 0;
    if (!WrittenAlone()) {
        knownSize_ = std::max<int64_t>(disk_->SizeOfFile(), batching_ ? knownSize_ : 0);
        return static_cast<uint32_t>(knownSize_);
    }
    if (knownSize_ < 0) knownSize_ = disk_->SizeOfFile();
    return static_cast<uint32_t>(knownSize_);
}

bool GSobjIndexFile::WithinFile(int64_t offset, int64_t length) {
    if (!disk_ || offset < 0) return false;
    if (knownSize_ >= 0 && offset + length <= knownSize_) return true;
    knownSize_ = disk_->SizeOfFile();
    return offset + length <= knownSize_;
}

void GSobjIndexFile::RenameIndexFile(const std::string& newName) {
    if (!disk_) return;
    const std::string oldPath = disk_->FileName();
    std::string target = ReplaceExtension(newName, FileExtension(oldPath));
    if (FileNamePart(target) == target) target = InFolderOf(oldPath, target);
    disk_->RenameTo(target);
    fileName_ = FileNamePart(target);
}

bool GSobjIndexFile::UpdateTags(int32_t recordNumber, bool appended) {
    nextPage_ = -1;  // pages are placed from the file's size as it is now
    bool any = false;
    for (auto& tag : tags_)
        if (tag->UpdateTagForRecord(recordNumber, appended)) any = true;
    return any;
}

void GSobjIndexFile::SetLockProtocol(TxbLokProtocol protocol) {
    lockLayout_ = xbLockLayoutOf(protocol);
    // A value that names no protocol locks as the default one does.
    if (!lockLayout_.valid) lockLayout_ = xbLockLayoutOf(TxbLokProtocol::Default);
}

void GSobjIndexFile::Reencipher(const std::string& target) {
    if (!disk_) return;
    GSO_DiskFile out(target, false, true);
    out.UseFolder(disk_->Folder());  // a staged name beside the file
    out.CreateNew();
    const uint32_t size = disk_->SizeOfFile();
    constexpr uint32_t kChunk = 128 * kCipherBlock;
    std::vector<uint8_t> bytes(kChunk);
    for (uint32_t at = 0; at < size; at += kChunk) {
        const uint32_t n = std::min(kChunk, size - at);
        if (disk_->ReadAt(at, bytes.data(), n) != n) Corrupted();
        // Keys are applied whatever the table is now: a plain file has the empty read key and
        // a file made plain the empty write key, under which the cipher changes nothing.
        for (uint32_t b = 0; table_ != nullptr && b < n; b += kCipherBlock) {
            const int length = static_cast<int>(std::min<uint32_t>(kCipherBlock, n - b));
            table_->DecipherBlock(bytes.data() + b, length);
            table_->EncipherBlock(bytes.data() + b, length);
        }
        out.WriteAt(at, bytes.data(), n);
    }
    out.FlushFile();
    out.CloseFile();
}

void GSobjIndexFile::OpenIndexDisk(const std::string& name, bool replace, bool create, bool shared,
                                   bool readWrite, const std::string& defaultExtension) {
    // A name with a folder of its own ("Q:\\Data\\JOB.CDX") is mapped to a local path as the
    // A name with a folder of its own ("Q:\Data\JOB.CDX") is mapped to a local path as the
    const std::string given = xbTrimSpaces(name);
    const bool ownFolder = given.find_first_of("\\/:") != std::string::npos;
    std::string path = ownFolder ? xbExpandFileName(given) : given;
    if (FileExtension(path).empty()) path += defaultExtension;
    fileName_ = FileNamePart(path);
    if (!ownFolder && table_ != nullptr) path = InFolderOf(table_->TablePath(), path);
    disk_.reset();
    // An index beside the table lies in the folder the table is open in.
    const auto folder =
        table_ != nullptr && xbFolderOfPath(path) == xbFolderOfPath(table_->TablePath())
            ? table_->TableFolder()
            : nullptr;
    auto disk = std::make_unique<GSO_DiskFile>(path, shared, readWrite);
    if (folder) disk->UseFolder(folder);
    // What killed builds of the file left beside it goes with its next open, whoever opens it.
    try {
        xbRemoveDeadBuilds(*disk->Folder(), xbNameOfPath(disk->FileName()));
    } catch (const EXbError&) {
        // No folder to look in: the open says so.
    }
    if (create && !disk->Exists()) {
        disk = std::make_unique<GSO_DiskFile>(path, false, true);
        if (folder) disk->UseFolder(folder);
        disk->CreateNew();
    } else if (create && replace) {
        // Emptied only through an exclusive open of a file with no other name.
        disk = std::make_unique<GSO_DiskFile>(path, false, true);
        if (folder) disk->UseFolder(folder);
        disk->OpenExisting();
        disk->TruncateAt(0);
    } else if (disk->Exists()) {
        disk->OpenExisting();
    } else {
        return;
    }
    disk_ = std::move(disk);
}

bool GSobjIndexFile::LockIndexFile() {
    if (!disk_) return false;
    if (!disk_->IsShared()) return true;
    if (lockDepth_ > 0) {
        ++lockDepth_;
        return true;
    }
    const uint64_t offset = lockLayout_.fileLockOffset, length = lockLayout_.fileLockLength;
    for (int attempt = 0; attempt < xb::kLockAttempts; ++attempt) {
        if (disk_->LockRange(offset, length)) {
            lockDepth_ = 1;
            lockTaken_ = true;
            validated_ = false;  // checked again, now that nobody else can change the file
            return true;
        }
        xbPause(xb::kLockWaitStepMs);
    }
    throw EXbError(XbMsg::CanNotLock, {disk_->FileName()});
}

void GSobjIndexFile::UnlockIndexFile() {
    if (!disk_ || !lockTaken_) return;
    if (--lockDepth_ > 0) return;
    // Another workstation may change these nodes as soon as the lock is gone.
    try {
        FlushChanges();
    } catch (...) {
        lockTaken_ = false;
        lockDepth_ = 0;
        disk_->ReleaseLock();
        throw;
    }
    lockTaken_ = false;
    validated_ = false;
    disk_->ReleaseLock();
}

void GSobjIndexFile::FlushChanges() {
    for (auto& tag : tags_)
        if (tag->HasChain() || tag->headerChanged_) tag->ReleaseNodes();
}

void GSobjIndexFile::MarkProductionIndex() {
    if (table_ == nullptr || !disk_ || table_->HasProductionIndexFlag()) return;
    const std::string tablePath = table_->TablePath();
    const std::string mine = ReplaceExtension(disk_->FileName(), FileExtension(tablePath));
    if (upper(mine) == upper(tablePath)) table_->SetProductionIndexFlag();
}

bool GSobjIndexFile::SameIndexFile(const std::string& path) const {
    return upper(FileNamePart(path)) == upper(fileName_);
}

GSobjIndexTag* GSobjIndexFile::TagByName(const std::string& name) const {
    const std::string want = upper(xbTrimSpaces(name));
    for (const auto& tag : tags_)
        if (upper(tag->name_) == want) return tag.get();
    return nullptr;
}

GSobjIndexTag* GSobjIndexFile::TagByIndex(int n) const {
    if (n < 0 || n >= TagCount()) return nullptr;
    return tags_[static_cast<size_t>(n)].get();
}

void GSobjIndexFile::RemoveTag(GSobjIndexTag* tag) {
    for (auto it = tags_.begin(); it != tags_.end(); ++it)
        if (it->get() == tag) {
            tags_.erase(it);
            return;
        }
}
