#include "billing/batch_liens.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "billing/detail_lines.h"
#include "billing/invoice_numbers.h"
#include "billing/invoice_run.h"
#include "billing/ledger.h"
#include "data/data_module.h"
#include "data/rates.h"
#include "data/record_fields.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/held_messages.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/billing_kit.h"
#include "support/record_lock_holder.h"
#include "support/scratch_dir.h"
#include "xb_dataset.h"
#include "xb_fault.h"

namespace batch_liens_test {

namespace {

using ui::MessageKind;

// Party mixes of an order: R and I parties count as letters, an L party too unless some L
// party has a certified number (a receipt); B parties never count.
enum class Mix { RRLcertI, RRLI, Lcert, None, OutOfState, BoatB };

void addParties(BillingKit& kit, int order, Mix mix) {
    const std::string cert = "94071118990000000017";
    switch (mix) {
        case Mix::RRLcertI:
        case Mix::RRLI:
            kit.addParty(order, "R", "OWNER A");
            kit.addParty(order, "R", "OWNER B");
            kit.addParty(order, "L", "LENDER", "", "", "", "", "", mix == Mix::RRLI ? "" : cert);
            kit.addParty(order, "I", "CLAIMANT");
            break;
        case Mix::Lcert:
            kit.addParty(order, "L", "LENDER", "", "", "", "", "", cert);
            break;
        case Mix::None:
            break;
        case Mix::OutOfState:  // the NV DMV office joins the list as an interested party
            kit.addParty(order, "R", "OWNER A");
            break;
        case Mix::BoatB:
            kit.addParty(order, "B", "HARBOR");
            kit.addParty(order, "R", "OWNER A");
            break;
    }
}

constexpr int kFirstIPFree = 1, kBillDMV = 2;

struct PricingCase {
    const char* name;
    const char* hold;
    const char* customer;
    int options;
    Mix mix;
    int dmvRecords;
    // Expected line; code nullptr: no line at all.
    const char* code;
    const char* lienFee;
    const char* postage;
    const char* certFee;
    const char* addKsr;
    const char* cancel;
};

// Prices: letter 1.50, receipt 3.25, extra DMV record 4.00, cancellation 35.00; customer fees
// SHORT 60.00, LONG 125.25 (application phase 62.63), DISPOSAL 45.00.
const PricingCase kCases[] = {
    {"S var: 3 letters, 1 receipt", "SL", "VAR1", 0, Mix::RRLcertI, 0, "1", "60.00", "4.50", "3.25",
     "0.00", "0.00"},
    {"S var: L without receipt is a letter", "SL", "VAR1", 0, Mix::RRLI, 1, "1", "60.00", "6.00",
     "0.00", "0.00", "0.00"},
    {"S var: first IP free keeps 0 letters", "SL", "VAR1", kFirstIPFree, Mix::Lcert, 0, "1",
     "60.00", "0.00", "3.25", "0.00", "0.00"},
    {"S var: first IP free takes one", "SL", "VAR1", kFirstIPFree, Mix::RRLcertI, 0, "1", "60.00",
     "3.00", "3.25", "0.00", "0.00"},
    {"S var: Bill DMV adds one, 3 records", "SL", "VAR1", kBillDMV, Mix::RRLcertI, 3, "1", "60.00",
     "6.00", "3.25", "8.00", "0.00"},
    {"S var: both options", "SL", "VAR1", kFirstIPFree | kBillDMV, Mix::RRLI, 2, "1", "60.00",
     "6.00", "0.00", "4.00", "0.00"},
    {"S var: other state's DMV office", "SL", "VAR1", 0, Mix::OutOfState, 0, "1", "60.00", "3.00",
     "0.00", "0.00", "0.00"},
    {"S var: boat party B not billed", "SB", "VAR1", 0, Mix::BoatB, 0, "1", "60.00", "1.50", "0.00",
     "0.00", "0.00"},
    {"L var: application phase, Bill DMV", "LL", "VAR1", kBillDMV, Mix::None, 2, "3", "62.63",
     "1.50", "0.00", "4.00", "0.00"},
    {"V var: Bill DMV never for V", "VL", "VAR1", kBillDMV, Mix::RRLcertI, 0, "2", "45.00", "4.50",
     "3.25", "0.00", "0.00"},
    {"V var: first IP free", "VL", "VAR1", kFirstIPFree | kBillDMV, Mix::RRLI, 1, "2", "45.00",
     "4.50", "0.00", "0.00", "0.00"},
    {"CB var: cancellation, Bill DMV letter", "CB", "VAR1", kBillDMV, Mix::RRLcertI, 0, "9", "0.00",
     "1.50", "0.00", "0.00", "35.00"},
    {"CB flat: cancellation only", "CB", "FLAT2", kBillDMV, Mix::RRLcertI, 3, "9", "0.00", "0.00",
     "0.00", "0.00", "35.00"},
    {"CL var: only extra DMV records", "CL", "VAR1", 0, Mix::RRLcertI, 3, "", "0.00", "0.00",
     "0.00", "8.00", "0.00"},
    {"CL zero: all 0", "CL", "ZERO", kBillDMV, Mix::None, 3, "", "0.00", "0.00", "0.00", "0.00",
     "0.00"},
    {"S flat 2.00: no variable fees", "SL", "FLAT2", kFirstIPFree | kBillDMV, Mix::RRLcertI, 3, "1",
     "60.00", "0.00", "0.00", "0.00", "0.00"},
    {"L zero: no variable fees", "LL", "ZERO", kBillDMV, Mix::RRLI, 2, "3", "62.63", "0.00", "0.00",
     "0.00", "0.00"},
    {"R: no line", "RL", "VAR1", kBillDMV, Mix::RRLcertI, 1, nullptr, "", "", "", "", ""},
    {"N: no line", "NL", "VAR1", 0, Mix::RRLcertI, 1, nullptr, "", "", "", "", ""},
    {"T: no line", "TL", "VAR1", kFirstIPFree, Mix::RRLcertI, 1, nullptr, "", "", "", "", ""},
};

std::string money(Currency c) { return c.toString(2); }

std::string dateOfOptions(int options) { return "03/1" + std::to_string(options) + "/2026"; }

}  // namespace

TEST(BatchLiensTest, PricesEveryColumnOfTheLineByClassCustomerOptionsPartiesAndRecords) {
    BillingKit kit;
    const int first = 3001;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const PricingCase& c = kCases[i];
        const int order = first + static_cast<int>(i);
        kit.addOrder(order, c.hold, c.customer, dateOfOptions(c.options),
                     c.mix == Mix::OutOfState ? "NV" : "CA");
        addParties(kit, order, c.mix);
        kit.addDmvRecords(order, c.dmvRecords);
    }
    for (int options = 0; options < 4; ++options) {
        kit.setOptions(options & kFirstIPFree, options & kBillDMV);
        kit.mailDate = dateOfOptions(options);
        StartInvoices(kit.billing);
    }
    EXPECT_EQ(kit.invoiceRuns, 4);

