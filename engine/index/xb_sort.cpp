/*
 * Sorts index keys with their record numbers in bounded memory. AddSortKey and AddEncoded put each
 * key's bytes in batch_ and a 16-byte Entry holding its first eight bytes as a prefix. When the
 * next key would pass batchBytes_, the batch is radix-sorted and written as a front-compressed
 * TxbPageCollection run of key plus big-endian record number, spilled to one shared scratch file
 * when possible. The first NextKey ends adding for good: a lone batch is read straight from its
 * sorted entries, otherwise all runs are merged by scanning their current entries. Unique mode
 * drops repeats of a key.
 */
#include "xb_sort.h"

#include <algorithm>
#include <cstring>

#include "xb_error.h"
#include "xb_keycode.h"

namespace {

// Each run entry is its key followed by the record number in this many bytes, most significant
// first; nextFromRuns splits the two again by taking these bytes off the end.
constexpr int kRecnoBytes = 4;
// Sorted entries point all over the batch: the bytes of the key this many entries on are asked
// for early, so that reading keys out does not wait on memory one key at a time.
constexpr size_t kPrefetchAhead = 16;

// Most significant byte first; AddSortKey also uses it for the 4-byte form of a date.
void putRecno(uint8_t* p, int32_t n) {
    const auto u = static_cast<uint32_t>(n);
    p[0] = static_cast<uint8_t>(u >> 24);
    p[1] = static_cast<uint8_t>(u >> 16);
    p[2] = static_cast<uint8_t>(u >> 8);
    p[3] = static_cast<uint8_t>(u);
}

// Reverses putRecno; NextSortedKey also reads a 4-byte date form back with it.
int32_t getRecno(const uint8_t* p) {
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                                (uint32_t{p[2]} << 8) | p[3]);
}

}  // namespace

// Front compression: common counts the leading bytes shared with the previous key, so after ABCD
// plus a record number, ABCE plus a record number has full length 8 and stores a tail of 5 bytes
// (E and the 4 record number bytes).
void TxbPageCollection::Append(uint8_t typeCode, const uint8_t* key, int length) {
    size_t common = 0;
    const size_t n = static_cast<size_t>(length);
    while (common < n && common < lastWritten_.size() &&
           static_cast<uint8_t>(lastWritten_[common]) == key[common])
        ++common;
    const int tail = length - static_cast<int>(common);
    // The full length, not the tail, is reckoned, and >= keeps one byte free for the end mark
    // written after the entry. writePos_ starting at kPageBytes makes the first call open a page.
    // lastWritten_ is not reset here, since Advance keeps current_ across pages, so the first
    // entry of a page is still compressed.
    if (writePos_ + length + 3 >= kPageBytes) {
        pages_.push_back(std::make_unique<uint8_t[]>(kPageBytes));
        // A zeroed page reads as holding no entries and goes to the spill file with every byte
        // defined.
        std::memset(pages_.back().get(), 0, kPageBytes);
        writePos_ = 0;
    }
    uint8_t* p = pages_.back().get() + writePos_;
    p[0] = typeCode;
    // Lengths fit one byte: at most kMaxKeyLimit plus kRecnoBytes, 244.
    p[1] = static_cast<uint8_t>(length);
    p[2] = static_cast<uint8_t>(tail);
    std::memcpy(p + 3, key + common, static_cast<size_t>(tail));
    writePos_ += 3 + tail;
    pages_.back()[static_cast<size_t>(writePos_)] = 0;  // end mark after the last entry
    lastWritten_.assign(reinterpret_cast<const char*>(key), n);
}

// page() looks for page n at spillAt_ + n * kPageBytes, so the pages have to lie back to back from
// where the first one went. If an Append throws, the lines after it do not run: spill_ stays null
// and every page stays in memory, which flushBatchToRun relies on when it catches the error.
void TxbPageCollection::SpillTo(XbSpillFile& file) {
    for (size_t n = 0; n < pages_.size(); ++n) {
        const uint64_t at = file.Append(pages_[n].get(), kPageBytes);
        if (n == 0) spillAt_ = at;
    }
    spilledPages_ = pages_.size();
    spill_ = &file;
    pages_.clear();
    pages_.shrink_to_fit();
}

