/*
 * Drives TReportPrinter against a RecordingBackend, which logs each backend operation as one text
 * line, and checks that log for a whole job: text placed with tabs, centring and rotation, joined
 * lines, boxes, a page change and an image. The other tests check text widths per font face, that
 * a job which cannot start throws EPrintError and then ignores drawing calls, that duplex reaches
 * only a backend able to do it, and how backendFor and SetupDialog choose a PDF backend. Each test
 * calls ui::testApplication() before any printing or font work.
 */
#include "platform/print/report_printer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/print/pdf_backend.h"
#include "platform/print/printer_backend.h"
#include "platform/print/recording_backend.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "platform/ui/scripted/test_application.h"

namespace report_printer_test {

namespace {

using Lines = std::vector<std::string>;

// Hands back the printer, which owns the backend, with a plain pointer to that backend; the
// pointer is taken before the move and is valid only while the printer lives.
std::pair<std::unique_ptr<TReportPrinter>, RecordingBackend*> recordingPrinter(
    bool duplexCapable = true, bool failsToStart = false) {
    auto backend = std::make_unique<RecordingBackend>(duplexCapable, failsToStart);
    RecordingBackend* recorder = backend.get();
    return {std::make_unique<TReportPrinter>(std::move(backend)), recorder};
}

TEST(ReportPrinter, RecorderKeepsEveryOperationOfASmallJob) {
    ui::testApplication();
    auto [printer, recorder] = recordingPrinter();
    printer->SetDuplex(true);
    printer->SetTitle("Notice 1001");
    printer->SetOrientation(TOrientation::Portrait);
    printer->SetCopies(0);  // at least one copy
    printer->BeginDoc();

    printer->SetFont({"Arial", 9, true});
    printer->PrintXY(0.25, 0.75, "Order No:");
    printer->SetFont({"Arial", 9});
    printer->SetTab(2.0);
    printer->PrintXY(1.1, 1.0, "A\tB\tC");  // the stop at 2.0, then every half inch
    // XPos after the tab run is where "C" ended, its 2.5 stop plus its width; the "D" line below
    // reuses it and the EXPECT_NEAR at the end checks it.
    const double afterC = printer->XPos();
    const double widthC = printer->TextWidth("C");
    printer->Print("D");  // goes on where the last text ended
    printer->SetFontRotation(450);
    printer->PrintXY(2.0, 7.5, "UP");
    printer->SetFontRotation(0);
    printer->SetFont({"Arial Narrow", 7});
    // GotoXY gives PrintCenter only its baseline of 3.0; the centred x is 4.25 minus half the text
    // width, rebuilt below for the expected title line.
    printer->GotoXY(0, 3.0);
    printer->PrintCenter("TITLE", 4.25);

    printer->SetPenWidth(3);
    printer->MoveTo(1, 2);
    printer->LineTo(3, 2);
    printer->LineTo(3, 4);  // from where the last line ended
    printer->SetBrush(BrushStyle::Clear);
    printer->Rectangle(6.5, 1, 4.5, 3);

    // These two changes appear in the log just before the new page, duplex off first, then the
    // page with its new orientation.
    printer->SetOrientation(TOrientation::Landscape);
    printer->SetDuplex(false);
    printer->NewPage();
    // 3300 by 2550 dots at 300 per inch come out 11 by 8.5 inches, the landscape page, as the
    // image line shows.
    printer->PrintBitmap300(0, 0, QImage(3300, 2550, QImage::Format_Mono));
    printer->EndDoc();
    printer->EndDoc();  // a second end does nothing

    // Measured after the job with the last font set, Arial Narrow 7, the same font the title was
    // printed in.
    const double w = printer->TextWidth("TITLE");
    char title[64];
    std::snprintf(title, sizeof title, "text %.3f 3.000 r0 \"Arial Narrow\" 7 \"TITLE\"",
                  4.25 - w / 2);
    char d[64];
    std::snprintf(d, sizeof d, "text %.3f 1.000 r0 \"Arial\" 9 \"D\"", afterC);
    // The log keeps every operation in call order, with positions in inches to three places; the
    // single "end" shows the second EndDoc added nothing.
    EXPECT_EQ(
        recorder->lines(),
        (Lines{"begin \"Notice 1001\" portrait duplex copies 1",
               "text 0.250 0.750 r0 \"Arial\" 9 bold \"Order No:\"",
               "text 1.100 1.000 r0 \"Arial\" 9 \"A\"", "text 2.000 1.000 r0 \"Arial\" 9 \"B\"",
               "text 2.500 1.000 r0 \"Arial\" 9 \"C\"", d,
               "text 2.000 7.500 r90 \"Arial\" 9 \"UP\"", title,
               "line 1.000 2.000 3.000 2.000 pen 3", "line 3.000 2.000 3.000 4.000 pen 3",
               "box 6.500 1.000 4.500 3.000 pen 3 clear", "duplex off", "page landscape",
               "image 0.000 0.000 11.000 8.500 3300x2550", "end"}));
    EXPECT_NEAR(afterC, 2.5 + widthC, 1e-9);
    // The rotation set back to 0 is still reported after the job has ended.
    EXPECT_EQ(printer->FontRotation(), 0);
}

TEST(ReportPrinter, TextWidthsAreThoseOfTheFacesThatDrawThem) {
    ui::testApplication();
    auto [printer, recorder] = recordingPrinter();
    // Advance widths in font units of 2048 to the em: "M" 1706 in Liberation Sans, 1399 in
    // Liberation Sans Narrow; bold "M" 1706 as well; 764 of 1000 in Dancing Script. At 72
    // points an em is one inch.
    const struct {
        PrintFont font;
        const char* text;
        double inches;
    } cases[] = {
        {{"Arial", 72}, "M", 1706.0 / 2048},
        {{"Arial Narrow", 72}, "M", 1399.0 / 2048},
        {{"Arial", 36, true}, "MM", 2 * 1706.0 / 2048 / 2},
        {{"Segoe Script", 72}, "M", 764.0 / 1000},  // a signature face: Dancing Script
        {{"Courier New", 72}, "M", 1706.0 / 2048},  // other faces are drawn as Arial
        {{"Arial", 12}, "", 0},
    };
    // At 36 points an em is half an inch, so bold "MM" is two half-size advances, the same width
    // as one "M" at 72 points.
    for (const auto& c : cases) {
        printer->SetFont(c.font);
        // Each case must land within 0.002 inch of the face's advance; the last case shows an
        // empty string measures zero.
        EXPECT_NEAR(printer->TextWidth(c.text), c.inches, 0.002) << c.font.name;
    }
}

// Both backends go through the same steps: BeginDoc throws, Printing stays false, and the drawing,
// page and end calls that follow return without throwing.
TEST(ReportPrinter, AJobThatCannotStartEndsQuietly) {
    ui::testApplication();
    // A system printer that does not exist, and a recorder told to fail.
    auto missing = std::make_unique<QPrinter>();
    missing->setPrinterName("NoSuchPrinter");
    TReportPrinter real(std::make_unique<PrinterBackend>(std::move(missing)));
    auto [recorded, recorder] = recordingPrinter(true, true);
    for (TReportPrinter* printer : {&real, recorded.get()}) {
        printer->SetTitle("Mail Log");
        EXPECT_THROW(printer->BeginDoc(), EPrintError);
        EXPECT_FALSE(printer->Printing());
        printer->PrintXY(1, 1, "nowhere");
        printer->Rectangle(1, 1, 2, 2);
        printer->NewPage();
        printer->EndDoc();
    }
    // Nothing at all reaches the failing recorder, not even a begin or end line.
    EXPECT_TRUE(recorder->ops().empty());
}

TEST(ReportPrinter, DuplexOnlyWhereThePrinterHasIt) {
    ui::testApplication();
    for (bool capable : {true, false}) {
        auto [printer, recorder] = recordingPrinter(capable);
        EXPECT_EQ(printer->SupportsDuplex(), capable);
        printer->SetDuplex(true);
        printer->BeginDoc();
        printer->EndDoc();
        // A capable backend records duplex as asked; an incapable one records it off although
        // SetDuplex(true) was called.
        EXPECT_EQ(recorder->ops().front().job.duplex, capable);
    }
    // A PDF file never reports duplex.
    EXPECT_FALSE(PdfBackend("x.pdf").supportsDuplex());
}

TEST(ReportPrinter, BackendFromArgumentsAndTheSetupDialog) {
    ui::testApplication();
    // Both spellings of the option are read, the path as the next argument or after "=", and
    // arguments before it are passed over.
    auto pdf = TReportPrinter::backendFor({"claimdesk", "--print-to-pdf", "/tmp/out.pdf"});
    ASSERT_NE(dynamic_cast<PdfBackend*>(pdf.get()), nullptr);
    EXPECT_EQ(static_cast<PdfBackend&>(*pdf).target(), "/tmp/out.pdf");
    auto joined = TReportPrinter::backendFor({"--ini=a.INI", "--print-to-pdf=/tmp/joined.pdf"});
    ASSERT_NE(dynamic_cast<PdfBackend*>(joined.get()), nullptr);
    EXPECT_EQ(static_cast<PdfBackend&>(*joined).target(), "/tmp/joined.pdf");

    auto [printer, recorder] = recordingPrinter();
    // Each expectDialog callback acts for the user on the next PrintSetupDialog and returns the
    // dialog's result.
    ui::ScriptedUserDialogs script;
    script.expectDialog("PrintSetupDialog", [](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(printer->SetupDialog());
    EXPECT_EQ(&printer->Backend(), recorder);  // cancelled: nothing changes

    // Accepting with an output file name replaces the backend with a PdfBackend writing to that
    // file.
    script.expectDialog("PrintSetupDialog", [](QDialog& d) {
        static_cast<QPrintDialog&>(d).printer()->setOutputFileName("/tmp/chosen.pdf");
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(printer->SetupDialog());
    auto* chosen = dynamic_cast<PdfBackend*>(&printer->Backend());
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->target(), "/tmp/chosen.pdf");
}

}  // namespace

}  // namespace report_printer_test