    std::map<std::string, int> linesPerCustomer;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const PricingCase& c = kCases[i];
        SCOPED_TRACE(c.name);
        const int order = first + static_cast<int>(i);
        const std::vector<TDetailLine> lines = kit.linesOf(order);
        if (!c.code) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        ++linesPerCustomer[c.customer];
        const TDetailLine& l = lines[0];
        const TDateTime mailed = dates::StrToDate(dateOfOptions(c.options));
        EXPECT_EQ(l.Code, c.code);
        EXPECT_EQ(money(l.Lien_Fee), c.lienFee);
        EXPECT_EQ(money(l.Postage), c.postage);
        EXPECT_EQ(money(l.Cert_Fee), c.certFee);
        EXPECT_EQ(money(l.Add_Ksr), c.addKsr);
        EXPECT_EQ(money(l.Cancel), c.cancel);
        EXPECT_EQ(money(l.Add_Fee), "0.00");
        EXPECT_EQ(money(l.OS_Mvr), "0.00");
        EXPECT_EQ(money(l.Payment), "7.00");
        EXPECT_EQ(l.Rep, 4);
        EXPECT_EQ(l.InvNo, 0);
        EXPECT_EQ(l.CusCode, c.customer);
        EXPECT_EQ(l.Date, mailed);
        EXPECT_EQ(l.Mailed, mailed);
        EXPECT_LT(l.PD_Date, 1.0);
        EXPECT_FALSE(l.Posted);
        EXPECT_FALSE(l.Long);
        EXPECT_EQ(l.Control, ControlKey(mailed, order));
    }
    // Each line raised its customer's COUNT (5 at the start).
    for (const char* code : {"VAR1", "FLAT2", "ZERO"})
        EXPECT_EQ(kit.customerColumn(code, "COUNT"), std::to_string(5 + linesPerCustomer[code]))
            << code;
}

