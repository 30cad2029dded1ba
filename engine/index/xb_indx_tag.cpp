// An index order: positioning, seeking, ranges, insertion and the upkeep of its keys when a
// record is written.
#include <algorithm>
#include <cstring>
#include <vector>

#include "xb_error.h"
#include "xb_indx.h"
#include "xb_keycode.h"
#include "xb_sort.h"

namespace {

// A key or range bound counts as set while its value type is not None; RangeActive, SetRange and
// Navigate's range handling all rely on this test.
bool isSet(const GSobjIndexKeyData& k) { return k.ValueType() != TxbVariant::None; }

// Ends a build's walk over the table on every way out.
struct BuildScanEnd {
    IndexedTable* t;
    // Exceptions are swallowed here because this destructor can run during unwinding, where a
    // second throw would terminate the program.
    ~BuildScanEnd() {
        try {
            t->FinishBuildScan();
        } catch (...) {
        }
    }
};

// Any non-character value counts as non-blank. A character value made only of blanks, or an empty
// one, gives false, so SetRange encodes such a bound without trimming and it keeps its blanks.
bool hasNonBlank(const TxbVariant& v) {
    if (v.ValueType() != TxbVariant::Character) return true;
    for (int i = 0; i < v.Length(); ++i)
        if (v.Data()[i] != ' ') return true;
    return false;
}

}  // namespace

// Character and raw values give their bytes as they are (an empty value gives an empty string).
// Logical values give "T" or "F", and every other type goes through AsText.
std::string IndexKeyText(const TxbVariant& v) {
    if (v.ValueType() == TxbVariant::Character || v.ValueType() == TxbVariant::Raw)
        return std::string(reinterpret_cast<const char*>(v.Data()),
                           v.IsEmpty() ? 0 : static_cast<size_t>(v.Length()));
    if (v.ValueType() == TxbVariant::Logical) return v.AsLogical() ? "T" : "F";
    return v.AsText();
}

GSobjIndexTag::GSobjIndexTag(GSobjIndexFile* file, int32_t headerOffset, const std::string& name)
    : name_(name), file_(file), headerOffset_(headerOffset) {}

GSobjIndexTag::~GSobjIndexTag() { dropChain(); }

void GSobjIndexTag::Corrupted() const { file_->Corrupted(); }

// 0 always passes, as do the entries of tags whose entries are not record numbers. A negative
// number is always corrupt, and a positive one is checked against the table only when one is
// attached. Corrupted does not return.
int32_t GSobjIndexTag::CheckedRecord(int32_t r) const {
    if (r == 0 || !KeysNameRecords()) return r;
    IndexedTable* t = file_->Table();
    if (r < 0 || (t != nullptr && !t->HoldsRecord(r))) Corrupted();
    return r;
}

// Takes a spare node when there is one and points it at its new parent and page with Reuse. It
// allocates a new node only when none are kept.
std::unique_ptr<GSobjIndexKey> GSobjIndexTag::newNode(GSobjIndexKey* parent, int32_t page) {
    if (spareNodes_.empty()) return std::make_unique<GSobjIndexKey>(this, parent, page);
    std::unique_ptr<GSobjIndexKey> node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node->Reuse(parent, page);
    return node;
}

// Keeps at most eight spares, and only nodes without a child, so no subtree stays alive in the
// pool.
void GSobjIndexTag::keepSpare(std::unique_ptr<GSobjIndexKey> node) {
    constexpr size_t kMostSpares = 8;
    // Its own children were released with it (or never made).
    if (node && !node->child_ && spareNodes_.size() < kMostSpares)
        spareNodes_.push_back(std::move(node));
}

// The chain is owned root to leaf through child_, so resetting the root frees every node without
// writing any of them.
void GSobjIndexTag::dropChain() {
    // Children first: each node's destructor only frees memory.
    root_.reset();
}

// The base keeps keys exactly as evaluated; formats override this with their stored key form.
void GSobjIndexTag::EncodeKey(GSobjIndexKeyData&, bool) {}

