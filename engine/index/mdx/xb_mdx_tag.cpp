// A tag of a multiple-index file: its header block, key bytes and nodes.
#include <algorithm>
#include <cstring>

#include "xb_bytes.h"
#include "xb_error.h"
#include "xb_mdx.h"

using namespace mdx;
using namespace xbbytes;

namespace {

constexpr int kStrWidth = 10;
constexpr double kHighestNumber = 1.7E308;

}  // namespace

// A tag at kNewTag has no header yet. For any other page, a header that fails validation marks the
// whole file corrupted instead of throwing.
GSobjMDXTag::GSobjMDXTag(GSobjMDXFile* file, int32_t headerPage, const std::string& name)
    : GSobjIndexTag(file, headerPage, name) {
    formatName_ = "MDX";
    strWidth_ = kStrWidth;
    if (headerPage != kNewTag && !ReadTagHeader()) {
        file->corrupted_ = true;
    }
}

GSobjMDXFile* GSobjMDXTag::mdxFile() const { return static_cast<GSobjMDXFile*>(file_); }

// Numeric keys are passed through the BCD form and back. A key being searched then holds the same
// fifteen-digit rounding as keys decoded from nodes and compares equal to them.
void GSobjMDXTag::EncodeKey(GSobjIndexKeyData& key, bool trim) {
    EncodePlainKey(key, trim);
    if (keyType_ == 'N') {
        uint8_t bytes[kNumericLength];
        EncodeBcdNumber(key.AsNumber(), bytes);
        key.SetNumber(DecodeBcdNumber(bytes));
    }
}

void GSobjMDXTag::DecodeKey(const GSobjIndexKeyData& key, TxbVariant& value) const {
    DecodePlainKey(key, value);
}

// Only sets up the definition and the sizes; no page is written. Both expressions, with their
// terminating zero, must fit their header areas or it throws. False means the key expression gave
// no value.
bool GSobjMDXTag::PrepareDefinition(const std::string& name, const std::string& keyExpr,
                                    const std::string& forExpr, bool ascending, bool unique) {
    GSobjIndexTag::DefineTag(name, keyExpr, forExpr, ascending, unique);
    storedDescending_ = !ascending;
    if (keyExpr.size() + 1 > static_cast<size_t>(kKeyExprArea) ||
        forExpr.size() + 1 > static_cast<size_t>(mdxFile()->BlockSize() - kForExprAt))
        throw EXbError(XbMsg::TagExpressionsTooLong, {name_});
    GSobjIndexKeyData v;
    if (!EvaluateKey(v)) return false;
    // Numeric keys take kNumericLength bytes and dates kDateLength; text keys are bounded by
    // kMaxKeyLength.
    const int length = TypeKeyFrom(v, kNumericLength, kDateLength, kMaxKeyLength);
    RequireLogicalFor();
    keyLength_ = static_cast<int16_t>(length);
    entrySize_ = static_cast<int16_t>(EntrySize(length));
    maxKeys_ = static_cast<int16_t>(MaxKeys(mdxFile()->BlockSize(), entrySize_));
    return true;
}

bool GSobjMDXTag::DefineTag(const std::string& name, const std::string& keyExpr,
                            const std::string& forExpr, bool ascending, bool unique) {
    // Keys are collected from the whole table before any page is written.
    if (!PrepareDefinition(name, keyExpr, forExpr, ascending, unique)) return false;
    auto keys = CollectKeys();
    BuildFromKeys(keys.get());
    return true;
}

std::unique_ptr<GSobjSortMDX> GSobjMDXTag::CollectKeys() {
    auto sorter = std::make_unique<GSobjSortMDX>(this);
    // Every key is added with its record number, and the sorter orders them for BuildFromKeys.
    ScanTableKeys([&](const GSobjIndexKeyData& key, int32_t n) { sorter->Add(key, n); });
    return sorter;
}

// Node pages are taken only through here, which keeps the header's first and last page current.
// The first page is set once, when none is recorded, and the last page follows every allocation.
int32_t GSobjMDXTag::TakeNodePage() {
    const int32_t page = file_->AllocatePage();
    if (firstPage_ == 0) firstPage_ = page;
    lastPage_ = page;
    headerChanged_ = true;
    return page;
}

