// An expression compiled with a table's link and evaluated on its records.
#include <memory>

#include "fuzz_common.h"
#include "xb_field.h"

namespace {

GSO_dBaseFld& sampleTable() {
    // Built once, on first use: the fixture table and its memo are copied into the scratch folder,
    // replacing any earlier copies, and opened there. Every input then runs against the same open
    // table.
    static const std::unique_ptr<GSO_dBaseFld> table = [] {
        for (const char* name : {"fox5.dbf", "fox5.fpt"})
            std::filesystem::copy_file(std::filesystem::path(CLAIMDESK_XBASE_FIXTURES) / name,
                                       std::filesystem::path(ScratchFolder()) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        return std::make_unique<GSO_dBaseFld>(ScratchFolder() + "/fox5.dbf", true, false);
    }();
    return *table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GSO_dBaseFld& table = sampleTable();
    // Returns 0 for every input, as libFuzzer expects.
    MustNotEscape([&] { FeedExpression(data, size, table); });
    return 0;
}
