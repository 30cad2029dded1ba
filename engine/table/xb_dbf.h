#pragma once

#include <time.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xb_disk.h"
#include "xb_lock_layout.h"
#include "xb_memo_owner.h"
#include "xb_navigation.h"

class GSobjMemo;

// The local time now, and the header's date of last write (bytes 1 to 3) from it.
struct tm xbLocalNow(int& milliseconds);
void xbPutHeaderDate(uint8_t* header, const struct tm& when);

// Events of RecordEvent: hooks for the layers above (indexes, filters).
enum class XbRecordEvent : int {
    Blanked = 0,
    Opened = 2,
    BeforeRead = 4,
    BeforeWrite = 5,
    AfterRead = 6,
    AfterWrite = 7,
    AfterFlush = 8,
};
namespace xbev {
inline constexpr XbRecordEvent kBlanked = XbRecordEvent::Blanked;
inline constexpr XbRecordEvent kOpened = XbRecordEvent::Opened;
inline constexpr XbRecordEvent kBeforeRead = XbRecordEvent::BeforeRead;
inline constexpr XbRecordEvent kBeforeWrite = XbRecordEvent::BeforeWrite;
inline constexpr XbRecordEvent kAfterRead = XbRecordEvent::AfterRead;
inline constexpr XbRecordEvent kAfterWrite = XbRecordEvent::AfterWrite;
inline constexpr XbRecordEvent kAfterFlush = XbRecordEvent::AfterFlush;
}  // namespace xbev

// The table states that maintenance sets while it reworks a table.
enum class XbTableState : int {
    Normal = 1,
    Reindexing = 4,
    KeyChange = 5,
};
namespace xbstate {
inline constexpr XbTableState kNormal = XbTableState::Normal;
inline constexpr XbTableState kReindexing = XbTableState::Reindexing;
inline constexpr XbTableState kKeyChange = XbTableState::KeyChange;
}  // namespace xbstate

// One open DBF table: its 32-byte header, its field descriptors, a record buffer, and the
// reads, appends and rewrites of whole records under the table's lock protocol. The record
// count always follows the file size, so rows that other workstations append become visible
// at the next header re-read. Field types are the field layer's business (GSO_dBaseFld).
class GSO_dBaseDBF : public GSO_DiskFile {
  public:
    // Opens the table; a name without an extension gets ".DBF". Raises on any failure.
    GSO_dBaseDBF(const std::string& fileName, bool shared, bool readWrite,
                 const std::string& password = "");
    ~GSO_dBaseDBF() override;

    void FlushFile() override;
    void RenameTo(const std::string& newName) override;

    virtual void AppendRecord();
    virtual bool RecordEvent(XbRecordEvent event, int32_t value);
    virtual void GotoRecord(int32_t number);
    // A hint that record `number` will be read soon: its cached bytes are asked for early
    // (nothing read, nothing changed; a record not cached, or outside the table, is left alone).
    void PrefetchRecord(int32_t number) const;
    virtual bool LockHeader();
    virtual bool LockTable();
    virtual bool LockEverything();
    virtual void ReleaseTableLock();
    virtual bool LockRecord();
    virtual void UpdateRecord(int32_t number);
    virtual void SetLockProtocol(TxbLokProtocol protocol);
    // The table handler answers whether an index file is open; it moves the record lock.
    virtual bool HasIndexFiles() { return false; }
    // Called by an append under its lock, with the record number it is about to write, just
    // before the record is written (the field layer fills a record-number field from it).
    virtual void StampAppendNumber(int32_t) {}
    // Raises when a write must be refused before anything changes (the table handler checks
    // its index files); nothing here.
    virtual void CheckWritable() {}

    // Reads the header again and takes the record count from the file size (shared files).
    void RefreshHeader();
    // Stamps and writes the header when it changed and no table lock is held.
    void WriteHeader();
    void SetUserNumber(int32_t user) { userNumber_ = user; }
    bool RecordMarkedDeleted() const;
    // The memo file object, made on first call; nullptr for a table without memo file.
    GSobjMemo* MemoFile();

    // The byte offset of record n's lock under the current protocol (0 when there is none).
    uint64_t RecordLockOffset(int32_t number);

    const uint8_t* Header() const { return header_; }
    const std::string& Alias() const { return alias_; }
    int32_t RecordCount() const { return recordCount_; }
    int32_t RecordNumber() const { return currentRecord_; }
    uint32_t HeaderLength() const { return headerLength_; }
    uint32_t RecordLength() const { return recordLength_; }
    int FieldCount() const { return fieldCount_; }
    uint8_t Version() const { return version_; }
    bool IsEOF() const { return eof_; }
    bool IsBOF() const { return bof_; }
    bool HasMemo() const { return hasMemo_; }
    bool IsEnciphered() const { return enciphered_; }
    bool RecordModified() const { return recordModified_; }
    void SetRecordModified(bool on) { recordModified_ = on; }
    XbTableState TableState() const { return tableState_; }
    void SetTableState(XbTableState state) { tableState_ = state; }
    TxbLokProtocol LockProtocol() const { return lockProtocol_; }
    uint8_t FlagBits() const { return flagBits_; }
    void SetFlagBits(uint8_t bits) { flagBits_ = bits & 0x07; }
    bool DeletedVisible() const { return deletedVisible_; }
    void SetDeletedVisible(bool on) { deletedVisible_ = on; }
    bool AutoFlush() const { return autoFlush_; }
    void SetAutoFlush(bool on) { autoFlush_ = on; }
    const std::string& ReadPassword() const { return readPassword_; }
    const std::string& WritePassword() const { return writePassword_; }
    void SetWritePassword(const std::string& password) { writePassword_ = password; }

