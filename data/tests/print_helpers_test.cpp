/*
 * Checks the line, box and text helpers against a recording print backend. Each test draws through
 * a report printer and compares the operation strings the backend recorded with expected ones.
 * Before each test the fixture starts a document and clears the recording, so only the test's own
 * operations are compared.
 */
#include "data/print_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/scripted/test_application.h"

namespace print_helpers_test {

namespace {

using Lines = std::vector<std::string>;

class PrintHelpersTest : public ::testing::Test {
  protected:
    // The test application is set up before the printer is built. Ownership of the backend moves
    // into the printer, so recorder_ is kept as a non-owning pointer taken before the move.
    void SetUp() override {
        ui::testApplication();
        auto backend = std::make_unique<RecordingBackend>();
        recorder_ = backend.get();
        printer_ = std::make_unique<TReportPrinter>(std::move(backend));
        printer_->BeginDoc();
        // Clearing after BeginDoc drops whatever starting the document recorded, so drawn()
        // returns only what the test itself drew.
        recorder_->clear();
    }

    // The operations drawn since the job began.
    Lines drawn() const { return recorder_->lines(); }

    // Builds one expected text record in the backend's format, with coordinates to three decimals;
    // text(1.0, 2.0, 90, ...) gives "text 1.000 2.000 r90 ...". Output longer than the 128-byte
    // buffer is cut short.
    static std::string text(double x, double y, int rotation, const char* font, const char* what) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "text %.3f %.3f r%d %s \"%s\"", x, y, rotation, font, what);
        return buf;
    }

    RecordingBackend* recorder_ = nullptr;
    std::unique_ptr<TReportPrinter> printer_;
};

TEST_F(PrintHelpersTest, PrintTextAtSetsItsOwnFontAndRotationEveryTime) {
    // The second call must not inherit the first call's rotation or font, so both records show the
    // values each call passed.
    PrintTextAt(*printer_, 90, "SMALL", 1.0, 2.0, {"Arial", 7});
    PrintTextAt(*printer_, 0, "LARGE", 1.5, 3.25, {"Arial", 12, true});
    EXPECT_EQ(drawn(), (Lines{text(1.0, 2.0, 90, "\"Arial\" 7", "SMALL"),
                              text(1.5, 3.25, 0, "\"Arial\" 12 bold", "LARGE")}));
}

TEST_F(PrintHelpersTest, CentredTextsCentreOnTheGivenLine) {
    const PrintFont title{"Arial", 14, true};
    printer_->SetFont(title);
    // Widths are measured with the same fonts beforehand, so each expected x is the given centre
    // minus half the width, e.g. 4.25 - titleWidth / 2.
    const double titleWidth = printer_->TextWidth("COVER SHEET");
    const PrintFont small{"Arial Narrow", 8};
    printer_->SetFont(small);
    const double headWidth = printer_->TextWidth("Aging Report");
    // The default font is restored before drawing, so a matching result shows that each helper
    // sets the font it was given.
    printer_->SetFont({});

    PrintTextCenteredAt(*printer_, 0, "COVER SHEET", 0.5, 1.75, 4.25, title);
    // PrintTextCentered takes no y or rotation, so the cursor and rotation are set first; its
    // record therefore shows y 0.6 and r0.
    printer_->GotoXY(0.0, 0.6);
    printer_->SetFontRotation(0);
    PrintTextCentered(*printer_, "Aging Report", small, 5.5);

    EXPECT_EQ(drawn(),
              (Lines{text(4.25 - titleWidth / 2, 1.75, 0, "\"Arial\" 14 bold", "COVER SHEET"),
                     text(5.5 - headWidth / 2, 0.6, 0, "\"Arial Narrow\" 8", "Aging Report")}));
}

// Of the four cases, only a landscape job over a portrait form gives a box with different
// coordinates. The line is recorded unchanged in every case.
TEST_F(PrintHelpersTest, LinesAreNeverTurnedAndBoxesOnlyOntoALandscapeJobOverAPortraitForm) {
    struct Case {
        TOrientation saved;
        bool formLandscape;
        const char* box;
    };
    const Case cases[] = {
        {TOrientation::Landscape, false, "box 6.500 1.000 4.500 3.000 pen 2 solid"},
        {TOrientation::Landscape, true, "box 1.000 2.000 3.000 4.000 pen 2 solid"},
        {TOrientation::Portrait, false, "box 1.000 2.000 3.000 4.000 pen 2 solid"},
        {TOrientation::Portrait, true, "box 1.000 2.000 3.000 4.000 pen 2 solid"},
    };
    for (const Case& c : cases) {
        // The recording is cleared for each case, so each comparison covers only that case's line
        // and box.
        recorder_->clear();
        const bool turn = BoxesTurnToLandscape(c.saved, c.formLandscape);
        DrawLine(*printer_, 5, 1, 2, 3, 4);
        DrawBox(*printer_, 2, 1, 2, 3, 4, turn);
        EXPECT_EQ(drawn(), (Lines{"line 1.000 2.000 3.000 4.000 pen 5", c.box}))
            << "saved landscape " << (c.saved == TOrientation::Landscape) << ", form landscape "
            << c.formLandscape;
    }
}

}  // namespace

}  // namespace print_helpers_test