// A non-empty FOR text turns hasFor_ on. Compiling can raise the expression error when a table is
// attached; without a table, both handlers stay empty. The base reports false.
bool GSobjIndexTag::DefineTag(const std::string& name, const std::string& keyExpr,
                              const std::string& forExpr, bool ascending, bool unique) {
    name_ = name;
    keyExpr_ = keyExpr;
    forExpr_ = forExpr;
    ascending_ = ascending;
    unique_ = unique;
    hasFor_ = !forExpr.empty();
    CompileKeyExpr();
    CompileForExpr();
    return false;
}

int32_t GSobjIndexTag::RootPage() { return rootPage_; }
bool GSobjIndexTag::ReadNode(int32_t, GSobjIndexKey&) { return false; }
bool GSobjIndexTag::WriteNode(GSobjIndexKey&) { return false; }

// The base only clears headerChanged_, so ReleaseNodes has nothing more to write for it.
bool GSobjIndexTag::ReadTagHeader() {
    headerChanged_ = false;
    return false;
}

bool GSobjIndexTag::WriteTagHeader() {
    headerChanged_ = false;
    return false;
}

// Without a table or a key text the handler stays empty, and EvaluateKey then gives false for
// every record.
void GSobjIndexTag::CompileKeyExpr() {
    keyHandler_.reset();
    if (IndexedTable* t = file_->Table(); t != nullptr && !keyExpr_.empty())
        keyHandler_ = t->CompileIndexExpression(keyExpr_, strWidth_);
}

void GSobjIndexTag::CompileForExpr() {
    forHandler_.reset();
    if (IndexedTable* t = file_->Table(); t != nullptr && !forExpr_.empty())
        forHandler_ = t->CompileIndexExpression(forExpr_, strWidth_);
}

bool GSobjIndexTag::EvaluateKey(GSobjIndexKeyData& key) {
    if (!keyHandler_) return false;
    return keyHandler_->Evaluate(key);
}

// The start report passes the progress kind as the position and the record count as the total.
// Records failing the FOR test or whose key cannot be evaluated are skipped, and each added key
// carries its physical record number.
void GSobjIndexTag::ScanTableKeys(
    const std::function<void(const GSobjIndexKeyData&, int32_t)>& add) {
    IndexedTable* t = file_->Table();
    if (t == nullptr) return;
    const int32_t count = t->RecordCount();
    t->ReportProgress(XbProgress::Start, static_cast<int>(XbProgress::TagByRecords), count);
    BuildScanEnd scanEnd{t};
    GSobjIndexKeyData key;
    for (int32_t n = 1; n <= count; ++n) {
        t->LoadRecordForBuild(n);
        t->ReportProgress(XbProgress::TagByRecords, n, 0);
        if (hasFor_ && !EvaluateFor()) continue;
        if (!EvaluateKey(key)) continue;
        // Only character keys are trimmed; numeric and date keys are encoded untrimmed.
        EncodeKey(key, keyType_ == 'C');
        add(key, n);
    }
    t->ReportProgress(XbProgress::End, 0, 0);
}

