// The order of a single-order index file: its header, its key texts and its nodes, translated
// between the file (every key stored once) and the index layer's model (every key in a leaf,
// interior keys as copies).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "xb_bytes.h"
#include "xb_date.h"
#include "xb_error.h"
#include "xb_ntx.h"

using namespace ntx;
using xbbytes::getLE16;
using xbbytes::getLE32;
using xbbytes::putLE16;
using xbbytes::putLE32;

namespace {

// Passed on unchanged as the tag's string width.
constexpr int kStrWidth = -1;
// Key length and decimals of a numeric key that is not a field of the table.
constexpr int kComputedLength = 18;
constexpr int kComputedDecimals = 4;

// Cuts trailing blanks only; a text of nothing but blanks becomes empty.
void trimBlanks(std::string& s) {
    const size_t end = s.find_last_not_of(' ');
    s.resize(end == std::string::npos ? 0 : end + 1);
}

}  // namespace

// For example NumberKeyText(-1.5, 5, 1) formats 1.5 as "001.5", then mirrors each digit: '0' (48)
// becomes ',' (44), '1' becomes '+' and '5' becomes an apostrophe, giving ",,+.'". The '.' is left
// alone because 92 - 46 is 46 again.
std::string ntx::NumberKeyText(double x, int length, int decimals) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%0*.*f", length, decimals, std::fabs(x));
    std::string text = buf;
    // A text longer than the length means the value does not fit; a non-finite value is handled
    // the same way. For example 12345 with length 4 and 1 decimal formats as "12345.0", which
    // becomes "9999" and then "99.9".
    if (static_cast<int>(text.size()) > length || !std::isfinite(x)) {
        text.assign(static_cast<size_t>(length), '9');
        // The point goes where it leaves exactly `decimals` digits after it; with no decimals, or
        // decimals filling the whole length, the text stays all nines.
        if (decimals > 0 && decimals < length)
            text[static_cast<size_t>(length - decimals - 1)] = '.';
    }
    // The sign is applied last, so an overflowing negative value mirrors its nines as well.
    if (x < 0)
        for (char& c : text)
            if (c >= '0' && c <= '9') c = static_cast<char>(92 - c);
    return text;
}

// Reverses NumberKeyText. For example ",,+.'" contains a mirrored digit, so every character except
// '.' is mapped back through 92 - c, giving "001.5", which is returned as -1.5.
double ntx::NumberOfKeyText(const uint8_t* text, int length) {
    std::string digits(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(std::max(0, length)));
    // A text counts as negative as soon as it holds any character that a mirrored digit turns
    // into. Plain digits, the point and blanks are not among them.
    const bool negative = digits.find_first_of(",+*)('&%$#\"") != std::string::npos;
    if (negative)
        for (char& c : digits)
            if (c != '.') c = static_cast<char>(92 - c);
    // An empty text stands for zero.
    const double x = digits.empty() ? 0 : std::strtod(digits.c_str(), nullptr);
    return negative ? -x : x;
}

GSobjNTXTag::GSobjNTXTag(GSobjNTXFile* file, const std::string& name)
    : GSobjIndexTag(file, 0, name) {
    formatName_ = "NTX";
    strWidth_ = kStrWidth;
}

GSobjNTXFile* GSobjNTXTag::ntxFile() const { return static_cast<GSobjNTXFile*>(file_); }

// Each entry is a 4-byte child offset, a 4-byte record number and the key text, so its size is the
// key length plus 8. With key length 10, HalfPage gives (1020 / 20 - 1) / 2 = 25, so a node holds
// 50 keys in 18-byte entries.
void GSobjNTXTag::setLayout(int keyLength) {
    keyLength_ = static_cast<int16_t>(keyLength);
    halfPage_ = static_cast<int16_t>(HalfPage(keyLength));
    maxKeys_ = static_cast<int16_t>(2 * halfPage_);
    entrySize_ = static_cast<int16_t>(keyLength + 8);
}

bool GSobjNTXTag::readBlock(int32_t offset, uint8_t* bytes) {
    // In halves, so that files no one else writes are served from the page cache.
    constexpr int half = kPageSize / 2;
    // The second half is read only when the first half succeeded.
    return file_->ReadPage(offset, bytes, half) &&
           file_->ReadPage(offset + half, bytes + half, half);
}

