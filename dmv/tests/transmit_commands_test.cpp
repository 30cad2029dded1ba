/*
 * Exercises the transmit commands against a fresh data folder per case: building request files in
 * each vendor layout, releasing orders by date, the Telecommunications step and the data link
 * writer. The TransmitTest fixture makes the data folder, settings file, vendor folder and
 * archive. Each command gets a TransmitContext with a fixed clock, a recording display and a
 * counter that records terminal opens. Messages, questions and inputs are scripted on user_ in the
 * order the command must show them. Results are read back as file bytes, per-order REQUEST stamps
 * from requestStamp and folder listings; some cases inject a write fault or run two request
 * processes at once.
 */
#include "dmv/transmit_commands.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "data/data_module.h"
#include "dmv/merge_dmv_data.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/merge_test_tables.h"
#include "support/request_test_orders.h"
#include "xb_disk.h"
#include "xb_fault.h"

namespace transmit_commands_test {

namespace {

namespace fs = std::filesystem;
using ui::MessageKind;

const std::string kVin = "1HGCM82633A004352";
// Fixed clock for most runs. A run at this instant stamps orders with the date, then 07:05, then
// any request number, dropping the seconds. Archive names made from it keep the seconds, as in the
// ...070530.mvr names further down.
const TDateTime kRunTime = dates::EncodeDate(2026, 12, 15) + dates::EncodeTime(7, 5, 30, 0);

// Copies only the identifying fields of a seed into a RequestOrder, so expected lines can be built
// with srsRequestRecord, rrInquiryLine and dataLinkInquiryLine; seed fields after the customer are
// not carried over.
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
        // The data module is released before the fixture that made its folder. Both are rebuilt so
        // each loop case starts from new tables and a new settings file.
        dm_.reset();
        ws_.reset();
        ws_ = std::make_unique<DataFolderFixture>();
        dm_ = ws_->openModule();
        setCompanyCode(*dm_, "ABC");
        insertCustomer(*dm_, "ACME", "ACME TOWING");
        // The vendor folder lives under the mapped Q drive root while the setting holds its
        // Windows form; readVendorSettings maps the one back to the other.
        vendorFolder_ = paths::driveRoot('Q') + "/RR";
        fs::create_directories(vendorFolder_);
        // The archive sits beside the settings file and is stored as a local path, not in Windows
        // form.
        archive_ = fs::path(ws_->settingsFile()).parent_path().string() + "/archive";
        setting("Vendor", "Folder", "Q:\\RR");
        setting("Vendor", "Archive", archive_);
        // With no vendor the MVRVendor key stays absent, which the vendor-choice test relies on
        // for its "absent" case.
        if (!vendor.empty()) setting("Database", "MVRVendor", vendor);
        // Display and terminal count are reset so each case checks only its own run.
        display_ = RecordingDisplay();
        terminalOpened_ = 0;
    }

    void setting(const std::string& section, const std::string& key, const std::string& value) {
        TIniFile(ws_->settingsFile()).WriteString(section, key, value);
    }

    // The clock lambda captures now by value, so every read during one run sees the same instant;
    // the terminal callback only counts calls.
    TransmitContext ctx(TDateTime now = kRunTime) {
        return {*dm_,     ws_->settingsFile(),   "CLERK",
                display_, [now] { return now; }, [this] { ++terminalOpened_; }};
    }

    std::string srsFile() const { return ws_->dataFolder() + "Todays.ABC"; }
    std::string rrFile() const { return vendorFolder_ + "/INQUIRY.MVR"; }
    std::string srsRecord(const RequestSeed& s) const {
        // A customer code other than the one inserted gets a blank name, as order 1002 with its
        // unknown customer does under SRS.
        return srsRequestRecord(requested(s), "ABC", s.customer == "ACME" ? "ACME TOWING" : "");
    }

