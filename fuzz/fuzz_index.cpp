// An index file from arbitrary bytes (a leading byte picks the format): every tag walked.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MustNotEscape([&] { FeedIndexBytes(data, size, ScratchFolder()); });
    return 0;
}