// Brings a key to its stored form. Character keys stay text, optionally trimmed and cut to the key
// length. Numbers become NumberKeyText of the tag's length and decimals, and dates their stored
// text. Both of those end as raw bytes without trailing blanks, matching what ReadNode yields from
// a page.
void GSobjNTXTag::EncodeKey(GSobjIndexKeyData& key, bool trim) {
    std::string text;
    if (keyType_ == 'C') {
        text = IndexKeyText(key);
        if (trim) trimBlanks(text);
        if (keyLength_ > 0 && text.size() > static_cast<size_t>(keyLength_))
            text.resize(static_cast<size_t>(keyLength_));
        key.SetText(text);
        return;
    }
    if (key.ValueType() == TxbVariant::Raw) return;  // already in key form
    if (keyType_ == 'N') {
        const double x = key.ValueType() == TxbVariant::Character ? std::stod(IndexKeyText(key))
                                                                  : key.AsNumber();
        text = NumberKeyText(x, keyLength_, decimals_);
    } else {
        int32_t day = 0;
        if (key.ValueType() == TxbVariant::Character) {
            std::string t = IndexKeyText(key);
            trimBlanks(t);
            // A blank date text stands for day 0.
            day = t.empty() ? 0 : xbDate().TextToDay(t);
        } else {
            day = key.AsDay();
        }
        text = xbDate().DayToStored(day);
    }
    // Stored keys are read without their trailing blanks (an empty date is all blanks).
    trimBlanks(text);
    key.SetRaw(text.data(), static_cast<int>(text.size()));
}

bool GSobjNTXTag::PrepareDefinition(const std::string& name, const std::string& keyExpr,
                                    const std::string& forExpr, bool ascending, bool unique) {
    GSobjIndexTag::DefineTag(name, keyExpr, forExpr, ascending, unique);
    // Kept apart from ascending_ so that the header's descending bytes can be written from it.
    storedDescending_ = !ascending;
    // Each expression needs one byte more than its text for the terminating zero in its header
    // area.
    if (keyExpr.size() + 1 > static_cast<size_t>(kKeyExprArea) ||
        forExpr.size() + 1 > static_cast<size_t>(kForExprArea))
        throw EXbError(XbMsg::TagExpressionsTooLong, {name_});
    GSobjIndexKeyData v;
    // The key expression is evaluated once here to learn the key's type and width.
    if (!EvaluateKey(v)) return false;
    int width = kComputedLength, decimals = kComputedDecimals;
    if (v.ValueType() == TxbVariant::Numeric) {
        // A numeric key takes its width and decimals from the table field named by the
        // expression's text up to its first blank. Anything that is not such a field gets the
        // computed 18 and 4.
        const std::string field = keyExpr.substr(0, keyExpr.find(' '));
        IndexedTable* t = file_->Table();
        if (t == nullptr || !t->FieldLayout(field, width, decimals)) {
            width = kComputedLength;
            decimals = kComputedDecimals;
        }
    }
    // The key length follows from the value's type and width, and is limited to kMaxKeyLength.
    const int length = TypeKeyFrom(v, width, 8, kMaxKeyLength);
    // Decimals only have meaning for numeric keys; every other type stores 0.
    decimals_ = static_cast<int16_t>(keyType_ == 'N' ? decimals : 0);
    setLayout(length);
    RequireLogicalFor();
    return true;
}

// Prepares, collects and builds in one go. A key expression without a value returns false before
// anything is written.
bool GSobjNTXTag::DefineTag(const std::string& name, const std::string& keyExpr,
                            const std::string& forExpr, bool ascending, bool unique) {
    if (!PrepareDefinition(name, keyExpr, forExpr, ascending, unique)) return false;
    auto keys = CollectKeys();
    BuildFromKeys(keys.get());
    return true;
}

std::unique_ptr<GSobjSortNTX> GSobjNTXTag::CollectKeys() {
    auto sorter = std::make_unique<GSobjSortNTX>(this);
    // Each record's key goes to the sorter together with its record number.
    ScanTableKeys([&](const GSobjIndexKeyData& key, int32_t n) { sorter->Add(key, n); });
    return sorter;
}

