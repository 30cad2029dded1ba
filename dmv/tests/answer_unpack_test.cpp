/*
 * Checks unpackAnswers against zip archives built in a throwaway data folder. Each case checks
 * which members come out, which error boxes appear and in what order, and the result value. It
 * also checks that the archive is deleted only when every answer file was extracted. A
 * pre-existing old.abc and any member that is not an answer file must stay untouched in every
 * case.
 */
#include "dmv/terminal/answer_unpack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/scripted/scripted_user_dialogs.h"
#include "support/data_folder_fixture.h"
#include "support/line_test_support.h"

namespace answer_unpack_test {

namespace {

namespace fs = std::filesystem;
using ui::MessageKind;

struct UnpackCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> members;
    std::vector<std::string> messages;  // error boxes, in order
    UnpackResult result;
    std::vector<std::string> extracted;
};

TEST(UnpackAnswers, ExtractsPlainAnswerFilesAndDeletesTheArchiveOnlyWhenAllArrived) {
    // 3000 bytes exceed the 2048-byte per-member limit set below, so BIG.ABC must stay in the
    // archive.
    const std::string big = noiseBytes(3000);
    const std::vector<UnpackCase> cases = {
        {"answers among other members",
         {{"121326.ABC", "A1"}, {"readme.txt", "x"}},
         {},
         UnpackResult::AllExtracted,
         {"121326.ABC"}},
        {"answer files under a folder are refused and stay in the archive",
         {{"121326.ABC", "A1"}, {"../evil.ABC", "e"}, {"sub/x.ABC", "s"}},
         {"Archive member ../evil.ABC is not a plain file name and was not extracted.",
          "Archive member sub/x.ABC is not a plain file name and was not extracted."},
         UnpackResult::SomeLeft,
         {"121326.ABC"}},
        {"an oversized member stays in the archive",
         {{"121326.ABC", "A1"}, {"BIG.ABC", big}},
         {},
         UnpackResult::SomeLeft,
         {"121326.ABC"}},
        {"an answer file that exists is not replaced",
         {{"OLD.ABC", "new"}},
         {"File Q:\\Voskard\\OLD.ABC already exists.",
          "No Answer Files Extracted from Q:\\Voskard\\DMVOUT.ABC."},
         UnpackResult::NoneExtracted,
         {}},
        {"no answer file at all",
         {{"readme.txt", "x"}},
         {"No Answer Files Extracted from Q:\\Voskard\\DMVOUT.ABC."},
         UnpackResult::NoneExtracted,
         {}},
    };
    for (const UnpackCase& c : cases) {
        DataFolderFixture fx;
        const DataPathSettings folder = GetPath(fx.settingsFile());
        // Written in lower case before each run. The OLD.ABC case shows that an existing file in
        // another letter case still blocks extraction and keeps its content.
        writeFile(fx.dataFolder() + "old.abc", "kept");
        writeZip(fx.dataFolder() + "DMVOUT.ABC", c.members);
        ui::ScriptedUserDialogs dialogs;
        // The expected error boxes are scripted in the order the unpacker must show them.
        for (const std::string& m : c.messages)
            dialogs.expectMessage(MessageKind::Error, QString::fromStdString(m));
        comm::ExtractLimits limits;
        limits.perMember = 2048;
        EXPECT_EQ(unpackAnswers(folder, "ABC", limits), c.result) << c.what;
        // The archive remains after SomeLeft and NoneExtracted and is gone only after
        // AllExtracted.
        EXPECT_EQ(fs::exists(fx.dataFolder() + "DMVOUT.ABC"),
                  c.result != UnpackResult::AllExtracted)
            << c.what;
        for (const std::string& name : c.extracted)
            EXPECT_EQ(readFile(fx.dataFolder() + name), "A1") << c.what;
        EXPECT_EQ(readFile(fx.dataFolder() + "old.abc"), "kept") << c.what;
        EXPECT_FALSE(fs::exists(fx.dataFolder() + "BIG.ABC")) << c.what;
        EXPECT_FALSE(fs::exists(fx.dataFolder() + "readme.txt")) << c.what;
        // Members with a path must neither land outside the folder nor create a subfolder.
        EXPECT_FALSE(fs::exists(fx.dataFolder() + "../evil.ABC")) << c.what;
        EXPECT_FALSE(fs::exists(fx.dataFolder() + "sub")) << c.what;
    }
}

TEST(UnpackAnswers, WithoutAnArchiveNothingHappens) {
    DataFolderFixture fx;
    ui::ScriptedUserDialogs dialogs;
    // With no archive and no message scripted, the result alone must report NoArchive.
    EXPECT_EQ(unpackAnswers(GetPath(fx.settingsFile()), "ABC"), UnpackResult::NoArchive);
}

}  // namespace

}  // namespace answer_unpack_test
