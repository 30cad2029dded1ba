// A multiple-index file: opening or creating it, its header and tag table, adding, replacing and
// deleting tags, and rebuilding the whole file.
#include <algorithm>
#include <cstring>
#include <limits>

#include "xb_bytes.h"
#include "xb_date.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_indx_lock.h"
#include "xb_mdx.h"
#include "xb_text.h"

using namespace mdx;
using namespace xbbytes;

namespace {

constexpr uint8_t kVersion = 2;
constexpr uint8_t kTagEntryMark = 2;
constexpr int kTagNameAt = 4;
constexpr int kTagLinkAt = 17;
constexpr int kTagMarkAt = 19;
constexpr int kTagTypeAt = 20;
constexpr int kLargestBlock = 32768;

std::string upper(std::string s) {
    for (char& c : s) c = xbUpperChar(c);
    return s;
}

void putDate(uint8_t* at) {
    int year, month, day;
    xbDate().DayToParts(xbDate().TodayDay(), year, month, day);
    at[0] = static_cast<uint8_t>(year % 100);
    at[1] = static_cast<uint8_t>(month);
    at[2] = static_cast<uint8_t>(day);
}

// The table's name as the header keeps it: no folder, no extension, at most 8 characters.
std::string headerName(const std::string& path) {
    std::string s = BareFileName(path);
    if (s.size() > static_cast<size_t>(kTableNameLength)) s.resize(kTableNameLength);
    return s;
}

}  // namespace

// Opens the disk file, then either writes a fresh header or reads the existing one and its tags;
// only an index-corruption error is caught here, and any other error leaves the constructor.
GSobjMDXFile::GSobjMDXFile(IndexedTable* table, const std::string& fileName, bool replace,
                           bool create, bool shared, bool readWrite)
    : GSobjIndexFile(table) {
    OpenIndexDisk(fileName, replace, create, shared, readWrite, ".mdx");
    if (!disk_) return;
    try {
        // A new header is written when creating over a replaced or zero-length file; a file that
        // already has bytes is read instead, so its tags are kept.
        if (create && (replace || KnownSize() == 0))
            createHeader();
        else
            openExisting();
    } catch (const EXbError& e) {
        if (e.Code() != XbMsg::IndexCorrupted) throw;
        corrupted_ = true;
    }
    // A corrupted file keeps no tags, even ones read before the damage was found, and is never
    // marked opened.
    if (corrupted_) {
        tags_.clear();
        return;
    }
    MarkProductionIndex();
    opened_ = true;
}

// Errors from closing are swallowed because a destructor must not throw.
GSobjMDXFile::~GSobjMDXFile() {
    try {
        Close();
    } catch (...) {
    }
}

// Resets the layout to the defaults, since a replaced file may have been opened with another block
// size before.
void GSobjMDXFile::createHeader() {
    blockSize_ = kBlockSize;
    headerSize_ = kHeaderSize;
    unitsPerBlock_ = kUnitsPerBlock;
    entrySlots_ = kEntrySlots;
    std::vector<uint8_t> h(static_cast<size_t>(headerSize_), 0);
    h[0] = kVersion;
    putDate(h.data() + kChangeDateAt);
    putDate(h.data() + kCreationDateAt);
    if (table_ != nullptr) {
        const std::string name = headerName(table_->TablePath());
        std::memcpy(h.data() + kTableNameAt, name.data(), name.size());
    }
    putLE16(h.data() + kUnitsAt, static_cast<uint16_t>(unitsPerBlock_));
    putLE16(h.data() + kBlockBytesAt, static_cast<uint16_t>(blockSize_));
    h[24] = 1;
    h[25] = static_cast<uint8_t>(entrySlots_);
    putLE16(h.data() + kEntrySizeAt, kTagEntrySize);
    // The next free page starts right after the header: 2048 / 512 = page 4.
    putLE32(h.data() + kNextFreeAt, static_cast<uint32_t>(FirstBlockPage()));
    WritePage(0, h.data(), headerSize_);
    nextPage_ = FirstBlockPage();
}

