#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/xbase_dump.h"
#include "xb_dbsy.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_journal.h"
#include "xb_swap.h"

namespace planted_files_test {

// Files planted in the data folder by anyone who can write there: swap records and journal
// records that name files outside the table's own (absolute, "../", a link, another table's
// index, a case twin, one too large to read), and links in place of the journal and of the file
// that keeps what was set aside. Whatever they say, no file outside the table's own changes and
// nothing is read or written through a link; each record is reported once and kept.

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every entry of the folder but the journal and what was set aside: its kind and bytes.
std::map<std::string, std::string> entries(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("fox5.jnl", 0) == 0) continue;  // the journal and what was set aside
        out[name] = e.is_symlink() ? "link " + fs::read_symlink(e.path()).string()
                                   : readFile(e.path().string());
    }
    return out;
}

// Opens the table for writing as the program does and appends a row; the notices given.
std::vector<std::string> openAndAppend(const std::string& dbf) {
    std::vector<std::string> notices;
    xbSetJournalNotice([&](const std::string& text) { notices.push_back(text); });
    try {
        GSO_dBHandler t(dbf, true, true);
        t.BlankRecord();
        t.PutText("NAME", "after");
        t.AppendRecord();
    } catch (...) {
        xbSetJournalNotice(nullptr);
        throw;
    }
    xbSetJournalNotice(nullptr);
    return notices;
}

// A journal record that puts "XXXX" at offset 1 of each named file, as a writer that had the
// file numbered `identity` open would leave it; the pages match the files as they lie.
std::string journalRecord(const std::string& dir,
                          const std::vector<std::pair<std::string, uint64_t>>& files) {
    std::string record;
    XbJournalWriter writer(record, dir);
    for (const auto& [name, identity] : files) {
        const std::string path = name[0] == '/' ? name : dir + "/" + name;
        writer.File(path, identity);
        const std::string now = readFile(path) + "?????";
        std::memcpy(writer.Piece(1, 4, now.data() + 1), "XXXX", 4);
        writer.EndFile(-1, 5);
    }
    writer.Finish();
    return record;
}

std::string swapRecord(char state, const std::string& staged, const std::string& original) {
    return std::string("XBSWAP 1\n") + state + "\n" + staged + "\t" + original + "\nEND\n";
}

// One that also records the files' numbers.
std::string swapRecord(char state, const std::string& staged, const std::string& original,
                       uint64_t originalNumber, uint64_t stagedNumber) {
    char ids[40];
    std::snprintf(ids, sizeof ids, "\t%016llx\t%016llx",
                  static_cast<unsigned long long>(originalNumber),
                  static_cast<unsigned long long>(stagedNumber));
    return std::string("XBSWAP 2\n") + state + "\n" + staged + "\t" + original + ids + "\nEND\n";
}