// A spilled run keeps one page buffer: the returned pointer holds only until page() is asked for a
// different page.
const uint8_t* TxbPageCollection::page(size_t n) {
    if (!spill_) return pages_[n].get();
    if (!loaded_) loaded_ = std::make_unique<uint8_t[]>(kPageBytes);
    if (!anyLoaded_ || loadedPage_ != n) {
        spill_->ReadAt(spillAt_ + uint64_t{n} * kPageBytes, loaded_.get(), kPageBytes);
        loadedPage_ = n;
        anyLoaded_ = true;
    }
    return loaded_.get();
}

// current_ is cleared because front compression can only be decoded from the first entry on.
void TxbPageCollection::Rewind() {
    readPage_ = 0;
    readPos_ = 0;
    current_.clear();
    currentType_ = 0;
}

bool TxbPageCollection::Advance() {
    while (readPage_ < pageCount()) {
        const uint8_t* p = page(readPage_) + readPos_;
        // Type codes are never zero, so a zero first byte is the end mark; a readPos_ past
        // kPageBytes - 3 leaves no room for an entry header. Both cases move on to the next page.
        if (readPos_ < kPageBytes - 3 && p[0] != 0) {
            const int full = p[1], tail = p[2];
            // The first full - tail bytes stay from the entry before: with current ABCD plus 4
            // record number bytes and full 8, tail 5, ABC stays and 5 bytes are copied after it.
            current_.resize(static_cast<size_t>(full));
            std::memcpy(current_.data() + (full - tail), p + 3, static_cast<size_t>(tail));
            currentType_ = p[0];
            readPos_ += 3 + tail;
            return true;
        }
        ++readPage_;
        readPos_ = 0;
    }
    currentType_ = 0;
    return false;
}

// With no collation the prefix holds the first 8 key bytes as they are, so skip_ = 8 leaves them
// out of batch_; translated prefixes cannot be turned back into keys, so with a collation every
// byte is stored.
TxbSort::TxbSort(int keyLimit, const uint8_t* collation, bool ascending, bool unique,
                 size_t batchBytes)
    : keyLimit_(keyLimit),
      collation_(collation),
      ascending_(ascending),
      unique_(unique),
      batchBytes_(batchBytes),
      skip_(collation == nullptr ? 8 : 0) {
    if (keyLimit < 1 || keyLimit > kMaxKeyLimit)
        throw EXbError(XbMsg::SortKeyLength,
                       {std::to_string(kMaxKeyLimit), std::to_string(keyLimit)});
}

TxbSort::~TxbSort() = default;

void TxbSort::Reserve(size_t keys, size_t bytesPerKey) {
    // Each key takes at least an Entry and its two header bytes, so with 8 MB the count stops at
    // 8388608 / 18 = 466033.
    keys = std::min(keys, batchBytes_ / (sizeof(Entry) + 2));
    entries_.reserve(keys);
    // Only bytes past skip_ go into batch_, so 20-byte keys with skip_ 8 take 12 + 2 bytes each.
    const size_t stored = bytesPerKey > static_cast<size_t>(skip_) ? bytesPerKey - skip_ : 0;
    if (batchRoom_ < keys * (stored + 2)) growBatch(keys * (stored + 2));
}

