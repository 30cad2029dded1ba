#include "documents/print_frame.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <filesystem>
#include <set>

#include "data/data_module.h"
#include "platform/print/pdf_backend.h"
#include "support/document_kit.h"
#include "support/form_markers.h"
#include "support/pdf_reading.h"

namespace print_frame_test {

namespace {

std::vector<std::string> recorded(DocumentKit& kit) { return kit.recorder().lines(); }

TEST(Kit, APacketReadsAsASequenceOfFormsAndPages) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    c.frame.StartPrintJob("Packet", "Portrait", "Duplex");
    c.frame.NewDrawForm("668");
    kit.printer->NewPage();
    c.state.FormContrast = true;
    c.frame.NewDrawForm("nbi");
    kit.printer->NewPage();
    c.frame.DrawForm("18", c.page());
    c.frame.EndPrintJob();
    EXPECT_EQ(formSequence(kit.recorder().ops()), "668 np nbi:ccw np v18");
    // Every form number the documents ask for has its own marked image.
    for (const std::string& number : DocumentKit::formNumbers()) {
        kit.recorder().clear();
        c.state.FormContrast = false;
        c.frame.StartPrintJob("Form", "Portrait", "Duplex");
        c.frame.NewDrawForm(number);
        c.frame.EndPrintJob();
        EXPECT_EQ(formSequence(kit.recorder().ops()), number);
    }
}

TEST(FormImages, DrawnFromTheCornerAtThreeHundredPixelsPerInchTurnedAnticlockwiseOnContrast) {
    DocumentKit kit;
    kit.addFormImage("668", "668#2", false, {600, 300});
    kit.reloadForms();
    DocumentContext c = kit.context();
    // A scratch file of an older run does not survive the drawing.
    const std::string scratch = kit.ws.tempFolder() + "form.bmp";
    writeFile(scratch, "stale");

    c.frame.StartPrintJob("Forms", "Portrait", "Duplex");
    kit.recorder().clear();
    c.frame.NewDrawForm("668");
    c.state.FormContrast = true;
    c.frame.NewDrawForm("668");
    c.frame.NewDrawForm("no such form");
    c.frame.NewDrawForm("NBI");  // numbers match exactly
    c.state.FormContrast = false;
    c.frame.NewDrawForm("nbi");

    EXPECT_EQ(formSequence(kit.recorder().ops()), "668#2 668#2:ccw nbi");
    // The numbers not found are kept for the window to tell once the command ends.
    EXPECT_EQ(c.state.MissingForms, (std::set<std::string>{"NBI", "no such form"}));
    EXPECT_EQ(recorded(kit)[0], "image 0.000 0.000 2.000 1.000 600x300");
    EXPECT_EQ(recorded(kit)[1], "image 0.000 0.000 1.000 2.000 300x600");
    EXPECT_FALSE(std::filesystem::exists(scratch));
    EXPECT_EQ(c.state.FormContrast, false);
}

// A form turned again is the image turned before, so a PDF of a batch holds it once; a form
// reloaded under the same number is turned afresh.
TEST(FormImages, AFormTurnedAgainIsTheSameImage) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    c.state.FormContrast = true;
    c.frame.StartPrintJob("Forms", "Portrait", "Duplex");
    for (const char* number : {"nbi", "668", "nbi"}) c.frame.NewDrawForm(number);
    c.frame.EndPrintJob();
    std::vector<qint64> keys;
    for (const PrintOp& op : kit.recorder().ops())
        if (op.kind == PrintOp::Kind::Image) keys.push_back(op.image.cacheKey());
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], keys[2]);
    EXPECT_NE(keys[0], keys[1]);

    kit.addFormImage("nbi", "nbi#2");
    kit.reloadForms();
    kit.recorder().clear();
    DocumentContext again = kit.context();
    again.frame.StartPrintJob("Forms", "Portrait", "Duplex");
    again.frame.NewDrawForm("nbi");
    again.frame.EndPrintJob();
    EXPECT_EQ(formSequence(kit.recorder().ops()), "nbi#2:ccw");
}

