// Several workstations drawing order numbers at once from one CONTROL.DBF: every number is
// drawn once, none that JOB.DBF already holds, and the counter ends at the highest.
#include "data/order_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_folder_maker.h"
#include "data/record_fields.h"
#include "data/table_dictionary.h"
#include "support/stress.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dataset.h"

namespace order_numbers_test {

namespace {

// Opens a data set on a table in `folder`; when an index file is named, it is attached and the tag
// named JB is chosen as the active order before the open.
void openTable(TXbDataSet& ds, const std::string& folder, const std::string& table,
               const std::string& index) {
    ds.SetDatabaseName(folder);
    ds.SetTableName(table);
    if (!index.empty()) {
        ds.SetIndexFiles({index});
        ds.SetIndexName("JB");
    }
    ds.Open();
}

// CONTROL.DBF at 1000 and JOB.DBF holding the orders `taken`.
std::string makeFolder(const std::vector<int>& taken) {
    // The folder ends in a slash because the report files are named by plain concatenation, as in
    // folder + "drawn0".
    const std::string folder = MakeTempFolder("order-numbers") + "/";
    datadict::CreateTableFile(*datadict::findTable("CONTROL.DBF"), folder);
    datadict::CreateTableFile(*datadict::findTable("JOB.DBF"), folder);
    datadict::CreateIndexFile(*datadict::findTable("JOB.DBF"), folder);
    TXbDataSet control, orders;
    openTable(control, folder, "CONTROL.DBF", "");
    // CONTROL.DBF gets one row whose ORDER starts at 1000; the draws move this counter on, and the
    // test later reads it back from the first record.
    control.Append();
    rec::putInteger(control, "ORDER", 1000);
    control.Post();
    openTable(orders, folder, "JOB.DBF", "JOB.CDX");
    for (int n : taken) {
        orders.Append();
        rec::putInteger(orders, "ORDER", n);
        orders.Post();
    }
    return folder;
}

// Runs inside a child process, so it opens its own data sets rather than sharing the parent's
// handles. It draws `count` numbers and writes them one per line to `report`, which the parent
// reads once every child has ended.
void drawNumbers(const std::string& folder, int count, const std::string& report) {
    TXbDataSet control, orders;
    openTable(control, folder, "CONTROL.DBF", "");
    openTable(orders, folder, "JOB.DBF", "JOB.CDX");
    std::ostringstream out;
    for (int i = 0; i < count; ++i) out << ordernumbers::DrawNext(control, orders) << "\n";
    WriteBytes(report, out.str());
}

TEST(StressOrderNumbers, ProcessesDrawingAtOnceNeverShareANumberNorTakeAnOrdersNumber) {
    // Each of these lies inside the drawn range (at least 1001 to 1085), so every process must
    // step over them.
    const std::vector<int> taken = {1001, 1002, 1003, 1010, 1050};
    // Each run gets a fresh folder, so the counter starts again at 1000 for both two and eight
    // processes.
    for (int processes : {2, 8}) {
        SCOPED_TRACE(processes);
        const int draws = 40 * StressScale();
        const std::string folder = makeFolder(taken);
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p)
            children.push_back(RunChild(
                [&, p] { drawNumbers(folder, draws, folder + "drawn" + std::to_string(p)); }));
        for (pid_t pid : children) ASSERT_TRUE(ChildSucceeded(pid));

        std::set<int> drawn;
        for (int p = 0; p < processes; ++p) {
            std::istringstream in(ReadBytes(folder + "drawn" + std::to_string(p)));
            int previous = 0;
            // `previous` takes each number after its checks, so each one must be strictly above
            // the one this process drew before it.
            for (int n; in >> n; previous = n) {
                EXPECT_GT(n, previous) << "a process's numbers rise";
                EXPECT_TRUE(drawn.insert(n).second) << n << " drawn twice";
                EXPECT_EQ(std::count(taken.begin(), taken.end(), n), 0) << n << " is an order";
            }
        }
        const int total = processes * draws;
        ASSERT_EQ(static_cast<int>(drawn.size()), total);
        // No gaps: the numbers are 1001 on, less the ones orders hold.
        const int highest = 1000 + total + static_cast<int>(taken.size());
        // With scale 1 and two processes, 80 draws plus the five skipped orders end at 1000 + 80 +
        // 5 = 1085; with eight processes, 320 draws end at 1325.
        EXPECT_EQ(*drawn.rbegin(), highest);

        TXbDataSet control;
        openTable(control, folder, "CONTROL.DBF", "");
        control.First();
        EXPECT_EQ(rec::integer(control, "ORDER"), highest);
    }
}

}  // namespace

}  // namespace order_numbers_test