bool GSobjIndexTag::ScanFieldKeys(TxbSort& sorter) {
    constexpr uint64_t kEightBlanks = 0x2020202020202020ULL;
    IndexedTable* t = file_->Table();
    int offset = 0, width = 0, recordLength = 0;
    // This fast path applies only to a character key without FOR whose field lies wholly inside
    // the record bytes. Otherwise it returns false before reporting anything or reading a record.
    if (t == nullptr || hasFor_ || keyType_ != 'C' ||
        !t->CharacterFieldKey(keyExpr_, offset, width, recordLength) || recordLength < 1 ||
        offset < 0 || width < 0 || offset + width > recordLength)
        return false;
    const int32_t count = t->RecordCount();
    t->ReportProgress(XbProgress::Start, static_cast<int>(XbProgress::TagByRecords), count);
    BuildScanEnd scanEnd{t};
    constexpr size_t kBlockBytes = 64 * 1024;
    // Records per 64 KiB read, at least one. For example, a 100-byte record gives 655 records and
    // a 65,500-byte buffer; a 100,000-byte record gives one.
    const auto perBlock =
        static_cast<int32_t>(std::max<size_t>(1, kBlockBytes / static_cast<size_t>(recordLength)));
    std::vector<uint8_t> block(static_cast<size_t>(perBlock) * static_cast<size_t>(recordLength));
    for (int32_t first = 1; first <= count; first += perBlock) {
        // The last block is shorter: with 1000 records and 655 per block, the reads cover 1 to 655
        // and then 656 to 1000 (345 records).
        const int32_t n = std::min(perBlock, count - first + 1);
        t->ReadRecordsForBuild(first, n, block.data());
        const uint8_t* record = block.data();
        for (int32_t i = 0; i < n; ++i, record += recordLength) {
            t->ReportProgress(XbProgress::TagByRecords, first + i, 0);
            const uint8_t* key = record + offset;
            int length = width;
            // Trailing blanks are dropped eight bytes at a time, then byte by byte. For a 20-byte
            // field holding "ABC", the words at bytes 12 to 19 and 4 to 11 are blank, leaving 4
            // bytes, and the byte loop then leaves 3.
            for (uint64_t w; length >= 8; length -= 8) {
                std::memcpy(&w, key + length - 8, 8);
                if (w != kEightBlanks) break;
            }
            while (length > 0 && key[length - 1] == ' ') --length;
            // Cutting to the key length can expose new trailing blanks, so they are trimmed again:
            // "AB CD" with a key length of 3 becomes "AB " and then "AB".
            if (keyLength_ > 0 && length > keyLength_) {
                length = keyLength_;
                while (length > 0 && key[length - 1] == ' ') --length;
            }
            sorter.AddEncoded(TxbSort::kCharCode, key, length, first + i);
        }
    }
    // The last record is the current one afterwards, as after the general walk.
    if (count > 0) t->LoadRecordForBuild(count);
    t->ReportProgress(XbProgress::End, 0, 0);
    return true;
}

// Besides returning the length, this sets keyType_. A length outside 1 to maxLength raises with
// the sorter's limit and the length plus one as the message arguments.
int GSobjIndexTag::TypeKeyFrom(const TxbVariant& v, int numericLength, int dateLength,
                               int maxLength) {
    int length;
    switch (v.ValueType()) {
        case TxbVariant::Numeric:
            keyType_ = 'N';
            length = numericLength;
            break;
        case TxbVariant::Date:
            keyType_ = 'D';
            length = dateLength;
            break;
        default:
            keyType_ = 'C';
            length = static_cast<int>(IndexKeyText(v).size());
            break;
    }
    if (length < 1 || length > maxLength)
        throw EXbError(XbMsg::SortKeyLength,
                       {std::to_string(TxbSort::kMaxKeyLimit), std::to_string(length + 1)});
    return length;
}

// The FOR expression is evaluated on the current record, and a failed evaluation raises the same
// error as a non-logical result.
void GSobjIndexTag::RequireLogicalFor() {
    if (!hasFor_ || !forHandler_) return;
    TxbVariant f;
    if (!forHandler_->Evaluate(f) || f.ValueType() != TxbVariant::Logical)
        throw EXbError(XbMsg::PlainText,
                       {"FOR expression of tag " + name_ + " must give a logical value"});
}

// Only a numeric or date value changes keyType_. A character result, or a key that cannot be
// evaluated, leaves the type read from the file.
void GSobjIndexTag::CompileReadExpressions() {
    CompileKeyExpr();
    if (hasFor_) CompileForExpr();
    GSobjIndexKeyData v;
    if (EvaluateKey(v)) {
        if (v.ValueType() == TxbVariant::Numeric) keyType_ = 'N';
        if (v.ValueType() == TxbVariant::Date) keyType_ = 'D';
    }
}