void GSobjMDXFile::openExisting() {
    const uint32_t size = KnownSize();
    // Too short to hold a header: damaged, not new (its tags must not be lost silently).
    if (size < static_cast<uint32_t>(kTagEntriesAt + kTagEntrySize)) Corrupted();
    uint8_t first[kUnit];
    if (!ReadPage(0, first, kUnit)) Corrupted();
    // Accepts only whole blocks of at least two units, up to 32768 bytes: 2 units means 1024
    // bytes, while 2 units with 1000 bytes is rejected.
    const int units = getLE16(first + kUnitsAt), bytes = getLE16(first + kBlockBytesAt);
    if (units < kUnitsPerBlock || bytes != units * kUnit || bytes > kLargestBlock) Corrupted();
    if (getLE16(first + kEntrySizeAt) != kTagEntrySize) Corrupted();
    // The header spans as many blocks as a block has units: 2 × 1024 = 2048 bytes.
    const int64_t headerSize = int64_t{units} * bytes;
    if (headerSize > size) Corrupted();
    unitsPerBlock_ = units;
    blockSize_ = bytes;
    headerSize_ = static_cast<int>(headerSize);
    entrySlots_ = first[25];
    const int count = getLE16(first + kTagCountAt);
    // Entry 0 and every counted entry must lie inside the header: 47 tags need 512 + 48 × 32 =
    // 2048 bytes.
    if (kTagEntriesAt + int64_t{count + 1} * kTagEntrySize > headerSize_) Corrupted();
    std::vector<uint8_t> h(static_cast<size_t>(headerSize_));
    if (!ReadPage(0, h.data(), headerSize_)) Corrupted();
    // Page allocation goes on from the end of the file as it is now.
    ResetPageEnd();
    for (int i = 1; i <= count && !corrupted_; ++i) {
        const uint8_t* e = h.data() + kTagEntriesAt + kTagEntrySize * i;
        // A name must end with a zero byte before the link at offset 17, or the file counts as
        // corrupted.
        const void* end = std::memchr(e + kTagNameAt, 0, kTagLinkAt - kTagNameAt);
        if (end == nullptr) Corrupted();
        const std::string name(
            reinterpret_cast<const char*>(e + kTagNameAt),
            static_cast<size_t>(static_cast<const uint8_t*>(end) - (e + kTagNameAt)));
        // The entry's first four bytes give the page of the tag's header block.
        const auto page = static_cast<int32_t>(getLE32(e));
        tags_.push_back(std::make_unique<GSobjMDXTag>(this, page, upper(name)));
    }
}

// A next page of -1 means unknown, and it is then taken again from the file size; each call moves
// on by one block, so with 2 units per block page 4 is followed by page 6.
int32_t GSobjMDXFile::AllocatePage() {
    if (nextPage_ == -1) ResetPageEnd();
    const int32_t page = nextPage_;
    nextPage_ += unitsPerBlock_;
    return page;
}

int32_t GSobjMDXFile::ResetPageEnd() {
    // Rounds the file size up to whole units: 2049 bytes give page 5.
    nextPage_ = static_cast<int32_t>((KnownSize() + kUnit - 1) / kUnit);
    return nextPage_;
}

bool GSobjMDXFile::ReadPage(int32_t page, void* buffer, int length) {
    // Refuses any page whose byte offset would pass the largest 32-bit offset.
    if (page < 0 || int64_t{page} * kUnit > std::numeric_limits<int32_t>::max()) return false;
    // In 512-byte pieces, so that files no one else writes are served from the page cache.
    auto* p = static_cast<uint8_t*>(buffer);
    // The last piece may be shorter than 512 bytes when the length is not a multiple of a unit.
    for (int at = 0; at < length; at += kUnit)
        if (!GSobjIndexFile::ReadPage(page * kUnit + at, p + at, std::min(kUnit, length - at)))
            return false;
    return true;
}

bool GSobjMDXFile::WritePage(int32_t page, const void* buffer, int length) {
    if (page < 0 || int64_t{page} * kUnit > std::numeric_limits<int32_t>::max()) return false;
    // Any write marks the header for rewriting at the next flush.
    fileChanged_ = true;
    return GSobjIndexFile::WritePage(page * kUnit, buffer, length);
}

void GSobjMDXFile::writeFileHeader() {
    // Only the first unit is read, changed and written back, so the tag table stays untouched.
    uint8_t h[kUnit];
    if (!ReadPage(0, h, kUnit)) Corrupted();
    putDate(h + kChangeDateAt);
    putLE16(h + kTagCountAt, static_cast<uint16_t>(TagCount()));
    // When the next page is unknown (-1), the value written is taken from the file size.
    putLE32(h + kNextFreeAt, static_cast<uint32_t>(nextPage_ >= 0 ? nextPage_ : ResetPageEnd()));
    WritePage(0, h, kUnit);
    fileChanged_ = false;
}

