#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// A sequence of bytes with a position.
class TStream {
  public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Number of bytes delivered or taken.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // The new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t p) { Seek(p, soBeginning); }
    int64_t Size();

    // The whole contents from the current position on, and writing a text at the position.
    std::string ReadAll();
    void WriteText(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
    // Copies count bytes (0: the whole stream from its start) from source; the number copied.
    int64_t CopyFrom(TStream& source, int64_t count);
};

// A stream over a block of memory that it owns.
class TMemoryStream : public TStream {
  public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;

    const std::string& Bytes() const { return data_; }
    // Replaces the contents; the position goes to the start.
    void SetBytes(std::string bytes) {
        data_ = std::move(bytes);
        position_ = 0;
    }
    void Clear();
    // Cuts or zero-extends the contents to n bytes; the position stays.
    void SetSize(int64_t n) { data_.resize(static_cast<size_t>(n < 0 ? 0 : n), '\0'); }
    // Replaces the contents by a file's; false when the file cannot be read.
    bool LoadFromFile(const std::string& path);
    // Writes the contents to a file; false when it cannot be written whole.
    bool SaveToFile(const std::string& path) const;

  private:
    std::string data_;
    int64_t position_ = 0;
};

// The stream a dataset gives for a blob or memo field. Its contents are read when it is
// created; what is written reaches the record only through Commit, so that a failing write
// is reported to the caller and never raised from a destructor.
class TBlobStream : public TStream {
  public:
    virtual void Commit() = 0;
};

// A blob stream over a copy of the field's contents. A write ends the contents: what followed
// the written bytes is dropped (bytes between the old end and a write beyond it are zero).
// Commit hands modified contents to WriteBack once.
class TCopiedBlobStream : public TBlobStream {
  public:
    int64_t Read(void* buffer, int64_t count) override { return data_.Read(buffer, count); }
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override { return data_.Seek(offset, origin); }
    void Commit() override;

  protected:
    void SetContents(std::string bytes) { data_.SetBytes(std::move(bytes)); }
    // A stream made for writing only replaces the contents even when nothing is written.
    void SetModified() { modified_ = true; }
    virtual void WriteBack(const std::string& contents) = 0;

  private:
    TMemoryStream data_;
    bool modified_ = false;
};
