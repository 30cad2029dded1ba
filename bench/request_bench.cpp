// Usage: request_bench [unused] [folder]
// A data folder of 100,000 orders with every index file kept, 1,000 of them waiting for an RR
// request and 1,000 more (printed ones) for an SRS request; then one RR run and one SRS run.
// Prints "<op> <ms>".

#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench_common.h"
#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "data/table_dictionary.h"
#include "dmv/transmit_commands.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/silent_user_dialogs.h"
#include "xb_field.h"

namespace {

// The order count is fixed here, so the first argument is never read.
constexpr int kOrders = 100000;
constexpr int kCustomers = 200;

// The code wraps at kCustomers and is not padded: 7 gives "C7", and order 1234 gives "C34".
std::string customerCode(int i) { return "C" + std::to_string(i % kCustomers); }

// Rows are written straight into the table files, and each compound index is built only after its
// table is full.
void fillTables(const std::string& data) {
    {
        GSO_dBaseFld customers(data + "CUSTOMER.DBF", true, true);
        for (int i = 0; i < kCustomers; ++i) {
            customers.BlankRecord();
            customers.PutRaw("CUSCODE", customerCode(i));
            customers.PutRaw("CNAME", "CUSTOMER " + BenchKeyName(i));
            customers.AppendRecord();
        }
    }
    {
        GSO_dBaseFld job(data + "JOB.DBF", true, true);
        for (int i = 1; i <= kOrders; ++i) {
            // Remainders 0 and 50 of each hundred give 1,000 waiting orders each out of 100,000.
            // Only the 50s get FORM1 set, so they are the printed half.
            const bool waiting = i % 100 == 0 || i % 100 == 50;
            job.BlankRecord();
            job.PutNumber("ORDER", i);
            job.PutRaw("HOLD", waiting ? "SL" : "CL");
            job.PutRaw("LIC", "P" + std::to_string(i));
            job.PutRaw("VIN", BenchKeyName(i));
            job.PutRaw("CUSTOMER", customerCode(i));
            job.PutLogical("FORM1", i % 100 == 50);
            job.AppendRecord();
        }
    }
    for (const char* table : {"JOB.DBF", "CUSTOMER.DBF"})
        datadict::CreateIndexFile(*datadict::findTable(table), data);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = BenchFolder(argc, argv, "request_bench_");
    ui::SilentUserDialogs user;
    // Drive Q is mapped to the bench folder, so the Q: paths in the settings file below resolve
    // inside it.
    paths::setDriveRoot('Q', folder);
    const std::string data = folder + "/Voskard/";
    // The data and RR folders are removed and made again, so each run starts from empty tables and
    // an empty vendor folder.
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(folder + "/RR");
    std::filesystem::create_directories(folder + "/RR");
    datadict::MakeDataFolder(data);
    {
        BenchTimer t{"fill_tables"};
        fillTables(data);
    }
    const std::string ini = folder + "/Claimdesk.INI";
    std::ofstream(ini)
        << "[Database]\r\nDrive=Q\r\nPath=\\Voskard\r\n[Vendor]\r\nFolder=Q:\\RR\r\n";
    TMyDataModule dm(ini);
    dm.tbCompany.First();
    dm.tbCompany.Edit();
    dm.tbCompany.FieldByName("CST").SetAsString("ABC");
    dm.tbCompany.Post();

    RunDisplay display;
    const TransmitContext ctx{dm, ini, "BENCH", display, dmvx::systemClock(), {}};
    {
        BenchTimer t{"create_rr"};
        CreateRecordsResearchFile(ctx);
    }
    // The last message the silent dialogs received goes to stderr, which leaves stdout to the
    // "<op> <ms>" lines alone.
    std::fprintf(stderr, "%s\n", user.messages().last().toStdString().c_str());
    {
        BenchTimer t{"create_srs"};
        CreateSRSFile(ctx);
    }
    std::fprintf(stderr, "%s\n", user.messages().last().toStdString().c_str());
    return 0;
}
