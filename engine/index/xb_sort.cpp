#include "xb_sort.h"

#include <algorithm>
#include <cstring>

#include "xb_error.h"
#include "xb_keycode.h"

namespace {

constexpr int kRecnoBytes = 4;

void putRecno(uint8_t* p, int32_t n) {
    const auto u = static_cast<uint32_t>(n);
    p[0] = static_cast<uint8_t>(u >> 24);
    p[1] = static_cast<uint8_t>(u >> 16);
    p[2] = static_cast<uint8_t>(u >> 8);
    p[3] = static_cast<uint8_t>(u);
}

int32_t getRecno(const uint8_t* p) {
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                                (uint32_t{p[2]} << 8) | p[3]);
}

}  // namespace

void TxbPageCollection::Append(uint8_t typeCode, const uint8_t* key, int length) {
    size_t common = 0;
    const size_t n = static_cast<size_t>(length);
    while (common < n && common < lastWritten_.size() &&
           static_cast<uint8_t>(lastWritten_[common]) == key[common])
        ++common;
    const int tail = length - static_cast<int>(common);
    if (writePos_ + length + 3 >= kPageBytes) {
        pages_.push_back(std::make_unique<uint8_t[]>(kPageBytes));
        std::memset(pages_.back().get(), 0, kPageBytes);
        writePos_ = 0;
    }
    uint8_t* p = pages_.back().get() + writePos_;
    p[0] = typeCode;
    p[1] = static_cast<uint8_t>(length);
    p[2] = static_cast<uint8_t>(tail);
    std::memcpy(p + 3, key + common, static_cast<size_t>(tail));
    writePos_ += 3 + tail;
    pages_.back()[static_cast<size_t>(writePos_)] = 0;  // end mark after the last entry
    lastWritten_.assign(reinterpret_cast<const char*>(key), n);
}

void TxbPageCollection::Rewind() {
    readPage_ = 0;
    readPos_ = 0;
    current_.clear();
    currentType_ = 0;
}