TEST(BatchLiensTest, ASecondRunForTheDateWritesNothingAndSaysSo) {
    BillingKit kit;
    kit.mailDate = "05/04/2026";
    kit.addOrder(4001, "SL", "VAR1", kit.mailDate);
    kit.addOrder(4002, "VL", "FLAT2", kit.mailDate);
    kit.addOrder(4003, "SL", "VAR1", "05/05/2026");  // another date
    StartInvoices(kit.billing);
    ASSERT_EQ(kit.linesOf(4001).size(), 1u);
    ASSERT_EQ(kit.linesOf(4002).size(), 1u);
    EXPECT_TRUE(kit.linesOf(4003).empty());
    EXPECT_EQ(kit.linesOf(4001)[0].Control, "202605044001");
    EXPECT_EQ(kit.invoiceRuns, 1);

    // The counted run numbered nothing: the next run of the day bills the pending lines.
    StartInvoices(kit.billing);
    EXPECT_EQ(kit.invoiceRuns, 2);
    PrintInvoices(kit.billing, 1, {});
    kit.dialogs.expectMessage(MessageKind::Information, "There were no invoices Generated. ");
    StartInvoices(kit.billing);
    EXPECT_EQ(kit.linesOf(4001).size(), 1u);
    EXPECT_EQ(kit.linesOf(4002).size(), 1u);
    EXPECT_EQ(kit.invoiceRuns, 2);
    EXPECT_EQ(kit.customerColumn("VAR1", "COUNT"), "6");
}

TEST(BatchLiensTest, AMessageLongerThanTheLedgerKeepsIsRefusedBeforeAnythingIsNumbered) {
    BillingKit kit;
    kit.mailDate = "05/04/2026";
    kit.addOrder(4001, "SL", "VAR1", kit.mailDate);
    TXbDataSet& control = kit.data->tbControl;
    control.First();
    const int counter = rec::integer(control, "INVOICE");
    // Four message lines, as the invoice prints them.
    const std::vector<std::string> message = {"Thank you for your business",
                                              "Payment due within 30 days",
                                              "Questions: call the office", "Have a good day"};
    kit.billing.askRequest = [&] {
        return std::optional<InvoiceRequest>({kit.mailDate, 1, message});
    };
    kit.billing.invoiceRun = {};
    const int room = ledger::notesRoom(kit.data->tbInvoices);
    const std::string joined = ledger::joinedNotes(message);
    ASSERT_GT(static_cast<int>(joined.size()), room);
    const QString refusal =
        QString::fromStdString(ledger::notesTooLong(kit.data->tbInvoices, joined));
    {
        kit.dialogs.expectMessage(MessageKind::Error, refusal);
        StartInvoices(kit.billing);
        EXPECT_TRUE(kit.linesOf(4001).empty());
        control.First();
        EXPECT_EQ(rec::integer(control, "INVOICE"), counter);
        // The invoice run itself refuses it too, before it draws a number.
        kit.addLine(4001, "VAR1", 0, {{"LIEN_FEE", "60.00"}, {"MAILED", kit.mailDate}});
        kit.dialogs.expectMessage(MessageKind::Error, refusal);
        PrintInvoices(kit.billing, 1, message);
        control.First();
        EXPECT_EQ(rec::integer(control, "INVOICE"), counter);
        EXPECT_EQ(kit.linesOf(4001)[0].InvNo, 0);
        EXPECT_EQ(kit.invoiceColumn(counter + 1, "INVNO"), "?");
        // A run with a message that fits bills the line left pending.
        kit.billing.askRequest = [&] {
            return std::optional<InvoiceRequest>({kit.mailDate, 1, {"Thank you"}});
        };
    }
    StartInvoices(kit.billing);
    ASSERT_EQ(kit.linesOf(4001).size(), 1u);
    EXPECT_EQ(kit.linesOf(4001)[0].InvNo, counter + 1);
    EXPECT_EQ(kit.invoiceColumn(counter + 1, "NOTES").substr(0, 9), "Thank you");
}

TEST(BatchLiensTest, ADateOfLongFinalNoticeAndTrailerOrdersOnlyStillRunsTheInvoices) {
    BillingKit kit;
    kit.mailDate = "05/06/2026";
    kit.addOrder(4101, "RL", "VAR1", kit.mailDate);
    kit.addOrder(4102, "NL", "VAR1", kit.mailDate);
    kit.addOrder(4103, "TL", "VAR1", kit.mailDate);
    StartInvoices(kit.billing);  // no message expected
    for (int order : {4101, 4102, 4103}) EXPECT_TRUE(kit.linesOf(order).empty()) << order;
    EXPECT_EQ(kit.invoiceRuns, 1);
}

