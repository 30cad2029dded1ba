// The vehicle report from the Review tab, DMV Reports and the Request Log's dialog, on the main
// window over a made data folder, printed to the recorder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "app/dialogs/date_box.h"
#include "app/dmv/report_dialogs.h"
#include "app/main/pages.h"
#include "app/ms_page_control.h"
#include "app/ms_status_bar.h"
#include "app/review/review_tab.h"
#include "data/company.h"
#include "data/data_module.h"
#include "data/order.h"
#include "platform/paths/windows_path.h"
#include "platform/print/pdf_backend.h"
#include "platform/print/recording_backend.h"
#include "platform/print/report_printer.h"
#include "platform/tests/support/scratch_dir.h"
#include "support/main_window_fixture.h"
#include "support/recorded_pages.h"
#include "support/window_printer.h"

namespace dmv_reports_test {

namespace {

using ui::MessageKind;

// A record in the KSR report layout of `lines` lines, "LINE 1" to "LINE n".
std::string numberedLines(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += (i > 1 ? "\r\n" : "") + ("LINE " + std::to_string(i));
    return text;
}

// Points the DATA memo of KSR.DBF record `recNo` far past the end of its memo file.
void breakKsrMemo(const std::string& folder, int recNo) {
    // Opened for both reading and writing in binary, so the bytes are patched in place. The name
    // is matched regardless of case.
    std::fstream f(paths::resolveCaseInsensitive(folder + "KSR.DBF"),
                   std::ios::in | std::ios::out | std::ios::binary);
    unsigned char head[32];
    f.read(reinterpret_cast<char*>(head), 32);
    // The dBASE header stores the header length in bytes 8–9 and the record length in bytes 10–11,
    // little-endian. Offset starts at 1 because each record begins with its deletion-flag byte.
    const int headerSize = head[8] | head[9] << 8, recordSize = head[10] | head[11] << 8;
    int offset = 1;
    // Field descriptors are 32 bytes each and follow the 32-byte header. A 0x0D byte ends the
    // list, which the ASSERT turns into a failure if DATA is never found.
    for (int i = 0;; ++i) {
        unsigned char field[32];
        f.seekg(32 + 32 * i);
        f.read(reinterpret_cast<char*>(field), 32);
        ASSERT_NE(field[0], 0x0D) << "KSR.DBF has no DATA column";
        if (std::string(reinterpret_cast<char*>(field)) == "DATA") {
            // Byte 16 is the field's length. A 4-byte memo field takes a binary block number. Any
            // other length takes the digits right-aligned with spaces; a 10-byte field becomes "
            // 999999999".
            const std::string block = field[16] == 4
                                          ? std::string("\xff\xff\xff\x7f", 4)
                                          : std::string(field[16] - 9, ' ') + "999999999";
            // The start of record recNo plus DATA's offset within it. For record 2 this is
            // headerSize + recordSize + offset.
            f.seekp(headerSize + (recNo - 1) * recordSize + offset);
            f.write(block.data(), static_cast<std::streamsize>(block.size()));
            return;
        }
        // Each earlier field's length moves DATA's offset along the record.
        offset += field[16];
    }
}

// The three orders 1001 to 1003 expire on this date; the DMV Reports runs below select by it.
constexpr const char* kReportDate = "03/14/2026";

class DmvReports : public ::testing::Test {
  protected:
    void SetUp() override {
        // All five orders belong to this one customer, so every report's Customer block shows BAY
        // TOW.
        f.addRow("tbCustomers", {{"CUSCODE", "B1"},
                                 {"CNAME", "BAY TOW"},
                                 {"ADDRESS", "400 PIER ROAD"},
                                 {"CITY", "ALAMEDA"},
                                 {"ZIP", "94501"},
                                 {"PHONE1", "510-555-0101"},
                                 {"PHONE2", "510-555-0102"},
                                 {"STATE", "1"}});  // its county
        // 1001 to 1003 had their answers on the report date; 1002 has no DMV record.
        for (auto [order, expDate] : {std::pair{1001, kReportDate},
                                      {1002, kReportDate},
                                      {1003, kReportDate},
                                      {1005, "03/15/2026"},
                                      {1006, "03/15/2026"}})
            f.addRow("tbOrders", {{"ORDER", std::to_string(order)},
                                  {"HOLD", "SV"},
                                  {"CUSTOMER", "B1"},
                                  {"REQNO", "K" + std::to_string(order)},
                                  {"COLOR", "REF" + std::to_string(order)},
                                  {"EXPDATE", expDate}});
        // RECNO counts up from 1, so 1001 gets record 1, 1003 record 2, 1005 record 3 and 1006
        // record 4. D_LINES -1 prints in Arial 8 and 0 in MS Sans Serif 8 bold, as the first test
        // expects.
        ksr(1001, -1, "CTRL: K1001 ASOF: 03/14/26\r\nRO: JANE DOE, FRESNO\r\nEND");
        ksr(1003, 0, "REG OWNER JOHN ROE");
        // 89 lines fill exactly one page, and 90 lines spill one line onto a second.
        ksr(1005, -1, numberedLines(89));
        ksr(1006, -1, numberedLines(90));
    }

