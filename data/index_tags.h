#pragma once

#include <string>
#include <vector>

// The tags of every compound index file of the program, with their key and FOR expressions.
// This is the one place where tag expressions are written down (index_tags.cpp).
namespace datadict {

struct IndexTagDef {
    std::string name;     // upper case, at most 10 characters
    std::string key;      // xBase key expression
    std::string forExpr;  // FOR condition, empty for none
};

// The tags of one tag set (a table's TableDef::tagSet), in the order they are created.
// An unknown set has no tags.
const std::vector<IndexTagDef>& tagsOf(const std::string& tagSet);

// The tag of a set by name, without regard to case; nullptr when none.
const IndexTagDef* findTag(const std::string& tagSet, const std::string& tagName);

}  // namespace datadict