// The existing-line test sees a line that a stale filter of an invoice load hides, and never a
// line marked deleted.
TEST(BatchLiensTest, TheExistingLineTestIgnoresFiltersAndDeletedLines) {
    BillingKit kit;
    kit.mailDate = "05/07/2026";
    kit.addOrder(4201, "SL", "VAR1", kit.mailDate);
    kit.addOrder(4202, "SL", "VAR1", kit.mailDate);
    StartInvoices(kit.billing);
    TXbDataSet& detail = kit.data->tbDetail;
    for (detail.SetFiltered(false), detail.First(); !detail.Eof(); detail.Next())
        if (detail.FieldByName("LIEN_NO").AsInteger() == 4202) break;
    ASSERT_FALSE(detail.Eof());
    detail.Delete();
    detail.SetFilter("INVNO = 77");
    detail.SetFiltered(true);

    StartInvoices(kit.billing);
    EXPECT_EQ(kit.linesOf(4201).size(), 1u);
    EXPECT_EQ(kit.linesOf(4202).size(), 1u);  // billed again: the deleted line is gone
    EXPECT_EQ(kit.invoiceRuns, 2);
}

TEST(BatchLiensTest, EveryRunTakesItsPricesFromTheRateTableAsItStandsAtItsStart) {
    BillingKit kit;
    kit.addOrder(4301, "SL", "VAR1", "05/08/2026");
    addParties(kit, 4301, Mix::RRLcertI);
    kit.addOrder(4302, "SL", "VAR1", "05/09/2026");
    addParties(kit, 4302, Mix::RRLcertI);
    kit.mailDate = "05/08/2026";
    StartInvoices(kit.billing);
    // Edit Rate Table: the company object keeps its copy from before.
    TRates rates;
    rates.Load();
    rates.Postage = Currency::fromInt(2);
    rates.Cert_Fee = Currency::fromUnits(41234);
    rates.Save();
    kit.mailDate = "05/09/2026";
    StartInvoices(kit.billing);
    EXPECT_EQ(money(kit.linesOf(4301)[0].Postage), "4.50");
    EXPECT_EQ(money(kit.linesOf(4301)[0].Cert_Fee), "3.25");
    EXPECT_EQ(money(kit.linesOf(4302)[0].Postage), "6.00");
    EXPECT_EQ(money(kit.linesOf(4302)[0].Cert_Fee), "4.12");
}

TEST(BatchLiensTest, CancelAndDatesThatAreNoneWriteNothing) {
    BillingKit kit;
    kit.addOrder(4401, "SL", "VAR1", "05/10/2026");
    bool shown = false;
    kit.billing.showProgress = [&](bool on) { shown = on; };
    kit.billing.askRequest = [] { return std::optional<InvoiceRequest>(); };
    StartInvoices(kit.billing);
    EXPECT_FALSE(shown);
    for (const char* typed : {"", "13/45/2026"}) {
        kit.mailDate = typed;
        kit.billing.askRequest = [&] { return std::optional<InvoiceRequest>({typed, 1, {}}); };
        kit.dialogs.expectMessage(MessageKind::Error, *typed ? "'13/45/2026' is not a valid date"
                                                             : "Please enter a mailing date.");
        StartInvoices(kit.billing);
    }
    EXPECT_TRUE(kit.linesOf(4401).empty());
    EXPECT_EQ(kit.invoiceRuns, 0);
}

// A full disk fails every order's line alike: one message names the orders and the reason.
TEST(BatchLiensTest, AFullDiskIsSaidOnceWithItsReason) {
    BillingKit kit;
    kit.mailDate = "05/04/2026";
    for (int order : {4001, 4002, 4003}) kit.addOrder(order, "SL", "VAR1", kit.mailDate);
    // Every line the run appends fails at its first write, the table's journal beside it: the
    // box names the table, without the folder.
    kit.data->tbDetail.BeforePost = [](TDataSet&) {
        xbfault::SetPlan({xbfault::kWrite, 1, xbfault::Action::Fail});
    };
    kit.dialogs.expectMessage(MessageKind::Information,
                              "Unable to Post Detail for Order: 4001, 4002, 4003\r\n\r\nThe disk "
                              "is full: Error writing to detail.DBF");
    StartInvoices(kit.billing);
    kit.data->tbDetail.BeforePost = nullptr;
    xbfault::ClearPlan();
    for (int order : {4001, 4002, 4003}) EXPECT_TRUE(kit.linesOf(order).empty()) << order;
}

