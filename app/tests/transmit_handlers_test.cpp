/*
 * Checks that three Utilities menu entries run their transmit commands in turn. The first writes
 * Todays.ABC from the one ready order. The second is answered No about removing the existing file,
 * then opens the terminal handler. The third re-creates the file for a typed date. Each scripted
 * answer is queued just before the trigger that shows its dialog.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>
#include <fstream>

#include "app/ms_status_bar.h"
#include "data/data_module.h"
#include "platform/core/date_format.h"
#include "support/main_window_fixture.h"

namespace transmit_handlers_test {

namespace {

using ui::MessageKind;

TEST(TransmitHandlers, TheUtilitiesEntriesRunTheRequestCommands) {
    MainWindowFixture f;
    // The vendor setting is written before start(). The company's CST "ABC" is set after it, and
    // the file's extension matches that value.
    f.addSetting("Database", "MVRVendor", "SRS");
    f.addRow("tbOrders", {{"ORDER", "1001"}, {"HOLD", "SL"}, {"LIC", "7ABC123"}});
    f.start();
    TXbDataSet& company = f.frm->DataModule->tbCompany;
    company.First();
    company.Edit();
    company.FieldByName("CST").SetAsString("ABC");
    company.Post();
    int terminals = 0;
    // Binding the handler counts terminal openings instead of opening a terminal.
    f.frm->Handlers.bind("OpenModemTerminal", [&] { ++terminals; });
    TmsStatusBar& bar = *f.frm->msStatusBar1;
    bar.setStatusPanel_Caption("Ready");

    f.dialogs.expectMessage(MessageKind::Information, "1 Records Ready to Send.");
    f.frm->menuItem("CreateTransmitFile1")->trigger();
    const std::string file = f.ws.dataFolder() + "Todays.ABC";
    // One ready order gives an 80-byte file, and the status bar is left as it was.
    EXPECT_EQ(std::filesystem::file_size(file), 80u);
    EXPECT_EQ(bar.StatusPanel_Caption(), "Ready");
    EXPECT_EQ(bar.ProgressBar_PartsComplete(), 0);

    f.dialogs.expectQuestion("Send File Present Do you need to Remove it (Y/N)?", false);
    f.frm->menuItem("Telecommunications1")->trigger();
    EXPECT_EQ(terminals, 1);

    const QString today = QString::fromStdString(dates::DateToStr(dates::Today()));
    f.dialogs.expectInput("Transmit Date: ", today)
        .expectMessage(MessageKind::Information, "1 Records Updated");
    f.frm->menuItem("ReCreateTransmitFile1")->trigger();
    // No queued answers are left, so every expected dialog appeared.
    EXPECT_EQ(f.dialogs.pending(), 0);
}

}  // namespace

}  // namespace transmit_handlers_test
