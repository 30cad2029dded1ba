#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "xb_table_indexes.h"

// The problems of one tag; empty when it is sound: each stored key equals its expression on its
// record, the order holds, exactly the records that pass the FOR condition are in the tag,
// forward and backward walks agree, and a seek of every key lands on it. A unique tag holds one
// record per key; when that record later takes another key, the key leaves the tag even if other
// records still hold it, so `missing` counts such keys of records held by no entry, and they are
// no problem. A damaged tag may raise the engine's IndexCorrupted error instead.
std::vector<std::string> xbCheckTag(TableWithIndexes& table, GSobjIndexTag& tag, size_t& missing);

// The header's record count against the rows the file's length holds: empty when they agree,
// else what is wrong.
std::string xbCheckRecordCount(TableWithIndexes& table);