bool TxbPageCollection::Advance() {
    while (readPage_ < pages_.size()) {
        const uint8_t* p = pages_[readPage_].get() + readPos_;
        if (readPos_ < kPageBytes - 3 && p[0] != 0) {
            const int full = p[1], tail = p[2];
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

TxbSort::TxbSort(int keyLimit, const uint8_t* collation, bool ascending, bool unique,
                 size_t batchBytes)
    : keyLimit_(keyLimit),
      collation_(collation),
      ascending_(ascending),
      unique_(unique),
      batchBytes_(batchBytes) {
    if (keyLimit < 1 || keyLimit > kMaxKeyLimit)
        throw EXbError(XbMsg::SortKeyLength,
                       {std::to_string(kMaxKeyLimit), std::to_string(keyLimit)});
}

TxbSort::~TxbSort() = default;

void TxbSort::Reserve(size_t keys, size_t bytesPerKey) {
    keys = std::min(keys, batchBytes_ / (sizeof(Entry) + bytesPerKey + 1));
    entries_.reserve(keys);
    batch_.reserve(keys * bytesPerKey);
}

void TxbSort::AddSortKey(const TxbVariant& key, int32_t recordNumber) {
    if (!accepting_) throw EXbError(XbMsg::SortAfterRetrieval, {});
    const uint8_t* bytes = key.Data();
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
    if (batch_.size() + static_cast<size_t>(length) + (entries_.size() + 1) * sizeof(Entry) >
            batchBytes_ &&
        !entries_.empty())
        flushBatchToRun();
    Entry e;
    e.offset = static_cast<uint32_t>(batch_.size());
    e.length = static_cast<uint8_t>(length);
    e.typeCode = typeCode;
    e.recordNumber = recordNumber;
    uint64_t prefix = 0;
    const bool translate = collation_ != nullptr && typeCode == kCharCode;
    for (int i = 0; i < 8; ++i) {
        uint8_t b = i < length ? key[i] : 0;
        if (translate && i < length) b = collation_[b];
        prefix = (prefix << 8) | b;
    }
    e.prefix = prefix;
    batch_.insert(batch_.end(), key, key + length);
    entries_.push_back(e);
    ++keyCount_;
}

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
    if (a.prefix != b.prefix) {
        c = a.prefix < b.prefix ? -1 : 1;
    } else {
        c = compareKeys(a.typeCode, batch_.data() + a.offset, a.length, batch_.data() + b.offset,
                        b.length);
        if (c == 0 && a.recordNumber != b.recordNumber)
            c = static_cast<uint32_t>(a.recordNumber) < static_cast<uint32_t>(b.recordNumber) ? -1
                                                                                              : 1;
    }
    return ascending_ ? c < 0 : c > 0;
}

void TxbSort::sortBatch() {
    std::sort(entries_.begin(), entries_.end(),
              [this](const Entry& a, const Entry& b) { return less(a, b); });
}

void TxbSort::flushBatchToRun() {
    sortBatch();
    auto run = std::make_unique<TxbPageCollection>();
    uint8_t work[kMaxKeyLimit + kRecnoBytes];
    for (const Entry& e : entries_) {
        std::memcpy(work, batch_.data() + e.offset, e.length);
        putRecno(work + e.length, e.recordNumber);
        run->Append(e.typeCode, work, e.length + kRecnoBytes);
    }
    runs_.push_back(std::move(run));
    entries_.clear();
    batch_.clear();
}

bool TxbSort::NextSortedKey(TxbVariant& key, int32_t& recordNumber) {
    uint8_t typeCode;
    std::string bytes;
    if (!NextEncoded(typeCode, bytes, recordNumber)) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const int n = static_cast<int>(bytes.size());
    switch (typeCode) {
        case kCharCode:
            key.SetText(bytes);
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
    if (accepting_) {
        accepting_ = false;
        hasPrevious_ = false;
        if (!runs_.empty() && !entries_.empty()) flushBatchToRun();
        if (runs_.empty()) {
            sortBatch();
            batchRead_ = 0;
        } else {
            batch_.clear();
            batch_.shrink_to_fit();
            runLive_.assign(runs_.size(), false);
            for (size_t i = 0; i < runs_.size(); ++i) {
                runs_[i]->Rewind();
                runLive_[i] = runs_[i]->Advance();
            }
        }
    }
    for (;;) {
        const bool got = runs_.empty() ? nextFromBatch(typeCode, key, recordNumber)
                                       : nextFromRuns(typeCode, key, recordNumber);
        if (!got) return false;
        if (unique_ && hasPrevious_ && previousType_ == typeCode && previous_ == key) continue;
        if (unique_) {
            hasPrevious_ = true;
            previousType_ = typeCode;
            previous_ = key;
        }
        return true;
    }
}

bool TxbSort::nextFromBatch(uint8_t& typeCode, std::string& key, int32_t& recordNumber) {
    if (batchRead_ >= entries_.size()) return false;
    const Entry& e = entries_[batchRead_++];
    typeCode = e.typeCode;
    key.assign(reinterpret_cast<const char*>(batch_.data() + e.offset), e.length);
    recordNumber = e.recordNumber;
    return true;
}

bool TxbSort::nextFromRuns(uint8_t& typeCode, std::string& key, int32_t& recordNumber) {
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
        if (ascending_ ? c < 0 : c > 0) best = static_cast<int>(i);  // ties: the earlier run
    }
    if (best < 0) return false;
    TxbPageCollection& run = *runs_[static_cast<size_t>(best)];
    const std::string& cur = run.CurrentKey();
    const size_t n = cur.size() - kRecnoBytes;
    typeCode = run.CurrentType();
    key.assign(cur, 0, n);
    recordNumber = getRecno(reinterpret_cast<const uint8_t*>(cur.data()) + n);
    runLive_[static_cast<size_t>(best)] = run.Advance();
    return true;
}
