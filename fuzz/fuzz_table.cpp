// A table and its memo file from arbitrary bytes: every record, field and memo read.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MustNotEscape([&] { FeedTableBytes(data, size, ScratchFolder()); });
    return 0;
}