// Character keys give their bytes as text. Numeric and date keys are decoded from the sortable
// double; a date's day number is truncated, and a non-positive value gives the empty date 0.
void GSobjIndexTag::DecodeKey(const GSobjIndexKeyData& key, TxbVariant& value) const {
    const int n = key.IsEmpty() ? 0 : key.Length();
    if (keyType_ == 'C') {
        value.SetText(
            std::string(reinterpret_cast<const char*>(key.Data()), static_cast<size_t>(n)));
        return;
    }
    const double x = xbkey::DecodeDouble(key.Data(), n);
    if (keyType_ == 'D')
        value.SetDay(x > 0 ? static_cast<int32_t>(x) : 0);
    else
        value.SetNumber(x);
}

void GSobjIndexTag::EncodePlainKey(GSobjIndexKeyData& key, bool trim) {
    if (keyType_ == 'C') {
        std::string text = IndexKeyText(key);
        // For an all-blank text, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased and the key becomes empty.
        if (trim) text.erase(text.find_last_not_of(' ') + 1);
        if (text.size() > static_cast<size_t>(keyLength_))
            text.resize(static_cast<size_t>(keyLength_));
        key.SetText(text);
        return;
    }
    // A number stands for itself (on a date tag: a day number or the empty date's value).
    double x = key.ValueType() == TxbVariant::Numeric ? key.AsNumber()
               : keyType_ == 'D'                      ? key.AsDay()
                                                      : key.AsNumber();
    // Empty or invalid dates (day number below 1) become kEmptyDayKey, so they sort after every
    // real date.
    if (keyType_ == 'D' && x < 1) x = kEmptyDayKey;
    key.SetNumber(x);
}

void GSobjIndexTag::DecodePlainKey(const GSobjIndexKeyData& key, TxbVariant& value) const {
    if (keyType_ == 'C') {
        value.SetText(IndexKeyText(key));
    } else if (keyType_ == 'D') {
        const double x = key.AsNumber();
        // kEmptyDayKey, any value above it, and values below 1 all decode to the empty date 0.
        value.SetDay(x >= kEmptyDayKey || x < 1 ? 0 : static_cast<int32_t>(x));
    } else {
        value.SetNumber(key.AsNumber());
    }
}

// With no compiled handler this gives false, so a tag with FOR but no table excludes every record.
// A non-logical result also counts as failing.
bool GSobjIndexTag::EvaluateFor() {
    if (!forHandler_) return false;
    TxbVariant v;
    if (!forHandler_->Evaluate(v)) return false;
    return v.ValueType() == TxbVariant::Logical && v.AsLogical();
}

// Checks every node from the root down to the deepest. An empty chain is never current.
bool GSobjIndexTag::ChainCurrent() const {
    for (const GSobjIndexKey* n = root_.get(); n != nullptr; n = n->child_.get())
        if (n->changed_ || n->splitDone_ || n->generation_ < 0 ||
            n->generation_ != file_->CacheGeneration())
            return false;
    return root_ != nullptr;
}

// Mode 2 only sets up the root for a search that follows. Mode 1 tries to stand on the current
// record's own entry. Any other mode moves to the first key.
void GSobjIndexTag::ResetPosition(int mode) {
    IndexOperation operation(file_);
    // A chain that still matches the file is kept: its nodes are what a fresh read would give.
    // The root page is read before the second look, as it checks a shared file's counter.
    if (root_ && ChainCurrent() && RootPage() == root_->page_ && ChainCurrent()) {
        rootPage_ = root_->page_;
        root_->current_ = -1;
    } else {
        rebuildChain();
    }
    if (mode == 2) return;
    IndexedTable* t = file_->Table();
    // The search passes the record number so that, among equal keys, it lands on this record's
    // entry. If no key can be shown there, the cursor moves to the first key instead.
    if (mode == 1 && keyHandler_ && t != nullptr && root_->Count() > 0) {
        const int32_t n = t->CurrentRecordNumber();
        if (n >= 1 && n <= t->RecordCount()) {
            GSobjIndexKeyData key;
            if (EvaluateKey(key)) {
                EncodeKey(key, true);
                if (SearchKey(root_.get(), n, key, -1) == 0) {
                    KeyAndEdges(root_.get());
                    if (Navigate(xbgo::kCurrent) == 0) Navigate(xbgo::kFirst);
                    return;
                }
            }
        }
    }
    Navigate(xbgo::kFirst);
}