    void ksr(int order, int layout, const std::string& data) {
        // ksrRows_ is incremented before use, so the first record is 1. Tests that add KSR rows
        // must do so before start().
        f.addRow("tbKSRs", {{"RECNO", std::to_string(++ksrRows_)},
                            {"ORDER", std::to_string(order)},
                            {"CONTROL", "K" + std::to_string(order)},
                            {"D_LINES", std::to_string(layout)},
                            {"DATA", data}});
    }

    // Tests add every row first and call start() after. The company is saved because documents
    // read the stored row, not the in-memory one.
    void start() {
        f.start();
        printer = std::make_unique<WindowPrinter>(w());
        recorder = &printer->recorder();
        w().CurrentCompany->CName = "HARBOR LIENS";
        w().CurrentCompany->Address = "12 DOCK STREET";
        // The trailing space still yields "OAKLAND 94607" with one space in the header test.
        w().CurrentCompany->City = "OAKLAND ";
        w().CurrentCompany->Zip = "94607";
        w().CurrentCompany->Save();
    }

    // The Review tab on `order`, as its navigation shows it.
    void review(int order) {
        // Page, order, refresh, then the DMV report. The recorder is cleared last, so only what
        // the following Ctrl+P prints is recorded.
        w().PageControl->setCurrentIndex(pgReview);
        w().CurrentOrder->LoadByOrderNo(order);
        w().Handlers.call("ReFreshScreen");
        w().Handlers.call("GetDMVReport");
        recorder->clear();
    }

    void ctrlP() { w().FormKeyDown(Qt::Key_P, Qt::ControlModifier); }

    // DMV Reports for `date`; `messages` are the messages the run is to show.
    void dmvReports(
        const QDate& date, const std::function<void()>& messages = [] {}) {
        // The dialog answer and the expected messages are registered before the handler runs,
        // because the whole run completes inside that call.
        f.dialogs.expectDialog("frmKSRRpt", [date](QDialog& d) {
            d.findChild<TDateBox*>("edReqDate")->setDate(date);
            return int(QDialog::Accepted);
        });
        messages();
        w().Handlers.call("DMVReports1Click");
    }

    TfrmMain& w() { return *f.frm; }

