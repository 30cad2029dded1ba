#pragma once

#include <memory>
#include <string>

#include "platform/print/painter_backend.h"

class QPdfWriter;

// Prints to PDF files: letter pages with zero margins, at 300 device units to the inch unless
// another resolution is given.
// `target` ending in ".pdf" is the file every job writes (replacing it); any other target is a
// folder that gets one file per job, named after the job's title and never replacing a file.
class PdfBackend final : public PainterBackend {
  public:
    explicit PdfBackend(std::string target, int resolution = 300);
    ~PdfBackend() override;

    // The folder jobs go to when no target is given: ~/Documents/Claimdesk.
    static std::string defaultFolder();

    const std::string& target() const { return target_; }
    // The file of the current or last job.
    const std::string& lastFile() const { return file_; }

    bool supportsDuplex() const override { return false; }
    double resolution() const override { return resolution_; }
    void begin(const PrintJob& job) override;
    void newPage(TOrientation orientation) override;
    void setDuplex(bool) override {}
    void end() override;
    void joinJobs(bool on) override;

  private:
    std::string fileFor(const QString& title) const;
    bool singleFile() const;
    void closeFile();

    std::string target_;
    int resolution_;
    std::string file_;
    std::unique_ptr<QPdfWriter> writer_;
    bool joinJobs_ = false;
    // A job has ended on the file, which stays open for the next job of the run.
    bool held_ = false;
};
