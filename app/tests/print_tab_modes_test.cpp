// The Print tab's modes that write no batch number: the due-diligence letter and the bills of
// sale. Each does its own job and gives the tab back to the next set-up.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>

#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "app/print/print_tab.h"
#include "data/data_module.h"
#include "data/order.h"
#include "documents/cert_numbers.h"
#include "platform/dataset/mem_dataset.h"
#include "platform/print/recording_backend.h"
#include "platform/ui/radio_group.h"
#include "support/batch_set_up.h"
#include "support/main_window_fixture.h"
#include "support/recorded_pages.h"
#include "support/window_printer.h"

namespace print_tab_modes_test {

using ui::MessageKind;

namespace {

// The number typed into the box for the full batch at the end of the first test; after that run,
// order 1001's DMV2 column must hold it.
constexpr const char* kBatch = "94071118990000000018";
// Set on the tab before Ok: the letter prints it as 03/10/2026 and the bills-of-sale message names
// the same day.
const TDateTime kMailDay = dates::EncodeDate(2026, 3, 10);

// Two short liens of BAY TOW ready to print, the first one on the Orders tab.
class PrintTabModes : public ::testing::Test {
  protected:
    // Rows are added before f.start(), so the window opens over one customer and two orders; the
    // printer is made from the window after start.
    void SetUp() override {
        f.addRow("tbCustomers", {{"CUSCODE", "B1"},
                                 {"CNAME", "BAY TOW"},
                                 {"ADDRESS", "1200 HARBOR WAY"},
                                 {"CITY", "OAKLAND"},
                                 {"ZIP", "94607"}});
        // Both orders share customer and vehicle and differ only in ORDER and the VIN suffix, so
        // VIN 4T1BF1FK5FU121001 in the letter identifies order 1001.
        for (const char* order : {"1001", "1002"})
            f.addRow("tbOrders", {{"ORDER", order},
                                  {"HOLD", "SL"},
                                  {"CUSTOMER", "B1"},
                                  {"REQNO", "RQ"},
                                  {"STATE", "CA"},
                                  {"YEAR", "2015"},
                                  {"MAKE", "TOYOTA"},
                                  {"MODEL", "CAMRY"},
                                  {"LIC", "7ABC123"},
                                  {"VIN", std::string("4T1BF1FK5FU12") + order}});
        f.start();
        printer = std::make_unique<WindowPrinter>(w());
        recorder = &printer->recorder();
        // Order 1001 becomes the current order, which the letter uses for its job title and its
        // Re: line.
        w().CurrentOrder->LoadByOrderNo(1001);
        w().UpdateMoney();
    }
    TfrmMain& w() { return *f.frm; }
    TPrintTab& tab() { return *w().Print; }
    // recNo counts the added orders from 1, so 1 is order 1001; the value comes from the stored
    // table, not from the tab.
    std::string stored(int recNo, const char* column) {
        return storedOrderColumn(f, recNo, column);
    }
    // Binary mode keeps the CRLF line ends as written; each call replaces the file.
    void writeMissingDocs(const std::string& text) {
        std::ofstream(f.ws.dataFolder() + "/MissingDocs.txt", std::ios::binary) << text;
    }
    // The tab as every batch set-up finds it: the number box, the count and the print type.
    void expectBatchBoxes(const char* when) {
        // `when` labels each failure with the step that left the tab, since the check runs after
        // Ok, after Cancel and after a batch set-up.
        EXPECT_FALSE(tab().DueDeligence->isChecked()) << when;
        EXPECT_EQ(tab().Label17->text(), kCertNumberCaption) << when;
        EXPECT_FALSE(tab().edCertNumber->isHidden()) << when;
        EXPECT_FALSE(tab().Label17->isHidden()) << when;
        EXPECT_TRUE(tab().cbMissingDoc->isHidden()) << when;
        EXPECT_FALSE(tab().edSelectedLiens->isHidden()) << when;
        EXPECT_FALSE(tab().rgPrintType->isHidden()) << when;
    }
    // Print > Liens > Vehicles, a full batch of every ready order.
    void prepareFullBatch() {
        expectFullBatchOfEveryReadyOrder(f);
        w().Handlers.call("Vehicles1Click");
    }

