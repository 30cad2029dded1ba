#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TableWithIndexes;

// Random appends, rewrites that change every field and deletions on a table with the fields of
// the clip1000 reference table, through the handler, which keeps its open index files up.
void RandomClipWrites(TableWithIndexes& table, unsigned seed, int operations);

// (record, key) of the lines of xbtool walk's output; quotes are taken off texts.
std::vector<std::pair<int32_t, std::string>> WalkOutputLines(const std::string& out);
