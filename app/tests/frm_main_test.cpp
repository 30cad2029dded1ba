#include "app/main/frm_main.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <memory>

#include "data/data_module.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "platform/core/exception.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/scripted/test_application.h"
#include "support/data_folder_fixture.h"
#include "support/form_rows.h"
#include "support/main_window_fixture.h"

namespace frm_main_test {

namespace {

// The window's box reads the LANDSCAPE flag of the form row under tbDMVForms' cursor, which the
// start-up walk leaves on the last row.
TEST(FrmMain, BoxTurnsByTheLastFormRowAndTheSavedOrientation) {
    ui::testApplication();
    DataFolderFixture ws;
    auto dm = ws.openModule();
    TXbDataSet& forms = dm->tbDMVForms;
    for (bool landscape : {true, false}) {
        forms.Append();
        forms.FieldByName("NAME").SetAsString(landscape ? "Wide form" : "Tall form");
        forms.FieldByName("LANDSCAPE").SetAsBoolean(landscape);
        forms.Post();
    }

    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* recorder = backend.get();
    TReportPrinter printer(std::move(backend));
    printer.BeginDoc();

    TfrmMain main;
    main.ReportPrinter = &printer;
    main.DataModule = dm.get();
    struct Case {
        bool lastRowLandscape;
        TOrientation saved;
        const char* box;
    } cases[] = {
        {false, TOrientation::Landscape, "box 6.500 1.000 4.500 3.000 pen 2 solid"},
        {false, TOrientation::Portrait, "box 1.000 2.000 3.000 4.000 pen 2 solid"},
        {true, TOrientation::Landscape, "box 1.000 2.000 3.000 4.000 pen 2 solid"},
    };
    for (const Case& c : cases) {
        if (c.lastRowLandscape)
            forms.First();
        else
            forms.Last();
        main.PrintState.SavedOrientation = c.saved;
        recorder->clear();
        EXPECT_TRUE(main.DrawBox(2, 1, 2, 3, 4));
        EXPECT_TRUE(main.DrawLine(5, 1, 2, 3, 4));
        EXPECT_EQ(recorder->lines(),
                  (std::vector<std::string>{c.box, "line 1.000 2.000 3.000 4.000 pen 5"}));
    }
}

TEST(FrmMain, DrawingWithoutAReportPrinterIsAnError) {
    ui::testApplication();
    TfrmMain main;
    EXPECT_THROW(main.DrawLine(1, 0, 0, 1, 1), Exception);
}

// The window owns the print state and hands it, with the form images it loaded, to the
// documents; the printer set-up is reached by name.
TEST(FrmMain, DocumentsPrintOnTheWindowsStateImagesAndPrinter) {
    MainWindowFixture f;
    {
        QImage tall(3, 5, QImage::Format_RGB32);
        tall.fill(Qt::white);
        auto module = f.ws.openModule();
        appendFormRow(module->tbDMVForms, "668", false, bitmapBytes(tall));
    }
    f.frm->PrintState.FormContrast = true;
    f.start();
    EXPECT_FALSE(f.frm->PrintState.FormContrast);  // the start-up begins with a fresh state

    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend* recorder = backend.get();
    TReportPrinter printer(std::move(backend));
    f.frm->ReportPrinter = &printer;
    f.dialogs.expectDialog("PrintSetupDialog", [](QDialog& d) {
        // It chooses a printer; its button says nothing of printing.
        for (const QPushButton* button : d.findChildren<QPushButton*>())
            EXPECT_FALSE(button->text().remove('&').contains("Print"))
                << button->text().toStdString();
        return int(QDialog::Rejected);
    });
    f.frm->Handlers.call("SetupPrinter1Click");
    EXPECT_TRUE(printer.Duplex());
    EXPECT_TRUE(recorder->lines().empty());

    DocumentContext c = f.frm->Documents();
    EXPECT_EQ(&c.state, &f.frm->PrintState);
    // A run works on its own copy of the current order.
    EXPECT_NE(&c.order, f.frm->CurrentOrder.get());
    EXPECT_EQ(c.order.Order, f.frm->CurrentOrder->Order);
    f.frm->PrintState.SavedOrientation = TOrientation::Landscape;
    c.frame.StartPrintJob("Order 1", "Portrait", "Duplex");
    c.state.FormContrast = true;
    c.frame.NewDrawForm("668");
    c.frame.EndPrintJob();
    EXPECT_EQ(f.frm->PrintState.SavedOrientation, TOrientation::Portrait);
    EXPECT_EQ(recorder->lines(),
              (std::vector<std::string>{"begin \"Order 1\" portrait duplex copies 1",
                                        "image 0.000 0.000 0.017 0.010 5x3", "end"}));
}

}  // namespace

}  // namespace frm_main_test