// Zeroes the header block and resets the page range before building, so TakeNodePage records the
// first and last node pages of the new tree.
void GSobjMDXTag::BuildFromKeys(GSobjSortMDX* keys) {
    IndexedTable* t = file_->Table();
    if (t != nullptr)
        t->ReportProgress(XbProgress::Start, static_cast<int>(XbProgress::TagFromKeys),
                          t->RecordCount());
    const std::vector<uint8_t> zeros(static_cast<size_t>(mdxFile()->BlockSize()), 0);
    file_->WritePage(headerOffset_, zeros.data(), static_cast<int>(zeros.size()));
    firstPage_ = lastPage_ = 0;
    // Gives 0 when the sorter held no key.
    rootPage_ = keys->BuildFromSorter();
    if (rootPage_ == 0) {
        // An empty leaf as root; the header names it as the tag's only node.
        rootPage_ = TakeNodePage();
        file_->WritePage(rootPage_, zeros.data(), static_cast<int>(zeros.size()));
    }
    if (t != nullptr) t->ReportProgress(XbProgress::End, 0, 0);
    headerChanged_ = true;
    // The header is written last, once the root, first and last pages are known.
    WriteTagHeader();
}

// Reads only the four root bytes of the header. A root before the first block page, or one whose
// block would pass the end of the file, is reported as corruption.
int32_t GSobjMDXTag::RootPage() {
    uint8_t h[4];
    if (!file_->ReadPage(headerOffset_, h, sizeof h)) Corrupted();
    const auto root = static_cast<int32_t>(getLE32(h));
    if (root < mdxFile()->FirstBlockPage() ||
        !file_->WithinFile(int64_t{root} * kUnit, mdxFile()->BlockSize()))
        Corrupted();
    return root;
}

// Every field read is checked before any member is assigned, so a false return leaves the tag as
// it was apart from headerChanged_.
bool GSobjMDXTag::ReadTagHeader() {
    headerChanged_ = false;
    const int block = mdxFile()->BlockSize();
    if (headerOffset_ < mdxFile()->FirstBlockPage() ||
        !file_->WithinFile(int64_t{headerOffset_} * kUnit, block))
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(block));
    if (!file_->ReadPage(headerOffset_, bytes.data(), block)) return false;
    const uint8_t* h = bytes.data();
    const char type = static_cast<char>(h[kKeyTypeAt]);
    const int keyLength = static_cast<int16_t>(getLE16(h + kKeyLengthAt));
    const int maxKeys = static_cast<int16_t>(getLE16(h + kMaxKeysAt));
    const int entrySize = static_cast<int16_t>(getLE16(h + kEntryLengthAt));
    // Nothing read is trusted: the layout must fit the key and the block.
    if (type != 'C' && type != 'N' && type != 'D') return false;
    // Each entry holds a 4-byte page or record number before the key bytes, hence entries of at
    // least keyLength + 4.
    if (keyLength < 1 || keyLength > kMaxKeyLength || entrySize < keyLength + 4) return false;
    if (type == 'N' && keyLength != kNumericLength) return false;
    if (type == 'D' && keyLength != kDateLength) return false;
    // Room is needed for maxKeys + 1 entries because an interior node holds one more entry than
    // its count. For example, entries of 16 bytes with 30 keys need kEntriesAt + 496 bytes in the
    // block.
    if (maxKeys < 2 || kEntriesAt + int64_t{maxKeys + 1} * entrySize > block) return false;
    std::string keyExpr, forExpr;
    // The key expression must end with a zero within its area and must not be empty.
    if (!ReadZeroTerminated(h + kKeyExprAt, kKeyExprArea, keyExpr) || keyExpr.empty()) return false;
    const bool hasFor = h[kHasForAt] != 0;
    // The for expression is read only when its flag is set; one read as empty still leaves hasFor_
    // false.
    if (hasFor && !ReadZeroTerminated(h + kForExprAt, block - kForExprAt, forExpr)) return false;
    rootPage_ = static_cast<int32_t>(getLE32(h));
    keyType_ = type;
    keyLength_ = static_cast<int16_t>(keyLength);
    maxKeys_ = static_cast<int16_t>(maxKeys);
    entrySize_ = static_cast<int16_t>(entrySize);
    firstPage_ = static_cast<int32_t>(getLE32(h + kFirstPageAt));
    lastPage_ = static_cast<int32_t>(getLE32(h + kLastPageAt));
    unique_ = h[kUniqueAt] != 0;
    // The descending option bit sets both the reading order and the stored order.
    const bool descending = (h[kOptionsAt] & kOptionDescending) != 0;
    ascending_ = !descending;
    storedDescending_ = descending;
    keyExpr_ = keyExpr;
    forExpr_ = forExpr;
    hasFor_ = !forExpr.empty();
    // Compiled only after every field has been set from the header.
    CompileKeyExpr();
    if (hasFor_) CompileForExpr();
    return true;
}

