// Inputs that once made a fuzz target fail, fed again through the same paths: each must now be
// read or refused with an engine message (the sanitizer build also checks every byte touched).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "support/fuzz_feed.h"
#include "support/xbase_dump.h"
#include "xb_field.h"

namespace fuzz_regression_test {

namespace {

namespace fs = std::filesystem;

// Feeds every input of the target's folder. The folder must be there (a lost folder would
// otherwise pass unnoticed); it may be empty only when `whyEmpty` says why.
template <typename Feed>
void replayAll(const std::string& target, Feed&& feed, const char* whyEmpty = nullptr) {
    const fs::path folder = fs::path(CLAIMDESK_TEST_FIXTURES) / "fuzz" / target;
    ASSERT_TRUE(fs::is_directory(folder)) << folder << " is missing";
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().front() == '.') continue;  // keeps the folder in git
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_NO_THROW(feed(data, bytes.size()));
        ++inputs;
    }
    if (!whyEmpty) {
        EXPECT_GT(inputs, 0) << folder << " holds no input";
    }
}

TEST(FuzzRegression, TablesAndMemoFiles) {
    const std::string folder = MakeTempFolder("fuzz-table");
    replayAll(
        "table", [&](const uint8_t* d, size_t n) { FeedTableBytes(d, n, folder); },
        "no table or memo file has made the fuzz target fail yet; fuzz/run.sh keeps the first "
        "here");
}

TEST(FuzzRegression, IndexFiles) {
    const std::string folder = MakeTempFolder("fuzz-index");
    replayAll("index", [&](const uint8_t* d, size_t n) { FeedIndexBytes(d, n, folder); });
}

TEST(FuzzRegression, Expressions) {
    const std::string folder = MakeTempFolder("fuzz-expression");
    CopyFixture("fox5.fpt", folder);
    GSO_dBaseFld table(CopyFixture("fox5.dbf", folder), true, false);
    replayAll("expression", [&](const uint8_t* d, size_t n) { FeedExpression(d, n, table); });
}

}  // namespace

}  // namespace fuzz_regression_test
