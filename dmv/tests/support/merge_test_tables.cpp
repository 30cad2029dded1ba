/*
 * Seeds a merge test's data folder and flattens what a merge wrote into strings that tests can
 * compare. The readers walk the data module's tables in physical record order and join trimmed
 * columns with "|", so one string holds one row. orderRow lifts the single-order filter only while
 * it looks up the order. expectStampOnlyWithRecord reruns a merge in a new folder for each write
 * number, makes that write fail, and checks that the order's stamp appears exactly when KSR.DBF
 * got a row. OrderLockHolder points the record-lock child process at the JOB.DBF row of one order.
 */
#include "support/merge_test_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/data_module.h"
#include "data/order.h"
#include "data/record_fields.h"
#include "data/rli.h"
#include "platform/ui/silent_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "xb_fault.h"

namespace {

// Puts "|" only between parts, so {"1", "A", ""} gives "1|A|" and an empty list gives "".
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "|" : "") + parts[i];
    return out;
}

// Any date below 1.0 counts as unset and gives "", so an empty column and a zero date compare
// equal.
std::string dateKey(TXbDataSet& ds, const std::string& column) {
    const TDateTime d = rec::date(ds, column);
    return d < 1.0 ? "" : dates::FormatDateTime("yyyymmdd", d);
}

// Walks the dataset in record order, its tag put back afterwards.
template <class Row>
void inRecordOrder(TXbDataSet& ds, Row&& row) {
    // An empty index name walks rows in physical order; restoring the tag afterwards keeps the
    // screens' ordering intact.
    const std::string tag = ds.IndexName();
    ds.SetIndexName("");
    for (ds.First(); !ds.Eof(); ds.Next()) row();
    ds.SetIndexName(tag);
}

}  // namespace

// InsertNew reporting false means the order number is already taken, so the test fails loudly
// instead of building on a half-seeded folder.
void insertOrders(const std::vector<OrderSeed>& orders) {
    for (const OrderSeed& s : orders) {
        TOrder o;
        o.Clear();
        o.Order = s.order;
        o.Hold = s.hold;
        o.State = s.state;
        o.Exp = s.exp;
        o.Body = s.body;
        o.Lic = s.lic;
        o.Request = s.request;
        if (!o.InsertNew()) throw std::runtime_error("order exists");
    }
}

// The InsertNew result is not checked, unlike insertOrders.
void insertPartyRow(int order, const std::string& control, const std::string& type,
                    const std::string& name) {
    TRli r;
    r.Order = order;
    r.Control = control;
    r.Type = type;
    r.Name = name;
    r.InsertNew();
}

std::vector<std::string> partyRows(TMyDataModule& dm) {
    std::vector<std::string> rows;
    TXbDataSet& ds = dm.tbRLI;
    inRecordOrder(ds, [&] {
        // ORDER goes first as an integer, followed by eight trimmed text columns, for nine fields
        // per row.
        std::vector<std::string> f{std::to_string(rec::integer(ds, "ORDER"))};
        for (const char* c :
             {"CONTROL", "TYPE", "NAME", "NAME2", "ADDRESS", "CITY", "STATE", "ZIP"})
            f.push_back(rec::trimmed(ds, c));
        rows.push_back(joined(f));
    });
    return rows;
}

std::vector<std::string> ksrRows(TMyDataModule& dm, std::vector<std::string>* data) {
    std::vector<std::string> rows;
    TXbDataSet& ds = dm.tbKSRs;
    inRecordOrder(ds, [&] {
        rows.push_back(
            joined({std::to_string(rec::integer(ds, "ORDER")), rec::trimmed(ds, "CONTROL"),
                    std::to_string(rec::integer(ds, "D_LINES")), dateKey(ds, "K_DATE"),
                    rec::flag(ds, "FIRST") ? "T" : "F"}));
        // DATA is collected only when the caller passes a vector, in the same order as the
        // returned rows.
        if (data) data->push_back(rec::text(ds, "DATA"));
    });
    return rows;
}