// Release is called once per root until none is left, because writing can install a new root above
// the old one.
void GSobjIndexTag::rebuildChain() {
    if (root_) {
        std::unique_ptr<GSobjIndexKey> old = std::move(root_);
        old->Release();
        // Writing may have grown a new root above the old one.
        while (root_) {
            old = std::move(root_);
            old->Release();
        }
    }
    rootPage_ = RootPage();
    root_ = std::make_unique<GSobjIndexKey>(this, nullptr, rootPage_);
}

// The current key is saved first so that resumePosition can find the same entry after the chain is
// gone. The header is written only when it changed.
void GSobjIndexTag::ReleaseNodes() {
    IndexOperation operation(file_);
    if (currentKey_.recordNumber_ != 0) resumeKey_.CloneFrom(currentKey_);
    while (root_) {
        std::unique_ptr<GSobjIndexKey> old = std::move(root_);
        old->Release();
    }
    if (headerChanged_) WriteTagHeader();
    currentKey_.recordNumber_ = 0;
}

// With no chain, the root is reread and the saved key searched by record number. A result of 0 or
// below means the search stands on the key or the next greater one. The return value tells whether
// there was a saved key.
bool GSobjIndexTag::resumePosition() {
    if (root_) return true;
    const bool had = resumeKey_.recordNumber_ != 0;
    ResetPosition(2);
    if (had && SearchKey(root_.get(), resumeKey_.recordNumber_, resumeKey_, -1) <= 0) {
        KeyAndEdges(root_.get());
        return true;
    }
    return had;
}

int32_t GSobjIndexTag::SyncToRecord(int32_t recordNumber) {
    IndexOperation operation(file_);
    // The tag is repositioned from the index only when the cursor is not already on this record.
    if (currentKey_.recordNumber_ == 0 || currentKey_.recordNumber_ != recordNumber)
        ResetPosition(1);
    return currentKey_.recordNumber_;
}

