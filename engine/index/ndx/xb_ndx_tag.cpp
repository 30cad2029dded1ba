// The order of a dBase III single-order index file: its header, key bytes and nodes.
#include <algorithm>
#include <cstring>

#include "xb_bytes.h"
#include "xb_error.h"
#include "xb_ndx.h"

using namespace ndx;
using xbbytes::getLE16;
using xbbytes::getLE32;
using xbbytes::putLE16;
using xbbytes::putLE32;

namespace {

constexpr int kStrWidth = 1;
constexpr double kHighestNumber = 1.7E308;

// Copies into a local so that unaligned page bytes can be read as a double.
double doubleAt(const uint8_t* p) {
    double x;
    std::memcpy(&x, p, sizeof x);  // little-endian IEEE 754, as on every machine we build for
    return x;
}

}  // namespace

// The header always sits at page 0.
GSobjNDXTag::GSobjNDXTag(GSobjNDXFile* file, const std::string& name)
    : GSobjIndexTag(file, 0, name) {
    formatName_ = "NDX";
    strWidth_ = kStrWidth;
}

GSobjNDXFile* GSobjNDXTag::ndxFile() const { return static_cast<GSobjNDXFile*>(file_); }

void GSobjNDXTag::EncodeKey(GSobjIndexKeyData& key, bool trim) { EncodePlainKey(key, trim); }

// The inserted copy takes its record number from link_, the number that WriteEntries stores for a
// leaf entry.
bool GSobjNDXTag::InsertKey(const GSobjIndexKeyData& key) {
    GSobjIndexKeyData clone;
    clone.CloneFrom(key);
    clone.recordNumber_ = clone.link_;
    return GSobjIndexTag::InsertKey(clone);
}

void GSobjNDXTag::DecodeKey(const GSobjIndexKeyData& key, TxbVariant& value) const {
    DecodePlainKey(key, value);
}

// Defines an ascending tag with no for expression and sizes its entries; nothing is written.
// Numbers are laid out as 12-byte keys and dates as 8. A 10-byte text key gives EntrySize (10 +
// 11) / 4 * 4 = 20 and 504 / 20 = 25 keys a node; a date gives 16 bytes and 31 keys.
bool GSobjNDXTag::PrepareDefinition(const std::string& name, const std::string& keyExpr,
                                    bool unique) {
    GSobjIndexTag::DefineTag(name, keyExpr, "", true, unique);
    // The expression and its terminating zero must fit the 488 bytes after kKeyExprAt.
    if (keyExpr.size() + 1 > static_cast<size_t>(kPageSize - kKeyExprAt))
        throw EXbError(XbMsg::TagExpressionsTooLong, {name_});
    GSobjIndexKeyData v;
    if (!EvaluateKey(v)) return false;
    const int length = TypeKeyFrom(v, kNumericLayoutLength, kDoubleLength, kMaxKeyLength);
    keyLength_ = static_cast<int16_t>(length);
    entrySize_ = static_cast<int16_t>(EntrySize(length));
    maxKeys_ = static_cast<int16_t>(kNodeArea / entrySize_);
    return true;
}

bool GSobjNDXTag::DefineTag(const std::string& name, const std::string& keyExpr, const std::string&,
                            bool, bool unique) {
    if (!PrepareDefinition(name, keyExpr, unique)) return false;
    auto keys = CollectKeys();
    BuildFromKeys(keys.get());
    return true;
}

std::unique_ptr<GSobjSortNdx> GSobjNDXTag::CollectKeys() {
    auto sorter = std::make_unique<GSobjSortNdx>(this);
    ScanTableKeys([&](const GSobjIndexKeyData& key, int32_t n) { sorter->AddSortKey(key, n); });
    return sorter;
}

// Zeroes the header page before building, then writes the tree and finally the header naming the
// root. With no keys, the root is one empty leaf.
void GSobjNDXTag::BuildFromKeys(GSobjSortNdx* keys) {
    IndexedTable* t = file_->Table();
    if (t != nullptr)
        t->ReportProgress(XbProgress::Start, static_cast<int>(XbProgress::TagFromKeys),
                          t->RecordCount());
    uint8_t zeros[kPageSize] = {};
    file_->WritePage(headerOffset_, zeros, kPageSize);
    rootPage_ = keys->BuildFromSorter();
    if (rootPage_ == 0) {
        rootPage_ = file_->AllocatePage();
        file_->WritePage(rootPage_, zeros, kPageSize);
    }
    if (t != nullptr) t->ReportProgress(XbProgress::End, 0, 0);
    headerChanged_ = true;
    WriteTagHeader();
}

