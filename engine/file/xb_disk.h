#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "xb_page_cache.h"
#include "xb_pending_writes.h"

class XbUndoLog;
class XbJournal;
class XbDataFolder;

// One open table, memo or index file. Every byte the engine reads or writes goes through this
// class: absolute-offset reads and writes, one byte-range lock at a time with a nesting count,
// flush, truncate, rename and close. Locks are open-file-description locks that never wait, so
// two file objects on one file lock against each other as two workstations do.
class GSO_DiskFile {
  public:
    // Expands the name (Windows path mapping, full path, case-insensitive resolution) and
    // records whether the file exists. Does not open it.
    GSO_DiskFile(const std::string& fileName, bool shared, bool readWrite);
    // The file `name` (bare, in exactly that letter case) of the open `folder`: the engine's own
    // files (journals, records) are never another file whose name differs only in case.
    GSO_DiskFile(std::shared_ptr<XbDataFolder> folder, const std::string& name, bool shared,
                 bool readWrite);
    virtual ~GSO_DiskFile();

    GSO_DiskFile(const GSO_DiskFile&) = delete;
    GSO_DiskFile& operator=(const GSO_DiskFile&) = delete;

    virtual bool CloseFile();
    virtual uint32_t SizeOfFile();
    virtual void FlushFile();
    virtual bool LockWholeFile();
    virtual bool LockRange(uint64_t offset, uint64_t length);
    virtual uint32_t ReadAt(uint32_t offset, void* buffer, uint32_t count);
    virtual void RenameTo(const std::string& newName);
    virtual void OpenExisting();
    // Makes the file new: a file of that name (or a link) fails "Could not create file %s" with
    // the system's reason; nothing is ever opened over one.
    virtual void CreateNew();
    virtual void TruncateAt(uint32_t size);
    virtual bool ReleaseLock();
    virtual void WriteAt(uint32_t offset, const void* buffer, uint32_t count);
    // One read from the disk, for a file that keeps nothing in memory (else as ReadAt): fewer
    // bytes than asked mean that the file ends there.
    uint32_t ReadOnceAt(uint32_t offset, void* buffer, uint32_t count);

    // Raises the lock count without asking the system (used while the table lock is held).
    void NestLock();
    // Exclusive, or shared and holding exactly the whole-file range.
    bool HasFullAccess() const;

    const std::string& FileName() const { return fileName_; }
    bool Exists() const { return exists_; }
    uint32_t Position() const { return position_; }
    bool IsShared() const { return shared_; }
    bool IsReadWrite() const { return readWrite_; }
    int32_t LastCount() const { return lastCount_; }
    int32_t LockCount() const { return lockCount_; }
    uint64_t LockedOffset() const { return lockedOffset_; }
    bool Written() const { return written_; }
    bool IsClosed() const { return closed_; }
    int Handle() const { return handle_; }
    // The folder the file's path named when the object was made (or, when it named none then,
    // when it was first opened): the file's journal, swaps and renames act there for the
    // object's whole life, whatever its path names later.
    std::shared_ptr<XbDataFolder> Folder();
    // Opens the file in `folder` (a table's) rather than the folder its path names now.
    void UseFolder(std::shared_ptr<XbDataFolder> folder);

    // While set, writes are gathered for `log` (a change), which writes them at its end.
    void SetUndoLog(XbUndoLog* log) { undo_ = log; }
    XbUndoLog* UndoLog() const { return undo_; }

    // An exclusive read-write file may keep its writes in memory until it is flushed, closed,
    // truncated or renamed (nobody else can read it meanwhile); reads see them. `tailOnly`
    // keeps only writes that make the file longer (appends), others go to the disk at once.
    // Past `mostBytes` kept bytes they go out between changes.
    void DeferWrites(bool tailOnly, size_t mostBytes = XbPendingWrites::kMostBytes);
    // Puts the writes kept in memory on the disk; on failure they stay kept.
    void WriteOutPending();
    // While on, writes outside a change reach the disk before WriteAt returns, also where
    // this file keeps its writes (kept ones go first).
    void SetWriteThrough(bool on) { writeThrough_ = on; }
    bool HasPendingWrites() const { return pending_ && !pending_->Empty(); }
    // An exclusive file may also keep what was read from it, in pages, up to `mostBytes`.
    void CacheReads(size_t mostBytes);
    // Asks the processor early for bytes that a read will soon take from the read cache, so
    // that the misses of reads at random places overlap. Only a hint: nothing is read from the
    // file and nothing cached changes; bytes not cached are left alone.
    void PrefetchCached(uint32_t offset, uint32_t count) const;