TEST(FormImages, AreThreeHundredPixelsPerInchInAPdfWhateverTheDeviceResolution) {
    DocumentKit kit;
    kit.addFormImage("full", "full", false, {2550, 3300});
    kit.reloadForms();
    for (int dpi : {300, 600, 1200}) {
        const std::string pdf = kit.ws.tempFolder() + "form" + std::to_string(dpi) + ".pdf";
        TReportPrinter printer(std::make_unique<PdfBackend>(pdf, dpi));
        TPrintFrame frame(printer, kit.state, *kit.data, kit.formImages, kit.loadedFormNumbers,
                          kit.ws.tempFolder());
        frame.StartPrintJob("Form", "Portrait", "Duplex");
        frame.NewDrawForm("full");
        frame.EndPrintJob();

        const QStringList rows = runTool("pdfimages", {"-list", QString::fromStdString(pdf)})
                                     .split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), 3) << dpi << "\n" << rows.join('\n').toStdString();
        const QStringList cols = rows[2].split(' ', Qt::SkipEmptyParts);
        // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
        EXPECT_EQ(cols[3], "2550") << dpi;
        EXPECT_EQ(cols[4], "3300") << dpi;
        EXPECT_EQ(cols[12], "300") << dpi;
        EXPECT_EQ(cols[13], "300") << dpi;
    }
}

TEST(PrintJobs, OrientationDuplexAndTheSavedOrientationCarryFromJobToJob) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    struct Step {
        const char* orientation;
        const char* duplex;
        TOrientation savedAfter;
        const char* begin;
    } steps[] = {
        {"Landscape", "Duplex", TOrientation::Portrait, "begin \"J\" landscape duplex copies 1"},
        {"Portrait", "Simplex", TOrientation::Landscape, "begin \"J\" portrait simplex copies 1"},
        {"portrait", "duplex", TOrientation::Portrait, "begin \"J\" landscape simplex copies 1"},
        {"Portrait", "Duplex", TOrientation::Landscape, "begin \"J\" portrait duplex copies 1"},
    };
    kit.printer->SetCopies(3);
    for (const Step& s : steps) {
        kit.recorder().clear();
        c.frame.StartPrintJob("J", s.orientation, s.duplex);
        c.frame.EndPrintJob();
        EXPECT_EQ(recorded(kit), (std::vector<std::string>{s.begin, "end"})) << s.orientation;
        EXPECT_EQ(c.state.SavedOrientation, s.savedAfter) << s.orientation;
    }
    // Another report setting its own orientation in between is what the next job saves.
    kit.printer->SetOrientation(TOrientation::Landscape);
    c.frame.StartPrintJob("J", "Portrait", "Duplex");
    EXPECT_EQ(c.state.SavedOrientation, TOrientation::Landscape);
    c.frame.EndPrintJob();
}

TEST(PrintJobs, APrinterWithoutDuplexIsLeftAlone) {
    DocumentKit kit({.duplexPrinter = false});
    DocumentContext c = kit.context();
    c.frame.StartPrintJob("One side", "Portrait", "Duplex");
    c.frame.EndPrintJob();
    EXPECT_FALSE(kit.printer->Duplex());
    EXPECT_EQ(recorded(kit),
              (std::vector<std::string>{"begin \"One side\" portrait simplex copies 1", "end"}));
}

TEST(PrintJobs, AJobThatCannotStartDrawsNothingAndSaysNothing) {
    DocumentKit kit({.printerFailsToStart = true});
    kit.loadOrder(DocumentKit::kShortVehicle);
    DocumentContext c = kit.context();
    c.frame.StartPrintJob("Dead printer", "Landscape", "Duplex");
    EXPECT_FALSE(kit.printer->Printing());
    c.frame.NewDrawForm("668");
    c.frame.DrawForm("18", c.page());
    c.frame.PrintTextAt(0, "TEXT", 1, 1, c.state.PrintFont);
    c.frame.DrawLine(1, 0, 0, 1, 1);
    c.frame.DrawBox(1, 0, 0, 1, 1);
    kit.printer->NewPage();
    c.frame.EndPrintJob();
    EXPECT_TRUE(recorded(kit).empty()) << recorded(kit)[0];
    // The start set what it could before the printer refused.
    EXPECT_EQ(kit.printer->Orientation(), TOrientation::Landscape);
}