    // Each expected message, question or input is consumed in the order queued; pending() counts
    // the ones not yet met.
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
    // The SRS filter also hides rows whose REQUEST is already set, so 7 of the 9 seeds pass: 1009
    // and the already dated 1006 drop out. The RRR filter hides only 1009, leaving 8.
    const RunCase cases[] = {
        {"SRS", "ORDER <> 1009 .AND. (EMPTY(REQUEST) .OR. DTOS(REQUEST) = '18991230')", 7},
        {"RRR", "ORDER <> 1009", 8},
    };
    // Each seed gives order number, a two-letter code, lic, vin and customer; the optional fields
    // after these set a flag, a request number and a request date, as 1004, 1005 and 1006 show.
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
        // Writing MVRVendor here decides which layout CreateTransmitFile1Click runs.
        fresh(c.vendor);
        insertRequestOrders(seeds);
        TXbDataSet& orders = dm_->tbOrders;
        // The filter is set before the run and checked afterwards, so the run must leave both the
        // filter text and the filtered flag as it found them.
        orders.SetFilter(c.filter);
        orders.SetFiltered(true);

        // SRS: a customer code nobody has sends a blank name; printed and answered orders go.
        const std::vector<int> sent = srs ? std::vector<int>{1001, 1002, 1003, 1004, 1005}
                                          : std::vector<int>{1001, 1002, 1003};
        // Records are expected in ascending order number, the order the run walks, even though the
        // seeds were inserted out of that order.
        std::string expected;
        for (int n : sent) {
            const RequestSeed& s =
                *std::find_if(seeds.begin(), seeds.end(), [n](auto& s) { return s.order == n; });
            expected += srs ? srsRecord(s) : rrInquiryLine(requested(s), "CLERK");
        }
        // The count is the number of records written: 5 under SRS, 3 under RRR.
        user_.expectMessage(MessageKind::Information,
                            QString("%1 Records Ready to Send.").arg(sent.size()));
        CreateTransmitFile1Click(ctx());
        EXPECT_EQ(fileBytes(srs ? srsFile() : rrFile()), expected);
        // fileBytes reports an absent file as "missing", so the other layout's file must not have
        // been made.
        EXPECT_EQ(fileBytes(srs ? rrFile() : srsFile()), "missing");
        // A sent row gets the run's date, time and any request number it had. 1006 keeps its
        // earlier date with an empty time. Every other row stays unset but keeps its request
        // number, so 1005 reads "||13000005" under RRR.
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
        // One progress step per row the filter let through, sent or not.
        EXPECT_EQ(display_.steps, c.walked);
        // The status names the company code while writing and returns to Ready afterwards.
        EXPECT_EQ(display_.statusTexts,
                  (std::vector<std::string>{"Creating Send File ABC.", "Ready"}));
        EXPECT_FALSE(display_.busy);

        // The next run, before the file was sent, adds to it.
        const RequestSeed next{1010, "SL", "10NEXT", "", "ACME"};
        // A second run at a later clock appends only the new order's record. 1001's stamp keeps
        // the first run's time, so nothing is sent twice.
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
    // Holding 1002's lock from outside makes the run report that order and go on with the others.
    OrderLockHolder other(ws_->dataFolder(), 1002);
    ASSERT_TRUE(other.holding());
    user_.expectMessage(MessageKind::Error, "Error with Order#: 1002  .")
        .expectMessage(MessageKind::Information, "2 Records Ready to Send.");
    CreateSRSFile(ctx());
    EXPECT_EQ(fileBytes(srsFile()), srsRecord(seeds[0]) + srsRecord(seeds[2]));
    // The skipped order stays unstamped, so the next run picks it up.
    EXPECT_EQ(requestStamp(*dm_, 1002), "||");

    other.release();
    // After release only 1002 qualifies, and its record is appended after the two already in the
    // file.
    user_.expectMessage(MessageKind::Information, "1 Records Ready to Send.");
    CreateSRSFile(ctx());
    EXPECT_EQ(fileBytes(srsFile()),
              srsRecord(seeds[0]) + srsRecord(seeds[2]) + srsRecord(seeds[1]));
    EXPECT_EQ(requestStamp(*dm_, 1002), "20261215|07:05|");
}