// The tree is built on the pages that follow headerOffset_. The header is written last, once the
// root is known.
void GSobjNTXTag::BuildFromKeys(GSobjSortNTX* keys) {
    IndexedTable* t = file_->Table();
    if (t != nullptr)
        t->ReportProgress(XbProgress::Start, static_cast<int>(XbProgress::TagFromKeys),
                          t->RecordCount());
    uint8_t zeros[kPageSize] = {};
    // The header page is filled with zeros before any node page is allocated after it.
    file_->WritePage(headerOffset_, zeros, kPageSize);
    rootPage_ = keys->BuildFromSorter();
    // A table without keys still gets a root: an empty leaf page.
    if (rootPage_ == 0) rootPage_ = WriteEmptyNode();
    if (t != nullptr) t->ReportProgress(XbProgress::End, 0, 0);
    headerChanged_ = true;
    WriteTagHeader();
}

int32_t GSobjNTXTag::WriteEmptyNode() {
    const int32_t page = file_->AllocatePage();
    uint8_t bytes[kPageSize];
    LayoutPage(bytes, nullptr, 0, 0);
    file_->WritePage(page, bytes, kPageSize);
    return page;
}

// The offset table always describes all maxKeys + 1 slots, whatever the count. The slot after the
// last counted entry holds `lastChild` in its child word.
void GSobjNTXTag::LayoutPage(uint8_t* page, const Entry* entries, int count,
                             int32_t lastChild) const {
    std::memset(page, 0, kPageSize);
    putLE16(page, static_cast<uint16_t>(count));
    // The bound is <=, so the extra slot for the last child has an offset too.
    for (int i = 0; i <= maxKeys_; ++i)
        putLE16(page + 2 + 2 * i, static_cast<uint16_t>(EntryOffset(maxKeys_, entrySize_, i)));
    for (int i = 0; i < count; ++i) {
        uint8_t* e = page + EntryOffset(maxKeys_, entrySize_, i);
        putLE32(e, static_cast<uint32_t>(entries[i].child));
        putLE32(e + 4, static_cast<uint32_t>(entries[i].record));
        std::memset(e + 8, ' ', static_cast<size_t>(keyLength_));
        // Keys longer than the key length are cut off; shorter ones keep the blank padding.
        const int copied = std::min<int>(entries[i].length, keyLength_);
        if (copied > 0) std::memcpy(e + 8, entries[i].key, static_cast<size_t>(copied));
    }
    // A zero last child leaves that slot all zeros, as a leaf page needs.
    if (lastChild != 0)
        putLE32(page + EntryOffset(maxKeys_, entrySize_, count), static_cast<uint32_t>(lastChild));
}

// Reads the root offset from the header on disk, not from rootPage_. An offset that is not a page
// multiple past the header, or that runs beyond the file, raises corruption.
int32_t GSobjNTXTag::RootPage() {
    uint8_t bytes[kPageSize / 2];
    if (!file_->ReadPage(0, bytes, sizeof bytes)) Corrupted();
    const auto root = static_cast<int32_t>(getLE32(bytes + 4));
    if (root < kPageSize || root % kPageSize != 0 ||
        static_cast<uint32_t>(root) + kPageSize > file_->KnownSize())
        Corrupted();
    return root;
}