void TxbSort::AddSortKey(const TxbVariant& key, int32_t recordNumber) {
    if (!accepting_) throw EXbError(XbMsg::SortAfterRetrieval, {});
    const uint8_t* bytes = key.Data();
    // An empty variant counts as length 0, whatever Length() gives.
    int length = key.IsEmpty() ? 0 : key.Length();
    switch (key.ValueType()) {
        case TxbVariant::Character:
            while (length > 0 && bytes[length - 1] == ' ') --length;
            AddEncoded(kCharCode, bytes, length, recordNumber);
            return;
        case TxbVariant::Numeric: {
            // All 8 bytes: dropping trailing zeros would let the record number bytes decide
            // between values that differ only in their low-order bytes.
            const std::string form = xbkey::EncodeDouble(key.AsNumber());
            AddEncoded(kNumericCode, reinterpret_cast<const uint8_t*>(form.data()),
                       xbkey::kDoubleKeyBytes, recordNumber);
            return;
        }
        case TxbVariant::Date: {
            uint8_t form[4];
            putRecno(form, key.AsDay());
            AddEncoded(kDateCode, form, 4, recordNumber);
            return;
        }
        case TxbVariant::Raw:
            AddEncoded(kRawCode, bytes, length, recordNumber);
            return;
        default:
            throw EXbError(XbMsg::SortVariantType, {});
    }
}

void TxbSort::AddEncoded(uint8_t typeCode, const uint8_t* key, int length, int32_t recordNumber) {
    if (!accepting_) throw EXbError(XbMsg::SortAfterRetrieval, {});
    if (length > keyLimit_)
        throw EXbError(XbMsg::SortKeyLength, {std::to_string(keyLimit_), std::to_string(length)});
    // Counts the bytes in batch_ together with the entry array as it would be after this key. The
    // !entries_.empty() test lets one key larger than the whole limit still go into an empty batch
    // instead of flushing an empty run.
    if (batchUsed_ + static_cast<size_t>(std::max(0, length - skip_)) + 2 +
                (entries_.size() + 1) * sizeof(Entry) >
            batchBytes_ &&
        !entries_.empty())
        flushBatchToRun();
    Entry e;
    e.offset = static_cast<uint32_t>(batchUsed_);
    e.recordNumber = recordNumber;
    uint64_t prefix = 0;
    // The prefix is the first 8 bytes read big-endian and padded with zeros, so comparing prefixes
    // as integers compares the bytes in order; for character keys with a collation each byte is
    // translated first.
    if (collation_ != nullptr && typeCode == kCharCode) {
        for (int i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < length ? collation_[key[i]] : 0);
    } else if (length >= 8) {
        std::memcpy(&prefix, key, 8);
        prefix = __builtin_bswap64(prefix);
    } else {
        for (int i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < length ? key[i] : 0);
    }
    e.prefix = prefix;
    // A 5-byte key with skip_ 8 stores nothing past its two header bytes; a 12-byte one stores
    // bytes 8 to 11.
    const int stored = std::max(0, length - skip_);
    if (batchUsed_ + 2 + static_cast<size_t>(stored) > batchRoom_)
        growBatch(batchUsed_ + 2 + static_cast<size_t>(stored));
    uint8_t* p = batch_.get() + batchUsed_;
    batchUsed_ += 2 + static_cast<size_t>(stored);
    p[0] = typeCode;
    p[1] = static_cast<uint8_t>(length);
    if (stored > 0) std::memcpy(p + 2, key + (length - stored), static_cast<size_t>(stored));
    entries_.push_back(e);
    ++keyCount_;
}

// With skip_ the first 8 bytes come back from the prefix and the rest from batch_; the result then
// lies in out and holds only until out is written again.
const uint8_t* TxbSort::keyOf(const Entry& e, uint8_t* out) const {
    const uint8_t* p = batch_.get() + e.offset;
    if (skip_ == 0) return p + 2;
    const int length = p[1];
    const uint64_t head = __builtin_bswap64(e.prefix);
    std::memcpy(out, &head, 8);  // `out` has room; bytes past the key are not looked at
    if (length > 8) std::memcpy(out + 8, p + 2, static_cast<size_t>(length - 8));
    return out;
}

void TxbSort::growBatch(size_t need) {
    // Doubling keeps repeated growth linear overall; need wins when a single jump is larger.
    const size_t room = std::max(need, batchRoom_ * 2);
    XbBigBytes bigger(room);
    if (batchUsed_ > 0) std::memcpy(bigger.get(), batch_.get(), batchUsed_);
    batch_ = std::move(bigger);
    batchRoom_ = room;
}