void GSobjMDXFile::FlushChanges() {
    GSobjIndexFile::FlushChanges();
    // Other software takes the tag count and the next free page from the header.
    if (fileChanged_ && disk_ && disk_->IsReadWrite()) writeFileHeader();
}

bool GSobjMDXFile::UpdateTags(int32_t recordNumber, bool appended) {
    // Another workstation may have taken blocks since: the tags' page chain goes on from the
    // file's values.
    if (!WrittenAlone())
        for (const auto& tag : tags_) {
            auto* t = static_cast<GSobjMDXTag*>(tag.get());
            uint8_t h[kUnit];
            // The tag header is read again so that its first and last page reflect the file, since
            // those two values drive where its next node block goes.
            if (!ReadPage(t->headerOffset_, h, kUnit)) Corrupted();
            t->firstPage_ = static_cast<int32_t>(getLE32(h + kFirstPageAt));
            t->lastPage_ = static_cast<int32_t>(getLE32(h + kLastPageAt));
        }
    return GSobjIndexFile::UpdateTags(recordNumber, appended);
}

void GSobjMDXFile::rewriteTagTable(int clearedEntry) {
    std::vector<uint8_t> h(static_cast<size_t>(headerSize_));
    if (!ReadPage(0, h.data(), headerSize_)) Corrupted();
    // The count comes from the tags in memory, not from the count the file held before.
    putLE16(h.data() + kTagCountAt, static_cast<uint16_t>(TagCount()));
    const auto entry = [&](int i) { return h.data() + kTagEntriesAt + kTagEntrySize * i; };
    // An entry that fell out of the table leaves no name or link behind for other software.
    if (clearedEntry > TagCount() &&
        kTagEntriesAt + kTagEntrySize * (clearedEntry + 1) <= headerSize_)
        std::memset(entry(clearedEntry), 0, kTagEntrySize);
    // With no tags left, entry 0 links to nothing.
    entry(0)[kTagLinkAt] = 0;
    for (int i = 1; i <= TagCount(); ++i) {
        const GSobjIndexTag& tag = *tags_[static_cast<size_t>(i - 1)];
        uint8_t* e = entry(i);
        std::memset(e, 0, kTagEntrySize);
        // Each entry links to the one after it, and the last keeps the zero from the memset: with
        // 3 tags the links run 0→1, 1→2, 2→3, 3→0.
        entry(i - 1)[kTagLinkAt] = static_cast<uint8_t>(i);
        putLE32(e, static_cast<uint32_t>(tag.HeaderOffset()));
        // Longer names are cut to 10 bytes, which leaves the name zero-terminated before the link.
        std::memcpy(e + kTagNameAt, tag.Name().data(),
                    std::min<size_t>(tag.Name().size(), kMaxTagName));
        e[kTagMarkAt] = kTagEntryMark;
        e[kTagTypeAt] = static_cast<uint8_t>(tag.KeyType());
    }
    WritePage(0, h.data(), headerSize_);
}

// Compares names without regard to case; when two tags share a name, the last one in the list is
// returned.
GSobjIndexTag* GSobjMDXFile::lastTagNamed(const std::string& name) const {
    const std::string want = upper(name);
    GSobjIndexTag* found = nullptr;
    for (const auto& tag : tags_)
        if (upper(tag->Name()) == want) found = tag.get();
    return found;
}

