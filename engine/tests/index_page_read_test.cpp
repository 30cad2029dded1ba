#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/fake_table.h"
#include "support/xbase_dump.h"
#include "xb_cdx.h"

namespace index_page_read_test {

// An exclusive index reads the block around a page it lacks and keeps the neighbours: each of
// them must still read as the file holds it after whole and partial writes, writes kept in
// memory, and growth.
TEST(IndexPageRead, PagesReadWithTheirNeighboursGiveTheFileBytes) {
    constexpr int kPage = 512;
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "writes kept in memory" : "writes at once");
        const std::string dir = MakeTempFolder("index-page-read");
        FakeTable table(dir + "/t.dbf");
        GSobjCDXFile file(&table, dir + "/t.cdx", true, true, false, true);
        ASSERT_TRUE(file.IsOpened());
        if (kept) file.Disk()->DeferWrites(false);
        // Pages past the file's own, over several read blocks.
        const auto first = static_cast<int32_t>(file.KnownSize());
        ASSERT_EQ(first % kPage, 0);
        constexpr int kPages = 300;
        std::vector<uint8_t> model(static_cast<size_t>(kPages) * kPage);
        std::mt19937 rng(7);
        for (uint8_t& b : model) b = static_cast<uint8_t>(rng());
        // Written out of order and with gaps that only later writes fill.
        for (int n = kPages - 1; n >= 0; n -= 3)
            ASSERT_TRUE(file.WritePage(first + n * kPage, model.data() + n * kPage, kPage));
        for (int n = 0; n < kPages; ++n) {
            if ((kPages - 1 - n) % 3 == 0) continue;
            ASSERT_TRUE(file.WritePage(first + n * kPage, model.data() + n * kPage, kPage));
        }
        std::vector<uint8_t> page(kPage);
        for (int step = 0; step < 3000; ++step) {
            const int n = static_cast<int>(rng() % kPages);
            const int32_t at = first + n * kPage;
            uint8_t* want = model.data() + n * kPage;
            switch (rng() % 4) {
                case 0: {  // a whole page
                    for (int i = 0; i < kPage; ++i) want[i] = static_cast<uint8_t>(rng());
                    ASSERT_TRUE(file.WritePage(at, want, kPage));
                    break;
                }
                case 1: {  // part of a page, or across two
                    const int from = static_cast<int>(rng() % kPage);
                    const int length = 1 + static_cast<int>(rng() % kPage);
                    const int end = std::min(from + length, (kPages - n) * kPage);
                    for (int i = from; i < end; ++i) want[i] = static_cast<uint8_t>(rng());
                    ASSERT_TRUE(file.WritePage(at + from, want + from, end - from));
                    break;
                }
                default: {
                    ASSERT_TRUE(file.ReadPage(at, page.data(), kPage));
                    ASSERT_TRUE(std::equal(page.begin(), page.end(), want))
                        << "page " << n << " at step " << step;
                }
            }
        }
    }
}

}  // namespace index_page_read_test