    MainWindowFixture f;
    std::unique_ptr<WindowPrinter> printer;
    RecordingBackend* recorder = nullptr;
    int ksrRows_ = 0;
};

// The job line the recorder shows for one vehicle report; a run of two reports gives it twice.
constexpr const char* kReviewJob = "begin \"Telvora Vehicle Report\" portrait simplex copies 1";

TEST_F(DmvReports, TheReviewTabPrintsEachLayoutInItsFontAtTheSamePlaces) {
    start();
    // Both print the lines the tab shows.
    const struct {
        int order;
        const char* font;
    } cases[] = {{1001, "Arial 8"}, {1003, "MS Sans Serif 8 bold"}};
    // For 1001 the control line reads "K1001 1001-REF1001", built from REQNO, the order number and
    // COLOR.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        review(c.order);
        const QStringList shown = w().tsReview->reportText().split('\n');
        ctrlP();
        EXPECT_EQ(jobsOf(*recorder), std::vector<std::string>{kReviewJob});
        const auto pages = pagesOf(*recorder);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(fontsOf(pages[0]), std::set<std::string>{c.font});
        EXPECT_EQ(at(pages[0], 6.25, 0.5), std::to_string(c.order));
        EXPECT_EQ(at(pages[0], 6.25, 0.62), "K" + std::to_string(c.order) + " " +
                                                std::to_string(c.order) + "-REF" +
                                                std::to_string(c.order));
        ASSERT_GT(shown.size(), 1);
        // Line k of the tab stands at 1.5 + 0.1k in, so k = 3 is at 1.8.
        for (int k = 0; k < shown.size(); ++k)
            EXPECT_EQ(at(pages[0], 0.5, 1.5 + 0.1 * k), shown[k].toStdString()) << k;
    }
    // An order without a DMV record prints nothing.
    review(1002);
    ASSERT_TRUE(w().tsReview->reportText().isEmpty());
    ctrlP();
    // No operation at all is recorded, not even the start of a job.
    EXPECT_TRUE(recorder->ops().empty());
}

TEST_F(DmvReports, TheHeaderNamesTheCompanyAndCustomerOrOnlyTheTowingCustomer) {
    start();
    // places[i] pairs with texts[i] of each case. With the tower flag set, the last five places
    // stay empty.
    const std::pair<double, double> places[] = {
        {5.5, 0.5}, {7.5, 0.5},   {5.5, 0.62},  {0.5, 0.86},  {1.5, 0.86}, {1.5, 0.98},
        {1.5, 1.1}, {3.75, 0.86}, {4.75, 0.86}, {4.75, 0.98}, {4.75, 1.1}, {4.75, 1.22}};
    const struct {
        bool tower;
        std::vector<std::string> texts;  // at the places above
    } cases[] = {
        {false,
         {"Report No: ", "Page: 1", "Control No: ", "Requestor: ", "HARBOR LIENS", "12 DOCK STREET",
          "OAKLAND 94607", "Customer: ", "BAY TOW", "400 PIER ROAD", "ALAMEDA 94501",
          "510-555-0101 510-555-0102"}},
        {true,
         {"Report No: ", "Page: 1", "Control No: ", "Requestor: ", "BAY TOW", "400 PIER ROAD",
          "ALAMEDA 94501", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tower);
        // Documents read the company row as it is stored.
        w().CurrentCompany->Pause = c.tower;
        w().CurrentCompany->Save();
        review(1001);
        ctrlP();
        const auto pages = pagesOf(*recorder);
        ASSERT_EQ(pages.size(), 1u);
        for (size_t i = 0; i < std::size(places); ++i)
            EXPECT_EQ(at(pages[0], places[i].first, places[i].second), c.texts[i])
                << places[i].first << " " << places[i].second;
        // The heading's text is not fixed; it only has to be present.
        EXPECT_FALSE(at(pages[0], 0.5, 0.5).empty()) << "the heading";
    }
}

TEST_F(DmvReports, EightyNineLinesFillAPageAndTheNinetiethStartsTheNext) {
    start();
    for (int order : {1005, 1006}) {
        SCOPED_TRACE(order);
        review(order);
        ctrlP();
        const auto pages = pagesOf(*recorder);
        ASSERT_EQ(pages.size(), order == 1006 ? 2u : 1u);
        // The 89th line stands at 1.5 + 0.1 × 88 = 10.3 in.
        for (int k = 0; k < 89; ++k)
            EXPECT_EQ(at(pages[0], 0.5, 1.5 + 0.1 * k), "LINE " + std::to_string(k + 1));
        if (order == 1005) continue;
        // The later page carries the every-page texts and the 90th line.
        const Page& second = pages[1];
        EXPECT_EQ(at(second, 0.5, 0.5), at(pages[0], 0.5, 0.5));
        EXPECT_EQ(at(second, 5.5, 0.5), "Report No: ");
        EXPECT_EQ(at(second, 6.25, 0.5), std::to_string(order));
        EXPECT_EQ(at(second, 7.5, 0.5), "Page: 2");
        EXPECT_EQ(at(second, 0.5, 1.5), "LINE 90");
        EXPECT_EQ(second.size(), 5u);
    }
}

TEST_F(DmvReports, PrintsOneJobPerOrderWithARecordAndLeavesTheOrdersUnfiltered) {
    start();
    // Moving to the last order shows 1006, so the later checks can tell that the run restored it.
    w().Handlers.call("btnOrdLastClick");
    ASSERT_EQ(w().ShownOrderNo, 1006);
    // Three orders fall on the 14th, but only 1001 and 1003 have KSR records, hence "2 … for 3".
    dmvReports(QDate(2026, 3, 14), [&] {
        f.dialogs.expectMessage(MessageKind::Information,
                                "Done: 2 DMV reports printed for 3 orders of 03/14/2026.");
    });
    EXPECT_EQ(jobsOf(*recorder), (std::vector<std::string>{kReviewJob, kReviewJob}));
    std::vector<std::string> reports;
    for (const Page& p : pagesOf(*recorder)) reports.push_back(at(p, 6.25, 0.5));
    EXPECT_EQ(reports, (std::vector<std::string>{"1001", "1003"}));
    // The order shown before the run is shown again, and the moves start from it.
    EXPECT_EQ(w().PageControl->currentIndex(), pgReview);
    EXPECT_EQ(w().CurrentOrder->Order, 1006);
    EXPECT_EQ(w().tsReview->dbOrder->text(), "1006");
    EXPECT_FALSE(w().dm().tbOrders.Filtered());
    EXPECT_EQ(w().dm().tbOrders.RecordCount(), 5);
    w().PageControl->setCurrentIndex(pgOrders);
    // Prior from 1006 lands on 1005, which shows the navigation resumed from the restored order.
    w().Handlers.call("btnOrdPriorClick");
    EXPECT_EQ(w().ShownOrderNo, 1005);
    // The progress window is gone once the run ends.
    EXPECT_TRUE(w().findChildren<TfrmPrinting*>().isEmpty());
}

// The run shows order after order in the Review tab's boxes: typing not saved there is asked
// about first. No drops it, Yes stores it into its own order, and a save that fails stops the
// run before it prints, the typing kept.
TEST_F(DmvReports, TypingOnTheReviewTabIsSettledBeforeTheRunShowsOtherOrders) {
    start();
    TReviewTab& tab = *w().tsReview;
    // Stored character fields are space-padded, so trailing spaces are cut. An all-space value
    // gives npos + 1 = 0 and erases everything, leaving "".
    const auto comments = [&](int recNo) {
        std::string v = storedColumn(f.ws.dataFolder(), "JOB.DBF", recNo, "COMMENTS");
        return v.erase(v.find_last_not_of(' ') + 1);
    };
    const QString done = "Done: 2 DMV reports printed for 3 orders of 03/14/2026.";
    // recNo is the order's JOB.DBF record: 1005 was the fourth order added in SetUp and 1006 the
    // fifth.
    const struct {
        const char* what;
        int order, recNo;
        bool yes;
        const char* year;  // put into the year box with the typing; empty: left
    } cases[] = {{"No", 1006, 5, false, ""},
                 {"Yes", 1005, 4, true, ""},
                 {"Yes, a year that is no number", 1006, 5, true, "20X9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        review(c.order);
        // Clearing and then typing key by key leaves the box changed but unsaved.
        tab.dbComments->clear();
        QTest::keyClicks(tab.dbComments, "CALLED OWNER");
        if (*c.year) tab.dbYear->setText(c.year);
        // A non-empty year is what makes the Yes save fail.
        const bool fails = *c.year != 0;
        // The question comes first, then either the save error or the run's closing message.
        dmvReports(QDate(2026, 3, 14), [&] {
            f.dialogs.expectQuestion("Save Changes?", c.yes);
            if (fails)
                f.dialogs.expectMessage(MessageKind::Error, "'20X9' is not a valid integer value");
            else
                f.dialogs.expectMessage(MessageKind::Information, done);
        });
        // Every expected question and message was shown.
        EXPECT_EQ(f.dialogs.pending(), 0);
        // The comment is stored only after Yes with a save that succeeds.
        EXPECT_EQ(comments(c.recNo), c.yes && !fails ? "CALLED OWNER" : "");
        // A failed save stops the run before the first job; otherwise both reports print.
        EXPECT_EQ(jobsOf(*recorder).size(), fails ? 0u : 2u);
        EXPECT_EQ(tab.dbOrder->text(), QString::number(c.order));
        // After a failed save the typing stays on screen. Otherwise the box shows what is stored:
        // "" after No, "CALLED OWNER" after Yes.
        EXPECT_EQ(tab.dbComments->text().toStdString(), fails ? "CALLED OWNER" : comments(c.recNo));
    }
}

// The text of each page of a PDF file, read back with pdftotext.
std::vector<std::string> pdfPages(const std::string& pdf) {
    // -layout over the whole file. Pages are split at form feeds, and blank pieces, such as the
    // one after the last form feed, are dropped.
    QProcess p;
    p.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    std::vector<std::string> pages;
    for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split('\f'))
        if (!page.trimmed().isEmpty()) pages.push_back(page.toStdString());
    return pages;
}

TEST_F(DmvReports, EveryReportOfTheRunGoesIntoOneFileAndAMissingCountyIsNamedOnce) {
    // A fourth order of the date whose customer has no county code.
    f.addRow("tbCustomers", {{"CUSCODE", "NOCTY"}, {"CNAME", "NO COUNTY TOW"}, {"STATE", ""}});
    f.addRow("tbOrders", {{"ORDER", "1004"},
                          {"HOLD", "SV"},
                          {"CUSTOMER", "NOCTY"},
                          {"REQNO", "K1004"},
                          {"EXPDATE", kReportDate}});
    // 1002 and 1004 get KSR records, so all four orders of the date print.
    ksr(1002, -1, "CTRL: K1002 ASOF: 03/14/26\r\nEND");
    ksr(1004, -1, "CTRL: K1004 ASOF: 03/14/26\r\nEND");
    start();
    ScratchDir dir;
    const std::string pdf = dir.file("reports.pdf");
    // The PDF printer stands in for the window's printer for this one run. It is reset to nullptr
    // right after, before this local printer goes out of scope.
    TReportPrinter pdfPrinter(std::make_unique<PdfBackend>(pdf));
    w().ReportPrinter = &pdfPrinter;
    dmvReports(QDate(2026, 3, 14), [&] {
        // The done message is expected first, then the county warning naming the customer once.
        f.dialogs
            .expectMessage(MessageKind::Information,
                           "Done: 4 DMV reports printed for 4 orders of 03/14/2026.")
            .expectMessage(MessageKind::Information,
                           "You really should select a County Code.\r\nCustomers: NOCTY");
    });
    w().ReportPrinter = nullptr;
    EXPECT_EQ(f.dialogs.pending(), 0);
    const std::vector<std::string> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 4u);
    // Page i belongs to order 1001 + i. For example, page 0 contains "K1001 100" from the control
    // line.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(pages[size_t(i)].find("K100" + std::to_string(i + 1) + " 100"), std::string::npos)
            << pages[size_t(i)];
}

TEST_F(DmvReports, CancelStopsTheRunBeforeTheNextOrder) {
    start();
    // Cancel once the first report has printed.
    QTimer clicker;
    // An interval of 0 fires whenever the event loop turns inside the run. Cancel is pressed on
    // each progress window only after the first job is recorded.
    QObject::connect(&clicker, &QTimer::timeout, [this] {
        if (jobsOf(*recorder).empty()) return;
        for (TfrmPrinting* p : w().findChildren<TfrmPrinting*>()) p->btnCancel->click();
    });
    clicker.start(0);
    dmvReports(QDate(2026, 3, 14), [&] {
        f.dialogs.expectMessage(MessageKind::Information,
                                "Stopped after 1 of 3 orders; 1 DMV report printed.");
    });
    clicker.stop();
    EXPECT_EQ(jobsOf(*recorder), std::vector<std::string>{kReviewJob});
    EXPECT_FALSE(w().dm().tbOrders.Filtered());
    // The status bar's progress is reset to 0 after the stop.
    EXPECT_EQ(w().msStatusBar1->ProgressBar_PartsComplete(), 0);
}

// With nothing to do the run still leaves the Review tab showing the order shown before it.
TEST_F(DmvReports, ADateWithoutAnswersShowsAMessageAndPrintsNothing) {
    start();
    w().Handlers.call("btnOrdLastClick");
    ASSERT_EQ(w().ShownOrderNo, 1006);
    // No order expires on the 20th.
    dmvReports(QDate(2026, 3, 20), [&] {
        f.dialogs.expectMessage(MessageKind::Information, "There are no records for 03/20/2026");
    });
    EXPECT_TRUE(recorder->ops().empty());
    EXPECT_FALSE(w().dm().tbOrders.Filtered());
    EXPECT_EQ(w().PageControl->currentIndex(), pgReview);
    TReviewTab& tab = *w().tsReview;
    EXPECT_EQ(tab.dbOrder->text(), "1006");
    EXPECT_EQ(tab.dbCusCode->text(), "B1");
    EXPECT_TRUE(tab.reportText().startsWith("LINE 1"));
}

// Orders of the day, none with a DMV record: the run says that it found nothing to print.
TEST_F(DmvReports, ADayWhoseOrdersHaveNoRecordSaysSo) {
    // An order of the 16th with no customer and no KSR record.
    f.addRow("tbOrders", {{"ORDER", "1007"}, {"HOLD", "SV"}, {"EXPDATE", "03/16/2026"}});
    start();
    dmvReports(QDate(2026, 3, 16), [&] {
        f.dialogs.expectMessage(MessageKind::Information,
                                "No order of 03/16/2026 has a DMV record to print.");
    });
    EXPECT_TRUE(jobsOf(*recorder).empty());
}

TEST_F(DmvReports, AnEngineErrorEndsTheRunWithItsMessageAndTheFilterOff) {
    // The third order's DMV record cannot be read.
    breakKsrMemo(f.ws.dataFolder(), 2);
    start();
    // The message names the memo file by the path the data folder gives.
    const std::string memoFile = f.ws.dataFolder() + "KSR.FPT";
    dmvReports(QDate(2026, 3, 14), [&] {
        f.dialogs.expectMessage(MessageKind::Error,
                                QString::fromStdString("Memo record is bad in " + memoFile));
    });
    EXPECT_EQ(jobsOf(*recorder), std::vector<std::string>{kReviewJob});
    EXPECT_FALSE(w().dm().tbOrders.Filtered());
    EXPECT_TRUE(w().findChildren<TfrmPrinting*>().isEmpty());
}

TEST_F(DmvReports, TheRequestLogRefusesATypedDateThatIsNoDate) {
    start();
    // Neither 13 nor 45 can be a month or a day, so the dialog's own date check rejects the text.
    f.dialogs.expectDialog("frmReqLog", [](QDialog& d) {
        d.findChild<QLineEdit*>("meReqDate")->setText("13/45/2026");
        return int(QDialog::Accepted);
    });
    f.dialogs.expectMessage(MessageKind::Error, "'13/45/2026' is not a valid date");
    // The run prints nothing and leaves no filter on the orders.
    w().Handlers.call("RequestLog1Click");
    EXPECT_TRUE(recorder->ops().empty());
    EXPECT_FALSE(w().dm().tbOrders.Filtered());
}

}  // namespace

}  // namespace dmv_reports_test