// In a descending view the moves are mirrored here, and BOF and EOF are swapped back before
// returning, so callers see the view's own ends.
int32_t GSobjIndexTag::Navigate(XbMove move) {
    IndexOperation operation(file_);
    if (descendingView_) {
        switch (move) {
            case xbgo::kNext:
                move = xbgo::kPrior;
                break;
            case xbgo::kPrior:
                move = xbgo::kNext;
                break;
            case xbgo::kFirst:
                move = xbgo::kLast;
                break;
            case xbgo::kLast:
                move = xbgo::kFirst;
                break;
            default:
                break;
        }
    }
    BOF_ = EOF_ = false;
    switch (move) {
        case xbgo::kCurrent:
            resumePosition();
            BOF_ = EOF_ = !CurrentKey(root_.get());
            break;
        case xbgo::kLast:
            ResetPosition(2);
            // While working_ (a record update is in progress), range bounds are ignored.
            if (!isSet(rangeHigh_) || working_) {
                EOF_ = !LastKey(root_.get());
            } else {
                // Searching with kPastEqualKeys goes past all keys equal to the high bound. A
                // result of -1 stands on the next greater key, so the walk steps back one; 1 means
                // past the end, so the last key is taken.
                const int r = SearchKey(root_.get(), kPastEqualKeys, rangeHigh_, rangePartial_);
                if (r == -1)
                    BOF_ = !PriorKey(root_.get());
                else if (r == 0)
                    KeyAndEdges(root_.get());
                else
                    EOF_ = !LastKey(root_.get());
            }
            break;
        case xbgo::kFirst:
            ResetPosition(2);
            if (!isSet(rangeLow_) || working_) {
                BOF_ = !FirstKey(root_.get());
            } else {
                // Record -1 lands on the first key equal to or above the low bound. A result of 1
                // means every key is below it.
                const int r = SearchKey(root_.get(), -1, rangeLow_, 0);
                EOF_ = r == 1;
                if (!EOF_) KeyAndEdges(root_.get());
            }
            break;
        case xbgo::kPrior:
            // With no position to resume, prior starts from the last key and next from the first.
            if (resumePosition())
                BOF_ = !PriorKey(root_.get());
            else
                BOF_ = !LastKey(root_.get());
            break;
        case xbgo::kNext:
            if (resumePosition())
                EOF_ = !NextKey(root_.get());
            else
                EOF_ = !FirstKey(root_.get());
            break;
        default:
            currentKey_.recordNumber_ = 0;
            return 0;
    }
    // After any successful move, a key beyond either bound ends the walk on that side.
    if (RangeActive() && !BOF_ && !EOF_ && !working_) {
        if (isSet(rangeHigh_) && CompareKeys(rangeHigh_, currentKey_, rangePartial_) < 0)
            EOF_ = true;
        else if (isSet(rangeLow_) && CompareKeys(rangeLow_, currentKey_, 0) > 0)
            BOF_ = true;
    }
    // First and last have no key in between, so an empty result sets both flags. For example, a
    // low bound above every key gives EOF, which also sets BOF.
    if (move == xbgo::kLast) {
        if (BOF_) EOF_ = true;
        BOF_ = EOF_;
    } else if (move == xbgo::kFirst) {
        if (EOF_) BOF_ = true;
        EOF_ = BOF_;
    }
    if (BOF_ || EOF_) currentKey_.recordNumber_ = 0;
    if (descendingView_) std::swap(BOF_, EOF_);
    return CheckedRecord(currentKey_.recordNumber_);
}

int32_t GSobjIndexTag::SeekKey(const GSobjIndexKeyData& key) {
    IndexOperation operation(file_);
    // Exact comparison follows the table's setting; with it, or while working_, seeks use partial
    // -1 (whole keys), and otherwise partial 0 lets the key match as a prefix.
    if (IndexedTable* t = file_->Table()) file_->exact_ = t->ExactSetting();
    currentKey_.recordNumber_ = 0;
    // The search below sets the whole path; the root alone is enough to start from.
    ResetPosition(2);
    if (!root_) return 0;
    GSobjIndexKeyData clone;
    clone.CloneFrom(key);
    EncodeKey(clone, true);
    BOF_ = EOF_ = false;
    const int partial = (file_->exact_ || working_) ? -1 : 0;
    const int r = SearchKey(root_.get(), clone.link_, clone, partial);
    // A match outside the range returns 0 with EOF set. A miss leaves the cursor on the next
    // greater key but still returns 0, and sets EOF when that key lies above the high bound.
    if (r == 0) {
        KeyAndEdges(root_.get());
        CheckedRecord(currentKey_.recordNumber_);
        if (RangeCheck() == 0) return currentKey_.recordNumber_;
        EOF_ = true;
        return 0;
    }
    if (r == 1) {
        EOF_ = true;
        currentKey_.recordNumber_ = 0;
        return 0;
    }
    KeyAndEdges(root_.get());  // on the next greater key
    CheckedRecord(currentKey_.recordNumber_);
    if (RangeCheck() == -1) EOF_ = true;
    return 0;
}