namespace {

// The kit's data folder on a small disk of its own: a tmpfs holding a copy of its files, mounted
// over it while the databases are closed; unmounted at the end. why() is not empty where no
// tmpfs can be mounted here.
class SmallDataDisk {
  public:
    explicit SmallDataDisk(BillingKit& kit) : kit_(kit), folder_(kit.ws.dataFolder()) {
        while (!folder_.empty() && folder_.back() == '/') folder_.pop_back();
        kit_.data->CloseDatabases();
        if (::mount("tmpfs", disk_.path().c_str(), "tmpfs", 0, "size=2m") != 0) {
            why_ = std::string("a tmpfs cannot be mounted: ") + std::strerror(errno);
        } else {
            for (const auto& entry : std::filesystem::directory_iterator(folder_))
                std::filesystem::copy(entry.path(), disk_.file(entry.path().filename()));
            if (::mount(disk_.path().c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0)
                why_ = std::string("the disk cannot be put in place: ") + std::strerror(errno);
            else
                over_ = true;
        }
        // The disk is put in place as between two runs of the program.
        kit_.data->ForgetFolder();
        kit_.data->OpenDatabases();
    }
    ~SmallDataDisk() {
        kit_.data->CloseDatabases();
        if (over_) ::umount2(folder_.c_str(), MNT_DETACH);
        if (why_.empty() || over_) ::umount2(disk_.path().c_str(), MNT_DETACH);
    }
    SmallDataDisk(const SmallDataDisk&) = delete;
    SmallDataDisk& operator=(const SmallDataDisk&) = delete;

    const std::string& why() const { return why_; }
    // Makes the disk one that can only be read, the databases closed meanwhile.
    void readOnly() {
        kit_.data->CloseDatabases();
        EXPECT_EQ(
            ::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
            0)
            << std::strerror(errno);
    }
    // Fills the disk but for `room` bytes.
    void fill(off_t room) {
        const std::string filler = folder_ + "/FILLER.BIN";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(4096, '\0');
        off_t written = 0;
        for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) written += n;
        ASSERT_EQ(::ftruncate(fd, std::max<off_t>(0, written - room)), 0);
        ::close(fd);
    }

  private:
    BillingKit& kit_;
    std::string folder_;
    ScratchDir disk_;
    std::string why_;
    bool over_ = false;
};

}  // namespace

// Batch Liens on a disk that fills at one write or another (the lines' table, its index, its
// journal, the customers' counts): every box names the user's files and the disk, never a
// journal or a folder of this machine.
TEST(BatchLiensTest, ARealFullDiskIsToldByTheUsersFilesWhereverItFills) {
    for (off_t room = 0; room <= 32768; room += 4096) {
        SCOPED_TRACE(room);
        BillingKit kit;
        kit.mailDate = "05/04/2026";
        kit.company.NoInvoiceAddress = true;
        for (int order = 4001; order <= 4012; ++order)
            kit.addOrder(order, "SL", order % 2 ? "VAR1" : "FLAT2", kit.mailDate);
        kit.billing.invoiceRun = nullptr;  // the invoice run itself, after the lines
        SmallDataDisk disk(kit);
        if (!disk.why().empty()) GTEST_SKIP() << disk.why();
        disk.fill(room);
        ui::SilentUserDialogs user;
        StartInvoices(kit.billing);
        bool full = false;
        for (const QString& text : user.messages()) {
            EXPECT_FALSE(text.contains('/') || text.contains(".jnl", Qt::CaseInsensitive))
                << text.toStdString();
            full = full || text.contains("The disk is full: ");
        }
        EXPECT_TRUE(full || room > 0);

        // With room again, the day's run bills each order once.
        disk.fill(1 << 30);
        ui::SilentUserDialogs again;
        StartInvoices(kit.billing);
        const std::set<int> recorded = billing::LedgerInvoiceNumbers(kit.data->tbInvoices);
        for (int order = 4001; order <= 4012; ++order) {
            const std::vector<TDetailLine> lines = kit.linesOf(order);
            ASSERT_EQ(lines.size(), 1u) << order;
            EXPECT_EQ(recorded.count(lines[0].InvNo), 1u) << order;
        }
    }
}

