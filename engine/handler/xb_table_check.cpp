// The checks of a table against its own files: every tag against the records, the header's
// record count against the file's length.
#include "xb_table_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "xb_bytes.h"
#include "xb_scope.h"

namespace {

// One step of the forward walk: the record number and a copy of the key the tag held there.
struct Entry {
    int32_t recno;
    GSobjIndexKeyData key;
};

// Besides the tag's comparison, the lengths must match, so keys that the comparison alone finds
// equal but that differ in length are not the same.
bool sameKey(GSobjIndexTag& tag, const GSobjIndexKeyData& a, const GSobjIndexKeyData& b) {
    return tag.CompareKeys(a, b, -1) == 0 && a.Length() == b.Length();
}

// The key's bytes as a set member; an empty key gives an empty string.
std::string bytesOf(const GSobjIndexKeyData& k) {
    return std::string(reinterpret_cast<const char*>(k.Data()), k.IsEmpty() ? 0 : k.Length());
}

}  // namespace

std::vector<std::string> xbCheckTag(TableWithIndexes& table, GSobjIndexTag& tag, size_t& missing) {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& text) { problems.push_back(text); };
    std::vector<Entry> walk;
    for (int32_t r = tag.Navigate(xbgo::kFirst); r != 0; r = tag.Navigate(xbgo::kNext)) {
        walk.push_back({r, {}});
        walk.back().key.CloneFrom(tag.CurrentKeyData());
        // More entries than records plus one means the chain loops. The check stops here because
        // every later step relies on the walk.
        if (walk.size() > static_cast<size_t>(table.RecordCount()) + 1) {
            problem("the walk does not end");
            return problems;
        }
    }
    std::vector<int32_t> back;
    // The walk stops one past the forward count, so a looping backward chain also ends and shows
    // up as a count mismatch.
    for (int32_t r = tag.Navigate(xbgo::kLast); r != 0 && back.size() <= walk.size();
         r = tag.Navigate(xbgo::kPrior))
        back.push_back(r);
    if (back.size() != walk.size()) {
        problem("forward walk has " + std::to_string(walk.size()) + " keys, backward " +
                std::to_string(back.size()));
    } else {
        // The backward walk, read in reverse, must match record for record; only the first
        // difference is reported.
        for (size_t i = 0; i < walk.size(); ++i)
            if (back[walk.size() - 1 - i] != walk[i].recno) {
                problem("backward walk differs at position " + std::to_string(i + 1));
                break;
            }
    }
    // Stored order is ascending; a descending tag is walked from its end.
    std::vector<const Entry*> stored;
    for (const Entry& e : walk) stored.push_back(&e);
    if (tag.DescendingView()) std::reverse(stored.begin(), stored.end());
    for (size_t i = 1; i < stored.size(); ++i) {
        const int c = tag.CompareKeys(stored[i - 1]->key, stored[i]->key, -1);
        // Formats not ordered by record number keep equal keys in the order they came.
        const bool tieOrdered = tag.File()->RecordOrdered();
        // Any tie is wrong on a unique tag. On a record-ordered format, tied keys must also rise
        // in record number.
        if (c > 0 || (c == 0 &&
                      (tag.IsUnique() || (tieOrdered && stored[i - 1]->recno >= stored[i]->recno))))
            problem("keys out of order at record " + std::to_string(stored[i]->recno));
    }
    // Every record: its key and FOR condition against the tag's entries.
    std::map<int32_t, const Entry*> byRecord;
    // emplace keeps the first entry of a record, so each further entry of it is reported.
    for (const Entry& e : walk)
        if (!byRecord.emplace(e.recno, &e).second)
            problem("record " + std::to_string(e.recno) + " is in the tag twice");
    std::set<std::string> passingKeys, tagKeys;
    for (const Entry& e : walk) tagKeys.insert(bytesOf(e.key));
    std::vector<std::pair<GSobjIndexKeyData, int32_t>> seeks;
    // Each record is made current so that the tag's expressions evaluate on it.
    for (int32_t n = 1; n <= table.RecordCount(); ++n) {
        table.GotoRecord(n);
        const bool passes = !tag.HasFor() || tag.EvaluateFor();
        GSobjIndexKeyData value;
        tag.EvaluateKey(value);
        GSobjIndexKeyData encoded;
        encoded.CloneFrom(value);
        // The comparison is made in stored form; the raw value is kept for the seeks below.
        tag.EncodeKey(encoded, true);
        auto it = byRecord.find(n);
        if (it != byRecord.end()) {
            if (!passes) problem("record " + std::to_string(n) + " fails the FOR condition");
            if (!sameKey(tag, it->second->key, encoded))
                problem("record " + std::to_string(n) + ": stored key differs from its value");
            seeks.emplace_back(GSobjIndexKeyData(), n);
            seeks.back().first.CloneFrom(value);
        } else if (passes && !tag.IsUnique()) {
            problem("record " + std::to_string(n) + " is missing");
        }
        if (passes) passingKeys.insert(bytesOf(encoded));
    }
    // Here the comparison goes by key. Every stored key must be some passing record's, and missing
    // counts passing keys with no entry. Example: passing keys A, B, C against tag keys A, C gives
    // missing 1. For other tags, missing is left untouched.
    if (tag.IsUnique()) {
        for (const std::string& k : tagKeys)
            if (!passingKeys.count(k)) problem("a key of the tag belongs to no record");
        missing = 0;
        for (const std::string& k : passingKeys) missing += tagKeys.count(k) ? 0 : 1;
    }
    // The whole key is sought: without exact compares a key seeks the first key it begins,
    // which on a tag stored in descending order is a longer one.
    const bool exact = table.ExactSetting();
    table.SetExact(true);
    // Restores the caller's setting on every exit, including a raised error.
    XbOnExit restore([&] { table.SetExact(exact); });
    for (auto& [value, recno] : seeks) {
        value.recordNumber_ = value.link_ = -1;
        const int32_t found = tag.SeekKey(value);
        GSobjIndexKeyData encoded;
        encoded.CloneFrom(value);
        tag.EncodeKey(encoded, true);
        // A seek that finds nothing, or lands on another key, is reported once and ends the seeks.
        if (found == 0 || !sameKey(tag, tag.CurrentKeyData(), encoded)) {
            problem("the key of record " + std::to_string(recno) + " does not seek");
            break;
        }
    }
    return problems;
}

std::string xbCheckRecordCount(TableWithIndexes& table) {
    uint8_t header[12] = {};
    // A header shorter than 12 bytes gives no report.
    if (table.GSO_DiskFile::ReadAt(0, header, sizeof header) < sizeof header) return {};
    // The little-endian 32-bit value at byte 4 is taken as the header's record count.
    const uint32_t counted = xbbytes::getLE32(header + 4);
    const uint64_t size = table.SizeOfFile();
    const uint64_t start = table.HeaderLength(), length = table.RecordLength();
    // The division drops a partial row at the end. Example: a header of 290, a record length of
    // 100 and a size of 1,000 give 7 rows.
    const uint64_t rows = size > start ? (size - start) / length : 0;
    if (rows == counted) return {};
    const std::string count = "it counts " + std::to_string(counted) + " records; ";
    // Rows past the count are reported with their number; fewer rows than counted get the shorter
    // message.
    if (rows > counted)
        return count + "the file holds " + std::to_string(rows) + " rows, " +
               std::to_string(rows - counted) + " past the count";
    return count + "the file's length holds " + std::to_string(rows);
}