// The tag's chain is moved aside so that SeekKey builds and releases its own. Afterwards the
// chain, current key and flags are restored; on an exception the temporary chain is dropped
// unwritten.
int32_t GSobjIndexTag::FindKeyInPlace(const GSobjIndexKeyData& key) {
    IndexOperation operation(file_);
    if (IndexedTable* t = file_->Table()) file_->exact_ = t->ExactSetting();
    std::unique_ptr<GSobjIndexKey> saved = std::move(root_);
    GSobjIndexKeyData savedKey;
    savedKey.CloneFrom(currentKey_);
    const bool bof = BOF_, eof = EOF_;
    int32_t result = 0;
    try {
        result = SeekKey(key);
        ReleaseNodes();
    } catch (...) {
        dropChain();
        root_ = std::move(saved);
        throw;
    }
    root_ = std::move(saved);
    currentKey_.CloneFrom(savedKey);
    BOF_ = bof;
    EOF_ = eof;
    return result;
}

// Bounds are encoded like seek keys, but trimmed only when they contain non-blanks. When the
// bounds and flags are unchanged, this returns false without moving. Otherwise it moves to the
// first key in the new range; rangePartial_ 0 lets the high bound match as a prefix.
bool GSobjIndexTag::SetRange(const GSobjIndexKeyData* low, bool lowInclusive,
                             const GSobjIndexKeyData* high, bool highCheck, bool highPartial) {
    GSobjIndexKeyData newLow, newHigh;
    if (low != nullptr && !low->IsEmpty()) {
        newLow.CloneFrom(*low);
        EncodeKey(newLow, hasNonBlank(*low));
    }
    if (high != nullptr && !high->IsEmpty()) {
        newHigh.CloneFrom(*high);
        EncodeKey(newHigh, hasNonBlank(*high));
    }
    auto same = [this](const GSobjIndexKeyData& a, const GSobjIndexKeyData& b) {
        if (isSet(a) != isSet(b)) return false;
        return !isSet(a) || CompareKeys(a, b, -1) == 0;
    };
    if (same(newLow, rangeLow_) && same(newHigh, rangeHigh_) && lowInclusive == lowInclusive_ &&
        highCheck == highCheck_ && (highPartial ? 0 : -1) == rangePartial_)
        return false;
    rangeLow_.Clear();
    rangeHigh_.Clear();
    rangePartial_ = highPartial ? 0 : -1;
    lowInclusive_ = lowInclusive;
    highCheck_ = highCheck;
    if (isSet(newLow)) rangeLow_.CloneFrom(newLow);
    if (isSet(newHigh)) rangeHigh_.CloneFrom(newHigh);
    Navigate(xbgo::kFirst);
    return true;
}

// Only the bounds are cleared; the flags and the cursor stay as they are.
void GSobjIndexTag::ClearRange() {
    rangeLow_.Clear();
    rangeHigh_.Clear();
}

bool GSobjIndexTag::RangeActive() const { return isSet(rangeLow_) || isSet(rangeHigh_); }

// 0 means the current key is inside the range and -1 that it lies above the high bound. A key
// equal to the high bound returns 0 unless highCheck_ sends it on to the low test. A key equal to
// the low bound gives 0 when the bound is inclusive, else 1.
int GSobjIndexTag::RangeCheck() {
    if (!RangeActive()) return 0;
    if (isSet(rangeHigh_)) {
        int h = CompareKeys(rangeHigh_, currentKey_, rangePartial_);
        if (h == 0 && highCheck_) h = 1;
        if (h < 1) return h;
    }
    int l = isSet(rangeLow_) ? CompareKeys(rangeLow_, currentKey_, 0) : -1;
    if (l == 0 && lowInclusive_) l = -1;
    return l + 1;
}

