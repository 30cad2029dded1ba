// xbtool walk: every key of a tag in its order, one "K <position> <recno> <key>" line each.
#include <cstdio>

#include "xb_table_indexes.h"
#include "xbtool.h"

namespace xbtool {

int cmdWalk(const Args& args) {
    std::vector<std::string> rest, positional;
    const std::vector<std::string> indexFiles = takeIndexFiles(args, rest);
    bool backward = false;
    for (const std::string& a : rest) {
        if (a == "--backward")
            backward = true;
        else
            positional.push_back(a);
    }
    if (positional.size() != 2) throw UsageError{"a table and a tag are needed"};
    auto table = openIndexedTable(positional[0], true, indexFiles);
    GSobjIndexTag& tag = tagArg(*table, positional[1]);
    int position = 0;
    for (int32_t r = tag.Navigate(backward ? xbgo::kLast : xbgo::kFirst); r != 0;
         r = tag.Navigate(backward ? xbgo::kPrior : xbgo::kNext))
        std::printf("K %d %d %s\n", ++position, r, keyText(tag).c_str());
    return 0;
}

}  // namespace xbtool