// The shorter key comes first when one is the start of the other: AB before ABC. The collation
// applies to character keys only.
int TxbSort::compareKeys(uint8_t typeCode, const uint8_t* a, int la, const uint8_t* b,
                         int lb) const {
    const int n = std::min(la, lb);
    if (collation_ != nullptr && typeCode == kCharCode) {
        for (int i = 0; i < n; ++i) {
            const uint8_t x = collation_[a[i]], y = collation_[b[i]];
            if (x != y) return x < y ? -1 : 1;
        }
    } else if (n > 0) {
        const int c = std::memcmp(a, b, static_cast<size_t>(n));
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

bool TxbSort::less(const Entry& a, const Entry& b) const {
    int c;
    // Different prefixes decide alone; equal ones mean the first 8 (translated) bytes agree, so
    // only the stored rest is compared.
    if (a.prefix != b.prefix) {
        c = a.prefix < b.prefix ? -1 : 1;
    } else {
        const uint8_t* pa = batch_.get() + a.offset;
        const uint8_t* pb = batch_.get() + b.offset;
        const int la = pa[1], lb = pb[1];
        if (skip_ == 0)
            c = compareKeys(pa[0], pa + 2, la, pb + 2, lb);
        else if (la <= skip_ || lb <= skip_)
            c = la == lb ? 0 : (la < lb ? -1 : 1);  // the bytes both have are in the prefix
        else
            c = compareKeys(pa[0], pa + 2, la - skip_, pb + 2, lb - skip_);
        // Equal keys go by record number taken as unsigned; in descending order the flip below
        // reverses this tie-break too.
        if (c == 0 && a.recordNumber != b.recordNumber)
            c = static_cast<uint32_t>(a.recordNumber) < static_cast<uint32_t>(b.recordNumber) ? -1
                                                                                              : 1;
    }
    return ascending_ ? c < 0 : c > 0;
}

// In-place most-significant-digit radix sort on the prefix bytes, then the full comparison
// within runs of equal prefixes and small buckets: the order `less` gives, without moving
// entries through a second array.
void TxbSort::radixSort(Entry* first, size_t count, int byte) {
    // The prefix is checked before less, so most comparisons inside std::sort stay on the 8-byte
    // integer.
    const auto fullSort = [this](Entry* f, size_t n) {
        std::sort(f, f + n, [this](const Entry& a, const Entry& b) {
            if (a.prefix != b.prefix) return ascending_ ? a.prefix < b.prefix : a.prefix > b.prefix;
            return less(a, b);
        });
    };
    constexpr size_t kSmall = 256;
    // Descending order maps digit d to 255 - d, so the bucket loops, which run from 0 up, lay the
    // buckets out in reverse.
    const uint8_t flip = ascending_ ? 0 : 0xFF;
    size_t counts[256];
    for (;;) {
        if (count < 2) return;
        // Small ranges go to std::sort; byte 8 means all prefix bytes agree within the range and
        // only less can order it.
        if (count <= kSmall || byte == 8) {
            fullSort(first, count);
            return;
        }
        const int shift = 56 - 8 * byte;
        std::fill(std::begin(counts), std::end(counts), 0);
        for (size_t i = 0; i < count; ++i)
            ++counts[static_cast<uint8_t>(first[i].prefix >> shift) ^ flip];
        // One bucket holds the whole range: go on to the next byte without permuting or recursing.
        if (counts[static_cast<uint8_t>(first[0].prefix >> shift) ^ flip] == count) {
            ++byte;  // every entry has the same digit here
            continue;
        }
        // next[d] is the first unfilled slot of bucket d and end[d] its end, from the running sum
        // of the counts.
        size_t next[256], end[256];
        size_t at = 0;
        for (int d = 0; d < 256; ++d) {
            next[d] = at;
            at += counts[d];
            end[d] = at;
        }
        for (int d = 0; d < 256; ++d) {
            // Cycle walk: the entry taken from bucket d's next slot is swapped into the next slot
            // of its own bucket, carrying the displaced entry on, until one with digit d comes
            // back to fill the slot; each entry moves once, with no second array.
            while (next[d] < end[d]) {
                Entry e = first[next[d]];
                int digit = static_cast<uint8_t>(e.prefix >> shift) ^ flip;
                while (digit != d) {
                    std::swap(e, first[next[digit]++]);
                    digit = static_cast<uint8_t>(e.prefix >> shift) ^ flip;
                }
                first[next[d]++] = e;
            }
        }
        size_t begin = 0;
        for (int d = 0; d < 256; ++d) {
            // Buckets of one entry are already in place; larger ones are sorted on the next prefix
            // byte.
            if (counts[d] > 1) radixSort(first + begin, counts[d], byte + 1);
            begin += counts[d];
        }
        return;
    }
}

void TxbSort::sortBatch() { radixSort(entries_.data(), entries_.size(), 0); }

void TxbSort::flushBatchToRun() {
    sortBatch();
    auto run = std::make_unique<TxbPageCollection>();
    // Room for the longest key plus its record number, 244 bytes.
    uint8_t work[kMaxKeyLimit + kRecnoBytes];
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (i + kPrefetchAhead < entries_.size())
            __builtin_prefetch(batch_.get() + entries_[i + kPrefetchAhead].offset);
        const uint8_t* p = batch_.get() + e.offset;
        // keyOf may build the key in out_, which is free here because nothing has been given out
        // while keys are still being added.
        std::memcpy(work, keyOf(e, out_), p[1]);
        putRecno(work + p[1], e.recordNumber);
        run->Append(p[0], work, p[1] + kRecnoBytes);
    }
    // The scratch file is tried at the first flush only; after a failure spillTried_ stays set, so
    // this and every later run stay in memory.
    if (!spillTried_) {
        spillTried_ = true;
        try {
            spill_ = std::make_unique<XbSpillFile>();
        } catch (const EXbError&) {
            // No scratch file to be had: the runs stay in memory.
        }
    }
    // A failed spill leaves just this run in memory; later runs try the same file again.
    if (spill_) {
        try {
            run->SpillTo(*spill_);
        } catch (const EXbError&) {
            // A full disk: this run stays in memory.
        }
    }
    runs_.push_back(std::move(run));
    // The batch memory stays allocated for the next batch; only the used count goes back to zero.
    entries_.clear();
    batchUsed_ = 0;
}

// Character keys come back without trailing blanks; a numeric form shorter than 8 bytes (possible
// through AddEncoded) decodes with zeros filled in, and a date form that is not 4 bytes gives day
// 0.
bool TxbSort::NextSortedKey(TxbVariant& key, int32_t& recordNumber) {
    uint8_t typeCode;
    const uint8_t* p;
    int n;
    if (!NextKey(typeCode, p, n, recordNumber)) return false;
    switch (typeCode) {
        case kCharCode:
            key.SetText(std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)));
            break;
        case kNumericCode:
            key.SetNumber(xbkey::DecodeDouble(p, n));
            break;
        case kDateCode:
            key.SetDay(n == 4 ? getRecno(p) : 0);
            break;
        default:
            key.SetRaw(p, n);
            break;
    }
    return true;
}

