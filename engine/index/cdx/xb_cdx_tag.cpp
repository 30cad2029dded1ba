// A compound index tag: its header, its nodes on disk (with splits) and its key bytes.
#include <algorithm>
#include <cstring>

#include "xb_cdx.h"
#include "xb_error.h"
#include "xb_keycode.h"

using namespace cdx;

namespace {

constexpr int kStrWidth = 10;
// The node type an interior node read from a page has.
constexpr uint8_t kReadInteriorType = 2;
// A leaf is written whole while its entries and key bytes stay within this; a fuller one
// splits, its left part below kLeafSplitBytes.
constexpr int kLeafUsable = 487;
constexpr int kLeafSplitBytes = 250;

// Empty keys are passed with length 0, so no bytes of them are copied; record number and child
// come straight from the key.
std::vector<KeyRef> interiorRefs(const GSobjIndexKey& node) {
    std::vector<KeyRef> refs;
    refs.reserve(static_cast<size_t>(node.Count()));
    for (const GSobjIndexKeyData& k : node.keys_)
        refs.push_back({k.Data(), k.IsEmpty() ? 0 : k.Length(), k.recordNumber_, k.link_});
    return refs;
}

// Whether any of the bytes is zero, eight at a time: keys are short, and a library call per
// key cost more than the test.
bool hasZeroByte(const uint8_t* p, int n) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        // The expression is nonzero exactly when some byte of v is zero; memcpy loads the word at
        // any alignment.
        if (((v - kOnes) & ~v & kHighs) != 0) return true;
    }
    for (; n > 0; ++p, --n)
        if (*p == 0) return true;
    return false;
}

// Whether a key decodes from a page exactly as it is: not longer than the key length, nothing
// that decoding would trim (a character key's blanks or zero byte, a numeric or date key's zero
// bytes). Keys of the GENERAL collation never do (their marks are stripped).
bool keyReadsBack(const GSobjIndexKeyData& k, const KeyForm& form) {
    // ReadNode rebuilds character keys as text and other keys as raw bytes, so only a key of the
    // matching value type reads back unchanged.
    const TxbVariant::Type type = form.character ? TxbVariant::Character : TxbVariant::Raw;
    if (form.general || k.ValueType() != type) return false;
    const int n = k.IsEmpty() ? 0 : k.Length();
    if (n > form.keyLength) return false;
    if (n == 0) return true;
    const uint8_t* p = k.Data();
    // A character key ending in a blank or holding a zero byte anywhere is shortened by decoding,
    // and so is a numeric or date key ending in a zero byte.
    return form.character ? p[n - 1] != ' ' && !hasZeroByte(p, n) : p[n - 1] != 0;
}

// Whether the interior page written from these keys decodes to exactly them again.
bool keysReadBack(const GSobjIndexKey& node, const KeyForm& form) {
    if (form.general) return false;
    for (const GSobjIndexKeyData& k : node.keys_)
        if (!keyReadsBack(k, form)) return false;
    return true;
}

}  // namespace

