// xbtool recall: takes the deletion mark off one record under its record lock.
#include "xbtool.h"

namespace xbtool {

int cmdRecall(const Args& args) { return changeDeletionMark(args, false); }

}  // namespace xbtool
