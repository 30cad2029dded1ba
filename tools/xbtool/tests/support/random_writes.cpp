/*
 * Drives seeded random writes through TableWithIndexes and parses xbtool walk output into (record,
 * key) pairs. The same seed and operation count always give the same sequence of writes.
 */
#include "support/random_writes.h"

#include <random>
#include <sstream>

#include "xb_table_indexes.h"

void RandomClipWrites(TableWithIndexes& table, unsigned seed, int operations) {
    std::mt19937 rng(seed);
    const char* words[] = {"alpha", "Bravo", "ZULU", "mike", "", "aaa", "zz"};
    // Each fill sets ID from -1000 to 1999 and NAME to a word plus 0 to 39. AMOUNT runs from
    // -1000.00 to 1000.00. DT is blank one time in eight, otherwise yyyymmdd with month 01 to 12
    // and day 01 to 28, e.g. 19900101 + 5*10000 + 3*100 + 10 = 19950411.
    auto fill = [&] {
        table.PutText("ID", std::to_string(static_cast<int>(rng() % 3000) - 1000));
        table.PutText("NAME", std::string(words[rng() % 7]) + " " + std::to_string(rng() % 40));
        table.PutText("QTY", std::to_string(rng() % 101));
        table.PutText("AMOUNT",
                      std::to_string((static_cast<int>(rng() % 200001) - 100000) / 100.0));
        table.PutText("DT", rng() % 8 ? std::to_string(19900101 + rng() % 30 * 10000 +
                                                       rng() % 12 * 100 + rng() % 28)
                                      : "");
    };
    for (int op = 0; op < operations; ++op) {
        const int32_t count = table.RecordCount();
        // One operation in four appends. The others pick a record from 1 to count, so the table
        // must already hold a record before the first of them.
        const int kind = static_cast<int>(rng() % 4);
        if (kind == 0) {
            table.BlankRecord();
            fill();
            table.AppendRecord();
            continue;
        }
        const auto n = static_cast<int32_t>(1 + rng() % static_cast<uint32_t>(count));
        table.GotoRecord(n);
        if (kind == 3)
            table.MarkDeleted();
        else
            fill();
        table.UpdateRecord(n);
    }
}

std::vector<std::pair<int32_t, std::string>> WalkOutputLines(const std::string& out) {
    std::vector<std::pair<int32_t, std::string>> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string k, position, recno;
        fields >> k >> position >> recno;
        // The key starts after the third space. Searching from index 2 skips the space after the
        // one-letter first field, so K 3 17 "ALPHA 5" gives record 17 and key ALPHA 5.
        std::string key = line.substr(line.find(' ', line.find(' ', 2) + 1) + 1);
        if (key.size() >= 2 && key.front() == '"') key = key.substr(1, key.size() - 2);
        lines.emplace_back(std::stoi(recno), key);
    }
    return lines;
}
