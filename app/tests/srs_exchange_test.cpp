// Orders on their way to the SRS records vendor and back, through the main window's menus:
// the request file, a call of the modem terminal to the fake modem and host, the merge of the
// answer the host sent.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <filesystem>

#include "app/main/pages.h"
#include "app/orders/orders_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "dmv/terminal/frm_qor_term.h"
#include "dmv/terminal/modem_settings.h"
#include "dmv/vendor_exchange.h"
#include "platform/paths/windows_path.h"
#include "support/fake_modem_host.h"
#include "support/line_test_support.h"
#include "support/main_window_fixture.h"
#include "support/merge_test_tables.h"

namespace srs_exchange_test {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using ui::MessageKind;

// Used both in the fake host's options and in MODEM.DBF, so the login the terminal sends is the
// one the host expects.
const std::string kPassword = "Zq7-pass!";

// The one file in `folder` whose name ends in `suffix`, or "" when there is not exactly one.
std::string onlyFileEndingIn(const std::string& folder, const std::string& suffix) {
    // The path of the last match seen; it only counts when exactly one file matched.
    std::string found;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The size check needs at least one character before the suffix, so a file named only
        // ".trn" does not count. ends_with is case-sensitive, so ".ABC" does not match ".abc".
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            found = entry.path().string();
            ++count;
        }
    }
    // Zero matches and two or more both give "", so a caller cannot tell them apart.
    return count == 1 ? found : "";
}