TEST_F(TransmitTest, ASendFileInUseElsewhereStopsTheRun) {
    // Another workstation locks the file whole (its own request run) or opens it for itself.
    for (const bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive);
        fresh("SRS");
        insertRequestOrders({{1001, "SL", "7ABC123", "", "ACME"}});
        writeBytes(srsFile(), "UNSENT");
        GSO_DiskFile other(srsFile(), !exclusive, true);
        other.OpenExisting();
        if (!exclusive) {
            ASSERT_TRUE(other.LockWholeFile());
        }
        user_.expectMessage(MessageKind::Error, "The Send File is in use by another workstation.");
        CreateTransmitFile1Click(ctx());
        // Either way the earlier bytes stay untouched, no order is stamped and the status is back
        // to Ready.
        EXPECT_EQ(fileBytes(srsFile()), "UNSENT");
        EXPECT_EQ(requestStamp(*dm_, 1001), "||");
        EXPECT_EQ(display_.status, "Ready");
        other.CloseFile();
    }
}

TEST_F(TransmitTest, ARequestFileThatCannotBeMadeStopsBeforeAnyOrder) {
    // The vendor folder named here does not exist, so the RRR file cannot be created; the error
    // names the file's local path.
    setting("Vendor", "Folder", "Q:\\NOWHERE");
    insertRequestOrders({{1001, "SL", "7ABC123", "", "ACME"}});
    user_.expectMessage(MessageKind::Error,
                        QString::fromStdString("Could not create file " + paths::driveRoot('Q') +
                                               "/NOWHERE/INQUIRY.MVR"));
    CreateTransmitFile1Click(ctx());
    // The run stops before touching any order.
    EXPECT_EQ(requestStamp(*dm_, 1001), "||");
    EXPECT_EQ(display_.status, "Ready");
}

TEST_F(TransmitTest, TwoWorkstationsAtOnceRequestEachOrderOnce) {
    fresh("SRS");
    std::vector<RequestSeed> seeds;
    for (int n = 1; n <= 300; ++n) seeds.push_back({n, "SL", "P" + std::to_string(n), "", "ACME"});
    insertRequestOrders(seeds);
    // This process lets go of its tables while the two children run, and reopens them at the end
    // to read the stamps.
    dm_.reset();
    QProcess a, b;
    const QStringList args = {QString::fromStdString(paths::driveRoot('Q')),
                              QString::fromStdString(ws_->settingsFile())};
    // Each child gets the mapped Q drive root and the settings file, and prints the message its
    // run showed.
    a.start(REQUEST_RUN_PROCESS, args);
    b.start(REQUEST_RUN_PROCESS, args);
    ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
    int total = 0;
    for (QProcess* p : {&a, &b}) {
        const QString out = QString::fromLocal8Bit(p->readAllStandardOutput()).trimmed();
        SCOPED_TRACE(out.toStdString());
        // A child refused the send file wrote nothing and adds nothing to the total.
        if (out == "The Send File is in use by another workstation.") continue;
        ASSERT_TRUE(out.endsWith(" Records Ready to Send.")) << out.toStdString();
        // The leading number of "N Records Ready to Send." is that child's count.
        total += out.section(' ', 0, 0).toInt();
    }
    EXPECT_EQ(total, 300);
    const std::string file = fileBytes(srsFile());
    // Each SRS record is 80 bytes, with the order number in the 6 characters at offset 60; 300
    // records make 24000 bytes.
    ASSERT_EQ(file.size(), 300u * 80);
    std::vector<int> numbers;
    for (size_t at = 0; at < file.size(); at += 80)
        numbers.push_back(std::stoi(file.substr(at + 60, 6)));
    std::sort(numbers.begin(), numbers.end());
    // After sorting, position n-1 must hold n, so no order appears twice and none is missing.
    for (int n = 1; n <= 300; ++n) ASSERT_EQ(numbers[n - 1], n);
    dm_ = ws_->openModule();
    // The children are given no clock, so their stamps are checked against today's date.
    const std::string today = dates::FormatDateTime("yyyymmdd", dates::Today());
    for (int n : {1, 150, 300}) EXPECT_TRUE(requestStamp(*dm_, n).starts_with(today + "|")) << n;
}