std::string orderRow(TMyDataModule& dm, int order) {
    TXbDataSet& ds = dm.tbSingleOrder;
    // The screens may leave a filter that hides the order, so it is lifted for the Locate and put
    // back afterwards.
    const bool filtered = ds.Filtered();
    ds.SetFiltered(false);
    if (!ds.Locate("ORDER", Variant(order), 0)) return "missing";
    std::vector<std::string> f{rec::trimmed(ds, "HOLD"), rec::trimmed(ds, "REQNO"),
                               std::to_string(rec::integer(ds, "RERUN")), dateKey(ds, "EXPDATE"),
                               dateKey(ds, "EXP")};
    for (const char* c : {"BODY", "LIC", "VIN"}) f.push_back(rec::trimmed(ds, c));
    f.push_back(std::to_string(rec::integer(ds, "YEAR")));
    for (const char* c : {"MAKE", "STATE", "TSTATUS", "COMMENTS"}) f.push_back(rec::trimmed(ds, c));
    ds.SetFiltered(filtered);
    return joined(f);
}

void writeBytes(const std::string& file, const std::string& text) {
    // Binary mode with truncation writes `text` exactly, CR LF included, over any earlier content.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string() + (e.is_directory() ? "/" : ""));
    // Sorted because directory iteration order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

OrderLockHolder::OrderLockHolder(const std::string& folder, int order)
    : RecordLockHolder(folder, "JOB.DBF", "JOB.CDX",
                       [order](TXbDataSet& ds) { return ds.Locate("ORDER", Variant(order), 0); }) {}

void expectStampOnlyWithRecord(
    int order, const std::string& control,
    const std::function<void(DataFolderFixture&, TMyDataModule&)>& merge) {
    bool passedTheLastWrite = false;
    // A run with n = k makes the merge's k-th write fail. The loop ends after the first run in
    // which no write failed, meaning the merge made fewer than n writes.
    for (int64_t n = 1; !passedTheLastWrite; ++n) {
        SCOPED_TRACE(n);
        DataFolderFixture ws;
        ui::SilentUserDialogs user;  // each failure has its own message
        std::unique_ptr<TMyDataModule> dm = ws.openModule();
        insertOrders({{order, "SL", "CA"}});
        TXbDataSet& orders = dm->tbSingleOrder;
        auto dates = [&] {
            orders.Locate("ORDER", Variant(order), 0);
            return rec::text(orders, "EXP") + "|" + rec::text(orders, "EXPDATE");
        };
        // Called only to put the cursor on the order, so the following edit changes that row.
        dates();
        rec::editAndPost(orders, false, [&] {
            rec::putText(orders, "EXP", "");
            rec::putText(orders, "EXPDATE", "");
        });
        ASSERT_EQ(dates(), "|");
        xbfault::SetPlan({xbfault::kWrite, n, xbfault::Action::Fail});
        merge(ws, *dm);
        // Fired() returning false means the merge never reached its n-th write, so this run
        // completed without a failure.
        passedTheLastWrite = !xbfault::Fired();
        // The plan is cleared before the checks, so that the reads and later tests run without the
        // fault.
        xbfault::ClearPlan();
        const bool stored = ksrRows(*dm).size() == 1;
        const std::string row = orderRow(*dm, order);
        const std::string stamped = "SL|" + control + "|1";
        // With a KSR row, the order must begin "SL|<control>|1" (HOLD, REQNO, RERUN). Without one,
        // its first six characters must read "SL||0|": no request number and RERUN 0.
        EXPECT_EQ(row.substr(0, stored ? stamped.size() : 6), stored ? stamped : "SL||0|") << row;
        if (!stored) {
            EXPECT_EQ(dates(), "|");
            // Each party row must contain a field that is exactly "D".
            for (const std::string& p : partyRows(*dm))
                EXPECT_NE(p.find("|D|"), std::string::npos) << p;
        }
        // Caps the loop at 199 runs, so a merge that keeps writing cannot loop forever.
        ASSERT_LT(n, 200);
    }
}