bool TxbSort::NextEncoded(uint8_t& typeCode, std::string& key, int32_t& recordNumber) {
    const uint8_t* p;
    int n;
    if (!NextKey(typeCode, p, n, recordNumber)) return false;
    key.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
    return true;
}

bool TxbSort::NextKey(uint8_t& typeCode, const uint8_t*& key, int& length, int32_t& recordNumber) {
    // The first call ends adding for good: later AddSortKey and AddEncoded calls throw.
    if (accepting_) {
        accepting_ = false;
        hasPrevious_ = false;
        // With runs, the last partial batch becomes a run as well, so every key goes through the
        // merge; with none, the batch is sorted in place and read directly, never touching the
        // scratch file.
        if (!runs_.empty() && !entries_.empty()) flushBatchToRun();
        if (runs_.empty()) {
            sortBatch();
            batchRead_ = 0;
        } else {
            // The batch's key bytes are no longer needed once all of them are in runs.
            batch_.reset();
            batchUsed_ = batchRoom_ = 0;
            runLive_.assign(runs_.size(), false);
            for (size_t i = 0; i < runs_.size(); ++i) {
                runs_[i]->Rewind();
                runLive_[i] = runs_[i]->Advance();
            }
        }
    }
    for (;;) {
        const bool got = runs_.empty() ? nextFromBatch(typeCode, key, length, recordNumber)
                                       : nextFromRuns(typeCode, key, length, recordNumber);
        if (!got) return false;
        if (!unique_) return true;
        // Unique mode keeps the first record number of each key in the order given and skips the
        // rest; type, length and bytes all have to match. The key is copied into previous_ because
        // out_ is overwritten by the next call.
        if (hasPrevious_ && previousType_ == typeCode && previousLength_ == length &&
            std::memcmp(previous_, key, static_cast<size_t>(length)) == 0)
            continue;
        hasPrevious_ = true;
        previousType_ = typeCode;
        previousLength_ = length;
        std::memcpy(previous_, key, static_cast<size_t>(length));
        return true;
    }
}

