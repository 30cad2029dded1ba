// Backup and restore of a data folder holding N orders (JOB.DBF with its index file), against
// `zip -r` and `unzip` on the same folder in the same run. Each is run three times and the
// fastest of each printed as "<operation> <milliseconds>".
// Usage: backup_bench [N] [folder]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/backup/backup_writer.h"
#include "app/backup/exclusive_files.h"
#include "app/backup/restore_archive.h"
#include "app/backup/table_files.h"
#include "bench/bench_common.h"
#include "data/data_folder_maker.h"
#include "xb_dataset.h"

namespace {

namespace fs = std::filesystem;

// Appends n orders to JOB.DBF and its index, opened exclusively. Fields cycle with i; for example,
// i = 7 gives order 1007, HOLD "SL" (7 % 3 is 1), MAKE "TOYOTA" (7 % 5 is 2) and COLOR "BLUE" (7 %
// 6 is 1). Every third order gets "LV".
void fillOrders(const std::string& folder, int n) {
    TXbDataSet ds;
    ds.SetDatabaseName(folder);
    ds.SetTableName("JOB.DBF");
    ds.SetIndexFiles({"JOB.CDX"});
    ds.SetExclusive(true);
    ds.Open();
    static const char* const makes[] = {"FORD", "CHEVROLET", "TOYOTA", "HONDA", "DODGE"};
    static const char* const colors[] = {"RED", "BLUE", "WHITE", "BLACK", "SILVER", "GREEN"};
    for (int i = 1; i <= n; ++i) {
        ds.Append();
        ds.FieldByName("ORDER").SetAsInteger(1000 + i);
        ds.FieldByName("HOLD").SetAsString(i % 3 ? "SL" : "LV");
        ds.FieldByName("CUSTOMER").SetAsString("C" + std::to_string(i % 431));
        ds.FieldByName("VIN").SetAsString(BenchKeyName(i) + BenchKeyName(i * 7).substr(3));
        ds.FieldByName("LIC").SetAsString(BenchKeyName(i * 13).substr(4));
        ds.FieldByName("MAKE").SetAsString(makes[i % 5]);
        ds.FieldByName("COLOR").SetAsString(colors[i % 6]);
        ds.FieldByName("INSTR").SetAsString("Stored at lot " + std::to_string(i % 97) +
                                            ", release on payment " + BenchKeyName(i));
        ds.FieldByName("COMMENTS")
            .SetAsString("Owner notified " + std::to_string(i % 28 + 1) + " days after tow");
        ds.FieldByName("REG42").SetAsString(BenchKeyName(i * 3).substr(1));
        ds.Post();
    }
    ds.Close();
}

// Runs `program` with `args` in `folder` and waits for it; false when it fails.
bool runIn(const std::string& folder, const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The child changes to `folder` and runs args[0], looked up on PATH; exit code 127 marks a
        // failed chdir or exec.
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal, or one exiting with a nonzero status, counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double millis(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

uint64_t folderBytes(const std::string& folder) {
    uint64_t total = 0;
    // Sizes only the files listTableFiles reports, joined to `folder` directly, so `folder` needs
    // its trailing slash.
    for (const std::string& name : backup::listTableFiles(folder))
        total += fs::file_size(folder + name);
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for non-numeric text, and then no orders are written.
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const std::string root = BenchFolder(argc, argv, "backup_bench_");
    const std::string folder = root + "/data/";
    const std::string ours = root + "/backup.zip";
    const std::string theirs = root + "/zip-r.zip";
    // Leftovers are removed first, so the fill starts in an empty folder and zip does not add to
    // an existing archive.
    fs::remove_all(folder);
    fs::remove(ours);
    fs::remove(theirs);
    datadict::MakeDataFolder(folder);
    {
        BenchTimer t{"fill-orders"};
        fillOrders(folder, n);
    }
    std::printf("folder-mb %.1f\n", static_cast<double>(folderBytes(folder)) / 1e6);

    // Each timing starts huge, so the first round always replaces it; the minimum of three rounds
    // is printed.
    double backupMs = 1e300, zipMs = 1e300, restoreMs = 1e300, unzipMs = 1e300;
    for (int round = 0; round < 3; ++round) {
        // As the dialog backs up: every table judged as a restore would judge it.
        backupMs = std::min(backupMs, millis([&] {
                                std::vector<backup::RefusedFile> refused;
                                const std::vector<std::string> names =
                                    backup::listTableFiles(folder, nullptr, &refused);
                                backup::ExclusiveFiles files(folder, names, refused, {});
                                // Exit code 3 marks a table refused for backup, separate from code
                                // 2, which marks a failed external tool.
                                if (!refused.empty()) std::exit(3);
                                backup::writeBackupArchive(files, ours, {});
                            }));
        // zip -r adds to an existing archive, so the previous round's archive is removed before
        // each run.
        fs::remove(theirs);
        zipMs = std::min(zipMs, millis([&] {
                             if (!runIn(folder, {"zip", "-q", "-r", theirs, "."})) std::exit(2);
                         }));
        restoreMs =
            std::min(restoreMs, millis([&] {
                         backup::RestoreArchive archive(ours, folder);
                         // The folder's current table files stay held while the archive just
                         // written is staged and committed over them.
                         backup::ExclusiveFiles files(folder, backup::listTableFiles(folder));
                         archive.stage({});
                         archive.commit();
                     }));
        unzipMs = std::min(unzipMs, millis([&] {
                               // -o overwrites without asking, so unzip runs unattended over the
                               // files the restore just wrote.
                               if (!runIn(folder, {"unzip", "-q", "-o", theirs, "-d", folder}))
                                   std::exit(2);
                           }));
    }
    std::printf("backup %.1f\nzip-r %.1f\nrestore %.1f\nunzip %.1f\n", backupMs, zipMs, restoreMs,
                unzipMs);
    // Deletes the data folder and both archives with the bench root.
    fs::remove_all(root);
    return 0;
}
