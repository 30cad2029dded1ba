#pragma once

#include <QByteArray>
#include <QHash>
#include <string>

// One PDF file that takes the jobs of a session one after the other. Each job comes as a
// complete PDF file of its own (as the PDF writer makes them, classic cross-reference table);
// its objects are appended to the file under new numbers, its pages added to the file's page
// tree, and a new cross-reference table and trailer close the file again. Every version is
// written under a temporary name and renamed into place, so that the file on the disk is at any
// moment a complete PDF holding the jobs finished so far. An image stored the same in several
// jobs is kept once.
class PdfJoinedFile {
  public:
    explicit PdfJoinedFile(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    // Whether the file exists and is one this class can extend; false for a missing file.
    bool extendable() const;
    // Adds the pages of `job`; a missing file becomes `job` itself. Throws EPrintError when the
    // file cannot be read as one to extend or cannot be written (it is then as it was).
    void append(const QByteArray& job);

  private:
    std::string file_;
    // Content digest of each image stored by this object, with its object number.
    QHash<QByteArray, int> images_;
};
