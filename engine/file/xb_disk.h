#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One open table, memo or index file. Every byte the engine reads or writes goes through this
// class: absolute-offset reads and writes, one byte-range lock at a time with a nesting count,
// flush, truncate, rename and close. Locks are open-file-description locks that never wait, so
// two file objects on one file lock against each other as two workstations do.
class GSO_DiskFile {
  public:
    // Expands the name (Windows path mapping, full path, case-insensitive resolution) and
    // records whether the file exists. Does not open it.
    GSO_DiskFile(const std::string& fileName, bool shared, bool readWrite);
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
    virtual void CreateNew();
    virtual void ReportProgress(int kind, int position, int total);
    virtual void TruncateAt(uint32_t size);
    virtual bool ReleaseLock();
    virtual void WriteAt(uint32_t offset, const void* buffer, uint32_t count);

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
    uint64_t LockedLength() const { return lockedLength_; }
    bool Written() const { return written_; }
    bool IsClosed() const { return closed_; }
    int Handle() const { return handle_; }

  private:
    void openHandle();
    void closeHandle();

    int handle_ = -1;
    bool handleWritable_ = false;  // the handle was opened for writing (locks can be exclusive)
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
};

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