TEST(PrintJobs, PrinterSetUpAppliesDuplexWithoutAJob) {
    for (bool duplexPrinter : {true, false}) {
        DocumentKit kit({.duplexPrinter = duplexPrinter});
        DocumentContext c = kit.context();
        // Whatever the dialog answers, two-sided printing is set where the printer has it.
        kit.dialogs.expectDialog("PrintSetupDialog",
                                 [](QDialog&) { return int(QDialog::Rejected); });
        c.frame.SetupPrinter1Click();
        EXPECT_EQ(kit.printer->Duplex(), duplexPrinter);
        EXPECT_TRUE(recorded(kit).empty());
        EXPECT_FALSE(kit.printer->Printing());
    }
}

// The elements of the kit's vector forms (a marker text, a line, a box, the order number and
// the customer's name) in each mapping.
TEST(VectorForms, EachElementKindInThePlainAndTheTurnedMapping) {
    struct Case {
        const char* id;
        const char* orientation;
        std::vector<std::string> ops;
    } cases[] = {
        // A portrait form on a portrait job, and a form not laid out portrait on a landscape
        // job: the plain mapping.
        {"18",
         "Portrait",
         {"text 0.500 0.500 r0 \"Arial\" 10 bold \"[v18]\"", "line 0.500 1.000 8.000 1.000 pen 2",
          "box 0.500 2.000 4.000 3.000 pen 1 solid",
          "text 1.000 2.500 r0 \"Arial Narrow\" 9 \"1001\"",
          "text 1.000 2.700 r0 \"Arial\" 9 \"BAY TOW\""}},
        {"23",
         "Landscape",
         {"text 0.500 0.500 r0 \"Arial\" 10 bold \"[v23]\"", "line 0.500 1.000 8.000 1.000 pen 2",
          "box 0.500 2.000 4.000 3.000 pen 1 solid",
          "text 1.000 2.500 r0 \"Arial Narrow\" 9 \"1001\"",
          "text 1.000 2.700 r0 \"Arial\" 9 \"BAY TOW\""}},
        // A portrait form on a landscape job: the turned mapping.
        {"32",
         "Landscape",
         {"text 0.500 8.000 r90 \"Arial\" 10 bold \"[v32]\"", "line 1.000 0.500 1.000 8.000 pen 2",
          "box 9.000 8.000 8.000 4.500 pen 1 solid",
          "text 6.000 10.000 r0 \"Arial Narrow\" 9 \"1001\"",
          "text 5.800 10.000 r0 \"Arial\" 9 \"BAY TOW\""}},
    };
    for (const Case& k : cases) {
        DocumentKit kit;
        kit.loadOrder(DocumentKit::kShortVehicle);
        DocumentContext c = kit.context();
        c.frame.StartPrintJob("Vector", k.orientation, "Simplex");
        kit.recorder().clear();
        c.frame.DrawForm(k.id, c.page());
        EXPECT_EQ(recorded(kit), k.ops) << k.id;
        // The last text element left its font in the shared print font.
        EXPECT_EQ(c.state.PrintFont, (PrintFont{"Arial", 9})) << k.id;
        EXPECT_EQ(kit.data->tbFData.Filter(), std::string("FORMID = ") + k.id);
        EXPECT_TRUE(kit.data->tbFData.Filtered());
    }
}

