#include "dmv/transmit_commands.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <filesystem>

#include "data/data_module.h"
#include "dmv/merge_dmv_data.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/merge_test_tables.h"
#include "support/request_test_orders.h"
#include "xb_disk.h"

namespace {

namespace fs = std::filesystem;
using ui::MessageKind;

const std::string kVin = "1HGCM82633A004352";
const TDateTime kRunTime = dates::EncodeDate(2026, 12, 15) + dates::EncodeTime(7, 5, 30, 0);

RequestOrder requested(const RequestSeed& s) {
    RequestOrder o;
    o.Order = s.order;
    o.Hold = s.hold;
    o.Lic = s.lic;
    o.Vin = s.vin;
    o.Customer = s.customer;
    return o;
}

class TransmitTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh(); }

    // A new data folder with the company code "ABC", the customer ACME and the vendor folder.
    void fresh(const std::string& vendor = {}) {
        dm_.reset();
        ws_.reset();
        ws_ = std::make_unique<DataFolderFixture>();
        dm_ = ws_->openModule();
        setCompanyCode(*dm_, "ABC");
        insertCustomer(*dm_, "ACME", "ACME TOWING");
        vendorFolder_ = paths::driveRoot('Q') + "/RR";
        fs::create_directories(vendorFolder_);
        archive_ = fs::path(ws_->settingsFile()).parent_path().string() + "/archive";
        setting("Vendor", "Folder", "Q:\\RR");
        setting("Vendor", "Archive", archive_);
        if (!vendor.empty()) setting("Database", "MVRVendor", vendor);
        display_ = RecordingDisplay();
        terminalOpened_ = 0;
    }

    void setting(const std::string& section, const std::string& key, const std::string& value) {
        TIniFile(ws_->settingsFile()).WriteString(section, key, value);
    }

    TransmitContext ctx(TDateTime now = kRunTime) {
        return {*dm_,     ws_->settingsFile(),    "CLERK",
                display_, [now] { return now; }, [this] { ++terminalOpened_; }};
    }

    std::string srsFile() const { return ws_->dataFolder() + "Todays.ABC"; }
    std::string rrFile() const { return vendorFolder_ + "/INQUIRY.MVR"; }
    std::string srsRecord(const RequestSeed& s) const {
        return srsRequestRecord(requested(s), "ABC", s.customer == "ACME" ? "ACME TOWING" : "");
    }

    ui::ScriptedUserDialogs user_;
    std::unique_ptr<DataFolderFixture> ws_;
    std::unique_ptr<TMyDataModule> dm_;
    RecordingDisplay display_;
    std::string vendorFolder_, archive_;
    int terminalOpened_ = 0;
};

struct RunCase {
    const char* vendor;
    const char* filter;  // the Orders tab's filter; in the first, stamped rows leave it
    int walked;          // rows the filter lets through
};

TEST_F(TransmitTest, RequestRunsWriteAddToAndStampTheQualifyingOrders) {
    const RunCase cases[] = {
        {"SRS", "ORDER <> 1009 .AND. (EMPTY(REQUEST) .OR. DTOS(REQUEST) = '18991230')", 7},
        {"RRR", "ORDER <> 1009", 8},
    };
    const std::vector<RequestSeed> seeds = {
        // Out of order-number order: the run walks tag JB.
        {1003, "SB", "BOAT1", kVin, "ACME"},
        {1001, "SL", "7ABC123", kVin, "ACME"},
        {1002, "SV", "", kVin, "GHOST"},
        {1004, "SL", "4PRINTD", "", "ACME", true},
        {1005, "SL", "5ANSWRD", "", "ACME", false, "13000005"},
        {1006, "SL", "6EARLY", "", "ACME", false, "", dates::EncodeDate(2026, 12, 1)},
        {1007, "CL", "7CANCEL", "", "ACME"},
        {1008, "SL", "", kVin, "ACME"},
        {1009, "SL", "9HIDDEN", "", "ACME"},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.vendor);
        const bool srs = std::string(c.vendor) == "SRS";
        fresh(c.vendor);
        insertRequestOrders(seeds);
        TXbDataSet& orders = dm_->tbOrders;
        orders.SetFilter(c.filter);
        orders.SetFiltered(true);

        // SRS: a customer code nobody has sends a blank name; printed and answered orders go.
        const std::vector<int> sent =
            srs ? std::vector<int>{1001, 1002, 1003, 1004, 1005} : std::vector<int>{1001, 1002, 1003};
        std::string expected;
        for (int n : sent) {
            const RequestSeed& s =
                *std::find_if(seeds.begin(), seeds.end(), [n](auto& s) { return s.order == n; });
            expected += srs ? srsRecord(s) : rrInquiryLine(requested(s), "CLERK");
        }
        user_.expectMessage(MessageKind::Information,
                            QString("%1 Records Ready to Send.").arg(sent.size()));
        CreateTransmitFile1Click(ctx());
        EXPECT_EQ(fileBytes(srs ? srsFile() : rrFile()), expected);
        EXPECT_EQ(fileBytes(srs ? rrFile() : srsFile()), "missing");
        for (int n = 1001; n <= 1009; ++n) {
            const bool stamped = std::find(sent.begin(), sent.end(), n) != sent.end();
            const std::string reqNo = n == 1005 ? "13000005" : "";
            EXPECT_EQ(requestStamp(*dm_, n), stamped     ? "20261215|07:05|" + reqNo
                                             : n == 1006 ? "20261201||"
                                                         : "||" + reqNo)
                << n;
        }
        EXPECT_TRUE(orders.Filtered());
        EXPECT_EQ(orders.Filter(), c.filter);
        EXPECT_EQ(display_.steps, c.walked);
        EXPECT_EQ(display_.statusTexts,
                  (std::vector<std::string>{"Creating Send File ABC.", "Ready"}));
        EXPECT_FALSE(display_.busy);

        // The next run, before the file was sent, adds to it.
        const RequestSeed next{1010, "SL", "10NEXT", "", "ACME"};
        insertRequestOrders({next});
        expected += srs ? srsRecord(next) : rrInquiryLine(requested(next), "CLERK");
        user_.expectMessage(MessageKind::Information, "1 Records Ready to Send.");
        CreateTransmitFile1Click(
            ctx(dates::EncodeDate(2026, 12, 16) + dates::EncodeTime(18, 0, 0, 0)));
        EXPECT_EQ(fileBytes(srs ? srsFile() : rrFile()), expected);
        EXPECT_EQ(requestStamp(*dm_, 1010), "20261216|18:00|");
        EXPECT_EQ(requestStamp(*dm_, 1001), "20261215|07:05|");
    }
}

