/*
 * Tests the Review tab of the main window against three orders in tbOrders and four DMV records in
 * tbKSRs, driving it through the window's keys, the tab's buttons and named handlers. Each test
 * checks the boxes, the report text in the memo, which lamps are not green, and what JOB.DBF
 * stores afterwards. SetUp adds every row before starting the fixture, then opens the Review page,
 * so every test begins on order 1001. Answers to dialogs are scripted on the fixture before the
 * action that raises them.
 */
#include "app/review/review_tab.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "app/dialogs/date_box.h"
#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "app/orders/find_order_dlg.h"
#include "app/orders/orders_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/ui/ansi_text.h"
#include "support/local_http_server.h"
#include "support/main_window_fixture.h"

namespace review_tab_test {

namespace {

using ui::MessageKind;
// Every order and every report carries this VIN; the VIN check sends it to the decoder service.
constexpr const char* kVin = "1HGCM82633A004352";

// A DMV record in the KSR report layout (kept as stored) for one vehicle; `status` adds a status
// line.
std::string ksrReport(const std::string& control, const std::string& plate,
                      const std::string& status = "") {
    // Lines end in "\r\n" as stored, which is why memo1 turns the tab's "\n" into "\r\n" before
    // comparing; an empty status still leaves its own line break before END.
    return "CTRL: " + control + " ASOF: 03/15/24 INQ: " + plate +
           " REFR: 1\r\n\r\nYR: 03 MAKE: " + "HONDA      BTM: 4D LIC: " + plate + " VIN: " + kVin +
           "\r\nEXP: 06/30/25 OCID: 03/10/23\r\n\r\nRO: JANE DOE, FRESNO\r\n" + status + "\r\nEND";
}

// Reads the whole file in binary, so comparing two reads shows whether anything at all was
// written.
std::string fileBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReviewTab : public ::testing::Test {
  protected:
    // Rows are added in order, so orders 1001, 1002 and 1003 are JOB.DBF records 1, 2 and 3, and
    // the DMV records for 1001, 1002, 1002 and 1003 are tbKSRs records 1 to 4; the tests index by
    // these numbers.
    void SetUp() override {
        for (auto [order, control, plate] :
             {std::tuple{"1001", "A12345", "7ABC123"}, std::tuple{"1002", "B22222", "8XYZ222"},
              std::tuple{"1003", "A12345", "9QQQ333"}})
            f.addRow("tbOrders", {{"ORDER", order},
                                  {"HOLD", "SV"},
                                  {"REQNO", control},
                                  {"VIN", kVin},
                                  {"YEAR", "2003"},
                                  {"MAKE", "HONDA"},
                                  {"BODY", "4D"},
                                  {"LIC", plate},
                                  {"MODEL", "ACCORD"},
                                  {"EXP", "06/30/2025"}});
        // Order 1002 has two DMV records; 1003 shares 1001's control number.
        ksr(1001, "A12345", ksrReport("A12345", "7ABC123"));
        // A second record for 1002 under another control number: the tab shows the one matching
        // the order's REQNO (B22222), and B33333 is reached only through the navigator or by
        // saving that control number.
        ksr(1002, "B33333", ksrReport("B33333", "8XYZ222"));
        ksr(1002, "B22222", ksrReport("B22222", "8XYZ222", "05 DOJ STOP"));
        // Same control number as 1001 but another order; a status here lights the iOther lamp.
        ksr(1003, "A12345", ksrReport("A12345", "9QQQ333", "28 SALAVAGE CERTIFICATE"));
        // The window starts only after every row exists, so it opens on the seeded tables.
        f.start();
        // Opening the Review page fills its boxes with the first order, 1001.
        w().PageControl->setCurrentIndex(pgReview);
    }

    void ksr(int order, const char* control, const std::string& data) {
        f.addRow("tbKSRs", {{"ORDER", std::to_string(order)},
                            {"CONTROL", control},
                            {"D_LINES", "-1"},
                            {"DATA", data}});
    }

    TfrmMain& w() { return *f.frm; }
    TReviewTab& tab() { return *f.frm->tsReview; }
    // Memo1's lines, ended as the stored text ends them.
    std::string memo1() { return ui::toAnsi(tab().reportText().replace("\n", "\r\n")); }
    QString box(QLineEdit* e) { return e->text(); }
    // Keys go through the main form's key handler with the modifier, as the window's own shortcuts
    // do.
    void key(int k, bool ctrl = false) {
        w().FormKeyDown(k, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    // The lamps not green, by name.
    std::string lit() {
        std::string s;
        for (int i = 0; i < kReviewLampCount; ++i)
            if (tab().lampColour(ReviewLamp(i)) != LampColour::Green)
                s += std::string(reviewLampNames()[i]) +
                     (tab().lampColour(ReviewLamp(i)) == LampColour::Red ? "=red " : "=yellow ");
        return s;
    }
    std::string jobFile() { return f.ws.dataFolder() + "JOB.DBF"; }
    // A column of JOB.DBF as stored, without its trailing blanks.
    std::string stored(int recNo, const char* column) {
        // DBF columns are padded with blanks; an all-blank column gives "", since find_last_not_of
        // returns npos and npos + 1 wraps to 0.
        std::string s = storedColumn(f.ws.dataFolder(), "JOB.DBF", recNo, column);
        return s.erase(s.find_last_not_of(' ') + 1);
    }

    MainWindowFixture f;
};

TEST_F(ReviewTab, NavigationByButtonsAndKeysShowsEachOrderWithItsOwnRecord) {
    EXPECT_EQ(box(tab().dbOrder), "1001");
    EXPECT_EQ(box(tab().dbExpDate), "06/30/2025");
    EXPECT_EQ(memo1(), ksrReport("A12345", "7ABC123"));
    EXPECT_EQ(lit(), "");

    // The steps run in order, each moving from where the last one left: Ctrl moves to the last or
    // first order, and Prior on the first order stays there.
    const struct {
        const char* what;
        std::function<void()> move;
        const char* order;
        std::string report;
        const char* lamps;
    } steps[] = {
        {"Page Down", [&] { key(Qt::Key_PageDown); }, "1002",
         ksrReport("B22222", "8XYZ222", "05 DOJ STOP"), "IDOJ=red "},
        // 1003 shares the control number of 1001 and shows its own record.
        {"Ctrl+Page Down", [&] { key(Qt::Key_PageDown, true); }, "1003",
         ksrReport("A12345", "9QQQ333", "28 SALAVAGE CERTIFICATE"), "iOther=red "},
        {"Page Up", [&] { key(Qt::Key_PageUp); }, "1002",
         ksrReport("B22222", "8XYZ222", "05 DOJ STOP"), "IDOJ=red "},
        {"Ctrl+Page Up", [&] { key(Qt::Key_PageUp, true); }, "1001", ksrReport("A12345", "7ABC123"),
         ""},
        {"Prior on the first", [&] { tab().btnRvPrior->click(); }, "1001",
         ksrReport("A12345", "7ABC123"), ""},
        {"Next button", [&] { tab().btnRvNext->click(); }, "1002",
         ksrReport("B22222", "8XYZ222", "05 DOJ STOP"), "IDOJ=red "},
        {"Last button", [&] { tab().btnRVLast->click(); }, "1003",
         ksrReport("A12345", "9QQQ333", "28 SALAVAGE CERTIFICATE"), "iOther=red "},
        {"First button", [&] { tab().btnRvFirst->click(); }, "1001", ksrReport("A12345", "7ABC123"),
         ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.move();
        EXPECT_EQ(box(tab().dbOrder), s.order);
        // The window's shown order number and its current order object must follow the tab, not
        // only the box.
        EXPECT_EQ(w().ShownOrderNo, box(tab().dbOrder).toInt());
        EXPECT_EQ(w().CurrentOrder->Order, box(tab().dbOrder).toInt());
        EXPECT_EQ(memo1(), s.report);
        EXPECT_EQ(lit(), s.lamps);
    }
}

TEST_F(ReviewTab, TheNavigatorStepsOverTheOrdersDmvRecordsAndKeepsTextOfAnotherOrder) {
    key(Qt::Key_PageDown);
    // After moving to 1002, its two DMV records are tbKSRs records 2 and 3.
    ASSERT_EQ(w().KsrRecords, (std::vector<std::string>{"2", "3"}));
    // Navigator buttons by index: 0 to the first record, 1 back one, 2 forward one, 3 to the last.
    auto press = [&](int button) { tab().navigatorButtons[size_t(button)]->click(); };
    const std::string first = ksrReport("B33333", "8XYZ222");
    const std::string second = ksrReport("B22222", "8XYZ222", "05 DOJ STOP");
    press(0);
    EXPECT_EQ(memo1(), first);
    EXPECT_EQ(lit(), "");
    press(1);  // not before the first
    EXPECT_EQ(memo1(), first);
    press(2);
    EXPECT_EQ(memo1(), second);
    EXPECT_EQ(lit(), "IDOJ=red ");
    press(2);  // not past the last
    EXPECT_EQ(memo1(), second);
    press(0);
    EXPECT_EQ(memo1(), first);

    // Another workstation gives the second record to order 1003: the navigator keeps the text.
    {
        // A second module on the same data folder stands for another workstation; it closes at the
        // end of the scope, before the next press.
        auto other = f.ws.openModule();
        // Record 3 is 1002's B22222 record; once it belongs to 1003, Last keeps showing the first
        // record rather than another order's text.
        other->tbKSRs.SetRecNo(3);
        other->tbKSRs.Edit();
        other->tbKSRs.FieldByName("ORDER").SetAsInteger(1003);
        other->tbKSRs.Post();
    }
    press(3);
    EXPECT_EQ(memo1(), first);
    EXPECT_EQ(lit(), "");
}

TEST_F(ReviewTab, SaveChecksEveryBoxFirstAndAChangedControlNumberShowsAfterTheNextRefresh) {
    key(Qt::Key_PageDown);
    const std::string before = fileBytes(jobFile());
    // Every box is checked before anything is written: a bad year stops the save, so neither the
    // file nor the current order takes the typed make.
    tab().dbMake->setText("TOYOT");
    tab().dbYear->setText("20X9");
    f.dialogs.expectMessage(MessageKind::Error, "'20X9' is not a valid integer value");
    key(Qt::Key_S, true);
    EXPECT_EQ(fileBytes(jobFile()), before);
    EXPECT_EQ(w().CurrentOrder->Make, "HONDA");
    tab().dbYear->setText("2003");
    tab().dbExpDate->setText("13/45/2025");
    f.dialogs.expectMessage(MessageKind::Error, "'13/45/2025' is not a valid date");
    tab().btnRVSave->click();
    EXPECT_EQ(fileBytes(jobFile()), before);

    // An empty date is accepted: it is stored as 18991230 and shows empty again after Cancel.
    tab().dbExpDate->setText("");
    // B33333 is the control number of 1002's other DMV record.
    tab().dbControlNo->setText("B33333");
    tab().btnRVSave->click();
    EXPECT_EQ(stored(2, "REQNO"), "B33333");
    EXPECT_EQ(stored(2, "MAKE"), "TOYOT");
    EXPECT_EQ(stored(2, "EXP"), "18991230");
    EXPECT_EQ(w().CurrentOrder->ReqNo, "B33333");
    // The screen is not refreshed: the old record stays until Cancel shows the new one.
    EXPECT_EQ(memo1(), ksrReport("B22222", "8XYZ222", "05 DOJ STOP"));
    // Escape cancels and refreshes, so the record for the new control number shows only now.
    key(Qt::Key_Escape);
    EXPECT_EQ(memo1(), ksrReport("B33333", "8XYZ222"));
    EXPECT_EQ(box(tab().dbExpDate), "");
}

TEST_F(ReviewTab, RerunClearsTheRequestAndTheControlNumber) {
    // The make is set with setText, not typed with keys, and no question is scripted; the rerun
    // clears REQNO and shows the stored make again.
    tab().dbMake->setText("EDITED");
    key(Qt::Key_R, true);
    EXPECT_EQ(stored(1, "REQNO"), "");
    EXPECT_EQ(stored(1, "REQUEST"), "");  // unset before and after: its blank stays
    EXPECT_EQ(stored(1, "MAKE"), "HONDA");
    EXPECT_EQ(box(tab().dbControlNo), "");
    EXPECT_EQ(box(tab().dbMake), "HONDA");
}

// Rerun writes the row under typing not saved yet: "Save Changes?" comes before the boxes show
// the row again, and a Yes keeps the control number the rerun cleared.
TEST_F(ReviewTab, RerunUnderTypingAsksBeforeShowingTheRowAgain) {
    // No runs on order 1001 (record 1), Yes on 1002 (record 2), so each answer is checked on its
    // own row.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const int recNo = yes ? 2 : 1;
        if (yes) key(Qt::Key_PageDown);
        ASSERT_EQ(box(tab().dbOrder), QString::number(1000 + recNo));
        tab().dbMake->clear();
        // Typed keys, unlike setText, mark the box as unsaved typing, which is what makes the
        // rerun ask.
        QTest::keyClicks(tab().dbMake, "ACURA");
        f.dialogs.expectQuestion("Save Changes?", yes);
        key(Qt::Key_R, true);
        // Nothing pending shows the scripted question was asked.
        EXPECT_EQ(f.dialogs.pending(), 0);
        EXPECT_EQ(stored(recNo, "REQNO"), "");
        EXPECT_EQ(stored(recNo, "MAKE"), yes ? "ACURA" : "HONDA");
        EXPECT_EQ(box(tab().dbControlNo), "");
        EXPECT_EQ(box(tab().dbMake), yes ? "ACURA" : "HONDA");
    }
}

TEST_F(ReviewTab, FindShowsTheOrderFoundAndStaysOnAMiss) {
    // Builds a dialog script: search kind and text, OK, then Cancel when nothing was found,
    // returning the dialog's result.
    auto answer = [](const char* text, int kind) {
        return [=](QDialog& d) {
            auto& find = static_cast<TFindOrderDlg&>(d);
            find.setSearchBy(kind);
            find.edSearchFor->setText(text);
            find.btnOkClick();
            if (!find.Found) find.btnCancelClick();
            return find.result();
        };
    };
    f.dialogs.expectDialog("FindOrderDlg", answer("9QQQ333", 1));
    key(Qt::Key_F, true);
    EXPECT_EQ(box(tab().dbOrder), "1003");
    EXPECT_EQ(memo1(), ksrReport("A12345", "9QQQ333", "28 SALAVAGE CERTIFICATE"));
    // Kind 1 searches by plate, and the Orders tab's index follows it.
    EXPECT_EQ(w().tsOrders->plIndex->text(), "Index: LIC");

    // On a miss the message is shown and the tab stays on the order it showed.
    f.dialogs.expectDialog("FindOrderDlg", answer("NOPLATE", 1))
        .expectMessage(MessageKind::Information, "Record Not Found");
    tab().btnRVFind->click();
    EXPECT_EQ(box(tab().dbOrder), "1003");
}

TEST_F(ReviewTab, CheckVinAsksOnceAndFillsTheBoxesOnYes) {
    LocalHttpServer server;
    f.addSetting("VIN", "Host", server.baseUrl());
    // The answer as the service lays it out: one record per variable.
    auto serve = [&](const std::string& errorCode, const std::string& suggested) {
        const std::pair<std::string, std::string> values[] = {
            {"Suggested VIN", suggested}, {"Error Code", errorCode}, {"Make", "TOYOTA MOTOR"},
            {"Model", "CAMRY"},           {"Model Year", "2011"},    {"Body Class", "Pickup"}};
        std::string body = "{\"Count\":6,\"Results\":[";
        int id = 0;
        for (const auto& [name, value] : values) {
            if (id++) body += ",";
            body += "{\"Value\":\"" + value + "\",\"ValueId\":\"\",\"Variable\":\"" + name +
                    "\",\"VariableId\":" + std::to_string(id) + "}";
        }
        server.setReply({200, body + "]}", 0});
    };
    const std::string before = fileBytes(jobFile());
    auto boxes = [&] {
        return (QStringList{box(tab().dbVIN), box(tab().dbYear), box(tab().dbMake),
                            box(tab().dbModel), box(tab().dbBody)})
            .join('|');
    };
    const QString shown = boxes();

    serve("0", "");
    f.dialogs.expectQuestion("VIN Check Successful.  Do You Want to Import Data?", true);
    tab().btnRelVINCheck->click();
    // Imported values are cut to the boxes: "TOYOTA MOTOR" becomes "TOYOTA MOT" and "Pickup"
    // becomes "PK", while the VIN box keeps the VIN sent.
    EXPECT_EQ(boxes(), QString(kVin) + "|2011|TOYOTA MOT|CAMRY|PK");

    // Escape restores the stored values, since an import fills the boxes without saving.
    key(Qt::Key_Escape);
    serve("1", "1HGCM82633A00435X");
    const QString question =
        "VIN Error.  \n\rSuggested VIN: 1HGCM82633A00435X\n\rDo You Want to "
        "Import Data Anyway?";
    f.dialogs.expectQuestion(question, false);
    tab().btnRelVINCheck->click();
    EXPECT_EQ(boxes(), shown);
    f.dialogs.expectQuestion(question, true);
    tab().btnRelVINCheck->click();
    // On the error path the import fills the make as "TOYOT", five characters against the ten of
    // the success path.
    EXPECT_EQ(boxes(), QString(kVin) + "|2011|TOYOT|CAMRY|PK");
    // One request per click that reached the service, the first sent to the decoder path for the
    // VIN.
    EXPECT_EQ(server.requestLines().size(), 3u);
    EXPECT_NE(server.requestLines()[0].find(std::string("/DecodeVin/") + kVin + "?format=json"),
              std::string::npos);

    // Sixteen characters send nothing.
    tab().dbVIN->setText(QString(kVin).left(16));
    tab().btnRelVINCheck->click();
    EXPECT_EQ(server.requestLines().size(), 3u);
    EXPECT_EQ(fileBytes(jobFile()), before);
}

TEST_F(ReviewTab, ReviewDmvPrintoutOpensTheTabOnTheOrdersTabsOrder) {
    w().PageControl->setCurrentIndex(pgOrders);
    TXbDataSet& orders = w().DataModule->tbOrders;
    // Puts the table's cursor on 1002 and shows it on the Orders tab; the handler, called by name,
    // must open the Review tab on that order.
    orders.Locate("ORDER", Variant(1002), 0);
    w().showOrderUnderCursor();
    w().Handlers.call("btnKSRClic");
    EXPECT_EQ(w().PageControl->currentIndex(), pgReview);
    EXPECT_EQ(box(tab().dbOrder), "1002");
    EXPECT_EQ(memo1(), ksrReport("B22222", "8XYZ222", "05 DOJ STOP"));
    EXPECT_EQ(lit(), "IDOJ=red ");
}

}  // namespace

}  // namespace review_tab_test