TEST_F(TransmitTest, AnOrderThatCannotBeStampedLeavesNoRecord) {
    fresh("SRS");
    const std::vector<RequestSeed> seeds = {{1001, "SL", "7ABC123", "", "ACME"},
                                            {1002, "SL", "7ABC124", "", "ACME"}};
    insertRequestOrders(seeds);
    dm_->tbOrders.Refresh();
    // A file left in another letter case is the one added to.
    const std::string unsent = ws_->dataFolder() + "todays.abc";
    writeBytes(unsent, "UNSENT");
    // The first order's record is written; the write of its stamp fails.
    xbfault::SetPlan({xbfault::kWrite, 2, xbfault::Action::Fail});
    // 1001's failure is reported by number and the run goes on, counting only 1002.
    user_.expectMessage(MessageKind::Error, "Error with Order#: 1001  .")
        .expectMessage(MessageKind::Information, "1 Records Ready to Send.");
    CreateSRSFile(ctx());
    EXPECT_TRUE(xbfault::Fired());
    xbfault::ClearPlan();
    // The record written for 1001 does not stay in the file: only 1002's record follows the
    // earlier bytes. No second file under the written spelling appears.
    EXPECT_EQ(fileBytes(unsent), "UNSENT" + srsRecord(seeds[1]));
    EXPECT_FALSE(fs::exists(srsFile()));
    EXPECT_EQ(requestStamp(*dm_, 1001), "||");
    EXPECT_EQ(requestStamp(*dm_, 1002), "20261215|07:05|");
}

// One setting of MVRVendor and what each command did with it.
struct VendorCase {
    const char* what;
    std::optional<std::string> value;  // MVRVendor; nothing: no key
    const char* written;               // MVRVendor after Create Transmit File
    const char* create;                // the file Create Transmit File wrote: "srs", "rr", ""
    const char* telecom;               // what Telecommunications did: "terminal", "program", ""
};

TEST_F(TransmitTest, TheVendorChoiceOfEachCommand) {
    // An absent key behaves as RRR without being written. A blank key is written as RRR by Create
    // Transmit File, yet Telecommunications with the key blank does nothing. A code in another
    // letter case, such as srs, or an unknown code matches no vendor, and both commands do
    // nothing.
    const VendorCase cases[] = {
        {"absent", std::nullopt, "", "rr", "program"},
        {"blank", "", "RRR", "rr", ""},
        {"SRS", "SRS", "SRS", "srs", "terminal"},
        {"lower case", "srs", "srs", "", ""},
        {"another", "XYZ", "XYZ", "", ""},
    };
    for (const VendorCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        if (c.value) setting("Database", "MVRVendor", *c.value);
        // The program path names a file that is not there, so the RRR branch shows its start error
        // instead of running anything.
        setting("Vendor", "Program", "Q:\\RR\\missing.exe");
        insertRequestOrders({{1001, "SL", "7ABC123", "", "ACME"}});
        const std::string create = c.create;
        if (!create.empty())
            user_.expectMessage(MessageKind::Information, "1 Records Ready to Send.");
        CreateTransmitFile1Click(ctx());
        EXPECT_EQ(TIniFile(ws_->settingsFile()).ReadString("Database", "MVRVendor", "none"),
                  c.value ? std::string(c.written) : "none");
        EXPECT_EQ(fs::exists(srsFile()), create == "srs");
        EXPECT_EQ(fs::exists(rrFile()), create == "rr");
        EXPECT_EQ(requestStamp(*dm_, 1001), create.empty() ? "||" : "20261215|07:05|");

        if (std::string(c.telecom) == "terminal")
            user_.expectQuestion("Send File Present Do you need to Remove it (Y/N)?", false);
        if (std::string(c.telecom) == "program")
            user_.expectMessage(MessageKind::Error, "Unable to start Q:\\RR\\missing.exe.");
        // The key left blank again: Telecommunications does not write it.
        if (c.value && c.value->empty()) setting("Database", "MVRVendor", "");
        Telecommunications1Click(ctx());
        EXPECT_EQ(terminalOpened_, std::string(c.telecom) == "terminal" ? 1 : 0);
        // Every queued expectation must have been used, so no message or question was left
        // unshown.
        EXPECT_EQ(user_.pending(), 0);
    }
}

