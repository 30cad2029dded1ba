#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/main/frm_main.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"

// A recording printer in the main window's place for the life of the object.
class WindowPrinter {
  public:
    explicit WindowPrinter(TfrmMain& frm) : frm_(frm) {
        auto backend = std::make_unique<RecordingBackend>();
        recorder_ = backend.get();
        printer_ = std::make_unique<TReportPrinter>(std::move(backend));
        frm_.ReportPrinter = printer_.get();
    }
    ~WindowPrinter() {
        if (frm_.ReportPrinter == printer_.get()) frm_.ReportPrinter = nullptr;
    }
    WindowPrinter(const WindowPrinter&) = delete;
    WindowPrinter& operator=(const WindowPrinter&) = delete;

    RecordingBackend& recorder() { return *recorder_; }

    // The titles of the jobs printed since the last call.
    std::vector<std::string> takeJobTitles() {
        std::vector<std::string> titles;
        for (const PrintOp& op : recorder_->ops())
            if (op.kind == PrintOp::Kind::Begin) titles.push_back(op.text);
        recorder_->clear();
        return titles;
    }

  private:
    TfrmMain& frm_;
    RecordingBackend* recorder_ = nullptr;
    std::unique_ptr<TReportPrinter> printer_;
};
