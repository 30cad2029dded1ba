// Writers change keys, append, delete and recall while readers seek known keys and walk key
// ranges on the compound index: every key a reader gets back belongs to a record that has it.
//
// The rule the readers check. A reader that holds no lock may get a key whose record a writer
// changes a moment later, so comparing afterwards could fail without a fault, and accepting any
// key the record ever had could not tell a walk that missed records. Every append and rewrite,
// though, writes the record and updates every tag while it holds the index lock. So a reader
// takes that lock for each seek or walk and, still under it, reads each record it gets from the
// file: then the tag and the table must agree exactly. Each returned key must be the key its
// record evaluates to (and the record must pass the tag's FOR condition and be visible), and a
// table scan under the same lock must find exactly the records a range walk returned and nothing
// for a key the seek did not find.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/stress.h"
#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_dataset.h"
#include "xb_scope.h"
#include "xb_table_indexes.h"

namespace index_readers_test {

namespace {

constexpr int kWriters = 4;
constexpr int kReaders = 3;
constexpr int kFirstRecords = 240;
constexpr int kCodes = 300;
constexpr int kMinimumOperations = 200;  // each writer's, however fast the readers are

std::string code(int n) {
    char text[8];
    std::snprintf(text, sizeof text, "K%05d", n);
    return text;
}

// A record as its owner left it.
struct Owned {
    int32_t recno;
    std::string code;
    bool deleted;
};

// K.DBF: ID N(6) (a record's identity, never changed), CODE C(6) (the key writers change);
// tags CODE (CODE) and EVENS (CODE FOR MOD(ID,2)=0).
std::string makeKeyTable(const std::string& folder) {
    const std::string path =
        NewTable(folder, "K.DBF", 'F', {{"ID", 'N', 6, 0}, {"CODE", 'C', 6, 0}});
    TableWithIndexes t(path, false, true);
    std::mt19937 random(7);
    for (int id = 1; id <= kFirstRecords; ++id) {
        t.BlankRecord();
        t.PutNumber("ID", id);
        t.PutText("CODE", code(static_cast<int>(random() % kCodes)));
        t.AppendRecord();
    }
    GSobjCDXFile* cdx = t.ProductionIndex();
    cdx->AddTag("CODE", "CODE", "", true, false);
    cdx->AddTag("EVENS", "CODE", "MOD(ID,2)=0", true, false);
    t.CloseIndexes();
    return path;
}

// Writer p owns the first records whose ID - 1 leaves p divided by the writer count, and the
// ones it appends; it changes only those, so each writer knows their final state exactly and
// writes it to `report` as "id recno code deleted" lines. It goes on until `stop` exists.
void writeKeys(const std::string& path, int p, const std::string& stop, const std::string& report) {
    TableWithIndexes t(path, true, true);
    t.OpenProductionIndex();
    t.AllowReadAhead(false);
    std::map<int, Owned> mine;
    for (int id = p + 1; id <= kFirstRecords; id += kWriters) {
        t.GotoRecordFromFile(id);
        mine[id] = {id, t.GetText("CODE"), false};
    }
    std::mt19937 random(static_cast<unsigned>(1000 + p));
    int nextId = 100000 + p * 10000;
    const auto lockedChange = [&](Owned& r, int id, const std::function<void()>& change) {
        t.GotoRecordFromFile(r.recno);
        if (static_cast<int>(t.GetNumber("ID")) != id)
            throw std::runtime_error("record " + std::to_string(r.recno) + " is not ID " +
                                     std::to_string(id));
        if (!t.LockRecord()) throw std::runtime_error("a record of this writer is locked");
        XbOnExit unlock([&] { t.ReleaseTableLock(); });
        t.GotoRecordFromFile(r.recno);
        change();
    };
    int i = 0;
    for (; i < kMinimumOperations || !std::filesystem::exists(stop); ++i) {
        // Readers, too, wait 50 ms after a refused index lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const int what = static_cast<int>(random() % 100);
        if (what < 25) {
            const std::string c = code(static_cast<int>(random() % kCodes));
            t.BlankRecord();
            t.PutNumber("ID", ++nextId);
            t.PutText("CODE", c);
            t.AppendRecord();
            mine[nextId] = {t.RecordNumber(), c, false};
            continue;
        }
        auto it = mine.begin();
        std::advance(it, static_cast<long>(random() % mine.size()));
        Owned& r = it->second;
        if (what < 70) {
            const std::string c = code(static_cast<int>(random() % kCodes));
            lockedChange(r, it->first, [&] {
                t.PutText("CODE", c);
                t.UpdateRecord(r.recno);
            });
            r.code = c;
        } else if (!r.deleted) {
            lockedChange(r, it->first, [&] { t.MarkDeleted(); });
            r.deleted = true;
        } else {
            lockedChange(r, it->first, [&] { t.UnmarkDeleted(); });
            r.deleted = false;
        }
    }
    std::ostringstream out;
    out << i << '\n';
    for (const auto& [id, r] : mine)
        out << id << ' ' << r.recno << ' ' << r.code << ' ' << r.deleted << '\n';
    WriteBytes(report, out.str());
}

class KeyReader {
  public:
    explicit KeyReader(const std::string& path)
        : table_(path, true, false), scan_(path, true, false) {
        table_.OpenProductionIndex();
        table_.AllowReadAhead(false);
        table_.SetExact(true);
        scan_.AllowReadAhead(false);
        scan_.SetDeletedVisible(true);
        const std::filesystem::path file(path);
        dataSet_.SetDatabaseName(file.parent_path().string());
        dataSet_.SetTableName(file.filename().string());
        dataSet_.SetIndexFiles({table_.ProductionIndexName()});
        dataSet_.SetReadOnly(true);
        dataSet_.Open();
    }