// Returns false without changing the tag when any field is out of range; the header fields go into
// the members only after every check has passed.
bool GSobjNTXTag::ReadTagHeader() {
    headerChanged_ = false;
    uint8_t h[kPageSize];
    if (!readBlock(0, h)) return false;
    const int signature = getLE16(h);
    const int entrySize = getLE16(h + 12), keyLength = getLE16(h + 14), decimals = getLE16(h + 16),
              maxKeys = getLE16(h + 18);
    if (keyLength < 1 || keyLength > kMaxKeyLength || entrySize != keyLength + 8) return false;
    // The offset table of maxKeys + 2 words and maxKeys + 1 entries must fit in one page. For
    // example, maxKeys 50 with 18-byte entries needs 104 + 918 = 1022 bytes.
    if (maxKeys < 2 || 2 * (maxKeys + 2) + (maxKeys + 1) * entrySize > kPageSize) return false;
    if (decimals > keyLength) return false;
    std::string keyExpr, forExpr;
    if (!xbbytes::ReadZeroTerminated(h + kKeyExprAt, kKeyExprArea, keyExpr) || keyExpr.empty())
        return false;
    // The low bit of the signature marks a header that carries a FOR expression, as with
    // kSignatureFor.
    const bool hasFor = (signature & 1) != 0;
    if (hasFor && !xbbytes::ReadZeroTerminated(h + kForExprAt, kForExprArea, forExpr)) return false;
    ntxFile()->changeCounter_ = static_cast<int16_t>(getLE16(h + 2));
    rootPage_ = static_cast<int32_t>(getLE32(h + 4));
    keyLength_ = static_cast<int16_t>(keyLength);
    entrySize_ = static_cast<int16_t>(entrySize);
    maxKeys_ = static_cast<int16_t>(maxKeys);
    // The half-page figure is taken from the file rather than recomputed from the key length.
    halfPage_ = static_cast<int16_t>(getLE16(h + 20));
    decimals_ = static_cast<int16_t>(decimals);
    unique_ = (h[kUniqueAt] & 1) != 0;
    // A set low bit in either flag byte makes the tag descending.
    const bool descending = ((h[kDescendingAt] | h[kPeerDescendingAt]) & 1) != 0;
    ascending_ = !descending;
    storedDescending_ = descending;
    keyExpr_ = keyExpr;
    forExpr_ = forExpr;
    hasFor_ = !forExpr.empty();
    CompileReadExpressions();
    return true;
}

// Writes the whole header page from the members. The expression lengths are checked before the
// write, so an overlong text raises without touching the file.
bool GSobjNTXTag::WriteTagHeader() {
    uint8_t h[kPageSize] = {};
    putLE16(h, static_cast<uint16_t>(hasFor_ ? kSignatureFor : kSignature));
    putLE16(h + 2, static_cast<uint16_t>(ntxFile()->changeCounter_));
    putLE32(h + 4, static_cast<uint32_t>(rootPage_));
    putLE16(h + 12, static_cast<uint16_t>(entrySize_));
    putLE16(h + 14, static_cast<uint16_t>(keyLength_));
    putLE16(h + 16, static_cast<uint16_t>(decimals_));
    putLE16(h + 18, static_cast<uint16_t>(maxKeys_));
    putLE16(h + 20, static_cast<uint16_t>(halfPage_));
    if (keyExpr_.size() + 1 > static_cast<size_t>(kKeyExprArea) ||
        (hasFor_ && forExpr_.size() + 1 > static_cast<size_t>(kForExprArea)))
        throw EXbError(XbMsg::TagExpressionsTooLong, {name_});
    // The zero-filled buffer supplies each expression's terminating zero.
    std::memcpy(h + kKeyExprAt, keyExpr_.data(), keyExpr_.size());
    h[kUniqueAt] = unique_ ? 1 : 0;
    h[kDescendingAt] = h[kPeerDescendingAt] = ascending_ ? 0 : 1;
    if (hasFor_) std::memcpy(h + kForExprAt, forExpr_.data(), forExpr_.size());
    file_->WritePage(0, h, kPageSize);
    headerChanged_ = false;
    return true;
}

void GSobjNTXTag::setBound(GSobjIndexKeyData& key) const {
    // Beyond every stored key in the tag's order, so that the node's entries stay in order:
    // longer than any key and all 0xFF, or empty on a descending tag.
    const std::string bound =
        ascending_ ? std::string(static_cast<size_t>(keyLength_) + 1, '\xFF') : std::string();
    // Character tags keep the bound as text, all other types as raw bytes, matching EncodeKey.
    if (keyType_ == 'C')
        key.SetText(bound);
    else
        key.SetRaw(bound.data(), static_cast<int>(bound.size()));
}