bool GSobjMDXTag::WriteTagHeader() {
    const int block = mdxFile()->BlockSize();
    // Checked before the buffer is built, so nothing is written when an expression does not fit.
    if (keyExpr_.size() + 1 > static_cast<size_t>(kKeyExprArea) ||
        (hasFor_ && forExpr_.size() + 1 > static_cast<size_t>(block - kForExprAt)))
        throw EXbError(XbMsg::TagExpressionsTooLong, {name_});
    // The block starts zeroed, which leaves each copied expression followed by a terminating zero.
    std::vector<uint8_t> bytes(static_cast<size_t>(block), 0);
    uint8_t* h = bytes.data();
    putLE32(h, static_cast<uint32_t>(rootPage_));
    h[kOptionsAt] = static_cast<uint8_t>(kOptionBase | (unique_ ? kOptionUnique : 0) |
                                         (ascending_ ? 0 : kOptionDescending));
    h[kKeyTypeAt] = static_cast<uint8_t>(keyType_);
    putLE16(h + kKeyLengthAt, static_cast<uint16_t>(keyLength_));
    putLE16(h + kMaxKeysAt, static_cast<uint16_t>(maxKeys_));
    putLE16(h + kEntryLengthAt, static_cast<uint16_t>(entrySize_));
    h[kUniqueAt] = unique_ ? kOptionUnique : 0;
    std::memcpy(h + kKeyExprAt, keyExpr_.data(), keyExpr_.size());
    h[kHasForAt] = hasFor_ ? 1 : 0;
    h[kHasForAt + 1] = 1;
    putLE32(h + kFirstPageAt, static_cast<uint32_t>(firstPage_));
    putLE32(h + kLastPageAt, static_cast<uint32_t>(lastPage_));
    if (hasFor_) std::memcpy(h + kForExprAt, forExpr_.data(), forExpr_.size());
    file_->WritePage(headerOffset_, h, block);
    headerChanged_ = false;
    return true;
}

// ReadNode gives this value to the last entry of an interior node, which stores a child page but
// no key.
void GSobjMDXTag::setBound(GSobjIndexKeyData& key) const {
    // It stands after every key in the tag's order: on a descending tag the lowest number.
    if (keyType_ == 'C')
        key.SetText(ascending_ ? std::string(1, '\xFF') : std::string());
    else
        key.SetNumber(ascending_ ? kHighestNumber : -kHighestNumber);
}

// Decodes one node block into node.keys_. The leaf test rests on entry n: an interior node stores
// n + 1 entries, the last being a child page with no key. A zero number there therefore marks a
// leaf holding just n keys.
bool GSobjMDXTag::ReadNode(int32_t page, GSobjIndexKey& node) {
    const int block = mdxFile()->BlockSize();
    if (page < mdxFile()->FirstBlockPage() || !file_->WithinFile(int64_t{page} * kUnit, block))
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(block));
    if (!file_->ReadPage(page, bytes.data(), block)) return false;
    const auto n = static_cast<int32_t>(getLE32(bytes.data()));
    // A count above maxKeys_ is rejected, which keeps entry n inside the block as ReadTagHeader
    // checked.
    if (n < 0 || n > maxKeys_) return false;
    node.left_ = static_cast<int32_t>(getLE32(bytes.data() + 4));
    const auto entryAt = [&](int i) { return bytes.data() + kEntriesAt + i * entrySize_; };
    const bool leaf = getLE32(entryAt(n)) == 0;
    const int entries = leaf ? n : n + 1;
    node.NodeType_ = leaf ? GSobjIndexKey::kLeaf : 2;
    node.keys_.resize(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        const uint8_t* e = entryAt(i);
        GSobjIndexKeyData& k = node.keys_[static_cast<size_t>(i)];
        const auto number = static_cast<int32_t>(getLE32(e));
        // Leaf entries need record numbers from 1; interior entries need a child page at or after
        // the first block page.
        if (leaf ? number < 1 : number < mdxFile()->FirstBlockPage()) return false;
        if (!leaf && i == n) {
            setBound(k);
        } else if (keyType_ == 'C') {
            // Trailing blanks are trimmed, undoing the padding that putKey writes.
            int end = keyLength_;
            while (end > 0 && e[4 + end - 1] == ' ') --end;
            k.SetText(std::string(reinterpret_cast<const char*>(e + 4), static_cast<size_t>(end)));
        } else if (keyType_ == 'N') {
            k.SetNumber(DecodeBcdNumber(e + 4));
        } else {
            // Date keys are stored as the raw 8-byte double.
            double x;
            std::memcpy(&x, e + 4,
                        sizeof x);  // little-endian IEEE 754, as on every machine we build for
            k.SetNumber(x);
        }
        // A leaf key carries its record number in both numbers.
        k.recordNumber_ = leaf ? number : 0;
        // On an interior entry the number is the child page, kept only here, with a record number
        // of 0.
        k.link_ = number;
    }
    return true;
}