    // The record as the layers above see it: the table's own buffer, or inside an XbRecordView
    // a caller's buffer (search keys, the record as last read, a dataset's buffers).
    char* CurrentRecord() { return current_; }
    const char* CurrentRecord() const { return current_; }
    char* RecordBuffer() { return record_.data(); }
    const char* SavedRecord() const { return saved_.data(); }
    // The 32-byte descriptor of field n (1-based), plain.
    uint8_t* Descriptor(int n) { return descriptors_.data() + 32 * (n - 1); }
    const uint8_t* Descriptor(int n) const { return descriptors_.data() + 32 * (n - 1); }

  protected:
    // For the table handler: the end flags after a move through an index or the filter, the
    // current record number, a header re-read after the file was replaced (record count from
    // the file size), and dropping the memo object so that its next use opens the file again.
    void setEndFlags(bool eof, bool bof) {
        eof_ = eof;
        bof_ = bof;
    }
    void setRecordNumber(int32_t n) { currentRecord_ = n; }
    void reloadHeader();
    void dropMemoFile();
    // Where this object's last append put the end mark (0: none yet).
    uint32_t endMarkWrittenAt() const { return endMarkAt_; }
    // Puts back the record as last read (after a write that was taken back).
    void setSavedRecord(const std::vector<char>& record) { saved_ = record; }
    // Takes the header lock, waiting as index locks do; false for an object without lock
    // layout. Raises "Can not Lock file %s" when it does not come.
    bool WaitForHeaderLock();
    // After the file was replaced by one enciphered under `key` (empty: a plain file).
    void adoptKey(const std::string& key) {
        enciphered_ = !key.empty();
        readPassword_ = writePassword_ = key;
    }

    void setFieldChanged(int n, bool on) { fieldChanged_[static_cast<size_t>(n)] = on; }
    bool fieldChanged(int n) const { return fieldChanged_[static_cast<size_t>(n)] != 0; }
    void setAllFieldsChanged(bool on);
    void setHeaderChanged() { headerChanged_ = true; }

  private:
    friend class XbRecordView;
    void pointRecordAt(char* buffer) { current_ = buffer ? buffer : record_.data(); }
    bool tryLock(uint64_t offset, uint64_t length);
    bool takeTableLock(uint64_t offset, uint64_t length);
    void readRecordAt(int32_t target);
    void writeRecordBytes(int32_t number, bool withEndMark);
    void recountFromFileSize();
    // RefreshHeader for an append under the header lock, telling a watching undo log what it
    // read.
    void refreshForAppend();
    void validateFieldList();
    void closeTable() noexcept;

    // The table as its memo file sees it.
    class MemoLink : public MemoOwner {
      public:
        explicit MemoLink(GSO_dBaseDBF& table) : table_(table) {}
        const std::string& FileName() const override { return table_.FileName(); }
        uint8_t Version() const override { return table_.Version(); }
        bool HasMemo() const override { return table_.HasMemo(); }
        bool IsShared() const override { return table_.IsShared(); }
        bool IsReadWrite() const override { return table_.IsReadWrite(); }
        TxbLokProtocol LockProtocol() const override { return table_.LockProtocol(); }
        bool IsEnciphered() const override { return table_.IsEnciphered(); }
        const std::string& ReadPassword() const override { return table_.ReadPassword(); }
        const std::string& WritePassword() const override { return table_.WritePassword(); }
        std::shared_ptr<XbDataFolder> Folder() override { return table_.Folder(); }

      private:
        GSO_dBaseDBF& table_;
    };

    uint8_t header_[32] = {};
    std::string alias_;
    bool headerChanged_ = false;
    XbTableState tableState_ = XbTableState::Normal;
    int32_t recordCount_ = 0;
    // Where this object's last append put the end mark (0: none), for an exclusive table.
    uint32_t endMarkAt_ = 0;
    uint32_t headerLength_ = 0;
    uint32_t recordLength_ = 0;
    int fieldCount_ = 0;
    std::vector<uint8_t> descriptors_;
    int32_t currentRecord_ = 0;
    char* current_ = nullptr;
    std::vector<char> record_;
    std::vector<char> saved_;
    std::vector<char> cipher_;
    std::vector<uint8_t> fieldChanged_;
    bool eof_ = false;
    bool bof_ = true;
    uint8_t version_ = 0;
    bool tableLocked_ = false;
    uint8_t flagBits_ = 0;
    bool recordModified_ = false;
    bool deletedVisible_ = true;
    bool autoFlush_ = false;
    bool enciphered_ = false;
    std::string readPassword_;
    std::string writePassword_;
    int32_t userNumber_ = 0;
    bool hasMemo_ = false;
    TxbLokProtocol lockProtocol_ = TxbLokProtocol::Default;
    XbLockLayout layout_;
    MemoLink memoLink_{*this};
    std::unique_ptr<GSobjMemo> memo_;
};

// Shows a table's fields over a caller's record buffer for the length of a scope; the record
// the table showed before comes back at its end, also when the work inside fails.
class XbRecordView {
  public:
    XbRecordView(GSO_dBaseDBF& table, char* buffer)
        : table_(table), previous_(table.CurrentRecord()) {
        table.pointRecordAt(buffer);
    }
    ~XbRecordView() { table_.pointRecordAt(previous_); }
    XbRecordView(const XbRecordView&) = delete;
    XbRecordView& operator=(const XbRecordView&) = delete;

  private:
    GSO_dBaseDBF& table_;
    char* previous_;
};