struct ReCreateCase {
    const char* what;
    std::optional<QString> typed;
    const char* message;              // the message after the input box
    std::vector<std::string> stamps;  // orders 1001 to 1004 afterwards
};

TEST_F(TransmitTest, ReCreateReleasesTheOrdersOfADate) {
    const std::string sent15 = "20261215|07:05|", sent14 = "20261214|09:00|13000002";
    // With the run's date, 1001 (stamped that day) and the never-requested 1003 and 1004 are
    // released, 3 in all, while 1002 from the day before stays. With a day without a run, only
    // 1003 and 1004 go. Released rows read "blank" in the date part but keep their time and
    // request number.
    const ReCreateCase cases[] = {
        {"the run's date",
         "12/15/2026",
         "3 Records Updated",
         {"blank|07:05|", sent14, "blank||", "blank||R1"}},
        {"a day without a run",
         "12/01/2026",
         "2 Records Updated",
         {sent15, sent14, "blank||", "blank||R1"}},
        {"cancelled", std::nullopt, "", {sent15, sent14, "||", "||R1"}},
        {"no date",
         "13/45/2026",
         "'13/45/2026' is not a valid date",
         {sent15, sent14, "||", "||R1"}},
    };
    for (const ReCreateCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh("SRS");
        insertRequestOrders({{1001, "SL", "7ABC123", "", "ACME"},
                             {1002, "CL", "7ABC124", "", "ACME", false, "13000002",
                              dates::EncodeDate(2026, 12, 14) + 0.375},
                             {1003, "HL", "7ABC125", "", "ACME"},
                             {1004, "SL", "", "", "ACME", false, "R1"}});
        TXbDataSet& orders = dm_->tbOrders;
        orders.Refresh();
        orders.Locate("ORDER", Variant(1001), 0);
        // 1001 is set to the run's date and time as a previous run would have left it; 1002 gets a
        // time to go with its date.
        orders.Edit();
        orders.FieldByName("REQUEST").SetAsDateTime(dates::EncodeDate(2026, 12, 15));
        orders.FieldByName("REQTIME").SetAsString("07:05");
        orders.Post();
        orders.Locate("ORDER", Variant(1002), 0);
        orders.Edit();
        orders.FieldByName("REQTIME").SetAsString("09:00");
        orders.Post();

        // The input box returns the typed text, or nothing when it is cancelled.
        user_.expectInput("Transmit Date: ", c.typed);
        const std::string message = c.message;
        if (!message.empty())
            user_.expectMessage(
                message.starts_with("'") ? MessageKind::Error : MessageKind::Information,
                QString::fromStdString(message));
        ReCreateTransmitFile1Click(ctx());
        std::vector<std::string> stamps;
        for (int n = 1001; n <= 1004; ++n) stamps.push_back(requestStamp(*dm_, n));
        EXPECT_EQ(stamps, c.stamps);
        // Re-create only releases rows; it writes no send file.
        EXPECT_FALSE(fs::exists(srsFile()));
    }
}

struct LeftOverCase {
    const char* what;
    const char* present;  // the request file left over, in its letter case; "" for none
    bool remove;
};

TEST_F(TransmitTest, TelecommunicationsOffersToRemoveALeftOverSendFile) {
    // The leftover file is found in any letter case, and the question comes only when one exists.
    // The terminal opens in every case, whatever the answer.
    const LeftOverCase cases[] = {
        {"none", "", false},
        {"another letter case, kept", "TODAYS.abc", false},
        {"another letter case, removed", "TODAYS.abc", true},
        {"as written, removed", "Todays.ABC", true},
    };
    for (const LeftOverCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh("SRS");
        const std::string present = c.present;
        if (!present.empty()) {
            writeBytes(ws_->dataFolder() + present, "UNSENT");
            user_.expectQuestion("Send File Present Do you need to Remove it (Y/N)?", c.remove);
        }
        Telecommunications1Click(ctx());
        EXPECT_EQ(terminalOpened_, 1);
        if (!present.empty()) {
            // The file stays when the answer is No and is gone when it is Yes.
            EXPECT_EQ(fs::exists(ws_->dataFolder() + present), !c.remove);
        }
    }
}