bool TxbSort::nextFromBatch(uint8_t& typeCode, const uint8_t*& key, int& length,
                            int32_t& recordNumber) {
    if (batchRead_ >= entries_.size()) return false;
    if (batchRead_ + kPrefetchAhead < entries_.size())
        __builtin_prefetch(batch_.get() + entries_[batchRead_ + kPrefetchAhead].offset);
    const Entry& e = entries_[batchRead_++];
    const uint8_t* p = batch_.get() + e.offset;
    typeCode = p[0];
    length = p[1];
    key = keyOf(e, out_);
    recordNumber = e.recordNumber;
    return true;
}

bool TxbSort::nextFromRuns(uint8_t& typeCode, const uint8_t*& key, int& length,
                           int32_t& recordNumber) {
    // Linear scan over the runs' current entries: each key given costs one comparison per live
    // run.
    int best = -1;
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (!runLive_[i]) continue;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const std::string& a = runs_[i]->CurrentKey();
        const std::string& b = runs_[static_cast<size_t>(best)]->CurrentKey();
        const auto* pa = reinterpret_cast<const uint8_t*>(a.data());
        const auto* pb = reinterpret_cast<const uint8_t*>(b.data());
        const int la = static_cast<int>(a.size()) - kRecnoBytes;
        const int lb = static_cast<int>(b.size()) - kRecnoBytes;
        int c = compareKeys(runs_[i]->CurrentType(), pa, la, pb, lb);
        if (c == 0) {
            const auto ra = static_cast<uint32_t>(getRecno(pa + la));
            const auto rb = static_cast<uint32_t>(getRecno(pb + lb));
            c = ra == rb ? 0 : (ra < rb ? -1 : 1);
        }
        // Only a strictly better entry replaces best, so of entries equal in key and record number
        // the one from the earlier run comes first.
        if (ascending_ ? c < 0 : c > 0) best = static_cast<int>(i);  // ties: the earlier run
    }
    if (best < 0) return false;
    TxbPageCollection& run = *runs_[static_cast<size_t>(best)];
    const std::string& cur = run.CurrentKey();
    const size_t n = cur.size() - kRecnoBytes;
    typeCode = run.CurrentType();
    // Copied to out_ before Advance, which overwrites the run's current_.
    std::memcpy(out_, cur.data(), n);
    key = out_;
    length = static_cast<int>(n);
    recordNumber = getRecno(reinterpret_cast<const uint8_t*>(cur.data()) + n);
    runLive_[static_cast<size_t>(best)] = run.Advance();
    return true;
}