TEST(PlantedFiles, CraftedRecordsChangeNoFileAndEachIsKept) {
    const std::string base = MakeTempFolder("planted-records");
    const std::string dir = base + "/data", outside = base + "/outside";
    fs::create_directories(dir);
    fs::create_directories(outside);
    const std::string victim = outside + "/notes.txt";
    const std::string dbf = CopyFoxFixture("fox5", dir);
    fs::copy_file(dbf, dir + "/FOX5.DBF");  // a case twin
    fs::copy_file(dbf, dir + "/other.dbf");
    fs::copy_file(dir + "/fox5.cdx", dir + "/other.cdx");  // another table's index
    fs::create_symlink(victim, dir + "/link.ndx");
    const uint64_t table = FileNumber(dbf), index = FileNumber(dir + "/fox5.cdx");
    writeFile(victim, "precious text");
    // Fresh-looking staged names: one a link out of the folder, one a file with other bytes.
    fs::create_symlink(victim, dir + "/aaaaaaaa.dbf");
    writeFile(dir + "/bbbbbbbb.dbf", "planted table");

    const struct Case {
        const char* label;
        std::string record;
    } cases[] = {
        {"journal: an absolute path", journalRecord(dir, {{"fox5.dbf", table}, {victim, 1}})},
        {"journal: out through ../",
         journalRecord(dir, {{"fox5.dbf", table}, {dir + "/../outside/notes.txt", 1}})},
        {"journal: a link", journalRecord(dir, {{"fox5.dbf", table}, {"link.ndx", 1}})},
        {"journal: another table's index",
         journalRecord(dir, {{"fox5.dbf", table}, {"other.cdx", index}})},
        {"journal: a case twin", journalRecord(dir, {{"FOX5.DBF", table}})},
        {"swap: an absolute staged name (rolled back: removed)",
         swapRecord('P', victim, "fox5.dbf")},
        {"swap: a staged name out through ../ (finished: moved in)",
         swapRecord('C', "../outside/notes.txt", "fox5.dbf")},
        {"swap: a staged link", swapRecord('C', "aaaaaaaa.dbf", "fox5.dbf")},
        {"swap: another table's file replaced", swapRecord('C', "bbbbbbbb.dbf", "other.dbf")},
        {"swap: a case twin replaced", swapRecord('C', "bbbbbbbb.dbf", "FOX5.DBF")},
        {"swap: another table's index removed", swapRecord('P', "other.cdx", "fox5.cdx")},
        {"swap: a staged name out through backslashes",
         swapRecord('C', "..\\outside\\notes.txt", "fox5.dbf")},
        {"swap: a staged name cut by a NUL",
         swapRecord('P', std::string("bbbbbbbb.dbf\0/../../outside/notes.txt", 37), "fox5.dbf")},
        {"swap: an original with a trailing dot", swapRecord('C', "bbbbbbbb.dbf", "fox5.dbf.")},
        // Files there before the record was written are none of its making.
        {"swap: a file older than the record removed", swapRecord('P', "bbbbbbbb.dbf", "fox5.dbf")},
        {"swap: a file older than the record moved in",
         swapRecord('C', "bbbbbbbb.dbf", "fox5.dbf")},
        {"swap: an index not named after the table, in an old record",
         swapRecord('P', "cccccccc.cdx", "other.cdx")},
        {"swap: another table's index by a wrong number",
         swapRecord('C', "bbbbbbbb.dbf", "other.cdx", index, FileNumber(dir + "/bbbbbbbb.dbf"))},
        {"swap: a staged file it did not complete",
         swapRecord('C', "bbbbbbbb.dbf", "fox5.dbf", table, FileNumber(dir + "/bbbbbbbb.dbf") + 1)},
        {"swap: written for another table file",
         swapRecord('P', "cccccccc.dbf", "fox5.dbf", table + 1, 0)},
        {"swap: an uncommitted record naming an older file",
         swapRecord('P', "bbbbbbbb.dbf", "fox5.dbf", table, 0)},
    };
    // Each record set aside is kept whole in a new file of its own.
    int kept = 0;
    const auto keptAs = [](int n) {
        return n == 1 ? std::string("fox5.jnl.bad") : "fox5.jnl." + std::to_string(n) + ".bad";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeFile(dir + "/fox5.jnl", c.record);
        auto before = entries(dir);
        const std::vector<std::string> notices = openAndAppend(dbf);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("fox5.dbf"), std::string::npos) << notices[0];
        EXPECT_EQ(readFile(victim), "precious text");
        auto after = entries(dir);
        // The append changed the table's own files only.
        for (const char* own : {"fox5.dbf", "fox5.fpt", "fox5.cdx"}) {
            before.erase(own);
            after.erase(own);
        }
        EXPECT_EQ(after, before);
        EXPECT_FALSE(fs::exists(dir + "/fox5.jnl"));
        const std::string aside = keptAs(++kept);
        EXPECT_NE(notices[0].find(aside), std::string::npos) << notices[0];
        EXPECT_EQ(readFile(dir + "/" + aside).rfind(c.record.substr(0, 40), 0), 0u);
        EXPECT_TRUE(openAndAppend(dbf).empty());  // reported once
    }

    // A record too large for the table's files is set aside by its head, never read whole: the
    // journal is renamed aside as it lies.
    std::string huge = journalRecord(dir, {{"fox5.dbf", table}});
    const uint32_t length = 3u << 30;
    std::memcpy(huge.data() + 8, &length, 4);
    writeFile(dir + "/fox5.jnl", huge);
    fs::resize_file(dir + "/fox5.jnl", length);
    const uint64_t journal = FileNumber(dir + "/fox5.jnl");
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> notices = openAndAppend(dbf);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("larger than"), std::string::npos) << notices[0];
    EXPECT_EQ(FileNumber(dir + "/" + keptAs(kept + 1)), journal);
    fs::remove_all(base);
}