// With byCurrent the parent's current position is used; otherwise the child is looked up in the
// parent by its page. A node without a parent counts as last.
bool GSobjNTXTag::lastAlongPath(const GSobjIndexKey& node, bool byCurrent) {
    for (const GSobjIndexKey* n = &node; n->parent_ != nullptr; n = n->parent_) {
        const GSobjIndexKey* p = n->parent_;
        const int at = byCurrent ? p->current_ : p->FindChildEntry(n->page_);
        if (at != p->Count() - 1) return false;
    }
    return true;
}

// Returns false for a page outside the file, a count above maxKeys_, an offset outside the page,
// or entries that mix zero and non-zero children. In the model, link_ holds the record number in a
// leaf and the child offset in an interior node.
bool GSobjNTXTag::ReadNode(int32_t page, GSobjIndexKey& node) {
    if (page < kPageSize || page % kPageSize != 0 ||
        static_cast<uint32_t>(page) + kPageSize > file_->KnownSize())
        return false;
    uint8_t bytes[kPageSize];
    if (!readBlock(page, bytes)) return false;
    const int n = getLE16(bytes);
    if (n > maxKeys_) return false;
    const int lowest = 2 * (maxKeys_ + 2);
    auto entryAt = [&](int i) -> const uint8_t* {
        const int offset = getLE16(bytes + 2 + 2 * i);
        if (offset < lowest || offset + entrySize_ > kPageSize) return nullptr;
        return bytes + offset;
    };
    // The first slot is read even when the count is 0: its zero child word makes an empty page a
    // leaf.
    const uint8_t* first = entryAt(0);
    if (first == nullptr) return false;
    const bool leaf = getLE32(first) == 0;
    node.NodeType_ = leaf ? GSobjIndexKey::kLeaf : 2;
    node.keys_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = entryAt(i);
        if (e == nullptr) return false;
        const auto child = static_cast<int32_t>(getLE32(e));
        const auto record = static_cast<int32_t>(getLE32(e + 4));
        if (leaf != (child == 0)) return false;
        int length = keyLength_;
        while (length > 0 && e[8 + length - 1] == ' ') --length;
        GSobjIndexKeyData& k = node.keys_[static_cast<size_t>(i)];
        if (keyType_ == 'C')
            k.SetText(
                std::string(reinterpret_cast<const char*>(e + 8), static_cast<size_t>(length)));
        else
            k.SetRaw(e + 8, length);
        k.recordNumber_ = record;
        k.link_ = leaf ? record : child;
    }
    int32_t lastChild = 0;
    if (!leaf) {
        const uint8_t* e = entryAt(n);
        if (e == nullptr) return false;
        lastChild = static_cast<int32_t>(getLE32(e));
        if (lastChild == 0) return false;
    }
    // The model's extra entry: an interior node ends with its last child, a leaf with the key
    // that bounds it above (which the file keeps in a node higher up).
    const GSobjIndexKey* parent = node.parent_;
    // A root leaf needs no extra entry. A root interior node ends with the bound key leading to
    // its last child.
    if (parent == nullptr) {
        if (leaf) return true;
        GSobjIndexKeyData bound;
        setBound(bound);
        bound.recordNumber_ = 0;
        bound.link_ = lastChild;
        node.keys_.push_back(std::move(bound));
        return true;
    }
    // The rightmost leaf of the tree has no key above it to copy.
    if (leaf && lastAlongPath(node, true)) return true;
    if (parent->current_ < 0 || parent->current_ >= parent->Count()) return false;
    GSobjIndexKeyData copy;
    // The parent's current entry is the key that the file stores above this node. In a leaf it
    // becomes an ordinary entry whose link_ is that key's record.
    copy.CloneFrom(parent->At(parent->current_));
    copy.link_ = leaf ? copy.recordNumber_ : lastChild;
    node.keys_.push_back(std::move(copy));
    return true;
}

// Only `counted` entries become keys. In an interior node with one entry left over, that entry
// gives only its link_ as the page's last child.
void GSobjNTXTag::writeEntries(GSobjIndexKey& node, int first, int count, int32_t page,
                               int counted) {
    const bool leaf = node.IsLeaf();
    std::vector<Entry> entries(static_cast<size_t>(counted));
    for (int i = 0; i < counted; ++i) {
        const GSobjIndexKeyData& k = node.At(first + i);
        Entry& e = entries[static_cast<size_t>(i)];
        e.child = leaf ? 0 : k.link_;
        e.record = leaf ? k.link_ : k.recordNumber_;
        e.key = k.Data();
        e.length = k.IsEmpty() ? 0 : k.Length();
    }
    const int32_t lastChild = (!leaf && count > counted) ? node.At(first + counted).link_ : 0;
    uint8_t bytes[kPageSize];
    LayoutPage(bytes, entries.data(), counted, lastChild);
    file_->WritePage(page, bytes, kPageSize);
}

