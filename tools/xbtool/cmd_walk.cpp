// xbtool walk: every key of a tag in its order, one "K <position> <recno> <key>" line each.
#include <cstdio>

#include "engine/xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

int cmdWalk(const Args& args) {
    std::vector<std::string> positional, indexFiles;
    bool backward = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--backward") {
            backward = true;
        } else if (args[i] == "--index") {
            if (++i >= args.size()) throw UsageError{"--index needs a file"};
            indexFiles.push_back(args[i]);
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) throw UsageError{"a table and a tag are needed"};
    auto table = openIndexedTable(positional[0], true, indexFiles);
    GSobjIndexTag& tag = tagArg(*table, positional[1]);
    int position = 0;
    for (int32_t r = tag.Navigate(backward ? -4 : -3); r != 0;
         r = tag.Navigate(backward ? -2 : -1))
        std::printf("K %d %d %s\n", ++position, r, keyText(tag).c_str());
    return 0;
}

}  // namespace xbtool
