// Usage: dmv_merge_bench [answers] [folder]
// A data folder of 100,000 orders and 250,000 parties with every index file kept; then one SRS
// answer file and one RR response of `answers` answers (three parties each) are merged.
// Prints "<op> <ms>" and the milliseconds per answer.

#include <QString>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench_data_folder.h"
#include "data/data_folder_maker.h"
#include "data/data_module.h"
#include "data/table_dictionary.h"
#include "dmv/rr_merge.h"
#include "dmv/srs_merge.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/silent_user_dialogs.h"
#include "xb_field.h"

namespace {

constexpr int kOrders = 100000;
constexpr int kParties = 250000;

// JOB gets orders 1..100000 with VIN BenchKeyName(i). RPI gets 250000 parties, where ORDER = 1 +
// (i-1)*2/5 gives orders 3 and 2 parties in turn: i=1..3 go to order 1, i=4..5 to order 2, and
// i=250000 to order 100000.
void fillTables(const std::string& data) {
    {
        GSO_dBaseFld job(data + "JOB.DBF", true, true);
        for (int i = 1; i <= kOrders; ++i) {
            job.BlankRecord();
            job.PutNumber("ORDER", i);
            job.PutRaw("HOLD", i % 2 ? "SL" : "LL");
            job.PutRaw("STATE", "CA");
            job.PutRaw("VIN", BenchKeyName(i));
            job.AppendRecord();
        }
    }
    {
        GSO_dBaseFld rpi(data + "RPI.DBF", true, true);
        for (int i = 1; i <= kParties; ++i) {
            rpi.BlankRecord();
            rpi.PutNumber("RECNO", i);
            rpi.PutNumber("ORDER", 1 + (i - 1) * 2 / 5);
            rpi.PutRaw("CONTROL", "OLD");
            rpi.PutRaw("TYPE", "R");
            rpi.PutRaw("NAME", BenchKeyName(i));
            rpi.AppendRecord();
        }
    }
    // The index files are built once from the data dictionary, after all rows are in.
    for (const char* table : {"JOB.DBF", "RPI.DBF"})
        datadict::CreateIndexFile(*datadict::findTable(table), data);
}

// Builds one space-padded line of 132 characters ending in CRLF. The control number starts in
// column 1, the two-letter code sits in columns 7-8, and each field is written at its 1-based
// column, so {15,"121526"} fills columns 15-20.
std::string line132(const std::string& control, const char* code,
                    std::initializer_list<std::pair<int, std::string>> fields) {
    std::string l(132, ' ');
    l.replace(0, control.size(), control);
    l.replace(6, 2, code);
    for (const auto& [column, text] : fields) l.replace(column - 1, text.size(), text);
    return l + "\r\n";
}

// Order of answer i: spread over the table.
int orderOf(int i, int salt) { return 1 + static_cast<int>((i * 7919LL + salt) % kOrders); }

// Each answer is seven lines that share a six-digit control number such as 000042. The IR line
// carries the answer's order at column 67.
std::string srsFile(int answers) {
    std::string text;
    for (int i = 0; i < answers; ++i) {
        char control[16];
        std::snprintf(control, sizeof control, "%06d", i);
        const std::string c = control, order = std::to_string(orderOf(i, 11));
        text += line132(c, "IR", {{15, "121526"}, {67, order}});
        text += line132(c, "A1",
                        {{9, "7ABC123"},
                         {24, "270630"},
                         {34, "93721"},
                         {49, "03"},
                         {79, "1HGCM82633A004352"},
                         {109, "SD"},
                         {121, "HONDA"}});
        text += line132(c, "A2", {{9, "JANE DOE"}, {69, "FRESNO"}});
        text += line132(c, "B1", {{33, "123 MAIN ST"}});
        text += line132(c, "D1", {{17, "FIRST BANK"}, {77, "SACRAMENTO"}});
        text += line132(c, "D2", {{9, "PO BOX 1"}, {79, "95814"}});
        text += line132(c, "J1", {{29, "ACME AUTO"}, {59, "77 FIRST ST"}, {89, "MADERA"}});
    }
    return text;
}

// Each answer is one block from DATE OF RESPONSE to DONE. The SEQ line holds R, the six-digit
// answer number and its order. Salt 5003 points it at different orders than the SRS file's salt
// 11.
std::string rrFile(int answers) {
    std::string text;
    for (int i = 0; i < answers; ++i) {
        char seq[64];
        std::snprintf(seq, sizeof seq, "SEQ:R%06d     %d", i, orderOf(i, 5003));
        text += std::string("DATE OF RESPONSE:12/10/26         INQ00000000000001\n") + seq + "\n";
        text += "EXP:06/30/27      ABC1234       26      TOYOTA           SD\n";
        text +=
            "VIN:JT2BG22K1Y0123456\nR/O:JOHN SMITH\nR/O1:123 MAIN ST\n"
            "R/OCITY:FRESNO, CA 93721\nL/O:FIRST BANK\nL/O1:PO BOX 1\n"
            "L/OCITY:SACRAMENTO, CA 95814\nJ1:BUYER:ACME AUTO                     77 FIRST ST\n"
            "J5:     MADERA CA\nE1: NO STOPS\nDONE\n";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int answers = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::string folder = BenchFolder(argc, argv, "dmv_merge_bench_");
    ui::SilentUserDialogs user;
    const std::string ini = makeBenchDataFolder(folder, fillTables);
    const std::string data = folder + "/Voskard/";
    // The data module opens the data folder named by the settings file.
    TMyDataModule dm(ini);

    // The answer file is written inside the data folder, and its path is passed as MergeDate.
    const std::string answersFile = data + "A0613.ABC";
    std::ofstream(answersFile, std::ios::binary) << srsFile(answers);
    double srsMs = 0, rrMs = 0;
    {
        SrsMergeOptions o;
        o.MergeDate = answersFile;
        o.MergeDmvData = true;
        const auto start = std::chrono::steady_clock::now();
        // Run returns the count of answers stored. A shortfall is reported on stderr, but the
        // timings are printed anyway.
        const int stored = SrsMerge(dm, o).Run();
        srsMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        if (stored != answers) std::fprintf(stderr, "merge_srs stored %d\n", stored);
    }
    const std::string response = folder + "/RESPONSE.MVR";
    std::ofstream(response, std::ios::binary) << rrFile(answers);
    {
        RrMergeOptions o;
        o.ResponseFile = response;
        // The RR merge is given an archive folder under the run folder.
        o.ArchiveFolder = folder + "/archive";
        o.MergeDmvData = true;
        const auto start = std::chrono::steady_clock::now();
        const int stored = RrMerge(dm, o).Run();
        rrMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count();
        if (stored != answers) std::fprintf(stderr, "merge_rr stored %d\n", stored);
    }
    // The per-answer figures divide each total by `answers`, the count the files were built with.
    std::printf(
        "merge_srs %.1f\nmerge_rr %.1f\nmerge_srs_per_answer %.2f\nmerge_rr_per_answer %.2f\n",
        srsMs, rrMs, srsMs / answers, rrMs / answers);
    return 0;
}
