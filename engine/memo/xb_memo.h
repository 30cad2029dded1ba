#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "xb_disk.h"
#include "xb_memo_owner.h"

// The memo file beside a table: memo, general and binary field contents in chains of
// fixed-size blocks; the field holds the number of the first block. This class handles
// dBase III memo files (.dbt: no block header, data ended by 0x1A 0x1A, block size 512);
// GSobjMemo4 and GSobjFXMemo20 derive from it. Every write on a shared file holds the memo
// lock, and the next free block is read from the file under that lock, so two writers never
// take the same blocks.
class GSobjMemo : public GSO_DiskFile {
  public:
    // Opens the memo file with the table's sharing, access, lock protocol and passwords.
    GSobjMemo(MemoOwner& table, const std::string& fileName);
    ~GSobjMemo() override = default;

    // Decides where a memo of `dataLength` bytes goes (current block) and prepares its block
    // header in the work buffer.
    virtual void AllocateBlocks(uint32_t dataLength);
    virtual void FreeBlocks(int32_t firstBlock);
    // Writes the format's end marks into `block` (a write buffer) at `position`.
    virtual void PutEndMark(uint8_t* block, uint32_t position);
    // Header plus data length from the block header in the work buffer; 0 when the format
    // has no block header (the length is then found by scanning).
    virtual uint32_t BlockDataLength();
    virtual void SetLockProtocol(TxbLokProtocol protocol);
    virtual void RenameMemo(const std::string& tableNewName);
    // Whether this format keeps `length` bytes of `data` exactly (DECISIONS 17).
    virtual bool CanHold(const char* data, uint32_t length) const;

    // Takes the memo lock, retrying every 50 ms up to 100 times ("Can not Lock file %s").
    void LockMemoFile();
    // Block header plus data length of the memo at `block`.
    uint32_t MemoLength(int32_t block);
    uint32_t MemoDataSize(int32_t block);
    // Reads up to `length` bytes of the memo at `block`; returns the count read.
    uint32_t ReadMemo(char* buffer, int32_t block, uint32_t length);
    std::string ReadMemoText(int32_t block);
    // Writes `length` bytes as the memo that now starts at `block` (0: none yet); returns
    // the block where it starts afterwards.
    int32_t WriteMemo(const char* buffer, int32_t block, uint32_t length);

    uint32_t BlockSize() const { return blockSize_; }
    const char* Extension() const { return extension_; }

  protected:
    GSobjMemo(MemoOwner& table, const std::string& fileName, const char* extension,
              uint32_t headerSize);
    void openFile();
    virtual void readFileHeader();
    [[noreturn]] void bad() const;
    uint32_t fileSize() { return SizeOfFile(); }
    // Blocks for `bytes`, a partial block counting as a whole one.
    uint32_t blocksFor(uint64_t bytes) const {
        return static_cast<uint32_t>((bytes + blockSize_ - 1) / blockSize_);
    }
    // Byte offset of a block, refused when beyond the file object's 32-bit offsets.
    uint32_t offsetOf(uint64_t block, uint64_t extra = 0) const;
    // Takes `needed` blocks at the next free block of the file header (never inside the data
    // already there) and moves the header's next free block past them.
    int32_t takeAtEnd(uint32_t needed, bool bigEndian);
    void readWork(int32_t block);

    MemoOwner& table_;
    uint8_t version_;
    int32_t currentBlock_ = 0;
    uint32_t occupied_ = 0;
    uint32_t blockSize_ = 512;
    uint8_t work_[32] = {};
    uint32_t workValid_ = 0;
    XbLockLayout layout_;
    uint32_t headerSize_ = 0;
    uint32_t firstBlock_ = 1;  // the first block behind the file header
    const char* extension_;
};

// dBase IV memo files (.dbt): an 8-byte block header (0xFF 0xFF, 8, length) and a free list
// of block runs that later memos reuse.
class GSobjMemo4 : public GSobjMemo {
  public:
    GSobjMemo4(MemoOwner& table, const std::string& fileName);
    void AllocateBlocks(uint32_t dataLength) override;
    void FreeBlocks(int32_t firstBlock) override;
    void PutEndMark(uint8_t* block, uint32_t position) override;
    uint32_t BlockDataLength() override;
    bool CanHold(const char* data, uint32_t length) const override;

  protected:
    void readFileHeader() override;
};

// FoxPro memo files (.fpt): big-endian numbers, an 8-byte block header (type, length),
// block size from the file header.
class GSobjFXMemo20 : public GSobjMemo {
  public:
    GSobjFXMemo20(MemoOwner& table, const std::string& fileName);
    void AllocateBlocks(uint32_t dataLength) override;
    void PutEndMark(uint8_t* block, uint32_t position) override;
    uint32_t BlockDataLength() override;
    void RenameMemo(const std::string& tableNewName) override;
    bool CanHold(const char* data, uint32_t length) const override;

  protected:
    void readFileHeader() override;
};

// The memo file name of a table: its name with the extension replaced by `extension`, in
// the letter case of the table's extension when that is all capitals or all small letters.
std::string xbMemoFileName(const std::string& tableName, const std::string& extension);

// Makes the memo file object of a table by its version byte; nullptr when it has none.
std::unique_ptr<GSobjMemo> xbOpenMemoFile(MemoOwner& table);

namespace xbmemo {
// The longest dBase III memo that reads back whole: reading stops there.
inline constexpr uint32_t kDb3MaxLength = 65519;
inline constexpr uint8_t kEndMark = 0x1A;
inline constexpr uint32_t kFoxHeaderBytes = 512;
}  // namespace xbmemo