    // One seek or range walk (of the handler or the dataset) under the index lock, on a tag and
    // deleted-record rule by turns.
    void Round(std::mt19937& random) {
        const bool evens = random() % 2 == 0;
        hideDeleted_ = random() % 2 == 0;
        table_.SetDeletedVisible(!hideDeleted_);
        table_.LockIndexes();
        XbOnExit unlock([this] { table_.UnlockIndexes(); });
        table_.SelectTag(evens ? "EVENS" : "CODE", false);
        tag_ = table_.ActiveTag();
        if (!tag_) throw std::runtime_error("no tag");
        const int low = static_cast<int>(random() % kCodes);
        const std::string high = code(low + static_cast<int>(random() % 12));
        switch (random() % 3) {
            case 0:
                seek(code(low), evens);
                break;
            case 1:
                walk(code(low), high, evens);
                break;
            default:
                walkDataSet(code(low), high, evens);
                break;
        }
    }

    int seeks_ = 0, found_ = 0, walks_ = 0, dataSetWalks_ = 0, keys_ = 0;

  private:
    void fail(const std::string& what) {
        throw std::runtime_error(what + " (tag " + table_.ActiveTagName() + ", deleted " +
                                 (hideDeleted_ ? "hidden" : "shown") + ")");
    }

    // The tag stands on the record just read, with the key that record has, and shows it.
    void checkCurrent(const std::string& low, const std::string& high) {
        const int32_t n = table_.RecordNumber();
        const std::string where = "record " + std::to_string(n);
        if (tag_->CurrentKeyData().recordNumber_ != n)
            fail(where + " read for tag entry " +
                 std::to_string(tag_->CurrentKeyData().recordNumber_));
        GSobjIndexKeyData value;
        if (!tag_->EvaluateKey(value)) fail(where + ": no key");
        tag_->EncodeKey(value, true);
        if (tag_->CompareKeys(value, tag_->CurrentKeyData(), -1) != 0 ||
            value.Length() != tag_->CurrentKeyData().Length())
            fail(where + " has key " + table_.GetText("CODE") + " but came back for key " +
                 std::string(
                     reinterpret_cast<const char*>(tag_->CurrentKeyData().Data()),
                     tag_->CurrentKeyData().IsEmpty() ? 0 : tag_->CurrentKeyData().Length()));
        const std::string key = table_.GetText("CODE");
        if (key < low || key > high) fail(where + ": key " + key + " outside " + low + ".." + high);
        if (tag_->HasFor() && !tag_->EvaluateFor()) fail(where + " fails the FOR condition");
        if (hideDeleted_ && table_.RecordMarkedDeleted()) fail(where + " is deleted");
        ++keys_;
    }