bool GSobjIndexTag::InsertKey(const GSobjIndexKeyData& key) {
    IndexOperation operation(file_);
    // During an update (working_), an existing chain is kept as it is; otherwise only the root is
    // set up.
    if (!working_)
        ResetPosition(2);
    else if (!root_)
        ResetPosition(2);
    if (!root_) return false;
    GSobjIndexKeyData clone;
    clone.CloneFrom(key);
    EncodeKey(clone, true);
    BOF_ = EOF_ = false;
    // Record-ordered files place a key among equal keys by its record number. Other files put it
    // after the equal keys, or before them when keys are stored descending.
    int32_t r = file_->recordOrdered_ ? clone.link_ : (storedDescending_ ? 0 : kPastEqualKeys);
    // A unique tag refuses any key that is already present, whatever its record number.
    if (unique_) {
        if (SearchKey(root_.get(), -1, clone, -1) == 0) return false;
        r = clone.link_;
    }
    const int p = SearchKey(root_.get(), r, clone, -1);
    // A result of 0 or below places the key before the found entry. A result above 0 means past
    // the end, so the key is appended after the last key.
    if (p <= 0) {
        InsertAt(Deepest(), clone, false);
        if (!working_) {
            ResetPosition(2);
            SearchKey(root_.get(), r, clone, -1);
            // The search with kPastEqualKeys stands after the new key, so one step back lands on
            // it.
            if (r == kPastEqualKeys) PriorKey(root_.get());
        }
        KeyAndEdges(root_.get());
        GSobjIndexKey* leaf = Deepest();
        BOF_ = leaf->atFirst_;
        EOF_ = leaf->atLast_;
    } else {
        LastKey(root_.get());
        InsertAt(Deepest(), clone, true);
        if (!working_) {
            ResetPosition(2);
            LastKey(root_.get());
        }
        KeyAndEdges(root_.get());
        EOF_ = true;
    }
    if (descendingView_) std::swap(BOF_, EOF_);
    return true;
}

// This does nothing without a saved record, or when a tag without FOR sees an unchanged,
// non-appended record. working_ keeps range bounds out of the searches and keeps the chain between
// steps.
bool GSobjIndexTag::UpdateTagForRecord(int32_t recordNumber, bool appended) {
    IndexOperation operation(file_);
    updated_ = false;
    IndexedTable* t = file_->Table();
    if (t == nullptr || !t->HasSavedRecord()) return false;
    if (!hasFor_ && !t->RecordModified() && !appended) return false;
    const bool hadChain = root_ != nullptr;
    working_ = true;
    try {
        const bool passes = hasFor_ ? EvaluateFor() : true;
        GSobjIndexKeyData newKey;
        if (!EvaluateKey(newKey)) {
            // A key that cannot be evaluated leaves the index as it is and reports no update.
            working_ = false;
            return false;
        }
        newKey.recordNumber_ = newKey.link_ = recordNumber;
        if (appended) {
            if (passes) {
                ResetPosition(2);
                InsertKey(newKey);
                updated_ = true;
            }
        } else {
            GSobjIndexKeyData oldKey;
            bool haveOld = false;
            // The old key comes from the saved record; the old entry is then looked up by its
            // record number.
            t->WithSavedRecord([&] { haveOld = EvaluateKey(oldKey); });
            oldKey.recordNumber_ = oldKey.link_ = recordNumber;
            const bool found = haveOld && SeekKey(oldKey) > 0;
            int position = 0;
            const bool keyChanged = !haveOld || newKey.ValueType() != oldKey.ValueType() ||
                                    newKey.Compare(&oldKey, position, nullptr, -1) != 0;
            // A changed key, or a record now failing FOR, removes the old entry and adds the new
            // one only if the record passes. An unchanged, passing key is added only when its
            // entry was missing.
            if (keyChanged || (hasFor_ && !passes)) {
                if (found) {
                    DeleteCurrent(Deepest());
                    updated_ = true;
                }
                if (passes) {
                    InsertKey(newKey);
                    updated_ = true;
                }
            } else if (!found) {
                InsertKey(newKey);
                updated_ = true;
            }
        }
        // A chain built only for this update is written out and dropped.
        if (!hadChain) ReleaseNodes();
    } catch (...) {
        working_ = false;
        throw;
    }
    working_ = false;
    return updated_;
}
