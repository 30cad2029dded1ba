#pragma once

#include <memory>
#include <string>

#include "platform/print/painter_backend.h"
#include "platform/print/pdf_join.h"

class QIODevice;
class QPdfWriter;

// Prints to PDF files: letter pages with zero margins, at 300 device units to the inch unless
// another resolution is given. A job reaches its file only when it ends, complete: a process
// killed before leaves the file as it was.
// `target` ending in ".pdf" is the file that every job of the session is added to, never
// replacing an earlier job; when the file exists already and cannot be added to, the session's
// jobs go to a numbered name beside it ("name (2).pdf"). Any other target is a folder that gets
// one file per job, named after the job's title and never replacing a file.
class PdfBackend final : public PainterBackend {
  public:
    explicit PdfBackend(std::string target, int resolution = 300);
    ~PdfBackend() override;

    // The folder jobs go to when no target is given: ~/Documents/Claimdesk.
    static std::string defaultFolder();

    const std::string& target() const { return target_; }
    // The file of the current or last job.
    const std::string& lastFile() const { return file_; }
    std::string outputFile() const override { return file_; }
    // A job of its own file: named at its start after a name no file had, the file is made
    // only when the job ends.
    std::string jobFileOnceOut() const override { return singleFile() ? std::string() : file_; }

    bool supportsDuplex() const override { return false; }
    double resolution() const override { return resolution_; }
    void begin(const PrintJob& job) override;
    void newPage(TOrientation orientation) override;
    void setDuplex(bool) override {}
    void end() override;

  private:
    std::string fileFor(const QString& title) const;
    bool singleFile() const;
    // The file of the session's jobs, chosen when the first job begins.
    std::string sessionFile();

    std::string target_;
    int resolution_;
    std::string file_;
    std::unique_ptr<PdfJoinedFile> session_;
    std::unique_ptr<QIODevice> output_;
    std::unique_ptr<QPdfWriter> writer_;
};