TEST(VectorForms, TheTurnedExampleAndABoxMirroredOnceMore) {
    DocumentKit kit;
    kit.loadOrder(DocumentKit::kShortVehicle);
    kit.addRow("tbForms", {{"FORMID", "60"}, {"PAGE", "P"}});
    for (const char* type : {"T", "D", "B"})
        kit.addRow("tbFData", {{"FORMID", "60"},
                               {"TYPE", type},
                               {"X1", "2"},
                               {"Y1", "1"},
                               {"X2", "3"},
                               {"Y2", "2"},
                               {"SIZE", "3"},
                               {"FONT", "8"},
                               {"TEXT", "HERE"},
                               {"FIELD", "COLOR"},
                               {"DATABASE", "Orders"}});
    DocumentContext c = kit.context();
    // Landscape before the job: its boxes are mirrored by the box primitive as well (the form
    // row under tbDMVForms' cursor, the last in number order, is not landscape).
    kit.printer->SetOrientation(TOrientation::Landscape);
    c.frame.StartPrintJob("Turned", "Landscape", "Simplex");
    kit.recorder().clear();
    c.frame.DrawForm("60", c.page());
    EXPECT_EQ(recorded(kit), (std::vector<std::string>{
                                 "text 2.000 7.500 r90 \"Arial\" 8 \"HERE\"",
                                 "text 6.500 10.000 r0 \"Arial\" 8 \"REF1001\"",
                                 "box 1.000 9.000 2.000 8.000 pen 3 solid",
                             }));
}

TEST(VectorForms, UnknownOrEmptyFormsDrawNothingButResetTheFont) {
    DocumentKit kit;
    kit.loadOrder(DocumentKit::kShortVehicle);
    kit.addRow("tbForms", {{"FORMID", "77"}, {"PAGE", "P"}});
    // An element of a type the layouts do not know, one of a column the orders table lacks, and
    // one of a table they do not name.
    kit.addRow("tbFData", {{"FORMID", "77"}, {"TYPE", "X"}, {"X1", "1"}, {"Y1", "1"}});
    kit.addRow("tbFData", {{"FORMID", "77"},
                           {"TYPE", "D"},
                           {"X1", "1"},
                           {"Y1", "1"},
                           {"FONT", "11"},
                           {"FIELD", "NOSUCH"},
                           {"DATABASE", "Orders"}});
    kit.addRow("tbFData", {{"FORMID", "77"},
                           {"TYPE", "D"},
                           {"X1", "1"},
                           {"Y1", "1"},
                           {"FONT", "12"},
                           {"FIELD", "NAME"},
                           {"DATABASE", "Vendors"}});
    DocumentContext c = kit.context();
    c.frame.StartPrintJob("Empty", "Portrait", "Simplex");
    for (const char* id : {"99", "1 OR .T.", "", "-18"}) {
        kit.recorder().clear();
        c.state.PrintFont = {"Courier", 14, true, true, true};
        c.frame.DrawForm(id, c.page());
        EXPECT_TRUE(recorded(kit).empty()) << id;
        EXPECT_EQ(c.state.PrintFont, (PrintFont{"Courier", 7})) << id;
    }
    kit.recorder().clear();
    c.frame.DrawForm("77", c.page());
    EXPECT_TRUE(recorded(kit).empty());
    EXPECT_EQ(c.state.PrintFont, (PrintFont{"Arial", 12}));
    // Only a whole number without a row is a missing layout; the others are no form ids.
    EXPECT_EQ(c.state.MissingForms, (std::set<std::string>{"layout 99"}));
}

TEST(VectorForms, BoxesReadTheLastFormRowAlsoAfterTheTablesReopen) {
    DocumentKit kit;
    kit.addFormImage("zzz", "zzz", true);  // last in number order, and landscape
    TXbDataSet& forms = kit.data->tbDMVForms;
    DocumentContext c = kit.context();
    c.state.SavedOrientation = TOrientation::Landscape;
    c.frame.StartPrintJob("Boxes", "Landscape", "Simplex");
    c.state.SavedOrientation = TOrientation::Landscape;
    for (bool reopen : {false, true}) {
        if (reopen) {
            kit.printer->EndDoc();
            kit.data->CloseDatabases();
            kit.data->OpenDatabases();
            kit.printer->BeginDoc();
        } else {
            kit.reloadForms();
        }
        EXPECT_EQ(forms.FieldByName("NUMBER").AsString(), "zzz") << reopen;
        kit.recorder().clear();
        c.frame.DrawBox(1, 1, 2, 3, 4);
        EXPECT_EQ(recorded(kit),
                  (std::vector<std::string>{"box 1.000 2.000 3.000 4.000 pen 1 solid"}))
            << reopen;
    }
}

}  // namespace

}  // namespace print_frame_test
