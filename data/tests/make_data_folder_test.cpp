#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/data_folder_maker.h"
#include "data/index_tags.h"
#include "data/table_dictionary.h"
#include "platform/paths/windows_path.h"
#include "platform/testing/test_temp_folder.h"
#include "xb_cdx.h"
#include "xb_field.h"

namespace fs = std::filesystem;
using namespace datadict;

namespace {

const std::string kTool =
    std::string(CLAIMDESK_BINARY_DIR) + "/tools/make-data-folder/make-data-folder";

// Runs a program as its own process; its output goes to `log`. Returns the exit status.
int runProgram(const std::string& program, const std::vector<std::string>& args,
               const std::string& log) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runTool(const std::vector<std::string>& args, const std::string& log) {
    return runProgram(kTool, args, log);
}

std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MakeDataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = TestTempFolder("mkdata");
        log_ = (dir_ / "tool.log").string();
    }
    void TearDown() override {
        paths::clearDriveRoots();
        fs::remove_all(dir_);
    }

    // Every data-folder table opens through the engine with the dictionary's layout.
    void expectDictionaryTables(const std::string& folder, bool independentReader = false) {
        for (const TableDef& t : allTables()) {
            const std::string file = paths::resolveCaseInsensitive(folder + "/" + t.fileName);
            if (t.folder != TableFolder::Data) {
                EXPECT_FALSE(fs::exists(file)) << t.fileName;
                continue;
            }
            SCOPED_TRACE(t.fileName);
            GSO_dBaseFld dbf(file, true, false);
            EXPECT_EQ(dbf.Version(), t.hasMemo() ? 0xF5 : 0x03);
            EXPECT_EQ(dbf.FlagBits() & 0x01, t.indexFile.empty() ? 0 : 1);  // production index
            ASSERT_EQ(dbf.FieldCount(), static_cast<int>(t.columns.size()));
            for (int n = 1; n <= dbf.FieldCount(); ++n) {
                const ColumnDef& c = t.columns[static_cast<size_t>(n - 1)];
                EXPECT_EQ(dbf.FieldNameAt(n), c.name);
                EXPECT_EQ(dbf.FieldTypeAt(n), c.typeLetter()) << c.name;
                EXPECT_EQ(dbf.FieldWidthAt(n), c.width) << c.name;
                EXPECT_EQ(dbf.FieldDecimalsAt(n), c.decimals) << c.name;
            }
            bool hasStartRow = false;
            for (const StartRow& r : startRows()) hasStartRow |= sameTable(r.table, t.fileName);
            EXPECT_EQ(dbf.RecordCount(), hasStartRow ? 1 : 0);
            if (t.hasMemo()) {
                EXPECT_TRUE(fs::exists(paths::resolveCaseInsensitive(folder + "/" + t.memoFile())));
            }
            if (!t.indexFile.empty()) expectTags(t, folder, independentReader);
        }
    }
    // The index file holds the dictionary's tags, empty; the independent reader finds each.
    void expectTags(const TableDef& t, const std::string& folder, bool independentReader) {
        const std::string file = paths::resolveCaseInsensitive(folder + "/" + t.indexFile);
        GSobjCDXFile cdx(nullptr, file, false, false, true, false);
        ASSERT_EQ(cdx.TagCount(), static_cast<int>(tagsOf(t.tagSet).size()));
        for (const IndexTagDef& def : tagsOf(t.tagSet)) {
            GSobjIndexTag* tag = cdx.TagByName(def.name);
            ASSERT_NE(tag, nullptr) << def.name;
            EXPECT_EQ(tag->KeyExprText(), def.key);
            EXPECT_EQ(tag->Navigate(xbgo::kFirst), 0) << def.name;
            if (!independentReader) continue;
            const char* type = tag->KeyType() == 'N'   ? "num"
                               : tag->KeyType() == 'D' ? "date"
                                                       : "char";
            EXPECT_EQ(runProgram("index_dump", {"--type", type, "--tag", def.name, file}, log_), 0)
                << def.name << ": " << readFile(log_);
        }
    }
    static bool sameTable(const std::string& a, const std::string& b) {
        return findTable(a) == findTable(b);
    }

    fs::path dir_;
    std::string log_;
};