TEST_F(TransmitTest, ARowAnotherWorkstationHoldsGetsNoRecordUntilItIsFree) {
    fresh("SRS");
    const std::vector<RequestSeed> seeds = {{1001, "SL", "7ABC123", "", "ACME"},
                                            {1002, "SL", "7ABC124", "", "ACME"},
                                            {1003, "SL", "7ABC125", "", "ACME"}};
    insertRequestOrders(seeds);
    OrderLockHolder other(ws_->dataFolder(), 1002);
    ASSERT_TRUE(other.holding());
    user_.expectMessage(MessageKind::Error, "Error with Order#: 1002  .")
        .expectMessage(MessageKind::Information, "2 Records Ready to Send.");
    CreateSRSFile(ctx());
    EXPECT_EQ(fileBytes(srsFile()), srsRecord(seeds[0]) + srsRecord(seeds[2]));
    EXPECT_EQ(requestStamp(*dm_, 1002), "||");

    other.release();
    user_.expectMessage(MessageKind::Information, "1 Records Ready to Send.");
    CreateSRSFile(ctx());
    EXPECT_EQ(fileBytes(srsFile()), srsRecord(seeds[0]) + srsRecord(seeds[2]) + srsRecord(seeds[1]));
    EXPECT_EQ(requestStamp(*dm_, 1002), "20261215|07:05|");
}

TEST_F(TransmitTest, ASendFileInUseElsewhereStopsTheRun) {
    fresh("SRS");
    insertRequestOrders({{1001, "SL", "7ABC123", "", "ACME"}});
    writeBytes(srsFile(), "UNSENT");
    GSO_DiskFile other(srsFile(), true, true);
    other.OpenExisting();
    ASSERT_TRUE(other.LockWholeFile());
    user_.expectMessage(MessageKind::Error, "The Send File is in use by another workstation.");
    CreateTransmitFile1Click(ctx());
    EXPECT_EQ(fileBytes(srsFile()), "UNSENT");
    EXPECT_EQ(requestStamp(*dm_, 1001), "||");
    EXPECT_EQ(display_.status, "Ready");
    other.CloseFile();
}

TEST_F(TransmitTest, TwoWorkstationsAtOnceRequestEachOrderOnce) {
    fresh("SRS");
    std::vector<RequestSeed> seeds;
    for (int n = 1; n <= 300; ++n) seeds.push_back({n, "SL", "P" + std::to_string(n), "", "ACME"});
    insertRequestOrders(seeds);
    dm_.reset();
    QProcess a, b;
    const QStringList args = {QString::fromStdString(paths::driveRoot('Q')),
                              QString::fromStdString(ws_->settingsFile())};
    a.start(REQUEST_RUN_PROCESS, args);
    b.start(REQUEST_RUN_PROCESS, args);
    ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
    int total = 0;
    for (QProcess* p : {&a, &b}) {
        const QString out = QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed();
        SCOPED_TRACE(out.toStdString());
        if (out == "The Send File is in use by another workstation.") continue;
        ASSERT_TRUE(out.endsWith(" Records Ready to Send.")) << out.toStdString();
        total += out.section(' ', 0, 0).toInt();
    }
    EXPECT_EQ(total, 300);
    const std::string file = fileBytes(srsFile());
    ASSERT_EQ(file.size(), 300u * 80);
    std::vector<int> numbers;
    for (size_t at = 0; at < file.size(); at += 80) numbers.push_back(std::stoi(file.substr(at + 60, 6)));
    std::sort(numbers.begin(), numbers.end());
    for (int n = 1; n <= 300; ++n) ASSERT_EQ(numbers[n - 1], n);
    dm_ = ws_->openModule();
    const std::string today = dates::FormatDateTime("yyyymmdd", dates::Today());
    for (int n : {1, 150, 300}) EXPECT_TRUE(requestStamp(*dm_, n).starts_with(today + "|")) << n;
}

}  // namespace
