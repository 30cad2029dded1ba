#pragma once

#include <string>

#include "data/print_helpers.h"
#include "data/text_helpers.h"

class TMyDataModule;
class TReportPrinter;

// The main window, as far as the other subsystems reach it: the text helpers and the drawing
// operations every document prints through. They forward to the plain functions, which callers
// without a window use directly.
class TfrmMain {
  public:
    bool IsBlank(const std::string& text) const { return ::IsBlank(text); }
    std::string Left(const std::string& text, int count) const { return ::Left(text, count); }
    std::string Right(const std::string& text, int count) const { return ::Right(text, count); }
    std::string InVal(TDateTime value) const { return ::InVal(value); }

    bool PrintTextAt(int rotation, const std::string& text, double x, double y,
                     const PrintFont& font);
    bool PrintTextCenteredAt(int rotation, const std::string& text, double x, double y,
                             double centre, const PrintFont& font);
    void PrintTextCentered(const std::string& text, const PrintFont& font, double centre);
    bool DrawLine(int penWidth, double x1, double y1, double x2, double y2);
    // Turned onto a landscape page when the job turned the printer from landscape and the form
    // row under tbDMVForms' cursor is not itself landscape.
    bool DrawBox(int penWidth, double x1, double y1, double x2, double y2);

    // The one report printer of the run; the print jobs set SavedOrientation when they start.
    TReportPrinter* ReportPrinter = nullptr;
    TOrientation SavedOrientation = TOrientation::Portrait;
    // Where tbDMVForms lives; MyDataModule when not set.
    TMyDataModule* DataModule = nullptr;

  private:
    TReportPrinter& printer() const;
    bool formRowLandscape() const;
};