TEST_F(MakeDataFolderTest, MakesEveryTableWithItsLayoutAndTheStartRows) {
    const std::string folder = (dir_ / "Voskard").string();
    ASSERT_EQ(runTool({folder}, log_), 0) << readFile(log_);
    expectDictionaryTables(folder, true);

    GSO_dBaseFld control(paths::resolveCaseInsensitive(folder + "/CONTROL.DBF"), true, false);
    control.GotoRecord(1);
    EXPECT_EQ(control.GetNumber("ORDER"), 1000);
    EXPECT_EQ(control.GetNumber("INVOICE"), 0);
    GSO_dBaseFld company(paths::resolveCaseInsensitive(folder + "/COMPANY.DBF"), true, false);
    company.GotoRecord(1);
    EXPECT_EQ(company.GetText("SERIAL"), "0000000000");
    EXPECT_EQ(company.GetText("IDBLOCK"), "000000");
    EXPECT_FALSE(company.GetLogical("PAUSE"));
    EXPECT_EQ(company.GetText("CNAME"), "");
    GSO_dBaseFld defaults(paths::resolveCaseInsensitive(folder + "/DEFAULTS.DBF"), true, false);
    defaults.GotoRecord(1);
    EXPECT_EQ(defaults.GetRaw("COVER"), "F");
    EXPECT_EQ(defaults.GetNumber("MFEE"), 0);

    // The independent reader sees the same rows.
    ASSERT_EQ(runProgram("dbf_dump", {folder + "/CONTROL.DBF"}, log_), 0);
    EXPECT_EQ(readFile(log_), "1000:0:0:0\n");
    ASSERT_EQ(runProgram("dbf_dump", {folder + "/COMPANY.DBF"}, log_), 0);
    EXPECT_EQ(readFile(log_), "::::::::::::0:0:0:000000:0000000000\n");
}

TEST_F(MakeDataFolderTest, TakesOnlyAMissingOrEmptyFolder) {
    const std::string folder = (dir_ / "data").string();
    fs::create_directories(folder);
    std::ofstream(folder + "/JOB.DBF") << "precious rows";
    EXPECT_EQ(runTool({folder}, log_), 1);
    EXPECT_NE(readFile(log_).find("not empty"), std::string::npos) << readFile(log_);
    EXPECT_EQ(readFile(folder + "/JOB.DBF"), "precious rows");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    const std::string empty = (dir_ / "empty").string();
    fs::create_directories(empty);
    ASSERT_EQ(runTool({empty + "/"}, log_), 0) << readFile(log_);
    EXPECT_TRUE(fs::exists(empty + "/CONTROL.DBF"));
    // Nothing is left beside it from the making.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data", "empty", "tool.log"}));

    const std::string file = (dir_ / "f").string();
    std::ofstream(file) << "a file";
    EXPECT_EQ(runTool({file}, log_), 1);
    EXPECT_NE(readFile(log_).find(file + " is not a folder"), std::string::npos) << readFile(log_);
    EXPECT_EQ(readFile(file), "a file");

    EXPECT_EQ(runTool({}, log_), 2);
    EXPECT_EQ(runTool({"--if-missing"}, log_), 2);
}

TEST_F(MakeDataFolderTest, IfMissingMakesTheFolderTheSettingsNameOnce) {
    const std::string ini = (dir_ / "claimdesk.INI").string();
    std::ofstream(ini) << "[Drives]\nQ=" << (dir_ / "q").string()
                       << "\n[Database]\nDrive=Q\nPath=\\Liens\\Data\n";
    const std::vector<std::string> args = {"--if-missing", (dir_ / "claimdesk").string(), "--ini",
                                           ini};
    ASSERT_EQ(runTool(args, log_), 0) << readFile(log_);
    const std::string folder = (dir_ / "q" / "Liens" / "Data").string();
    expectDictionaryTables(folder);

    // An existing folder is left as it is, whatever it holds.
    std::ofstream(folder + "/marker") << "kept";
    fs::remove(paths::resolveCaseInsensitive(folder + "/KSR.DBF"));
    ASSERT_EQ(runTool(args, log_), 0) << readFile(log_);
    EXPECT_EQ(readFile(log_), "");
    EXPECT_FALSE(fs::exists(paths::resolveCaseInsensitive(folder + "/KSR.DBF")));
    EXPECT_EQ(readFile(folder + "/marker"), "kept");

    // A blank drive names no folder on this machine: refused, nothing made where it runs.
    std::ofstream(ini) << "[Database]\nDrive=\nPath=\\Liens\n";
    EXPECT_EQ(runTool(args, log_), 1);
    EXPECT_NE(readFile(log_).find("no usable data folder"), std::string::npos) << readFile(log_);
}

}  // namespace