// Tag names are kept in upper case. kUnplaced only marks the header as changed; -1 reserves two
// pages for a new tag's header, the size ReadTagHeader reads; any other offset is read from the
// file, and a header that fails to read marks the whole file corrupted. Offset 0 is the directory
// tag.
GSobjCDXTag::GSobjCDXTag(GSobjCDXFile* file, int32_t headerOffset, const std::string& name)
    : GSobjIndexTag(file, headerOffset, name) {
    formatName_ = "CDX";
    strWidth_ = kStrWidth;
    for (char& c : name_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (headerOffset == kUnplaced) {
        headerChanged_ = true;
    } else if (headerOffset == -1) {
        headerOffset_ = file->AllocatePage();
        file->AllocatePage();
        headerChanged_ = true;
        options_ = kTagOptions;
    } else if (!ReadTagHeader()) {
        file->corrupted_ = true;
    } else {
        options_ = headerOffset == 0 ? kDirectoryOptions : kTagOptions;
    }
}

GSobjCDXFile* GSobjCDXTag::cdxFile() const { return static_cast<GSobjCDXFile*>(file_); }

// GENERAL applies only to character keys and never to the directory tag.
KeyForm GSobjCDXTag::KeyForm() const {
    cdx::KeyForm f;
    f.keyLength = keyLength_;
    f.character = keyType_ == 'C';
    f.general = f.character && collationCode_ == kCollationGeneral && !IsDirectory();
    return f;
}

// Turns a value into the bytes stored in the tag's nodes. Raw values are taken as already encoded.
// Character values without GENERAL are trimmed and cut in place; other values going into a
// character tag are turned to text, trimmed, weighted under GENERAL and cut to the key length.
// Numeric and date values become the xbkey double encoding, without its trailing zero bytes when
// trim is set, matching what a node decodes.
void GSobjCDXTag::EncodeKey(GSobjIndexKeyData& key, bool trim) {
    if (key.ValueType() == TxbVariant::Raw) return;  // already in key form
    if (keyType_ == 'C' && key.ValueType() == TxbVariant::Character && !KeyForm().general) {
        // The common case in place: trailing blanks off, cut to the key length.
        if (trim) key.DropTrailingBlanks();
        // While keyLength_ is still 0 nothing is cut.
        if (keyLength_ > 0 && key.Length() > keyLength_) key.Resize(keyLength_);
        return;
    }
    if (keyType_ == 'C') {
        std::string text = key.ValueType() == TxbVariant::Character
                               ? std::string(reinterpret_cast<const char*>(key.Data()),
                                             key.IsEmpty() ? 0 : static_cast<size_t>(key.Length()))
                               : key.AsText();
        if (trim) {
            const size_t end = text.find_last_not_of(' ');
            text.resize(end == std::string::npos ? 0 : end + 1);
        }
        if (KeyForm().general) text = GeneralWeights(text);
        // A value that grew past the tag's key length keeps the key length.
        if (keyLength_ > 0 && text.size() > static_cast<size_t>(keyLength_))
            text.resize(static_cast<size_t>(keyLength_));
        key.SetText(text);
        return;
    }
    // A date is encoded as its day number, the same way as a number.
    const double x = keyType_ == 'D' ? static_cast<double>(key.AsDay()) : key.AsNumber();
    const std::string form = xbkey::EncodeDouble(x);
    const auto* bytes = reinterpret_cast<const uint8_t*>(form.data());
    const int n = trim ? xbkey::LengthWithoutTrailingZeros(bytes, xbkey::kDoubleKeyBytes)
                       : xbkey::kDoubleKeyBytes;
    key.SetRaw(bytes, n);
}

// Defines the tag in memory: the key expression is evaluated once to fix the key type and length.
// Numeric and date keys take 8 bytes; a character key takes its value's length, doubled under
// GENERAL, so a 20-character value gives a 40-byte key. An empty key expression defines the
// directory tag. The expression check below uses the same bound as EncodeTagHeader, so
// WriteTagHeader does not fail on it later.
void GSobjCDXTag::PrepareDefinition(const std::string& name, const std::string& keyExpr,
                                    const std::string& forExpr, bool ascending, bool unique) {
    GSobjIndexTag::DefineTag(name, keyExpr, forExpr, ascending, unique);
    for (char& c : name_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    descendingView_ = !ascending;
    if (keyExpr.empty()) {
        keyType_ = 'C';
        keyLength_ = kDirectoryKeyLength;
    } else {
        GSobjIndexKeyData v;
        if (!EvaluateKey(v))
            throw EXbError(XbMsg::SortKeyLength, {std::to_string(kMaxKeyLength), "0"});
        int length = 0;
        switch (v.ValueType()) {
            case TxbVariant::Numeric:
                keyType_ = 'N';
                length = 8;
                break;
            case TxbVariant::Date:
                keyType_ = 'D';
                length = 8;
                break;
            default:
                keyType_ = 'C';
                length = v.ValueType() == TxbVariant::Character
                             ? (v.IsEmpty() ? 0 : v.Length())
                             : static_cast<int>(v.AsText().size());
                if (collationCode_ == kCollationGeneral) length *= 2;
                break;
        }
        // An empty character value gives length 0 and is refused here too.
        if (length < 1 || length > kMaxKeyLength)
            throw EXbError(XbMsg::SortKeyLength,
                           {std::to_string(kMaxKeyLength), std::to_string(length)});
        keyLength_ = static_cast<int16_t>(length);
    }
    if (keyExpr.size() + 1 + (forExpr.empty() ? 0 : forExpr.size() + 1) >
        static_cast<size_t>(kExpressionArea))
        throw EXbError(XbMsg::TagExpressionsTooLong, {name_});
    interiorCapacity_ = static_cast<uint16_t>(InteriorCapacity(keyLength_));
    if (hasFor_ && forHandler_) {
        // A FOR expression must give a logical value.
        TxbVariant v;
        if (!forHandler_->Evaluate(v) || v.ValueType() != TxbVariant::Logical)
            throw EXbError(XbMsg::PlainText,
                           {"FOR expression of tag " + name_ + " must give a logical value"});
    }
}

// The directory tag gets only an empty root leaf and its header; any other tag is built from the
// keys of the table's records. Both paths return true.
bool GSobjCDXTag::DefineTag(const std::string& name, const std::string& keyExpr,
                            const std::string& forExpr, bool ascending, bool unique) {
    PrepareDefinition(name, keyExpr, forExpr, ascending, unique);
    if (IsDirectory()) {
        EmptyRootLeaf();
        headerChanged_ = true;
        WriteTagHeader();
        return true;
    }
    auto keys = CollectKeys();
    BuildFromKeys(keys.get());
    return true;
}

// Keys go into a sorter sized by the record count. ScanFieldKeys is tried first except under
// GENERAL; when it gives false, every record's key is evaluated, character keys going in as sort
// keys and numeric and date keys as their encoded bytes.
std::unique_ptr<GSobjSortCDX> GSobjCDXTag::CollectKeys() {
    IndexedTable* t = file_->Table();
    auto sorter = std::make_unique<GSobjSortCDX>(this, t != nullptr ? t->RecordCount() : 0);
    if (!KeyForm().general && ScanFieldKeys(*sorter)) return sorter;
    ScanTableKeys([&](const GSobjIndexKeyData& key, int32_t n) {
        if (keyType_ == 'C')
            sorter->AddSortKey(key, n);
        else
            sorter->AddEncoded(TxbSort::kRawCode, key.Data(), key.Length(), n);
    });
    return sorter;
}

// Header pages are reserved if the tag has none yet and written as zeros; the sorter then writes
// the nodes inside one write batch, which is ended both on success and on an exception. A root of
// 0 means no node was written, so an empty root leaf is made. The header is written last, once the
// root is known.
void GSobjCDXTag::BuildFromKeys(GSobjSortCDX* keys) {
    IndexedTable* t = file_->Table();
    if (t != nullptr)
        t->ReportProgress(XbProgress::Start, static_cast<int>(XbProgress::TagFromKeys),
                          t->RecordCount());
    if (headerOffset_ < 0) {
        headerOffset_ = file_->AllocatePage();
        file_->AllocatePage();
    }
    std::vector<uint8_t> zeros(kHeaderSize, 0);
    file_->WritePage(headerOffset_, zeros.data(), kHeaderSize);
    file_->BeginWriteBatch();
    int32_t root = 0;
    try {
        root = keys->BuildFromSorter();
    } catch (...) {
        file_->EndWriteBatch();
        throw;
    }
    file_->EndWriteBatch();
    if (root == 0)
        EmptyRootLeaf();
    else
        rootPage_ = root;
    if (t != nullptr) t->ReportProgress(XbProgress::End, 0, 0);
    headerChanged_ = true;
    WriteTagHeader();
}

// Record-number bits are sized for the table's record count, or for the directory tag for the
// file's known size plus four pages; a key length of 0 is taken as 1 so the layout has valid
// widths.
void GSobjCDXTag::EmptyRootLeaf() {
    rootPage_ = file_->AllocatePage();
    uint8_t page[kPageSize] = {};
    NodeHeader h;
    h.attributes = kAttrLeaf | kAttrRoot;
    EncodeNodeHeader(h, page);
    const uint32_t highest =
        IsDirectory() ? file_->KnownSize() + 4 * kPageSize
                      : static_cast<uint32_t>(file_->Table() ? file_->Table()->RecordCount() : 0);
    EncodeLeaf(page, LeafLayout::For(keyLength_ > 0 ? keyLength_ : 1, highest, true), KeyForm(),
               nullptr, 0);
    file_->WritePage(rootPage_, page, kPageSize);
}

// writeLeafNode packs link_ as each leaf entry's record number, so the copy's record number is set
// from it before insertion.
bool GSobjCDXTag::InsertKey(const GSobjIndexKeyData& key) {
    GSobjIndexKeyData clone;
    clone.CloneFrom(key);
    clone.recordNumber_ = clone.link_;
    return GSobjIndexTag::InsertKey(clone);
}

int32_t GSobjCDXTag::RootPage() {
    // Asked before every seek: a cached header is read where it lies.
    uint8_t page[kPageSize];
    const uint8_t* header = file_->CachedPage(headerOffset_);
    if (header == nullptr) {
        if (!file_->ReadPage(headerOffset_, page, kPageSize)) Corrupted();
        header = page;
    }
    // The root is the header's first field; it must be positive, page-aligned and inside the file,
    // or the tag is reported corrupted.
    const auto root = static_cast<int32_t>(Get32(header));
    if (root <= 0 || root % kPageSize != 0 || !file_->WithinFile(root, kPageSize)) Corrupted();
    return root;
}

// Reads both header pages and accepts the header only when the root is set, the key length is in
// range and a tag other than the directory has a key expression. The root's position is checked
// only when the file has a disk. The key type starts as 'C' before the read expressions are
// compiled, and FOR counts only when its flag is set and its text is not empty.
bool GSobjCDXTag::ReadTagHeader() {
    headerChanged_ = false;
    uint8_t bytes[kHeaderSize];
    if (headerOffset_ < 0 || headerOffset_ % kPageSize != 0 ||
        !file_->ReadPage(headerOffset_, bytes, kPageSize) ||
        !file_->ReadPage(headerOffset_ + kPageSize, bytes + kPageSize, kPageSize))
        return false;
    TagHeader h = DecodeTagHeader(bytes);
    const bool directory = headerOffset_ == 0 || (h.options & kOptDirectory) != 0;
    if (h.root == 0) return false;
    if (file_->Disk() != nullptr &&
        (h.root < 0 || h.root % kPageSize != 0 || !file_->WithinFile(h.root, kPageSize)))
        return false;
    if (h.keyLength < 1 || h.keyLength > kMaxKeyLength) return false;
    if (!directory && h.keyExpression.empty()) return false;
    rootPage_ = h.root;
    keyLength_ = static_cast<int16_t>(h.keyLength);
    interiorCapacity_ = static_cast<uint16_t>(InteriorCapacity(keyLength_));
    options_ = h.options;
    unique_ = (h.options & kOptUnique) != 0;
    hasFor_ = (h.options & kOptFor) != 0 && !h.forExpression.empty();
    changeCounter_ = h.counter;
    descendingView_ = h.descending;
    ascending_ = !h.descending;
    collationCode_ = CollationCodeOf(h.collationName);
    keyExpr_ = h.keyExpression;
    forExpr_ = hasFor_ ? h.forExpression : std::string();
    keyType_ = 'C';
    CompileReadExpressions();
    return true;
}

// The stored options get the unique and FOR flags ORed in, and the descending flag is never
// written for the directory tag. Expressions too long for the header area raise an error before
// anything is written.
bool GSobjCDXTag::WriteTagHeader() {
    TagHeader h;
    h.root = rootPage_;
    h.counter = changeCounter_;
    h.keyLength = keyLength_;
    h.options =
        static_cast<uint8_t>(options_ | (unique_ ? kOptUnique : 0) | (hasFor_ ? kOptFor : 0));
    if (collationCode_ == kCollationGeneral) h.collationName = "GENERAL";
    h.descending = !ascending_ && !IsDirectory();
    h.keyExpression = keyExpr_;
    h.forExpression = hasFor_ ? forExpr_ : std::string();
    uint8_t bytes[kHeaderSize];
    if (!EncodeTagHeader(h, bytes)) throw EXbError(XbMsg::TagExpressionsTooLong, {name_});
    file_->WritePage(headerOffset_, bytes, kHeaderSize);
    headerChanged_ = false;
    return true;
}

// Pages below kHeaderSize, unaligned or outside the file are refused. The foreign attribute bits
// are kept so a later write puts them back. Packing fields are reset and filled from the page only
// for a leaf with keys, since DecodeLeaf does not check an empty leaf's layout. The decoded buffer
// is thread_local so its storage is reused from read to read.
bool GSobjCDXTag::ReadNode(int32_t page, GSobjIndexKey& node) {
    if (page < kHeaderSize || page % kPageSize != 0 || !file_->WithinFile(page, kPageSize))
        return false;
    uint8_t bytes[kPageSize];
    if (!file_->ReadPage(page, bytes, kPageSize)) return false;
    const NodeHeader h = DecodeNodeHeader(bytes);
    node.foreignAttributes_ = static_cast<uint16_t>(h.attributes & kAttrForeign);
    node.left_ = h.left;
    node.right_ = h.right;
    node.NodeType_ = h.IsLeaf() ? GSobjIndexKey::kLeaf : kReadInteriorType;
    node.packing_ = GSobjLeafPacking();  // another writer may pack its pages otherwise
    thread_local NodeKeys decoded;
    const cdx::KeyForm form = KeyForm();
    if (h.IsLeaf() ? !DecodeLeaf(bytes, h, form, decoded)
                   : !DecodeInterior(bytes, h, form, decoded))
        return false;
    if (h.IsLeaf() && h.count > 0) {
        const LeafLayout& l = decoded.layout;
        node.packing_.free = static_cast<int16_t>(LeafFreeBytes(bytes));
        node.packing_.recnoMask = l.recnoMask;
        node.packing_.dupMask = l.dupMask;
        node.packing_.trailMask = l.trailMask;
        node.packing_.recnoBits = static_cast<uint8_t>(l.recnoBits);
        node.packing_.dupBits = static_cast<uint8_t>(l.dupBits);
        node.packing_.trailBits = static_cast<uint8_t>(l.trailBits);
        node.packing_.bytesPerEntry = static_cast<uint8_t>(l.bytesPerEntry);
    }
    node.keys_.resize(decoded.items.size());
    for (size_t i = 0; i < decoded.items.size(); ++i) {
        const NodeKeys::Item& item = decoded.items[i];
        GSobjIndexKeyData& k = node.keys_[i];
        if (form.character)
            k.SetText(decoded.KeyAt(i), item.length);
        else
            k.SetRaw(decoded.KeyAt(i), item.length);
        k.recordNumber_ = item.recordNumber;
        k.link_ = item.child;
    }
    return true;
}

// The bound the record-number bits must hold: the record count (for the directory tag, the file
// size plus four pages) or the highest link among the keys, whichever is larger; 1000 records and
// a link of 1200 give 1200.
uint32_t GSobjCDXTag::highestRecord(uint32_t highestLink) const {
    uint32_t highest = 0;
    if (IsDirectory()) {
        highest = file_->KnownSize() + 4 * kPageSize;
    } else if (IndexedTable* t = file_->Table()) {
        highest = static_cast<uint32_t>(std::max(0, t->RecordCount()));
    }
    return std::max(highest, highestLink);
}

// Points the left neighbour's right link (byte 8) at page; a left of 0 or less means no neighbour,
// so nothing is written.
void GSobjCDXTag::relinkRight(int32_t left, int32_t page) {
    if (left <= 0) return;
    uint8_t bytes[kPageSize];
    if (!file_->ReadPage(left, bytes, kPageSize)) Corrupted();
    Put32(bytes + 8, static_cast<uint32_t>(page));
    file_->WritePage(left, bytes, kPageSize);
}

// The zeroed page buffer is reused for every page written on the way, split-off pages included.
bool GSobjCDXTag::WriteNode(GSobjIndexKey& node) {
    uint8_t page[kPageSize];
    std::memset(page, 0, sizeof page);
    if (node.IsLeaf())
        writeLeafNode(node, page);
    else
        writeInteriorNode(node, page);
    return true;
}

// Shortcut for one inserted key: the cached page is copied and only the keys from insertedAt_ on
// are repacked. It applies only when this object packed that page, the file is written by it
// alone, the new key reads back exactly and the cached page still holds count - 1 keys with the
// recorded free count. Otherwise it gives false and the whole leaf is rewritten.
bool GSobjCDXTag::writeInsertedKey(GSobjIndexKey& node, uint8_t* page) {
    const int first = node.insertedAt_;
    const int count = node.Count();
    GSobjLeafPacking& k = node.packing_;
    // The page must hold the other keys as packed here, and the file be this object's alone.
    if (first < 0 || first >= count || k.packedPage != node.page_ || node.page_ <= 0 ||
        !file_->WrittenAlone())
        return false;
    const cdx::KeyForm form = KeyForm();
    const GSobjIndexKeyData& key = node.At(first);
    if (form.general || !keyReadsBack(key, form) || key.recordNumber_ != key.link_ || key.link_ < 0)
        return false;
    const uint32_t highestLink = std::max(k.highestLink, static_cast<uint32_t>(key.link_));
    const LeafLayout layout = LeafLayout::For(keyLength_, highestRecord(highestLink), false);
    if (highestLink > layout.recnoMask) return false;
    const uint8_t* old = file_->CachedPage(node.page_);
    if (old == nullptr || DecodeNodeHeader(old).count != count - 1 || LeafFreeBytes(old) != k.free)
        return false;
    std::memcpy(page, old, kPageSize);
    thread_local std::vector<KeyRef> refs;
    refs.resize(static_cast<size_t>(count));
    // Keys from first - 1 on are enough, because EncodeLeafFrom reads keys[first - 1] only for the
    // shared prefix of keys[first].
    for (int i = std::max(0, first - 1); i < count; ++i) {
        const GSobjIndexKeyData& e = node.At(i);
        refs[static_cast<size_t>(i)] = {e.Data(), e.IsEmpty() ? 0 : e.Length(), e.link_, e.link_};
    }
    const int free = EncodeLeafFrom(page, layout, form, refs.data(), count, first);
    // A different layout, such as a wider entry needed for a larger record count, or a page fuller
    // than kLeafUsable, leaves the work to the full write, which can split.
    if (free < 0 || kLeafArea - free > kLeafUsable) return false;
    NodeHeader h;
    h.attributes = node.foreignAttributes_ | kAttrLeaf | (node.parent_ == nullptr ? kAttrRoot : 0);
    h.count = count;
    h.left = node.left_;
    h.right = node.right_;
    EncodeNodeHeader(h, page);
    file_->WritePage(node.page_, page, kPageSize);
    node.mirrorsPage_ = true;
    k.free = static_cast<int16_t>(free);
    k.highestLink = highestLink;
    return true;
}

// Writes the whole leaf, splitting leading keys off to new left pages while the keys take more
// than kLeafUsable bytes. The packing kept for writeInsertedKey is cleared first and set again
// only when the page holds exactly these keys unsplit.
void GSobjCDXTag::writeLeafNode(GSobjIndexKey& node, uint8_t* page) {
    if (writeInsertedKey(node, page)) return;
    node.packing_.packedPage = 0;
    const cdx::KeyForm form = KeyForm();
    // One pass over the keys: what the page is packed from, the highest record number, and
    // whether the page will decode to exactly these keys. Nothing here writes a leaf again.
    thread_local std::vector<KeyRef> refs;
    thread_local std::vector<uint16_t> dups;
    const int count = node.Count();
    refs.clear();
    refs.reserve(static_cast<size_t>(count));
    uint32_t highestLink = 0;
    bool readsBack = !form.general;
    for (const GSobjIndexKeyData& k : node.keys_) {
        refs.push_back({k.Data(), k.IsEmpty() ? 0 : k.Length(), k.link_, k.link_});
        highestLink = std::max(highestLink, static_cast<uint32_t>(k.link_));
        readsBack =
            readsBack && keyReadsBack(k, form) && k.recordNumber_ == k.link_ && k.link_ >= 0;
    }
    const LeafLayout layout = LeafLayout::For(keyLength_, highestRecord(highestLink), false);
    readsBack = readsBack && highestLink <= layout.recnoMask;
    dups.resize(static_cast<size_t>(count));
    LeafDuplicates(form, refs.data(), count, dups.data());
    // Bytes key i takes in a page, first on it or after the key before it.
    auto bytesOf = [&](int i, bool first) {
        const auto at = static_cast<size_t>(i);
        return LeafEntryBytes(layout, form, refs[at], first ? 0 : dups[at]);
    };
    int rest = 0;
    for (int i = 0; i < count; ++i) rest += bytesOf(i, i == 0);
    int start = 0;
    // A node that outgrew its page gives its leading keys to new pages on its left.
    while (rest > kLeafUsable) {
        int n = 0, total = 0;
        // At least one key stays in the node, and the n > 0 test below moves at least one key even
        // when it alone reaches kLeafSplitBytes.
        while (n < count - start - 1) {
            const int add = bytesOf(start + n, n == 0);
            if (n > 0 && total + add >= kLeafSplitBytes) break;
            total += add;
            ++n;
        }
        // The last key moved becomes the separator for the new page.
        splitOffLeft(node, start + n - 1, kAttrLeaf, page, [&](uint8_t* p) {
            EncodeLeaf(p, layout, form, refs.data() + start, n, dups.data() + start);
        });
        start += n;
        // The first key left behind now starts a page and stores its shared bytes in full. With
        // rest 600, a moved part of 245 and that key costing 8 bytes after its neighbour but 12 as
        // first, rest becomes 600 + 12 - 8 - 245 = 359, which fits.
        rest += bytesOf(start, true) - bytesOf(start, false) - total;
    }
    int free = 0;
    writeNodePage(node.page_,
                  node.foreignAttributes_ | kAttrLeaf | (node.parent_ == nullptr ? kAttrRoot : 0),
                  node.left_, node.right_, page, [&](uint8_t* p) {
                      free = EncodeLeaf(p, layout, form, refs.data() + start, count - start,
                                        dups.data() + start);
                  });
    // Packing is recorded only for a page that decodes back to these same keys, so
    // writeInsertedKey can rely on it; an empty leaf is marked as mirrored but gets no packing.
    if (start == 0 && readsBack) {
        node.mirrorsPage_ = true;
        if (count == 0) return;
        GSobjLeafPacking& k = node.packing_;
        k.free = static_cast<int16_t>(free);
        k.recnoMask = layout.recnoMask;
        k.dupMask = layout.dupMask;
        k.trailMask = layout.trailMask;
        k.recnoBits = static_cast<uint8_t>(layout.recnoBits);
        k.dupBits = static_cast<uint8_t>(layout.dupBits);
        k.trailBits = static_cast<uint8_t>(layout.trailBits);
        k.bytesPerEntry = static_cast<uint8_t>(layout.bytesPerEntry);
        k.packedPage = node.page_;
        k.highestLink = highestLink;
    }
}

// Splits leading parts off while the node holds more keys than interiorCapacity_, each part half
// the remainder rounded up and at most the capacity. With capacity 10 and 25 keys, 10 go, then 8
// of the remaining 15, and 7 stay.
void GSobjCDXTag::writeInteriorNode(GSobjIndexKey& node, uint8_t* page) {
    const cdx::KeyForm form = KeyForm();
    const std::vector<KeyRef> refs = interiorRefs(node);
    const int count = static_cast<int>(refs.size());
    const int capacity = interiorCapacity_;
    int start = 0;
    while (count - start > capacity) {
        const int rest = count - start;
        const int n = std::min(capacity, rest - rest / 2);
        splitOffLeft(node, start + n - 1, kAttrInterior, page,
                     [&](uint8_t* p) { EncodeInterior(p, form, refs.data() + start, n); });
        start += n;
    }
    writeNodePage(
        node.page_,
        node.foreignAttributes_ | kAttrInterior | (node.parent_ == nullptr ? kAttrRoot : 0),
        node.left_, node.right_, page, [&](uint8_t* p) {
            if (count - start > 0) EncodeInterior(p, form, refs.data() + start, count - start);
        });
    // The type ReadNode would give is set so the node matches its page.
    if (start == 0 && keysReadBack(node, form)) {
        node.mirrorsPage_ = true;
        node.NodeType_ = kReadInteriorType;
    }
}

// Zeroes the page, writes the header with a count of 0, lets the callback fill the keys and set
// the count, then writes the page at `at`.
void GSobjCDXTag::writeNodePage(int32_t at, uint16_t attributes, int32_t left, int32_t right,
                                uint8_t* page, const std::function<void(uint8_t*)>& keys) {
    NodeHeader h;
    h.attributes = attributes;
    h.left = left;
    h.right = right;
    std::memset(page, 0, kPageSize);
    EncodeNodeHeader(h, page);
    keys(page);
    file_->WritePage(at, page, kPageSize);
}

// Places a new page, holding the keys the callback writes, between the node and its old left
// neighbour. The separator, a copy of the key at index last with link_ set to the new page, goes
// to InsertSeparator. The new page is written with the old left link before node.left_ changes,
// and the old neighbour's right link is moved to it.
void GSobjCDXTag::splitOffLeft(GSobjIndexKey& node, int last, uint8_t attributes, uint8_t* page,
                               const std::function<void(uint8_t*)>& keys) {
    const int32_t left = file_->AllocatePage();
    GSobjIndexKeyData separator;
    separator.CloneFrom(node.At(last));
    separator.link_ = left;
    InsertSeparator(&node, separator);
    writeNodePage(left, attributes, node.left_, node.page_, page, keys);
    relinkRight(node.left_, left);
    node.left_ = left;
}
