// xbtool seek: the record number of the first key that matches, or "not found" (status 1).
#include <cstdio>

#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

int cmdSeek(const Args& args) {
    std::vector<std::string> positional;
    const std::vector<std::string> indexFiles = takeIndexFiles(args, positional);
    if (positional.size() != 3) throw UsageError{"a table, a tag and a key are needed"};
    auto table = openIndexedTable(positional[0], true, indexFiles);
    GSobjIndexTag& tag = tagArg(*table, positional[1]);
    GSobjIndexKeyData key;
    key.SetText(positional[2]);
    key.recordNumber_ = key.link_ = -1;
    const int32_t found = tag.SeekKey(key);
    if (found == 0) {
        std::printf("not found\n");
        return 1;
    }
    std::printf("%d\n", found);
    return 0;
}

}  // namespace xbtool