// The most memory the process has held so far, in bytes.
uint64_t peakMemory() {
    struct rusage use;
    getrusage(RUSAGE_SELF, &use);
    return static_cast<uint64_t>(use.ru_maxrss) * 1024;
}

TEST(PlantedFiles, ARecordLongerThanItsJournalTakesNoMemoryForWhatIsNotThere) {
    const std::string dir = MakeTempFolder("planted-length");
    const std::string dbf = CopyFoxFixture("fox5", dir);
    // A large sparse file of an index's kind lifts the bound on what a record of the table may
    // need; the record itself, a few bytes on disk, declares a length of 1.5 GB.
    writeFile(dir + "/big.cdx", "");
    fs::resize_file(dir + "/big.cdx", uint64_t{1} << 30);
    std::string record = journalRecord(dir, {{"fox5.dbf", FileNumber(dbf)}});
    const uint32_t length = 3u << 29;
    std::memcpy(record.data() + 8, &length, 4);
    writeFile(dir + "/fox5.jnl", record);
    const int32_t rows = GSO_dBHandler(dbf, true, false).RecordCount();
    const uint64_t before = peakMemory();
    openAndAppend(dbf);
    EXPECT_LT(peakMemory() - before, uint64_t{256} << 20);
    EXPECT_EQ(GSO_dBHandler(dbf, true, false).RecordCount(), rows + 1);
    fs::remove_all(dir);
}

// A data folder with the table, beside a folder outside it that holds a file of the user's.
struct PlantedFolder {
    explicit PlantedFolder(const std::string& name)
        : base(MakeTempFolder(name)),
          dir(base + "/data"),
          outside(base + "/outside"),
          victim(outside + "/notes.txt") {
        fs::create_directories(dir);
        fs::create_directories(outside);
        dbf = CopyFoxFixture("fox5", dir);
        writeFile(victim, "precious text");
    }
    ~PlantedFolder() { fs::remove_all(base); }
    std::string base, dir, outside, victim, dbf;
};

TEST(PlantedFiles, NothingIsWrittenThroughALinkInPlaceOfTheJournal) {
    const PlantedFolder f("planted-links");
    const std::string &dir = f.dir, &outside = f.outside, &victim = f.victim, &dbf = f.dbf;

    // The journal a link to a file outside, or to none: the table is refused, naming it.
    for (const std::string& target : {victim, outside + "/made"}) {
        SCOPED_TRACE(target);
        fs::create_symlink(target, dir + "/fox5.jnl");
        try {
            openAndAppend(dbf);
            FAIL() << "written through the link";
        } catch (const EXbError& e) {
            EXPECT_EQ(std::string(e.what()), xbFormat(XbMsg::NotARegularFile, {dir + "/fox5.jnl"}));
        }
        EXPECT_EQ(readFile(victim), "precious text");
        EXPECT_FALSE(fs::exists(outside + "/made"));
        fs::remove(dir + "/fox5.jnl");
    }

    // What is set aside never goes through a link, symbolic or hard, to a file outside: it is
    // kept in a new file of its own.
    std::string record;
    {
        XbJournalWriter writer(record, dir);
        writer.File(dbf, 1);  // another file than the table's
        std::memcpy(writer.Piece(1, 4, "XXXX"), "YYYY", 4);
        writer.EndFile(-1, 5);
        writer.Finish();
    }
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        if (hard)
            fs::create_hard_link(victim, dir + "/fox5.jnl.bad");
        else
            fs::create_symlink(victim, dir + "/fox5.jnl.bad");
        writeFile(dir + "/fox5.jnl", record);
        const std::vector<std::string> notices = openAndAppend(dbf);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("fox5.jnl.2.bad"), std::string::npos) << notices[0];
        EXPECT_EQ(readFile(dir + "/fox5.jnl.2.bad"), record);
        EXPECT_EQ(readFile(victim), "precious text");
        fs::remove(dir + "/fox5.jnl.bad");
        fs::remove(dir + "/fox5.jnl.2.bad");
    }
}

