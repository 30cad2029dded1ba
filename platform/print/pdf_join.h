#pragma once

#include <QByteArray>
#include <QHash>
#include <string>

// One PDF file that takes jobs one after the other, from this program and others at once. Each
// job comes as a complete PDF file of its own (as the PDF writer makes them); its pages and
// what they use are added at the end of the file under new numbers, with a cross-reference
// section and trailer of their own, so the file grows by the job and no more. The page tree is
// kept shallow and only its right edge is written again. Programs take turns under a lock on
// the file. An addition cut short (a kill, a full disk) leaves bytes after the last complete
// trailer; the next addition cuts them off first, so the file always opens with every job that
// finished. An image stored the same in several jobs of this object is kept once.
class PdfJoinedFile {
  public:
    explicit PdfJoinedFile(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    // Whether the file exists and is one this class can add to; false for a missing file.
    bool extendable() const;
    // Adds the pages of `job`, making the file when it is missing. Throws EPrintError when the
    // file cannot be read as one to extend or cannot be written (it then holds the jobs it had).
    void append(const QByteArray& job);

  private:
    std::string file_;
    // Content digest of each image stored by this object, with its object number, and the file
    // those numbers belong to.
    QHash<QByteArray, int> images_;
    quint64 imagesFile_ = 0;
};
