#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/xb_tables.h"
#include "support/xbase_dump.h"
#include "xb_disk.h"
#include "xb_page_cache.h"

namespace page_cache_test {

// Cached pages lie in shared blocks found through a table of slots: a wrong place, a place
// handed out twice or a slot left behind would show one page's bytes for another.

namespace {

struct Kept {
    uint32_t valid;
    uint8_t fill;
};

void ExpectSame(const XbPageCache& cache, const std::map<size_t, Kept>& model, size_t pages,
                uint32_t pageBytes) {
    ASSERT_EQ(cache.size(), model.size());
    for (size_t n = 0; n < pages; ++n) {
        uint32_t valid = 0;
        const uint8_t* bytes = cache.Find(n, valid);
        auto it = model.find(n);
        ASSERT_EQ(bytes != nullptr, it != model.end()) << "page " << n;
        if (bytes == nullptr) continue;
        ASSERT_EQ(valid, it->second.valid) << "page " << n;
        for (uint32_t i = 0; i < pageBytes; ++i)
            ASSERT_EQ(bytes[i], static_cast<uint8_t>(it->second.fill + i % 7)) << "page " << n;
    }
}

TEST(PageCache, PagesKeepTheirBytesAndPlacesAsAMapWould) {
    // Enough pages for three blocks: the later ones are mapped for huge pages.
    for (const uint32_t pageBytes : {512u, 4096u}) {
        SCOPED_TRACE(pageBytes);
        const size_t pages = (size_t{5} << 20) / pageBytes;
        XbPageCache cache(pageBytes);
        std::map<size_t, Kept> model;
        std::mt19937 rng(pageBytes);
        auto put = [&](size_t n) {
            const Kept k{1 + static_cast<uint32_t>(rng() % pageBytes), static_cast<uint8_t>(rng())};
            uint8_t* bytes = cache.Put(n, k.valid);
            ASSERT_NE(bytes, nullptr);
            for (uint32_t i = 0; i < pageBytes; ++i)
                bytes[i] = static_cast<uint8_t>(k.fill + i % 7);
            model[n] = k;
        };
        for (size_t n = 0; n < pages; n += 1 + rng() % 2) put(n);
        ExpectSame(cache, model, pages + 10, pageBytes);
        for (int round = 0; round < 4; ++round) {
            // Pages dropped and taken again reuse the places given back.
            for (int i = 0; i < 3000; ++i) {
                const size_t n = rng() % pages;
                if (rng() % 3 == 0) {
                    cache.Erase(n);
                    model.erase(n);
                } else {
                    put(n);
                }
            }
            ExpectSame(cache, model, pages, pageBytes);
            if (round == 1) {
                cache.clear();
                model.clear();
                ExpectSame(cache, model, pages, pageBytes);
            }
        }
        cache.Release();
        model.clear();
        ExpectSame(cache, model, pages, pageBytes);
        put(pages - 1);
        put(0);
        ExpectSame(cache, model, pages, pageBytes);
    }
}

// An exclusive file that caches its reads must read what a fresh read of its bytes gives:
// pages ending short at the end of the file, a file grown past them (also leaving a gap),
// truncated, written over, and a cache bound that is reached.
TEST(DiskFileReadCache, ReadsGiveTheFileBytesThroughWritesGrowthAndTruncation) {
    struct Case {
        size_t cacheBytes;
        bool deferAppends;  // as a table keeps its appended records
    } cases[] = {{size_t{64} << 20, false}, {3 * 4096, false}, {size_t{64} << 20, true}};
    const std::string dir = MakeTempFolder("page-cache");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cacheBytes) + (c.deferAppends ? " deferred" : ""));
        const std::string path = dir + "/cached" + std::to_string(&c - cases) + ".bin";
        GSO_DiskFile f(path, false, true);
        f.CreateNew();
        if (c.deferAppends) f.DeferWrites(true);
        f.CacheReads(c.cacheBytes);
        std::mt19937 rng(static_cast<uint32_t>(c.cacheBytes) + c.deferAppends);
        std::string model;
        auto write = [&](uint32_t offset, uint32_t count) {
            WriteRandomLetters(f, model, rng, offset, count);
        };
        auto read = [&](uint32_t offset, uint32_t count) {
            std::string got(count, '\x7f');
            const uint32_t n = f.ReadAt(offset, got.data(), count);
            const size_t want =
                offset >= model.size() ? 0 : std::min<size_t>(count, model.size() - offset);
            ASSERT_EQ(n, want) << "read " << count << " at " << offset << " of " << model.size();
            ASSERT_TRUE(want == 0 || got.compare(0, want, model, offset, want) == 0)
                << "read " << count << " at " << offset;
        };
        write(0, 4096 * 5 + 100);
        for (int step = 0; step < 600; ++step) {
            const auto size = static_cast<uint32_t>(model.size());
            const uint32_t pick = rng() % 20;
            if (pick < 11) {
                // Mostly within a page or across one border, sometimes past the end.
                read(rng() % (size + 200), 1 + rng() % (rng() % 4 == 0 ? 9000 : 300));
            } else if (pick < 14) {
                // Grows the file right after its end, or past it leaving a gap of zeros
                // (a deferred file keeps no gaps).
                const uint32_t gap = c.deferAppends || rng() % 2 ? 0 : 1 + rng() % 9000;
                write(size + gap, 1 + rng() % 500);
            } else if (pick < 17) {
                write(rng() % size, 1 + rng() % 600);
            } else if (pick < 18 && size > 8192) {
                const uint32_t to = size - rng() % 8000;
                f.TruncateAt(to);
                model.resize(to);
            } else if (pick < 19) {
                f.FlushFile();
            } else {
                // Every byte, page by page, once the cache has them.
                for (uint32_t at = 0; at < size; at += 4096) read(at, 4096);
            }
            if (HasFatalFailure()) return;
        }
        f.FlushFile();
        EXPECT_TRUE(ReadBytes(path) == model);
        f.CloseFile();
    }
}

}  // namespace

}  // namespace page_cache_test