// A root below page 1 or past the end of the file is reported as corruption.
int32_t GSobjNDXTag::RootPage() {
    uint8_t h[kPageSize];
    if (!file_->ReadPage(0, h, kPageSize)) Corrupted();
    const auto root = static_cast<int32_t>(getLE32(h));
    if (root < 1 || !file_->WithinFile(int64_t{root} * kPageSize, kPageSize)) Corrupted();
    return root;
}

// Reads the key length, keys per node and entry size from offsets 12, 14 and 18. Layouts that
// cannot fit a page are rejected before any field is assigned.
bool GSobjNDXTag::ReadTagHeader() {
    headerChanged_ = false;
    uint8_t h[kPageSize];
    if (!file_->ReadPage(0, h, kPageSize)) return false;
    const int keyLength = getLE16(h + 12), maxKeys = getLE16(h + 14), entrySize = getLE16(h + 18);
    // Entries carry a child page and a record number, 8 bytes in all, before the key.
    if (keyLength < 1 || keyLength > kMaxKeyLength || entrySize < keyLength + 8) return false;
    if (maxKeys < 2 || kEntriesAt + int64_t{maxKeys} * entrySize > kPageSize) return false;
    // The expression must end with a zero inside the page and must not be empty.
    const void* end = std::memchr(h + kKeyExprAt, 0, kPageSize - kKeyExprAt);
    if (end == nullptr || end == h + kKeyExprAt) return false;
    rootPage_ = static_cast<int32_t>(getLE32(h));
    keyLength_ = static_cast<int16_t>(keyLength);
    maxKeys_ = static_cast<int16_t>(maxKeys);
    entrySize_ = static_cast<int16_t>(entrySize);
    unique_ = (h[kUniqueAt] & 1) != 0;
    ascending_ = true;
    keyExpr_.assign(reinterpret_cast<const char*>(h + kKeyExprAt),
                    static_cast<size_t>(static_cast<const uint8_t*>(end) - (h + kKeyExprAt)));
    CompileReadExpressions();
    // Numbers and dates are 8-byte doubles whatever their layout.
    if (keyType_ != 'C' && keyLength_ < kDoubleLength) return false;
    return true;
}

// The header stores the root, the next free page (0 when unknown), the key length as stored (8 for
// numbers and dates), keys per node, a numeric flag and the entry size. The expression length is
// checked after the buffer is filled but before the page is written, so a throw writes nothing.
bool GSobjNDXTag::WriteTagHeader() {
    uint8_t h[kPageSize] = {};
    putLE32(h, static_cast<uint32_t>(rootPage_));
    putLE32(h + 4, static_cast<uint32_t>(std::max(ndxFile()->nextPage_, 0)));
    putLE16(h + 12, static_cast<uint16_t>(storedKeyLength()));
    putLE16(h + 14, static_cast<uint16_t>(maxKeys_));
    putLE16(h + 16, keyType_ == 'C' ? 0 : 1);
    putLE16(h + 18, static_cast<uint16_t>(entrySize_));
    h[kUniqueAt] = unique_ ? 1 : 0;
    if (keyExpr_.size() + 1 > static_cast<size_t>(kPageSize - kKeyExprAt))
        throw EXbError(XbMsg::TagExpressionsTooLong, {name_});
    std::memcpy(h + kKeyExprAt, keyExpr_.data(), keyExpr_.size());
    file_->WritePage(0, h, kPageSize);
    headerChanged_ = false;
    return true;
}