bool GSobjMDXFile::AddTag(const std::string& name, const std::string& keyExpr,
                          const std::string& forExpr, bool ascending, bool unique) {
    // The name length is checked before the disk or the lock is looked at.
    if (name.empty() || name.size() > static_cast<size_t>(kMaxTagName))
        throw EXbError(XbMsg::TagNameLength, {name});
    if (!disk_ || corrupted_) return false;
    IndexLockGuard lock(*this);
    // Under the lock the next free page is taken again from the file size, as the file may have
    // grown meanwhile.
    nextPage_ = -1;
    GSobjIndexTag* old = lastTagNamed(name);
    // Entry 0 takes one slot: (2048 − 512) / 32 − 1 = 47, and a smaller header allows fewer tags.
    const int room = std::min(kMaxTags, (headerSize_ - kTagEntriesAt) / kTagEntrySize - 1);
    // Replacing a tag of the same name needs no new slot.
    if (old == nullptr && TagCount() >= room) throw EXbError(XbMsg::TooManyTags, {FilePath()});
    // Everything that can fail is done before the first byte of the file changes.
    auto tag = std::make_unique<GSobjMDXTag>(this, GSobjMDXTag::kNewTag, name);
    if (!tag->PrepareDefinition(name, keyExpr, forExpr, ascending, unique)) return false;
    auto keys = tag->CollectKeys();
    // Changes still pending are written before the file is altered.
    FlushChanges();
    if (old != nullptr) RemoveTag(old);
    // The tag's header block is placed before any of its node blocks.
    tag->headerOffset_ = AllocatePage();
    const std::string key = upper(name);
    // Keeps the tags sorted by uppercase name; the new tag goes in front of the first name that
    // sorts after it.
    auto at = std::find_if(tags_.begin(), tags_.end(),
                           [&](const auto& t) { return upper(t->Name()) > key; });
    GSobjMDXTag* added = tag.get();
    tags_.insert(at, std::move(tag));
    added->BuildFromKeys(keys.get());
    rewriteTagTable(0);
    FlushChanges();
    return true;
}

bool GSobjMDXFile::DeleteTag(const std::string& name) {
    GSobjIndexTag* tag = lastTagNamed(name);
    if (tag == nullptr || !disk_) return false;
    {
        IndexLockGuard lock(*this);
        FlushChanges();
        // The count before removal names the entry that drops out, so 3 tags with one deleted
        // leave entry 3 zeroed.
        const int lastEntry = TagCount();
        RemoveTag(tag);
        rewriteTagTable(lastEntry);
        FlushChanges();
    }
    // Runs after the lock guard's scope has closed; with no tags left, the rebuild cuts the file
    // down to its header.
    if (tags_.empty()) Reindex();
    return true;
}

void GSobjMDXFile::Reindex() {
    if (!disk_ || corrupted_) return;
    WholeFileLock lock(*disk_);
    startRebuild();
    // Every key of every tag is evaluated before the file is emptied.
    struct Rebuilt {
        std::unique_ptr<GSobjMDXTag> tag;
        std::unique_ptr<GSobjSortMDX> keys;
    };
    std::vector<Rebuilt> rebuilt;
    for (const auto& old : tags_) {
        Rebuilt r;
        // Fresh tags are built from the old definitions, so a failure leaves the old tags and the
        // file as they were.
        r.tag = std::make_unique<GSobjMDXTag>(this, GSobjMDXTag::kNewTag, old->Name());
        if (!r.tag->PrepareDefinition(old->Name(), old->KeyExprText(), old->ForExprText(),
                                      old->IsAscending(), old->IsUnique()))
            throw EXbError(XbMsg::PlainText,
                           {"Key expression of tag " + old->Name() + " gives no value"});
        r.keys = r.tag->CollectKeys();
        rebuilt.push_back(std::move(r));
    }
    FlushChanges();
    tags_.clear();
    // Every node block goes, and the file keeps only its header; cached blocks are then forgotten
    // because their pages no longer hold those nodes.
    disk_->TruncateAt(static_cast<uint32_t>(headerSize_));
    forgetCache();
    nextPage_ = FirstBlockPage();
    // Tags are rebuilt in their old order, each header block followed by its nodes.
    for (Rebuilt& r : rebuilt) {
        r.tag->headerOffset_ = AllocatePage();
        GSobjMDXTag* tag = r.tag.get();
        tags_.push_back(std::move(r.tag));
        tag->BuildFromKeys(r.keys.get());
    }
    rewriteTagTable(0);
    FlushChanges();
}

void GSobjMDXFile::RenameIndexFile(const std::string& newName) {
    GSobjIndexFile::RenameIndexFile(newName);
    if (!disk_) return;
    uint8_t h[kUnit];
    if (!ReadPage(0, h, kUnit)) Corrupted();
    // Clears the 8 name bytes and the zero byte after them, so a shorter new name leaves no trace
    // of the old one.
    std::memset(h + kTableNameAt, 0, kTableNameLength + 1);
    const std::string name = upper(headerName(fileName_));
    std::memcpy(h + kTableNameAt, name.data(), name.size());
    WritePage(0, h, kUnit);
}