// A file planted under the name of a journal or of a restore record, a hard link to a private
// file outside or a file of no record at all, is set aside by a rename: none of its bytes is
// copied into a new file, and the file keeps its owner, its rights and its content.
TEST(PlantedFiles, WhatIsPlantedAsAJournalIsRenamedAsideNeverCopied) {
    for (const char* planted : {"fox5.jnl", ".restore.jnl"}) {
        for (const bool hard : {true, false}) {
            SCOPED_TRACE(std::string(planted) + (hard ? ", a hard link" : ", a file"));
            const PlantedFolder f("planted-journal-link");
            ::chmod(f.victim.c_str(), 0600);
            const std::string path = f.dir + "/" + planted;
            if (hard)
                fs::create_hard_link(f.victim, path);
            else
                writeFile(path, "precious text");
            const uint64_t number = FileNumber(path);
            auto before = entries(f.dir);
            const std::vector<std::string> notices = openAndAppend(f.dbf);
            ASSERT_EQ(notices.size(), 1u);
            const std::string aside = std::string(planted) + ".bad";
            EXPECT_NE(notices[0].find(aside), std::string::npos) << notices[0];
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(FileNumber(f.dir + "/" + aside), number);
            EXPECT_EQ(readFile(f.victim), "precious text");
            EXPECT_EQ(fs::status(f.victim).permissions(),
                      fs::perms::owner_read | fs::perms::owner_write);
            // Nothing new beside the table but the name it was given.
            auto after = entries(f.dir);
            for (const char* own : {"fox5.dbf", "fox5.fpt", "fox5.cdx"}) {
                before.erase(own);
                after.erase(own);
            }
            before.erase(planted);
            after.erase(aside);
            EXPECT_EQ(after, before);
        }
    }
}

// A staged index swapped for a hard link to a file outside the data folder before its commit
// never becomes the table's index, and the outside file never changes.
TEST(PlantedFiles, AStagedFileSwappedForAHardLinkIsNeverSwappedIn) {
    const PlantedFolder f("planted-hard-links");
    const std::string &dir = f.dir, &victim = f.victim, &dbf = f.dbf;
    const auto before = entries(dir);
    {
        XbFileSwap swap(dbf);
        const std::string staged = swap.Stage(dir + "/fox5.cdx", ".cdx");
        swap.Begin();
        {
            GSO_DiskFile made(staged, false, true);
            made.CreateNew();
            const std::string index = readFile(dir + "/fox5.cdx");
            made.WriteAt(0, index.data(), static_cast<uint32_t>(index.size()));
            made.FlushFile();
        }
        fs::remove(staged);
        fs::create_hard_link(victim, staged);
        try {
            swap.Commit();
            swap.Apply();
            swap.Finish();
            ADD_FAILURE() << "the link was swapped in";
        } catch (const EXbError& e) {
            EXPECT_EQ(e.Code(), XbMsg::NotARegularFile) << e.what();
        }
    }
    EXPECT_EQ(entries(dir), before);
    EXPECT_EQ(readFile(victim), "precious text");
    EXPECT_EQ(fs::hard_link_count(victim), 1u);
}

}  // namespace

}  // namespace planted_files_test