  private:
    friend class XbUndoLog;
    XbDataFolder& folder();
    void openHandle();
    bool takeHandle(int fd);  // false when its lock is held elsewhere
    void closeHandle();
    // A file the engine made is written only while it has one name: another name (a hard link
    // put in its place, perhaps to a file outside the folder) would take the writes elsewhere.
    void refuseUnlessOneName();
    void writeToDisk(uint32_t offset, const void* buffer, uint32_t count);
    uint64_t diskSize();
    uint32_t readFromDisk(uint32_t offset, char* buffer, uint32_t count);
    uint32_t readCached(uint32_t offset, char* buffer, uint32_t count);
    void forgetCachedPages(uint32_t offset, uint32_t count);

    std::shared_ptr<XbDataFolder> folder_;  // opened with the object, else at the first open
    int handle_ = -1;
    // How the file was before a change left on a disk that can only be read (xbReadAsBefore).
    const XbPendingWrites* before_ = nullptr;
    int64_t beforeSize_ = -1;
    uint64_t identity_ = 0;        // the open file's number in its folder
    bool handleWritable_ = false;  // the handle was opened for writing (locks can be exclusive)
    // Whether the file needs no look at its link count before a write: one found with one
    // name, or a user's file (the engine's own files, made or staged, are looked at).
    bool oneName_ = false;
    pid_t handleOwner_ = 0;  // the process that opened the handle
    bool exists_ = false;
    std::string fileName_;
    uint32_t position_ = 0;
    bool shared_;
    bool readWrite_;
    int32_t lastCount_ = 0;
    int32_t lockCount_ = 0;
    uint64_t lockedOffset_ = 0;
    uint64_t lockedLength_ = 0;
    bool written_ = false;
    bool closed_ = true;
    XbUndoLog* undo_ = nullptr;
    std::unique_ptr<XbPendingWrites> pending_;  // set while writes are kept in memory
    bool pendingTailOnly_ = false;
    bool writeThrough_ = false;
    size_t pendingMost_ = XbPendingWrites::kMostBytes;
    bool pendingTooLarge() const { return pending_ && pending_->Bytes() > pendingMost_; }
    XbPendingWrites gathered_;  // the writes of the change under way
    int64_t diskSize_ = -1;     // size on the disk while writes are kept, -1 when not known
    static constexpr uint32_t kCachedPageBytes = 4096;
    // Valid bytes of a page are fewer at the end of the file.
    XbPageCache readCache_{kCachedPageBytes};
    uint32_t shortPage_ = 0;  // the page last cached short (at the end of the file)
    size_t readCacheMost_ = 0;
};

// The writes of one change to the files it watches, gathered in memory and written together
// at its end, so that a failure or a kill at any moment leaves every file as it was before the
// change or as the change leaves it. Reads of a watched file see what was gathered.
class XbUndoLog {
  public:
    XbUndoLog() = default;
    ~XbUndoLog() { Rollback(); }
    XbUndoLog(const XbUndoLog&) = delete;
    XbUndoLog& operator=(const XbUndoLog&) = delete;