TEST_F(TransmitTest, ACompanyCodeThatCannotNameFilesStopsEveryCommand) {
    using Command = std::function<void(TransmitContext)>;
    const std::pair<const char*, Command> commands[] = {
        {"Create Transmit File", [](TransmitContext c) { CreateTransmitFile1Click(c); }},
        {"Telecommunications", [](TransmitContext c) { Telecommunications1Click(c); }},
        {"Merge DMV Data",
         [](TransmitContext c) { MergeDMVData1Click(nullptr, c.dm, c.SettingsFile); }},
    };
    // DBF is refused though it is plain letters, and A/B for its slash.
    for (const char* cst : {"DBF", "A/B"}) {
        for (const auto& [what, command] : commands) {
            SCOPED_TRACE(std::string(cst) + " " + what);
            fresh("SRS");
            setCompanyCode(*dm_, cst);
            insertRequestOrders({{1001, "SL", "7ABC123", "", "ACME"}});
            // A file already named with the code is left in place beforehand; for A/B, Todays.A is
            // written.
            writeBytes(ws_->dataFolder() + "Todays." + (cst[1] == '/' ? "A" : cst), "UNSENT");
            // The listing before and after must match: the command creates, removes and renames
            // nothing.
            const auto before = folderEntries(ws_->dataFolder());
            user_.expectMessage(MessageKind::Error, QString("Company Code %1 cannot be used as a "
                                                            "file name.")
                                                        .arg(cst));
            // Each command shows the same error and stops before stamping an order or opening the
            // terminal.
            command(ctx());
            EXPECT_EQ(folderEntries(ws_->dataFolder()), before);
            EXPECT_EQ(requestStamp(*dm_, 1001), "||");
            EXPECT_EQ(terminalOpened_, 0);
        }
    }
}

// Forwards to the scripted user and keeps what the vendor program's log held when the
// question was asked.
class QuestionWatch final : public ui::UserDialogs {
  public:
    // Installs itself as the application's dialogs and keeps the one it replaced, which the
    // destructor puts back, so the watch covers exactly its own lifetime.
    QuestionWatch(ui::UserDialogs& user, std::string log) : user_(user), log_(std::move(log)) {
        previous_ = ui::setUserDialogs(this);
    }
    ~QuestionWatch() override { ui::setUserDialogs(previous_); }
    std::vector<std::string> logsAtQuestions;

    void showMessage(ui::MessageKind k, const QString& t, const QString& c) override {
        user_.showMessage(k, t, c);
    }
    bool askYesNo(const QString& text, const QString& caption) override {
        // The log is read before the question is answered, so it shows what the vendor program had
        // written by then.
        logsAtQuestions.push_back(fileBytes(log_));
        return user_.askYesNo(text, caption);
    }
    int runDialog(QDialog& d) override { return user_.runDialog(d); }
    std::optional<QString> inputText(const QString& c, const QString& p,
                                     const QString& t) override {
        return user_.inputText(c, p, t);
    }
    QString openFileName(const QString& c, const QString& f, const QString& x) override {
        return user_.openFileName(c, f, x);
    }
    QString saveFileName(const QString& c, const QString& p, const QString& f,
                         const QString& s) override {
        return user_.saveFileName(c, p, f, s);
    }

  private:
    ui::UserDialogs& user_;
    std::string log_;
    ui::UserDialogs* previous_;
};

