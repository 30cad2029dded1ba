#include "app/main/frm_main.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/data_module.h"
#include "platform/core/exception.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/ui/scripted/test_application.h"
#include "support/data_folder_fixture.h"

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

}  // namespace