    // The records that a walk of low..high must give, from reading every record.
    std::set<int32_t> scanRange(const std::string& low, const std::string& high, bool evens) {
        std::set<int32_t> found;
        scan_.RefreshHeader();
        for (int32_t n = 1; n <= scan_.RecordCount(); ++n) {
            scan_.GotoRecordFromFile(n);
            const std::string key = scan_.GetText("CODE");
            if (key < low || key > high) continue;
            if (evens && static_cast<int>(scan_.GetNumber("ID")) % 2 != 0) continue;
            if (hideDeleted_ && scan_.RecordMarkedDeleted()) continue;
            found.insert(n);
        }
        return found;
    }

    void seek(const std::string& key, bool evens) {
        ++seeks_;
        if (table_.Seek(key)) {
            ++found_;
            checkCurrent(key, key);
        } else if (!scanRange(key, key, evens).empty()) {
            fail("seek of " + key + " failed though a record has it");
        }
    }

    void walk(const std::string& low, const std::string& high, bool evens) {
        ++walks_;
        table_.SetRange(low, high, true, true, false);
        XbOnExit clear([this] { table_.ClearRange(); });
        std::set<int32_t> walked;
        std::string previous;
        for (table_.GotoRecord(xbgo::kFirst); !table_.IsEOF() && !table_.IsBOF();
             table_.GotoRecord(xbgo::kNext)) {
            checkCurrent(low, high);
            const std::string key = table_.GetText("CODE");
            if (key < previous) fail("key " + key + " after " + previous);
            previous = key;
            if (!walked.insert(table_.RecordNumber()).second)
                fail("record " + std::to_string(table_.RecordNumber()) + " came twice");
        }
        if (walked != scanRange(low, high, evens))
            fail("the walk of " + low + ".." + high + " gave " + std::to_string(walked.size()) +
                 " records, the table holds another set");
    }

    // The dataset gives records, not keys: each one's CODE must lie in the range, and the range
    // must hold exactly the records of the scan.
    void walkDataSet(const std::string& low, const std::string& high, bool evens) {
        ++dataSetWalks_;
        dataSet_.SetUseDeleted(!hideDeleted_);
        dataSet_.SetIndexName(table_.ActiveTagName());
        dataSet_.ApplyKeyRangeWithOptions(low, high, true, true, false);
        XbOnExit clear([this] { dataSet_.ApplyKeyRange("", ""); });
        std::set<int32_t> walked;
        std::string previous;
        for (; !dataSet_.Eof(); dataSet_.Next()) {
            const int32_t n = dataSet_.RecNo();
            const std::string key = dataSet_.FieldByName("CODE").AsString();
            const std::string where = "dataset record " + std::to_string(n);
            if (key < low || key > high)
                fail(where + ": key " + key + " outside " + low + ".." + high);
            if (key < previous) fail(where + ": key " + key + " after " + previous);
            if (hideDeleted_ && dataSet_.IsRecordDeleted()) fail(where + " is deleted");
            if (!walked.insert(n).second) fail(where + " came twice");
            previous = key;
            ++keys_;
        }
        if (walked != scanRange(low, high, evens))
            fail("the dataset's range " + low + ".." + high + " gave " +
                 std::to_string(walked.size()) + " records, the table holds another set");
    }