// Splits off left parts while the keys to store exceed maxKeys_. For example, with maxKeys_ 50, an
// interior node of 52 entries (extra 1) sends its first 26 to a new page as 25 keys plus a last
// child. Entry 25 goes up as separator, and 26 entries stay on the node's page.
bool GSobjNTXTag::WriteNode(GSobjIndexKey& node) {
    const bool leaf = node.IsLeaf();
    // The last entry of an interior node only carries its last child; that of a leaf that is
    // not the last of its level is a key kept higher up.
    const int extra = (!leaf || !lastAlongPath(node, false)) ? 1 : 0;
    const int count = node.Count();
    int start = 0;
    while (count - start - extra > maxKeys_) {
        const int rest = count - start;
        const int n = rest - rest / 2;
        const int32_t left = file_->AllocatePage();
        GSobjIndexKeyData separator;
        separator.CloneFrom(node.At(start + n - 1));
        // A leaf key keeps its record in link_, so the record moves to recordNumber_ before link_
        // is pointed at the new left page.
        if (leaf) separator.recordNumber_ = separator.link_;
        separator.link_ = left;
        // The left part's last key moves up; in an interior node its child stays behind as
        // the left page's last child.
        writeEntries(node, start, n, left, n - 1);
        InsertSeparator(&node, separator);
        // Interior nodes leave here with type 2, the type ReadNode gives them, and not as
        // kInteriorRoot.
        if (node.NodeType_ == GSobjIndexKey::kInteriorRoot) node.NodeType_ = 2;
        start += n;
    }
    const int rest = count - start;
    // The last part stays on the node's own page; max keeps an empty node at zero entries.
    writeEntries(node, start, rest, node.page_, std::max(0, rest - extra));
    if (node.NodeType_ == GSobjIndexKey::kInteriorRoot) node.NodeType_ = 2;
    return true;
}

// Turns stored key bytes back into a value: numbers through NumberOfKeyText, dates through the
// date text (blank becomes day 0), and text as it is.
void GSobjNTXTag::DecodeKey(const GSobjIndexKeyData& key, TxbVariant& value) const {
    const int n = key.IsEmpty() ? 0 : key.Length();
    const std::string text(reinterpret_cast<const char*>(key.Data()), static_cast<size_t>(n));
    if (keyType_ == 'N') {
        value.SetNumber(NumberOfKeyText(key.Data(), n));
    } else if (keyType_ == 'D') {
        std::string t = text;
        trimBlanks(t);
        value.SetDay(t.empty() ? 0 : xbDate().TextToDay(t));
    } else {
        value.SetText(text);
    }
}

void GSobjNTXTag::LastEntryRemoved(GSobjIndexKey& node) {
    // Above the rightmost nodes no key bounds the tree, so the new last key of such a node has
    // no place to move up to: it leaves the tree and is inserted again into the rightmost
    // leaf, and the node ends with the bounding key like every rightmost interior node.
    if (!lastAlongPath(node, false)) return;
    GSobjIndexKeyData& last = *node.LastKey();
    GSobjIndexKeyData key;
    key.CloneFrom(last);
    // The displaced key is held in leaf form, with its record number in link_.
    key.link_ = key.recordNumber_;
    displaced_.push_back(std::move(key));
    // The entry keeps its child link while its key is replaced by the bound.
    const int32_t child = last.link_;
    setBound(last);
    last.recordNumber_ = 0;
    last.link_ = child;
}

// The swap empties displaced_, so each displaced key is handed out only once.
std::vector<GSobjIndexKeyData> GSobjNTXTag::TakeDisplaced() {
    std::vector<GSobjIndexKeyData> out;
    out.swap(displaced_);
    return out;
}
