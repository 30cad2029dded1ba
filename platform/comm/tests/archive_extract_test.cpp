/*
 * Tests for plainMemberName, which decides whether a member name may be written as a file, and
 * extractByExtension, which opens a zip archive, writes the members whose names pass into a folder
 * and reports one outcome per member. Each test builds its archive with writeZip inside a
 * ScratchDir, then checks the reported outcomes against what the folder really holds afterwards.
 */
#include "platform/comm/archive_extract.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/tests/support/scratch_dir.h"
#include "support/line_test_support.h"

namespace archive_extract_test {

namespace {

namespace fs = std::filesystem;
using Outcome = comm::ExtractedMember::Outcome;

TEST(PlainMemberName, TakesOnlyAPlainNameWithTheExtension) {
    // Each pair is a name and whether it counts as plain for "ABC": the extension matches in any
    // letter case, but a separator, a drive prefix, a double dot, a control character, nothing
    // before the dot, or a longer or shorter extension all make it not plain.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"121326.ABC", true},   {"121326.abc", true},   {"x.y.ABC", true},
        {"readme.txt", false},  {"ABC", false},         {".ABC", false},
        {"../evil.ABC", false}, {"sub/x.ABC", false},   {"sub\\x.ABC", false},
        {"/etc/x.ABC", false},  {"C:x.ABC", false},     {"a..ABC", false},
        {"x\n.ABC", false},     {"121326.ABCD", false}, {"121326.AB", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(comm::plainMemberName(name, "ABC"), plain) << name;
}

TEST(ExtractByExtension, WritesOnlyPlainMatchingMembersWithinTheLimitsAndReplacesNothing) {
    ScratchDir scratch;
    const std::string folder = scratch.file("data");
    fs::create_directory(folder);
    fs::create_directory(scratch.file("data/sub"));
    // The folder already holds OLD.ABC, so the member "old.abc" is expected to come back Exists:
    // existing files are matched without regard to letter case, and this content must survive.
    writeFile(scratch.file("data/OLD.ABC"), "kept");
    const std::string archive = scratch.file("DMVOUT.ABC");
    // The members cover each outcome: two plain matches, one other extension, two path-like names,
    // one over the 4096-byte member limit, one clashing with OLD.ABC and one empty member.
    writeZip(archive, {{"121326.ABC", "answers\r\n"},
                       {"second.abc", std::string("\0\1\2", 3)},
                       {"readme.txt", "text"},
                       {"../evil.ABC", "evil"},
                       {"sub/x.ABC", "nested"},
                       {"BIG.ABC", noiseBytes(5000)},
                       {"old.abc", "new"},
                       {"empty.ABC", ""}});
    comm::ExtractLimits limits;
    limits.perMember = 4096;
    const comm::ExtractResult result = comm::extractByExtension(archive, folder, "ABC", limits);
    ASSERT_TRUE(result.opened);
    std::vector<std::pair<std::string, Outcome>> got;
    // "readme.txt" has no entry in the expected list, so a member with another extension is
    // skipped without being reported at all.
    for (const auto& m : result.members) got.emplace_back(m.name, m.outcome);
    const std::vector<std::pair<std::string, Outcome>> expected = {
        {"121326.ABC", Outcome::Extracted}, {"second.abc", Outcome::Extracted},
        {"../evil.ABC", Outcome::Refused},  {"sub/x.ABC", Outcome::Refused},
        {"BIG.ABC", Outcome::TooLarge},     {"old.abc", Outcome::Exists},
        {"empty.ABC", Outcome::Extracted}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(result.extracted(), 3);
    EXPECT_FALSE(result.allExtracted());
    EXPECT_EQ(readFile(scratch.file("data/121326.ABC")), "answers\r\n");
    EXPECT_EQ(readFile(scratch.file("data/second.abc")), std::string("\0\1\2", 3));
    EXPECT_EQ(readFile(scratch.file("data/OLD.ABC")), "kept");
    EXPECT_FALSE(fs::exists(scratch.file("evil.ABC")));
    EXPECT_FALSE(fs::exists(scratch.file("data/sub/x.ABC")));
    EXPECT_FALSE(fs::exists(scratch.file("data/readme.txt")));
    EXPECT_FALSE(fs::exists(scratch.file("data/BIG.ABC")));
    // No temporary file is left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder)) files += e.is_regular_file() ? 1 : 0;
    // Four regular files means the three extracted members plus OLD.ABC, with nothing else left
    // behind.
    EXPECT_EQ(files, 4);
}

TEST(ExtractByExtension, StopsAtTheTotalLimitAndRefusesWhatIsNoArchive) {
    ScratchDir scratch;
    const std::string archive = scratch.file("a.zip");
    // Both members are stored uncompressed at 3000 bytes each: the first fits the 5000-byte total,
    // while the second would bring it to 6000 and comes back TooLarge.
    writeZip(archive, {{"1.ABC", noiseBytes(3000, 1)}, {"2.ABC", noiseBytes(3000, 2)}}, false);
    comm::ExtractLimits limits;
    limits.perMember = 4000;
    limits.total = 5000;
    const auto result = comm::extractByExtension(archive, scratch.path(), "ABC", limits);
    ASSERT_EQ(result.members.size(), 2u);
    EXPECT_EQ(result.members[0].outcome, Outcome::Extracted);
    EXPECT_EQ(result.members[1].outcome, Outcome::TooLarge);

    // The file starts like a zip but is not one, so extraction reports opened as false.
    writeFile(scratch.file("junk.zip"), "PK not really");
    EXPECT_FALSE(comm::extractByExtension(scratch.file("junk.zip"), scratch.path(), "ABC").opened);
}

TEST(ExtractByExtension, AMemberWhoseDataDoNotMatchItsCrcIsNotWritten) {
    ScratchDir scratch;
    const std::string archive = scratch.file("a.zip");
    // Stored rather than deflated, so the text lies verbatim in the archive and can be found and
    // altered.
    writeZip(archive, {{"1.ABC", "the answers of the day"}}, false);
    std::string bytes = readFile(archive);
    const size_t at = bytes.find("answers");
    ASSERT_NE(at, std::string::npos);
    // One changed byte leaves the stored CRC unmatched, so the member must come back Damaged.
    bytes[at] = 'X';
    writeFile(archive, bytes);
    fs::create_directory(scratch.file("out"));
    const auto result = comm::extractByExtension(archive, scratch.file("out"), "ABC");
    ASSERT_EQ(result.members.size(), 1u);
    EXPECT_EQ(result.members[0].outcome, Outcome::Damaged);
    // An empty folder shows that no partial file is left for a damaged member.
    EXPECT_TRUE(fs::is_empty(scratch.file("out")));
}

}  // namespace

}  // namespace archive_extract_test