// Text keys are blank-padded to keyLength_ and cut to it when longer. A key that is empty, or not
// character or raw, leaves all blanks.
void GSobjMDXTag::putKey(uint8_t* at, const GSobjIndexKeyData& key) const {
    if (keyType_ == 'C') {
        std::memset(at, ' ', static_cast<size_t>(keyLength_));
        const int n = key.IsEmpty() ? 0 : std::min<int>(key.Length(), keyLength_);
        if (n > 0 &&
            (key.ValueType() == TxbVariant::Character || key.ValueType() == TxbVariant::Raw))
            std::memcpy(at, key.Data(), static_cast<size_t>(n));
    } else if (keyType_ == 'N') {
        EncodeBcdNumber(key.AsNumber(), at);
    } else {
        const double x = key.AsNumber();
        std::memcpy(at, &x, sizeof x);
    }
}

// Lays out one node block: the count in the first four bytes, the link in the next four (a
// negative link is stored as 0), then each entry as its link followed by its key. The count is
// passed apart from the keys because interior nodes count one entry less than they hold.
void GSobjMDXTag::WriteBlock(int32_t page, const std::vector<const GSobjIndexKeyData*>& keys,
                             int counted, int32_t leftLink) {
    std::vector<uint8_t> bytes(static_cast<size_t>(mdxFile()->BlockSize()), 0);
    putLE32(bytes.data(), static_cast<uint32_t>(counted));
    putLE32(bytes.data() + 4, static_cast<uint32_t>(std::max(leftLink, 0)));
    for (size_t i = 0; i < keys.size(); ++i) {
        uint8_t* e = bytes.data() + kEntriesAt + i * static_cast<size_t>(entrySize_);
        putLE32(e, static_cast<uint32_t>(keys[i]->link_));
        putKey(e + 4, *keys[i]);
    }
    file_->WritePage(page, bytes.data(), static_cast<int>(bytes.size()));
}

// Writes a node back to its page, splitting it first when it holds more than maxKeys_ entries.
// With 31 entries, n = 31 - 15 = 16 leading entries go to a new block and 15 stay. The separator
// copies entry 15, the highest one moved, with its link pointing at the new block.
bool GSobjMDXTag::WriteNode(GSobjIndexKey& node) {
    const bool interior = !node.IsLeaf();
    const int count = node.Count();
    std::vector<const GSobjIndexKeyData*> part;
    int start = 0;
    if (count > maxKeys_) {
        // The leading keys go to a new block, which takes the tag's last page as its link.
        const int n = count - count / 2;
        // Read before TakeNodePage moves lastPage_ to the new block, so the new block links to the
        // page that was last.
        const int32_t link = lastPage_;
        const int32_t left = TakeNodePage();
        for (int i = 0; i < n; ++i) part.push_back(&node.At(i));
        GSobjIndexKeyData separator;
        separator.CloneFrom(node.At(n - 1));
        // The separator is an interior entry, so it carries no record number.
        separator.recordNumber_ = 0;
        separator.link_ = left;
        InsertSeparator(&node, separator);
        // After a split, a node marked as the interior root takes type 2.
        if (node.NodeType_ == GSobjIndexKey::kInteriorRoot) node.NodeType_ = 2;
        // An interior part's last entry is its bound, so it counts n - 1.
        WriteBlock(left, part, interior ? n - 1 : n, link);
        start = n;
        part.clear();
    }
    for (int i = start; i < count; ++i) part.push_back(&node.At(i));
    const int rest = count - start;
    // The remaining entries keep the node's page and its left link; an empty interior part counts
    // 0 rather than -1.
    WriteBlock(node.page_, part, interior ? std::max(0, rest - 1) : rest, node.left_);
    if (node.NodeType_ == GSobjIndexKey::kInteriorRoot) node.NodeType_ = 2;
    return true;
}