TEST(SrsExchange, RequestedOrdersComeBackStampedWithTheirPartiesStored) {
    Watchdog watchdog(120s);
    // JDOE and kPassword match the NAME and PASSWORD stored in MODEM.DBF below, so the host
    // accepts the terminal's login.
    FakeModemHost::Options o{"connect", "JDOE", kPassword, ""};
    // Without this the host would send no answers, and the "answered 2 requests" line and the .ABC
    // answer file checked later would not appear.
    o.answerRequests = true;
    FakeModemHost host(o);

    MainWindowFixture f;
    f.addSetting("Database", "MVRVendor", "SRS");
    // Points the terminal at the fake host's port, so pressing Dial reaches the host and not a
    // real line.
    writeModemSettings({host.port(), 57600, "ATZ"}, f.ws.settingsFile());
    // The request file comes out as Todays.ABC and the answer file ends in .ABC, which matches
    // this CST value.
    putFirstRow(f.ws.dataFolder(), "COMPANY.DBF", {{"CST", "ABC"}});
    putFirstRow(f.ws.dataFolder(), "MODEM.DBF",
                {{"NAME", "JDOE"}, {"PASSWORD", kPassword}, {"PHONE", "555-1234"}});
    f.addRow("tbCustomers", {{"CUSCODE", "BAYTOW"}, {"CNAME", "Bay Area Towing"}, {"STATE", "1"}});
    // A plate request, a VIN request, and an order on hold that is not requested.
    f.addRow("tbOrders",
             {{"ORDER", "1001"}, {"CUSTOMER", "BAYTOW"}, {"HOLD", "SL"}, {"LIC", "7ABC123"}});
    f.addRow(
        "tbOrders",
        {{"ORDER", "1002"}, {"CUSTOMER", "BAYTOW"}, {"HOLD", "SV"}, {"VIN", "4T1BF1FK5FU123456"}});
    f.addRow("tbOrders",
             {{"ORDER", "1003"}, {"CUSTOMER", "BAYTOW"}, {"HOLD", "HH"}, {"LIC", "5XYZ001"}});
    // All rows and settings are in place before start, because the window reads them when it
    // opens.
    f.start();

    // Queued before the menu fires: 2 because orders 1001 and 1002 are requested and 1003 is on
    // hold.
    f.dialogs.expectMessage(MessageKind::Information, "2 Records Ready to Send.");
    f.frm->menuItem("CreateTransmitFile1")->trigger();
    const std::string request = readFile(f.ws.dataFolder() + "Todays.ABC");
    // The two requests together come to 160 bytes; the same bytes are compared with the upload and
    // the .trn copy later.
    ASSERT_EQ(request.size(), 160u);

    // Answering No keeps Todays.ABC, so the terminal has a file to send.
    f.dialogs.expectQuestion("Send File Present Do you need to Remove it (Y/N)?", false)
        .expectDialog("TfrmQorTerm", [](QDialog& d) {
            auto& term = static_cast<TfrmQorTerm&>(d);
            term.btnDial->click();
            // Dial is disabled while the call runs, so it becomes enabled again only once the call
            // has ended. The 60 s limit is a bound on that wait, not the expected length of the
            // call.
            EXPECT_TRUE(waitUntil([&] { return term.btnDial->isEnabled(); }, 60s))
                << "the call did not end";
            return int(QDialog::Accepted);
        });
    f.frm->menuItem("Telecommunications1")->trigger();
    // Zero pending means every queued question and dialog was shown and answered.
    ASSERT_EQ(f.dialogs.pending(), 0);
    const auto uploads = host.uploads();
    // On failure the host's log is printed to show how far the call got.
    ASSERT_EQ(uploads.size(), 1u) << ::testing::PrintToString(host.log());
    EXPECT_EQ(readFile(uploads[0]), request) << "the host gets the request file byte for byte";
    const auto hostLines = host.hostLines();
    EXPECT_NE(std::find(hostLines.begin(), hostLines.end(), "answered 2 requests"),
              hostLines.end());
    EXPECT_NE(std::find(hostLines.begin(), hostLines.end(), "K DMVOUT.ABC Y"), hostLines.end())
        << "the answers are taken off the host once received";
    EXPECT_FALSE(fs::exists(f.ws.dataFolder() + "Todays.ABC")) << "sent files are put aside";
    // The request is kept under a .trn name with the same bytes, and onlyFileEndingIn fails this
    // check if there are two such files.
    EXPECT_EQ(readFile(onlyFileEndingIn(f.ws.dataFolder(), ".trn")), request);
    // After the send, the only .ABC file left in the data folder is the unpacked answer.
    const std::string answers = onlyFileEndingIn(f.ws.dataFolder(), ".ABC");
    ASSERT_FALSE(answers.empty()) << "the answer archive was not unpacked";

    // Order 1001 on the Orders tab, with no parties yet.
    f.frm->showPage(pgOrders);
    // Loads order 1001 straight into the window and marks it as shown, so the Orders tab has an
    // order on screen before the merge.
    f.frm->CurrentOrder->LoadByOrderNo(1001);
    f.frm->ShownOrderNo = 1001;
    f.frm->UpdateMoney();
    // No parties before the merge, so the count of 2 afterwards shows the tab was refreshed by the
    // merge.
    ASSERT_EQ(f.frm->tsOrders->dbgRLI->model()->rowCount(), 0);

    f.dialogs.expectOpenFile(QString::fromStdString(answers))
        .expectDialog("TfrmMerge", [&](QDialog& d) {
            // The merge only runs with this box checked.
            d.findChild<QCheckBox*>("cbMerge")->setChecked(true);
            // The merge's moment names the folder the merged file goes to.
            const std::string name = fs::path(answers).filename().string();
            // Queued inside the dialog callback, so it waits for the message that comes after OK
            // is pressed.
            f.dialogs.expectMessage(
                MessageKind::Information,
                QString::fromStdString("Merge Complete: \r\r2 Records Merged.\r\rFile " +
                                       paths::windowsForm(answers) + " moved to " +
                                       paths::windowsForm(f.ws.dataFolder() + "Merged/" +
                                                          dmvx::timeStamp(dates::Now()) + "/" +
                                                          name) +
                                       "."));
            d.findChild<QPushButton*>("btnOk")->click();
            // The dialog's own result is passed back, whatever OK set it to.
            return d.result();
        });
    f.frm->menuItem("MergeDMVData1")->trigger();
    EXPECT_EQ(f.dialogs.pending(), 0);
    // The answer file is moved into Merged/<timestamp>/, so a second merge cannot find it again.
    EXPECT_FALSE(fs::exists(answers)) << "a merged file is put aside, so it is not merged twice";
    EXPECT_EQ(f.frm->tsOrders->dbgRLI->model()->rowCount(), 2) << "the tab shows the new parties";

    // Read back from the files, as another workstation sees them. The answers' keys: two digits
    // of the answer file's name, then each answer's control number.
    const std::string key = fs::path(answers).stem().string().substr(4, 2);
    const std::string c1 = key + "000001", c2 = key + "000002";
    int year = 0, month = 0, day = 0;
    dates::DecodeDate(dates::Today(), year, month, day);
    // Built from today's date so the test passes on any day: today as yyyymmdd, then the next
    // year's 0630, then 4D.
    const std::string answered = dates::FormatDateTime("yyyymmdd", dates::Today()) + "|" +
                                 std::to_string(year + 1) + "0630|4D|";
    // A new data module reads the tables from disk rather than the window's open copies.
    std::unique_ptr<TMyDataModule> dm = f.ws.openModule();
    EXPECT_EQ(orderRow(*dm, 1001), "SL|" + c1 + "|1|" + answered + "7ABC123||2015|TOYOT|CA||");
    EXPECT_EQ(orderRow(*dm, 1002),
              "SV|" + c2 + "|1|" + answered + "|4T1BF1FK5FU123456|2015|TOYOT|CA||");
    // Order 1003 is unchanged: no control number, a 0 in its place and no answer fields.
    EXPECT_EQ(orderRow(*dm, 1003), "HH||0||||5XYZ001||0||||");
    TXbDataSet& orders = dm->tbOrders;
    for (int order : {1001, 1002, 1003}) {
        ASSERT_TRUE(orders.Locate("ORDER", Variant(order), 0));
        // A REQUEST date of at least 1.0 counts as stamped; only the two requested orders have
        // one.
        EXPECT_EQ(rec::date(orders, "REQUEST") >= 1.0, order != 1003) << order;
    }

    std::vector<std::string> texts;
    // One ksr row per answered order, and their texts come back in order 1001 then 1002.
    EXPECT_EQ(ksrRows(*dm, &texts).size(), 2u);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("OWNER OF 1001"), std::string::npos);
    EXPECT_NE(texts[1].find("OWNER OF 1002"), std::string::npos);

    // Each answered order gets an R (owner) and an L (lender) party, keyed by its order number and
    // control number.
    EXPECT_EQ(partyRows(*dm),
              std::vector<std::string>(
                  {"1001|" + c1 + "|R|OWNER OF 1001||48 ELM ST|SAN LEANDRO|CA|94577",
                   "1001|" + c1 + "|L|LENDER OF 1001||PO BOX 7700|SACRAMENTO|CA|95827",
                   "1002|" + c2 + "|R|OWNER OF 1002||48 ELM ST|SAN LEANDRO|CA|94577",
                   "1002|" + c2 + "|L|LENDER OF 1002||PO BOX 7700|SACRAMENTO|CA|95827"}));
}

}  // namespace

}  // namespace srs_exchange_test
