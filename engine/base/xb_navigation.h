#pragma once

#include <cstdint>

// Moves through a table or a tag. A table's goto takes these as well as record numbers, so
// they stay negative and convert to a record number's type.
namespace xbgo {
enum Move : int32_t {
    kNext = -1,
    kPrior = -2,
    kFirst = -3,
    kLast = -4,
    kCurrent = -5,
};
}  // namespace xbgo

using XbMove = xbgo::Move;
