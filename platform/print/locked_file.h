#pragma once

#include <QByteArray>
#include <string>

// A file held under a lock on the whole of it for the life of the object: one writer or many
// readers at a time, whichever process or workstation they are on. The lock is waited for a
// while and goes with the object, or with the process when it dies.
class LockedFile {
  public:
    enum class Mode { Read, Write };
    // Write mode makes a missing file; Read mode leaves it missing (isOpen() false). Throws
    // EPrintError when the file cannot be opened or the lock is not had in time.
    LockedFile(std::string file, Mode mode);
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    qint64 size() const;
    // The bytes from `at`, fewer at the end of the file.
    QByteArray read(qint64 at, qint64 count) const;
    // Each throws EPrintError naming the file and the reason.
    void write(qint64 at, const QByteArray& bytes);
    void truncate(qint64 size);
    void sync();
    // Tells this file from another that took its name since.
    quint64 identity() const;

  private:
    [[noreturn]] void fail(const char* what) const;

    std::string file_;
    int fd_ = -1;
};
