// xbtool delete: marks one record deleted under its record lock.
#include "xbtool.h"

namespace xbtool {

int cmdDelete(const Args& args) { return changeDeletionMark(args, true); }

}  // namespace xbtool