// On a disk that can only be read the run stops before anything, naming the lines' table, not
// a folder of this machine.
TEST(BatchLiensTest, ADiskThatCanOnlyBeReadStopsTheRunNamingTheTable) {
    BillingKit kit;
    kit.mailDate = "05/04/2026";
    kit.addOrder(4001, "SL", "VAR1", kit.mailDate);
    SmallDataDisk disk(kit);
    if (!disk.why().empty()) GTEST_SKIP() << disk.why();
    disk.readOnly();
    ui::SilentUserDialogs user;
    StartInvoices(kit.billing);
    ASSERT_FALSE(user.messages().isEmpty());
    for (const QString& text : user.messages())
        EXPECT_FALSE(text.contains('/')) << text.toStdString();
    EXPECT_TRUE(user.messages().back().endsWith("Access denied to file detail.DBF"))
        << user.messages().back().toStdString();
    EXPECT_EQ(kit.invoiceRuns, 0);
}

// A customer row that another workstation holds keeps its count, not the line: the line is
// written and billed, and the box says the count was not raised and why.
TEST(BatchLiensTest, ACountNotRaisedIsSaidAsSuchAndTheLineStands) {
    BillingKit kit;
    kit.mailDate = "05/05/2026";
    kit.addOrder(4501, "SL", "VAR1", kit.mailDate);
    RecordLockHolder other(kit.ws.dataFolder(), "CUSTOMER.DBF", "CUSTOMER.CDX", [](TXbDataSet& ds) {
        return ds.Locate("CUSCODE", Variant(std::string("VAR1")), 0);
    });
    ASSERT_TRUE(other.holding());
    kit.dialogs.expectMessage(MessageKind::Information,
                              "The invoice line was written and will be billed, but the "
                              "customer's lien count was not raised, for Order: 4501\r\n\r\n"
                              "Record is locked by another user");
    StartInvoices(kit.billing);
    other.release();
    ASSERT_EQ(kit.linesOf(4501).size(), 1u);
    EXPECT_EQ(kit.invoiceRuns, 1);
    EXPECT_EQ(kit.customerColumn("VAR1", "COUNT"), "5");
}

// The data folder moved away and another folder put under its name while the program runs:
// before Batch Liens reopens the tables, or while the run asks for its date. Nothing is done
// in the folder that has the name now; the run's lines are in the folder the program opened;
// the user is told and the program asked to stop.
TEST(BatchLiensTest, ADataFolderMovedAndReplacedGetsNothingAndIsSaid) {
    for (const bool whileAsked : {false, true}) {
        SCOPED_TRACE(whileAsked ? "while the run asks for its date" : "before the run");
        BillingKit kit;
        kit.addOrder(4501, "SL", "VAR1", "05/11/2026");
        addParties(kit, 4501, Mix::RRLcertI);
        kit.mailDate = "05/11/2026";
        int stops = 0;
        int shownAtStop = -1;
        kit.data->onFolderMoved = [&] {
            ++stops;
            shownAtStop = static_cast<int>(kit.dialogs.shown().size());
        };
        const std::string folder = std::filesystem::path(kit.ws.dataFolder()).parent_path();
        const auto move = [&folder] {
            ASSERT_EQ(std::rename(folder.c_str(), (folder + ".moved").c_str()), 0);
            ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
        };
        if (whileAsked) {
            const auto ask = kit.billing.askRequest;
            kit.billing.askRequest = [&move, ask] {
                move();
                return ask();
            };
        } else {
            move();
        }
        kit.dialogs.expectMessage(
            MessageKind::Error,
            "The data folder Q:\\Voskard is no longer the folder this program opened: another "
            "folder has that name now, so the one opened was moved or removed. Nothing was done "
            "in the folder now named Q:\\Voskard. The program stops; start it again.");
        {
            // As the program runs it: its boxes wait for the run's end, and the program is asked
            // to stop only once the word was shown.
            const ui::HeldMessages run;
            StartInvoices(kit.billing);
            EXPECT_EQ(stops, 0);
        }
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(shownAtStop, 1);
        EXPECT_TRUE(std::filesystem::is_empty(folder));
        EXPECT_EQ(kit.invoiceRuns, whileAsked ? 1 : 0);
        EXPECT_EQ(storedRecords(folder + ".moved/detail.DBF").size(), whileAsked ? 1u : 0u);
    }
}

}  // namespace batch_liens_test