    // printer owns the recording backend; recorder points at it and is valid only while printer
    // lives.
    MainWindowFixture f;
    std::unique_ptr<WindowPrinter> printer;
    RecordingBackend* recorder = nullptr;
};

// Ok prints the letter once and stamps nothing; Ok and Cancel both end the mode, and the next
// full batch finds its boxes and runs.
TEST_F(PrintTabModes, TheDueDiligenceLetterPrintsAloneAndLeavesTheBatchBoxesBack) {
    // Three lines, one of them blank: the picker must list two documents, and only the chosen
    // second one may appear in the letter.
    writeMissingDocs("Signed Authorization to Tow\r\n\r\nCopy of Registration\r\n");
    // The same set-up runs twice, Ok then Cancel, so the second pass also shows the mode can be
    // entered again after Ok ended it.
    for (const bool ok : {true, false}) {
        const char* how = ok ? "Ok" : "Cancel";
        // Cleared on each pass so the Cancel pass can check that nothing at all was recorded.
        recorder->clear();
        w().Handlers.call("DueDiligenceLetter1Click");
        // Entering the mode switches to the Print tab, checks the due-diligence box and swaps the
        // number caption for the document picker, hiding the number, the lien count and the print
        // type.
        EXPECT_EQ(w().PageControl->currentIndex(), pgPrint);
        EXPECT_FALSE(tab().Panel1->isHidden());
        EXPECT_TRUE(tab().DueDeligence->isChecked());
        EXPECT_EQ(tab().Label17->text(), "Select Missing Document");
        EXPECT_TRUE(tab().edCertNumber->isHidden());
        EXPECT_TRUE(tab().edSelectedLiens->isHidden());
        EXPECT_TRUE(tab().rgPrintType->isHidden());
        ASSERT_EQ(tab().cbMissingDoc->count(), 2);  // the blank line is no document
        // Index 1 is Copy of Registration, the second listed document.
        tab().cbMissingDoc->setCurrentIndex(1);
        tab().setMailDate(kMailDay);
        (ok ? tab().btnOk : tab().btnCancelPrint)->click();

        // Either button returns to the Orders tab and hides the panel, giving the batch boxes
        // back.
        EXPECT_EQ(w().PageControl->currentIndex(), pgOrders) << how;
        EXPECT_TRUE(tab().Panel1->isHidden()) << how;
        expectBatchBoxes(how);
        if (!ok) {
            EXPECT_TRUE(recorder->ops().empty());
            continue;
        }
        // One job, titled with the current order 1001, portrait, duplex, one copy.
        EXPECT_EQ(jobsOf(*recorder),
                  (std::vector<std::string>{"begin \"Due Diligence Letter - 1001\" portrait duplex "
                                            "copies 1"}));
        const std::vector<Page> pages = pagesOf(*recorder);
        ASSERT_EQ(pages.size(), 1u);
        std::string text;
        // Page texts are joined with newlines so an anchor ending in \n matches a whole line.
        for (const PageText& t : pages[0]) text += t.text + "\n";
        for (const char* anchor : {"03/10/2026\n", "BAY TOW\n", "1200 HARBOR WAY\n",
                                   "OAKLAND 94607\n", "Re: Order No. 1001",
                                   "Vehicle: 2015 TOYOTA CAMRY   Lic: 7ABC123 CA   VIN: "
                                   "4T1BF1FK5FU121001\n",
                                   "Dear BAY TOW:\n", "Copy of Registration\n"})
            EXPECT_NE(text.find(anchor), std::string::npos) << anchor << "\n" << text;
        // The document left unchosen must not appear.
        EXPECT_EQ(text.find("Signed Authorization"), std::string::npos);
        // The letter writes nothing back to order 1001: no lien date, no number in DMV2, and FORM1
        // is not marked T.
        EXPECT_EQ(stored(1, "LIEN"), "");
        EXPECT_EQ(stored(1, "DMV2"), "");
        EXPECT_NE(stored(1, "FORM1"), "T");
    }

    recorder->clear();
    prepareFullBatch();
    expectBatchBoxes("full batch");
    // Both ready orders are counted.
    EXPECT_EQ(tab().edSelectedLiens->text(), "2");
    tab().edCertNumber->setText(kBatch);
    // Both expectations are queued before Ok: the missing forms are reported once, then the done
    // message counts 2 orders.
    f.expectMissingForms("168a, 668");
    f.dialogs.expectMessage(MessageKind::Information, "Done: 2 orders printed.");
    tab().btnOk->click();
    // One Full Packet job per order, in order-number order.
    EXPECT_EQ(jobsOf(*recorder), (std::vector<std::string>{
                                     "begin \"Full Packet - SL - 1001\" portrait duplex copies 1",
                                     "begin \"Full Packet - SL - 1002\" portrait duplex copies "
                                     "1"}));
    // Only the batch stamps the typed number into DMV2, unlike the letter above.
    EXPECT_EQ(stored(1, "DMV2"), kBatch);
}

TEST_F(PrintTabModes, WithoutAListOfDocumentsOrAnOrderTheLetterSaysSoAndSetsNothingUp) {
    const std::string file = w().dm().DataFolder() + "\\MissingDocs.txt";
    struct Case {
        const char* what;
        const char* list;  // nullptr: no file
        bool order;
        std::string message;
    } cases[] = {
        {"no file", nullptr, true, "Cannot open file \"" + file + "\"."},
        {"no document", "\r\n  \r\n", true,
         "\"" + file + "\" names no missing document to choose."},
        {"no order", "Copy of Registration\r\n", false, "There is no order on the Orders tab."},
    };
    // Cases run in order on one window: the first has no file yet, the second writes a list of
    // blank lines, the third writes a valid list but clears the current order, so only the missing
    // order stops it.
    for (const Case& k : cases) {
        if (k.list) writeMissingDocs(k.list);
        if (!k.order) w().CurrentOrder->Clear();
        // A missing or empty list is an Error; a missing order is only Information.
        f.dialogs.expectMessage(k.order ? MessageKind::Error : MessageKind::Information,
                                QString::fromStdString(k.message));
        w().Handlers.call("DueDiligenceLetter1Click");
        // Each refusal leaves the tab unset: no switch to Print, the panel hidden, the box
        // unchecked.
        EXPECT_NE(w().PageControl->currentIndex(), pgPrint) << k.what;
        EXPECT_TRUE(tab().Panel1->isHidden()) << k.what;
        EXPECT_FALSE(tab().DueDeligence->isChecked()) << k.what;
    }
    // None of the three cases prints anything.
    EXPECT_TRUE(recorder->ops().empty());
}

// The bills write no number and never ask for one; a batch that writes one still checks it.
TEST_F(PrintTabModes, BillsOfSaleAskForNoNumberAndABatchStillChecksItsOwn) {
    w().Handlers.call("BilofSales1Click");
    EXPECT_TRUE(tab().edCertNumber->isHidden());
    EXPECT_TRUE(tab().Label17->isHidden());
    tab().setMailDate(kMailDay);
    // With no bills for the mail day, Ok reports it and the panel closes.
    f.dialogs.expectMessage(MessageKind::Information,
                            "There are no bills of sale to print for 03/10/2026.");
    tab().btnOk->click();
    EXPECT_TRUE(tab().Panel1->isHidden());

    prepareFullBatch();
    expectBatchBoxes("full batch after the bills");
    // No number is typed in this test, so Ok is refused: the panel stays open and order 1001's
    // DMV2 stays empty.
    f.dialogs.expectMessage(MessageKind::Error, kInvalidCertNumber);
    tab().btnOk->click();
    EXPECT_FALSE(tab().Panel1->isHidden());
    EXPECT_EQ(stored(1, "DMV2"), "");
}

}  // namespace

}  // namespace print_tab_modes_test