// A leaf is recognised by a zero child page in its first entry, and every entry must agree. An
// interior node holds n + 1 entries; the last is a child with no key and gets the highest text or
// number as its bound.
bool GSobjNDXTag::ReadNode(int32_t page, GSobjIndexKey& node) {
    if (page < 1 || !file_->WithinFile(int64_t{page} * kPageSize, kPageSize)) return false;
    uint8_t bytes[kPageSize];
    if (!file_->ReadPage(page, bytes, kPageSize)) return false;
    const int n = getLE16(bytes);
    const bool leaf = getLE32(bytes + kEntriesAt) == 0;
    const int entries = leaf ? n : n + 1;
    // Both the count and the bytes of all entries must fit the page.
    if (n > maxKeys_ || kEntriesAt + entries * entrySize_ > kPageSize) return false;
    node.NodeType_ = leaf ? GSobjIndexKey::kLeaf : 2;
    node.keys_.resize(static_cast<size_t>(entries));
    const int length = storedKeyLength();
    for (int i = 0; i < entries; ++i) {
        const uint8_t* e = bytes + kEntriesAt + i * entrySize_;
        const auto child = static_cast<int32_t>(getLE32(e));
        const auto record = static_cast<int32_t>(getLE32(e + 4));
        if (leaf != (child == 0)) return false;
        GSobjIndexKeyData& k = node.keys_[static_cast<size_t>(i)];
        const bool bound = !leaf && i == n;
        if (keyType_ == 'C') {
            int end = length;
            while (end > 0 && e[8 + end - 1] == ' ') --end;
            k.SetText(bound ? std::string(1, '\xFF')
                            : std::string(reinterpret_cast<const char*>(e + 8),
                                          static_cast<size_t>(end)));
        } else {
            k.SetNumber(bound ? kHighestNumber : doubleAt(e + 8));
        }
        // Leaf keys carry the record in both numbers; interior keys carry the child page in link_
        // only.
        k.recordNumber_ = leaf ? record : 0;
        k.link_ = leaf ? record : child;
    }
    return true;
}

// Numbers and dates write 8 bytes even when the key is laid out as 12; the rest of the entry stays
// as WriteEntries zeroed it.
void GSobjNDXTag::PutKey(uint8_t* at, const GSobjIndexKeyData& key) const {
    if (keyType_ == 'C') {
        std::memset(at, ' ', static_cast<size_t>(keyLength_));
        const int n = key.IsEmpty() ? 0 : std::min<int>(key.Length(), keyLength_);
        if (n > 0 &&
            (key.ValueType() == TxbVariant::Character || key.ValueType() == TxbVariant::Raw))
            std::memcpy(at, key.Data(), static_cast<size_t>(n));
        return;
    }
    const double x = key.AsNumber();
    std::memcpy(at, &x, sizeof x);
}

void GSobjNDXTag::WriteEntries(int32_t page, const std::vector<const GSobjIndexKeyData*>& keys,
                               bool interior) {
    uint8_t bytes[kPageSize] = {};
    const int count = static_cast<int>(keys.size());
    // Interior nodes count one less than they hold, never below 0.
    putLE16(bytes, static_cast<uint16_t>(interior ? std::max(0, count - 1) : count));
    for (int i = 0; i < count; ++i) {
        uint8_t* e = bytes + kEntriesAt + i * entrySize_;
        // A leaf entry writes child 0, which is how ReadNode tells leaves apart; an interior entry
        // writes record number 0.
        putLE32(e, static_cast<uint32_t>(interior ? keys[static_cast<size_t>(i)]->link_ : 0));
        putLE32(e + 4, static_cast<uint32_t>(interior ? 0 : keys[static_cast<size_t>(i)]->link_));
        PutKey(e + 8, *keys[static_cast<size_t>(i)]);
    }
    file_->WritePage(page, bytes, kPageSize);
}

// Splits an overfull node before writing it. With 26 entries and 25 per node, n = 13 leading
// entries move to a new page and 13 stay. The separator copies the highest moved entry and links
// to the new page.
bool GSobjNDXTag::WriteNode(GSobjIndexKey& node) {
    const bool interior = !node.IsLeaf();
    std::vector<const GSobjIndexKeyData*> part;
    const int count = node.Count();
    int start = 0;
    if (count > maxKeys_) {
        // The leading keys go to a new page on the left.
        const int n = count - count / 2;
        const int32_t left = file_->AllocatePage();
        for (int i = 0; i < n; ++i) part.push_back(&node.At(i));
        GSobjIndexKeyData separator;
        separator.CloneFrom(node.At(n - 1));
        separator.recordNumber_ = 0;
        separator.link_ = left;
        // The new left page is written before the separator is inserted.
        WriteEntries(left, part, interior);
        InsertSeparator(&node, separator);
        if (node.NodeType_ == GSobjIndexKey::kInteriorRoot) node.NodeType_ = 2;
        start = n;
        part.clear();
    }
    for (int i = start; i < count; ++i) part.push_back(&node.At(i));
    WriteEntries(node.page_, part, interior);
    if (node.NodeType_ == GSobjIndexKey::kInteriorRoot) node.NodeType_ = 2;
    return true;
}
