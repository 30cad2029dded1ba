#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xb_big_block.h"
#include "xb_spill_file.h"
#include "xb_variant.h"

// One sorted run of keys, front-compressed, in 16 KB pages held in memory. An entry is the key's
// type code, its full length (record number included), the number of tail bytes that follow and
// those bytes; the leading bytes are those of the entry before. A zero type code ends a page.
class TxbPageCollection {
  public:
    static constexpr int kPageBytes = 16384;

    void Append(uint8_t typeCode, const uint8_t* key, int length);
    // Moves the written pages to `file` (the run is whole); reading then takes them back one
    // at a time.
    void SpillTo(XbSpillFile& file);
    // Reading starts again at the first entry.
    void Rewind();
    // Moves to the next entry; false when there is none.
    bool Advance();
    uint8_t CurrentType() const { return currentType_; }
    const std::string& CurrentKey() const { return current_; }

  private:
    size_t pageCount() const { return spill_ ? spilledPages_ : pages_.size(); }
    const uint8_t* page(size_t n);

    std::vector<std::unique_ptr<uint8_t[]>> pages_;
    XbSpillFile* spill_ = nullptr;
    uint64_t spillAt_ = 0;
    size_t spilledPages_ = 0;
    std::unique_ptr<uint8_t[]> loaded_;  // the spilled page being read
    size_t loadedPage_ = 0;
    bool anyLoaded_ = false;
    int writePos_ = kPageBytes;  // no page yet
    std::string lastWritten_;
    size_t readPage_ = 0;
    int readPos_ = 0;
    uint8_t currentType_ = 0;
    std::string current_;
};

// Takes every key of an index build with its record number and gives them back in key order,
// equal keys by record number. Keys are collected in bounded batches; each full batch is sorted
// into a front-compressed run, kept in a scratch file (in memory when none can be made), and
// retrieval merges the runs, one page of each in memory.
class TxbSort {
  public:
    static constexpr int kMaxKeyLimit = 240;
    // Memory for one batch of unsorted keys before it is sorted into a run.
    static constexpr size_t kDefaultBatchBytes = size_t{8} << 20;

    // Type codes of sorted keys.
    static constexpr uint8_t kRawCode = 0x10, kCharCode = 0x20, kNumericCode = 0x30,
                             kDateCode = 0x40;

    TxbSort(int keyLimit, const uint8_t* collation, bool ascending, bool unique,
            size_t batchBytes = kDefaultBatchBytes);
    TxbSort(const TxbSort&) = delete;
    TxbSort& operator=(const TxbSort&) = delete;
    virtual ~TxbSort();

    // Character keys lose their trailing blanks, numbers and dates take their sortable byte
    // form, raw bytes stay as they are; any other type is refused.
    void AddSortKey(const TxbVariant& key, int32_t recordNumber);
    // The next key in order, in its own type; false when every key was given.
    bool NextSortedKey(TxbVariant& key, int32_t& recordNumber);

    // The byte-level forms of the two calls above: `key` is already in sortable form.
    void AddEncoded(uint8_t typeCode, const uint8_t* key, int length, int32_t recordNumber);
    bool NextEncoded(uint8_t& typeCode, std::string& key, int32_t& recordNumber);
    // As NextEncoded without a copy: `key` stays valid until the next call.
    bool NextKey(uint8_t& typeCode, const uint8_t*& key, int& length, int32_t& recordNumber);

    // Room for `keys` keys of about `bytesPerKey` bytes (within the batch limit).
    void Reserve(size_t keys, size_t bytesPerKey);

    int32_t KeyCount() const { return keyCount_; }
    int RunCount() const { return static_cast<int>(runs_.size()); }

  private:
    // 16 bytes, so that sorting moves little; the type code and length lie in batch_ before
    // the key bytes (without those the prefix holds as they are).
    struct Entry {
        uint64_t prefix;  // first 8 key bytes (translated), for a quick first comparison
        uint32_t offset;  // of the type code in batch_
        int32_t recordNumber;
    };

    bool less(const Entry& a, const Entry& b) const;
    int compareKeys(uint8_t typeCode, const uint8_t* a, int la, const uint8_t* b, int lb) const;
    void sortBatch();
    void growBatch(size_t need);
    // The whole key of `e`: in the batch, or put together in `out`.
    const uint8_t* keyOf(const Entry& e, uint8_t* out) const;
    void radixSort(Entry* first, size_t count, int byte);
    void flushBatchToRun();
    bool nextFromBatch(uint8_t& typeCode, const uint8_t*& key, int& length, int32_t& recordNumber);
    bool nextFromRuns(uint8_t& typeCode, const uint8_t*& key, int& length, int32_t& recordNumber);

    int keyLimit_;
    const uint8_t* collation_;
    bool ascending_;
    bool unique_;
    size_t batchBytes_;
    // Key bytes the prefix holds as they are (no collation) are not stored again.
    int skip_;
    bool accepting_ = true;
    int32_t keyCount_ = 0;
    // Key bytes of the batch; grown by hand, as a vector would write zeros first.
    XbBigBytes batch_;
    size_t batchUsed_ = 0, batchRoom_ = 0;
    std::vector<Entry, XbBigAllocator<Entry>> entries_;
    std::vector<std::unique_ptr<TxbPageCollection>> runs_;
    std::unique_ptr<XbSpillFile> spill_;
    bool spillTried_ = false;
    std::vector<bool> runLive_;
    size_t batchRead_ = 0;
    bool hasPrevious_ = false;
    uint8_t previousType_ = 0;
    int previousLength_ = 0;
    uint8_t previous_[kMaxKeyLimit];
    uint8_t out_[kMaxKeyLimit];  // the key last given
};