    // Starts gathering the writes of `file` (an open file; nothing when watched already).
    // Writes it kept from before go out first.
    void Watch(GSO_DiskFile& file);
    // What the caller has just read from a watched file (under the lock that keeps others
    // out): the old bytes of a write there need not be read again.
    void Known(GSO_DiskFile& file, uint32_t offset, const void* bytes, uint32_t count);
    // The size of a watched file before any write of this change, found by the caller.
    void KnownSize(GSO_DiskFile& file, uint64_t size);
    // Writes what the watched files gathered. With `journal` their old bytes and lengths reach
    // it first, and it is emptied once every file is written; without one, a file that keeps
    // its writes in memory keeps these as well. A failure puts every file back and goes up.
    void Apply(XbJournal* journal);
    // Writes what the watched files gathered without a journal record, for a change that its
    // last write commits (an append that changes no index page: memo blocks and the row go
    // first, the header that counts the row last). Files go in the order they were watched,
    // each one's first bytes (its header) after its other runs, straight to the disk. A failure
    // puts every file back and goes up.
    void ApplyInOrder();
    // Whether `file` is watched and has gathered writes.
    bool Writes(const GSO_DiskFile& file) const;
    // Stops watching (after Apply).
    void Commit() noexcept;
    // Drops what was gathered and stops watching: the files never changed.
    void Rollback() noexcept;

  private:
    struct Watched {
        GSO_DiskFile* file = nullptr;
        int64_t size = -1;  // at the start, when the caller told it
    };
    struct KnownBytes {
        GSO_DiskFile* file;
        uint32_t offset;
        uint32_t count;
        size_t at;
    };
    Watched* find(GSO_DiskFile& file);
    // Copies [offset, offset + count) of `file` from bytes the caller gave; false when none
    // cover it.
    bool copyKnown(GSO_DiskFile& file, uint32_t offset, uint32_t count, char* out) const;
    // The old bytes and length of every file whose writes go to the disk now.
    // A file of `open` (the journal's folder) is named by its bare name.
    void record(const std::string& folder, const std::shared_ptr<XbDataFolder>& open,
                bool journaled);
    void writeGathered(bool journaled);
    // Puts back what record() kept (false when a file could not be); the files' memories of
    // themselves are dropped.
    bool restore() noexcept;
    void stop() noexcept;

    // The first `watching_` entries are watched; the rest keep their storage for reuse.
    std::vector<Watched> files_;
    size_t watching_ = 0;
    std::span<Watched> watched() { return {files_.data(), watching_}; }
    std::vector<KnownBytes> known_;
    std::vector<uint8_t> knownBytes_;
    std::string record_;
    std::vector<int> recorded_;  // the handles of the files record_ names, in its order
    std::string folder_;
};

// Reads of the file numbered `number` on `device` show it as it was before a change that a crash
// left and that cannot be taken back (its disk can only be read): `oldSize` long (-1: as long as
// it is), with the old bytes of `pieces` (offset, bytes) laid over what it holds. For files
// opened from then on.
void xbReadAsBefore(uint64_t device, uint64_t number, int64_t oldSize,
                    const std::vector<std::pair<uint32_t, std::string>>& pieces);

// Replaces `to` by `from` in one step (an existing `to` is replaced); false on failure.
bool xbReplaceFile(const std::string& from, const std::string& to);
// Removes a file; true when it is gone (also when it was not there).
bool xbRemoveFile(const std::string& name);
// Makes the names in a folder (created, renamed, removed) reach the disk.
bool xbSyncFolder(const std::string& folder);

// The process-wide registry of open file objects. It never frees a file object.
class GSobjFileColl {
  public:
    static GSobjFileColl& Instance();
    void Add(GSO_DiskFile* file);
    void Remove(GSO_DiskFile* file);
    int IndexOf(const GSO_DiskFile* file) const;
    int Count() const { return static_cast<int>(files_.size()); }
    GSO_DiskFile* At(int i) const { return files_[static_cast<size_t>(i)]; }

  private:
    std::vector<GSO_DiskFile*> files_;
};

// Releases the lock and closes the handle of every file still registered (process end).
void CloseAllFiles();

// The name expansion of file objects: a name with two backslashes in a row or a colon at the
// third character or later is used unchanged (after path mapping); any other is made a full
// path against the current folder. The result is resolved without regard to letter case.
std::string xbExpandFileName(const std::string& name);

// Whether a file of that name (expanded as file objects expand it) exists.
bool xbFileExists(const std::string& name);