TEST_F(TransmitTest, TheInquiryMovesOnlyAfterTheVendorProgramHasEnded) {
    // The vendor program is the fake one whose log and response file this test reads.
    setting("Vendor", "Program", FAKE_VENDOR_PROGRAM);
    insertRequestOrders({{1001, "SL", "7ABC123", "", "ACME"}});
    user_.expectMessage(MessageKind::Information, "1 Records Ready to Send.");
    CreateTransmitFile1Click(ctx());
    const std::string sent = fileBytes(rrFile());

    const std::string log = vendorFolder_ + "/vendor.log";
    // One run of the fake program as it logs it: argument count 0, the canonical vendor folder,
    // how many inquiries it found, then ended.
    auto ran = [&](int inquiries) {
        return "arguments 0\nfolder " + fs::canonical(vendorFolder_).string() + "\ninquiries " +
               std::to_string(inquiries) + "\nended\n";
    };
    const std::string question =
        "If transmission was sucessful would you like to move Inquiry File?";
    QuestionWatch watch(user_, log);
    user_.expectQuestion(question.c_str(), true);
    Telecommunications1Click(ctx());
    // The log at the question already ends with "ended", so the program had finished before the
    // user was asked.
    EXPECT_EQ(watch.logsAtQuestions, std::vector<std::string>{ran(1)});
    EXPECT_EQ(fileBytes(vendorFolder_ + "/RESPONSE.MVR"), "SEQ:P7ABC123            1001  \n");
    // The inquiry moves to the archive under the clock's time to the second plus .mvr, its bytes
    // unchanged.
    EXPECT_EQ(folderEntries(archive_), std::vector<std::string>{"20261215070530.mvr"});
    EXPECT_EQ(fileBytes(archive_ + "/20261215070530.mvr"), sent);
    EXPECT_FALSE(fs::exists(rrFile()));

    // No keeps the inquiry; Yes at the same second takes the next free name. The program reads
    // its own spelling only; the move finds the file in any letter case.
    writeBytes(vendorFolder_ + "/Inquiry.Mvr", "NEXT\r\n");
    // Two runs follow: No leaves Inquiry.Mvr in place, and Yes at the same clock second moves it
    // to the -2 name.
    user_.expectQuestion(question.c_str(), false).expectQuestion(question.c_str(), true);
    Telecommunications1Click(ctx());
    EXPECT_EQ(fileBytes(vendorFolder_ + "/Inquiry.Mvr"), "NEXT\r\n");
    Telecommunications1Click(ctx());
    EXPECT_EQ(folderEntries(archive_),
              (std::vector<std::string>{"20261215070530-2.mvr", "20261215070530.mvr"}));
    EXPECT_EQ(watch.logsAtQuestions.size(), 3u);
    // Both later runs logged 0 inquiries, since the program did not read the Inquiry.Mvr spelling.
    EXPECT_EQ(watch.logsAtQuestions.back(), ran(1) + ran(0) + ran(0));
    EXPECT_EQ(fileBytes(archive_ + "/20261215070530-2.mvr"), "NEXT\r\n");
}

TEST_F(TransmitTest, TheDataLinkWriterNeedsItsAccountFromTheSettings) {
    const RequestSeed seed{1001, "SV", "", kVin, "ACME"};
    insertRequestOrders({seed});
    const std::string file = ws_->dataFolder() + "INQUIRY.MVR";
    // With no DataLink account in the settings, the writer shows this error, writes no file and
    // stamps nothing.
    user_.expectMessage(MessageKind::Error,
                        "The data link's client number, user and password must be set in "
                        "section \"DataLink\" of the settings file.");
    CreateDataLinkFile(ctx());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(requestStamp(*dm_, 1001), "||");

    // Once ClientNumber, User and Password are set, the line is written into the data folder's
    // INQUIRY.MVR and the order is stamped.
    setting("DataLink", "ClientNumber", "12345");
    setting("DataLink", "User", "CLERKS");
    setting("DataLink", "Password", "PASSWORD");
    user_.expectMessage(MessageKind::Information, "1 Records Ready to Send.");
    CreateDataLinkFile(ctx());
    EXPECT_EQ(fileBytes(file),
              dataLinkInquiryLine(requested(seed), {"12345", "CLERKS", "PASSWORD"}));
    EXPECT_EQ(requestStamp(*dm_, 1001), "20261215|07:05|");
}

}  // namespace

}  // namespace transmit_commands_test