    TableWithIndexes table_;
    TableWithIndexes scan_;  // the same table without indexes, for the scans
    TXbDataSet dataSet_;     // reads through its own handler; table_'s lock keeps writers out
    GSobjIndexTag* tag_ = nullptr;
    bool hideDeleted_ = false;
};

void readKeys(const std::string& path, int r, int rounds, const std::string& report) {
    KeyReader reader(path);
    std::mt19937 random(static_cast<unsigned>(500 + r));
    for (int round = 0; round < rounds; ++round) {
        reader.Round(random);
        // Writers wait 50 ms after a refused index lock: leave them room to take it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    WriteBytes(report, std::to_string(reader.seeks_) + " " + std::to_string(reader.found_) + " " +
                           std::to_string(reader.walks_) + " " +
                           std::to_string(reader.dataSetWalks_) + " " +
                           std::to_string(reader.keys_));
}

TEST(StressIndexReaders, EveryKeyAReaderGetsBelongsToARecordThatHasIt) {
    const int rounds = 120 * StressScale();
    const std::string folder = MakeTempFolder("stress-readers");
    const std::string path = makeKeyTable(folder);
    const std::string stop = folder + "/stop";
    std::vector<pid_t> readers, writers;
    for (int r = 0; r < kReaders; ++r)
        readers.push_back(
            RunChild([&, r] { readKeys(path, r, rounds, folder + "/read" + std::to_string(r)); }));
    for (int p = 0; p < kWriters; ++p)
        writers.push_back(
            RunChild([&, p] { writeKeys(path, p, stop, folder + "/wrote" + std::to_string(p)); }));
    for (pid_t pid : readers) EXPECT_TRUE(ChildSucceeded(pid)) << "a reader failed";
    WriteBytes(stop, "");
    for (pid_t pid : writers) EXPECT_TRUE(ChildSucceeded(pid)) << "a writer failed";

    for (int r = 0; r < kReaders; ++r) {
        std::istringstream in(ReadBytes(folder + "/read" + std::to_string(r)));
        int seeks = 0, found = 0, walks = 0, dataSetWalks = 0, keys = 0;
        in >> seeks >> found >> walks >> dataSetWalks >> keys;
        EXPECT_GT(found, 0) << "reader " << r;
        EXPECT_GT(walks, 0) << "reader " << r;
        EXPECT_GT(dataSetWalks, 0) << "reader " << r;
        std::printf(
            "reader %d: %d seeks (%d found), %d walks, %d through the dataset, %d keys "
            "checked\n",
            r, seeks, found, walks, dataSetWalks, keys);
    }

    std::string out;
    EXPECT_EQ(RunXbtool({"check", path}, out), 0) << out;
    // The table holds exactly what the writers say they left.
    std::map<int, Owned> expected;
    for (int p = 0; p < kWriters; ++p) {
        std::istringstream in(ReadBytes(folder + "/wrote" + std::to_string(p)));
        int operations = 0, id = 0;
        Owned o;
        in >> operations;
        std::printf("writer %d: %d operations\n", p, operations);
        while (in >> id >> o.recno >> o.code >> o.deleted) expected[id] = o;
    }
    TableWithIndexes t(path, true, false);
    t.OpenProductionIndex();
    ASSERT_EQ(t.RecordCount(), static_cast<int32_t>(expected.size()));
    std::set<int> seen;
    for (int32_t n = 1; n <= t.RecordCount(); ++n) {
        t.GotoRecord(n);
        const int id = static_cast<int>(t.GetNumber("ID"));
        ASSERT_TRUE(expected.count(id)) << "record " << n << " has unknown ID " << id;
        EXPECT_TRUE(seen.insert(id).second) << "ID " << id << " twice";
        const Owned& o = expected[id];
        EXPECT_EQ(o.recno, n) << id;
        EXPECT_EQ(t.GetText("CODE"), o.code) << id;
        EXPECT_EQ(t.RecordMarkedDeleted(), o.deleted) << id;
    }
    int evens = 0;
    for (const auto& e : expected) evens += e.first % 2 == 0;
    EXPECT_EQ(TagKeyCount(t, "CODE"), t.RecordCount());
    EXPECT_EQ(TagKeyCount(t, "EVENS"), evens);
}

}  // namespace

}  // namespace index_readers_test
