#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data/data_folder_maker.h"
#include "data/index_tags.h"
#include "data/table_dictionary.h"
#include "platform/paths/windows_path.h"
#include "platform/testing/test_temp_folder.h"
#include "xb_cdx.h"
#include "xb_field.h"

namespace make_data_folder_test {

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

// Keeps this process, and what it starts meanwhile, on the one processor it runs on.
class OneProcessor {
  public:
    OneProcessor() {
        ::sched_getaffinity(0, sizeof all_, &all_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(::sched_getcpu(), &one);
        EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    }
    ~OneProcessor() { ::sched_setaffinity(0, sizeof all_, &all_); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

  private:
    cpu_set_t all_;
};

// Starts the tool on `folder` at the lowest priority: on this process's one processor (see
// OneProcessor) the watcher below it wakes before the making's next step. Its errors go to
// `log` when one is named.
pid_t startBelowTheWatcher(const fs::path& folder, const std::string& log = "") {
    const pid_t pid = ::fork();
    // A pid of -1 given to kill() would signal every process of this user.
    if (pid < 0) std::abort();
    if (pid == 0) {
        ::setpriority(PRIO_PROCESS, 0, 19);
        if (!log.empty()) ::dup2(::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        ::execl(kTool.c_str(), kTool.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Waits until `watch` has events to read: true then, false once the making `pid` has ended with
// none (left for the caller to reap). At the lowest priority on a busy machine the making may
// wait long for its processor: the limit, far beyond that, is only against a making that hangs
// or was left stopped (CTest sets no limit of its own); that making is killed and the test fails.
bool eventsBeforeTheEnd(int watch, pid_t pid) {
    pollfd ready{watch, POLLIN, 0};
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    for (;;) {
        if (::poll(&ready, 1, 1000) == 1) return true;
        siginfo_t ended{};
        const int waited =
            ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT);
        if ((waited == 0 && ended.si_pid == pid) || (waited != 0 && errno != EINTR))
            return ::poll(&ready, 1, 0) == 1;
        if (std::chrono::steady_clock::now() > limit) {
            ADD_FAILURE() << "the making made nothing more for 10 minutes";
            ::kill(pid, SIGKILL);
            return false;
        }
    }
}

// A group and another member of it, which the tests that switch users run the tool as.
constexpr gid_t kGroup = 4242;
constexpr uid_t kMember = 4243;

// Becomes that member; false where this process cannot.
bool becomeMember() {
    return ::setgroups(1, &kGroup) == 0 && ::setgid(kMember) == 0 && ::setuid(kMember) == 0;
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
    // A group other than this user's own where it can be given (the superuser gives any),
    // else its own.
    static gid_t otherGroup() {
        if (::geteuid() == 0) return 4242;
        gid_t groups[64];
        const int n = ::getgroups(64, groups);
        for (int i = 0; i < n; ++i)
            if (groups[i] != ::getegid()) return groups[i];
        return ::getegid();
    }
    // The ACL of a file as getfacl shows it; empty without getfacl.
    std::string aclOf(const fs::path& file) {
        if (runProgram("getfacl", {"-cp", file.string()}, log_) != 0) return "";
        return readFile(log_);
    }
    // Makes `folder` a folder of `group` with `mode`.
    static fs::path groupFolder(const fs::path& folder, gid_t group, mode_t mode) {
        fs::create_directory(folder);
        EXPECT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), group), 0);
        EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
        return folder;
    }
    // Whether a child of this process can become that member.
    static bool memberAvailable() {
        const pid_t probe = ::fork();
        if (probe == 0) ::_exit(becomeMember() ? 0 : 1);
        int probed = 0;
        ::waitpid(probe, &probed, 0);
        return WIFEXITED(probed) && WEXITSTATUS(probed) == 0;
    }
    // The tool's exit status when run on `folder` as that member under umask 022 (its errors
    // in the log); -1 when it did not exit.
    int runAsMember(const fs::path& folder) const {
        const pid_t other = ::fork();
        if (other == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            const int log = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            ::dup2(log, 2);
            if (!becomeMember()) ::_exit(126);
            ::umask(022);
            ::execl(kTool.c_str(), kTool.c_str(), folder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int wstatus = 0;
        ::waitpid(other, &wstatus, 0);
        return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    static bool sameTable(const std::string& a, const std::string& b) {
        return findTable(a) == findTable(b);
    }
    // Leaves `folder` as a run killed after placing its first table left it: that table's files
    // and the run's mark. Returns the names of the files.
    std::vector<std::string> leftByAKilledRun(const fs::path& folder) {
        const fs::path whole = dir_ / "whole";
        if (!fs::exists(whole)) {
            EXPECT_EQ(runTool({whole.string()}, log_), 0) << readFile(log_);
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(whole))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        const std::string first = names.front().substr(0, names.front().find('.') + 1);
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const std::string& n) { return n.rfind(first, 0) != 0; }),
                    names.end());
        fs::create_directories(folder / ".make-data-folder-x1");
        for (const std::string& name : names) fs::copy_file(whole / name, folder / name);
        return names;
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

    // Names that name no folder get a plain word, never the library's own.
    const std::pair<std::string, std::string> badNames[] = {
        {"", "No folder was named"},
        {file + "/data", file + "/data: Not a directory"},
    };
    for (const auto& [name, said] : badNames) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runTool({name}, log_), 1);
        EXPECT_NE(readFile(log_).find(said), std::string::npos) << readFile(log_);
        EXPECT_EQ(readFile(log_).find("filesystem error"), std::string::npos) << readFile(log_);
    }

    // Leftovers of an unfinished making beside a file of someone else's: refused, untouched.
    const std::string planted = (dir_ / "planted").string();
    fs::create_directories(planted + "/.make-data-folder-x1");
    std::ofstream(planted + "/notes.txt") << "mine";
    EXPECT_EQ(runTool({planted}, log_), 1);
    EXPECT_EQ(readFile(planted + "/notes.txt"), "mine");
    EXPECT_TRUE(fs::exists(planted + "/.make-data-folder-x1"));

    EXPECT_EQ(runTool({}, log_), 2);
    EXPECT_EQ(runTool({"--if-missing"}, log_), 2);
}

// A folder holding tables with rows and a planted unfinished mark (a link to a folder outside,
// or another user's leftover): the tables, and what the link points to, stay as they were.
TEST_F(MakeDataFolderTest, AnUnfinishedMarkNeverCostsTablesInPlace) {
    const fs::path outside = dir_ / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "outside";
    for (const bool asLink : {true, false}) {
        SCOPED_TRACE(asLink);
        const fs::path folder = dir_ / (asLink ? "linked" : "plain");
        fs::create_directories(folder);
        std::ofstream(folder / "JOB.DBF") << "precious rows";
        std::ofstream(folder / "control.dbf") << "precious counter";
        if (asLink)
            fs::create_directory_symlink(outside, folder / ".make-data-folder-x1");
        else
            fs::create_directory(folder / ".make-data-folder-x1");
        runTool({folder.string()}, log_);
        EXPECT_EQ(readFile((folder / "JOB.DBF").string()), "precious rows") << readFile(log_);
        EXPECT_EQ(readFile((folder / "control.dbf").string()), "precious counter");
        EXPECT_FALSE(fs::exists(folder / "CONTROL.DBF"));
        EXPECT_EQ(readFile((outside / "keep.txt").string()), "outside");
    }
    // A mark beside a link, a folder or a FIFO under a table's name: refused, nothing made.
    for (const char* kind : {"link", "folder", "fifo"}) {
        SCOPED_TRACE(kind);
        const fs::path folder = dir_ / (std::string("odd-") + kind);
        fs::create_directories(folder / ".make-data-folder-x1");
        const fs::path table = folder / "CONTROL.DBF";
        if (std::string(kind) == "link")
            fs::create_symlink(outside / "keep.txt", table);
        else if (std::string(kind) == "folder")
            fs::create_directory(table);
        else
            ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
        EXPECT_EQ(runTool({folder.string()}, log_), 1);
        EXPECT_NE(readFile(log_).find("CONTROL.DBF is a link, a folder or a device where a file "
                                      "belongs"),
                  std::string::npos)
            << readFile(log_);
        EXPECT_FALSE(fs::exists(folder / "JOB.DBF"));
        EXPECT_EQ(readFile((outside / "keep.txt").string()), "outside");
    }
}

// A folder an administrator prepared for the workstations keeps what was set on it, and its
// tables let the folder's group write them but no other user read them.
TEST_F(MakeDataFolderTest, FillsAPreparedFolderInPlaceKeepingItsGroupModeAndAcl) {
    const gid_t group = otherGroup();
    const bool acl = ::system("command -v setfacl >/dev/null 2>&1") == 0;
    struct Case {
        const char* name;
        mode_t folderMode;
        mode_t umask;
        bool throughLink;
        bool withAcl;
        mode_t tableMode;  // without the ACL's say
    } cases[] = {
        {"setgid and shared", 02770, 022, false, false, 0660},
        {"group-writable, strict umask", 0770, 077, false, false, 0660},
        {"private", 0700, 022, false, false, 0640},
        {"reached through a link", 02770, 022, true, false, 0660},
        {"with a default ACL", 02770, 077, false, true, 0660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.withAcl && !acl) continue;
        const fs::path folder = dir_ / (std::string("office-") + std::to_string(c.folderMode));
        fs::remove_all(folder);
        ASSERT_TRUE(fs::create_directory(folder));
        ASSERT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        if (c.withAcl) {
            ASSERT_EQ(
                runProgram("setfacl",
                           {"-m", "g::rwx,o::---", "-d", "-m", "g::rwx,o::---", folder.string()},
                           log_),
                0)
                << readFile(log_);
        }
        const std::string aclBefore = aclOf(folder);
        struct stat before;
        ASSERT_EQ(::stat(folder.c_str(), &before), 0);
        std::string target = folder.string();
        const fs::path link = dir_ / "link";
        fs::remove(link);
        if (c.throughLink) {
            fs::create_directory_symlink(folder, link);
            target = link.string();
        }

        const mode_t saved = ::umask(c.umask);
        const int status = runTool({target}, log_);
        ::umask(saved);
        ASSERT_EQ(status, 0) << readFile(log_);
        expectDictionaryTables(folder.string());

        struct stat after;
        ASSERT_EQ(::stat(folder.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);  // the same folder, not a new one renamed over
        EXPECT_EQ(after.st_mode & 07777, c.folderMode);
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(aclOf(folder), aclBefore);
        if (c.throughLink) {
            EXPECT_TRUE(fs::is_symlink(link));
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().filename().string());
            struct stat table;
            ASSERT_EQ(::stat(entry.path().c_str(), &table), 0);
            EXPECT_TRUE(S_ISREG(table.st_mode));
            EXPECT_EQ(table.st_gid, group);
            EXPECT_EQ(table.st_mode & 0777, c.tableMode);
        }
    }
}

// A folder that is missing is made as its parent has new folders made: the parent's group
// and setgid bit pass to it, and so the tables are shared with that group.
TEST_F(MakeDataFolderTest, AMissingFolderTakesWhatItsParentGivesNewFolders) {
    const gid_t group = otherGroup();
    const fs::path parent = dir_ / "shared";
    fs::create_directory(parent);
    ASSERT_EQ(::chown(parent.c_str(), static_cast<uid_t>(-1), group), 0);
    ASSERT_EQ(::chmod(parent.c_str(), 02775), 0);
    const fs::path folder = parent / "c" / "Voskard";
    const mode_t saved = ::umask(027);
    const int status = runTool({folder.string()}, log_);
    ::umask(saved);
    ASSERT_EQ(status, 0) << readFile(log_);
    struct stat made;
    ASSERT_EQ(::stat(folder.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 02770);  // as open to the group as its tables
    EXPECT_EQ(made.st_gid, group);
    struct stat table;
    ASSERT_EQ(::stat((folder / "JOB.DBF").c_str(), &table), 0);
    EXPECT_EQ(table.st_mode & 0777, 0660);
    EXPECT_EQ(table.st_gid, group);
}

// A making killed the moment it makes a folder (a missing data folder, or its work folder in a
// prepared one) under a shared parent leaves that folder open to the group, so another member
// of the group can finish it; the same command then finishes it.
TEST_F(MakeDataFolderTest, AFolderKilledAsItIsMadeIsOpenToTheGroup) {
    const gid_t group = otherGroup();
    const fs::path parent = groupFolder(dir_ / "shared", group, 02770);
    const OneProcessor pinned;
    for (const bool prepared : {false, true}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(prepared ? "prepared " : "missing ") + std::to_string(round));
            const fs::path folder = parent / ((prepared ? "p" : "m") + std::to_string(round));
            if (prepared) fs::create_directory(folder);
            const fs::path watched = prepared ? folder : parent;
            const int watch = ::inotify_init1(IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(::inotify_add_watch(watch, watched.c_str(), IN_CREATE), 0);
            const mode_t saved = ::umask(022);
            const pid_t pid = startBelowTheWatcher(folder);
            ::umask(saved);
            alignas(inotify_event) char buffer[4096];
            std::string made;
            while (made.empty() && eventsBeforeTheEnd(watch, pid) &&
                   ::read(watch, buffer, sizeof buffer) > 0) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer);
                made = e->len ? e->name : "";
            }
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ::close(watch);
            ASSERT_FALSE(made.empty()) << "the making ended before it made a folder";
            struct stat st;
            ASSERT_EQ(::stat((watched / made).c_str(), &st), 0) << made;
            EXPECT_EQ(st.st_mode & 0070, 0070u) << made;
            EXPECT_EQ(st.st_gid, group) << made;
            ASSERT_EQ(runTool({folder.string()}, log_), 0) << readFile(log_);
        }
    }
}

// Under a group-writable parent without the setgid bit, a folder the making makes (a missing
// data folder, or its work folder in a prepared one) is open to the parent's group whenever it
// has its name: killed at any of its first steps, the making is finished by another member.
TEST_F(MakeDataFolderTest, AnotherMemberFinishesAMakingKilledAsAFolderIsMade) {
    const gid_t group = kGroup;
    if (!memberAvailable()) GTEST_SKIP() << "this user cannot run a program as another user";
    ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);
    const fs::path parent = groupFolder(dir_ / "plain", group, 0770);
    const OneProcessor pinned;
    for (const bool prepared : {false, true}) {
        // A missing folder is made under a hidden name and then named: two steps; a prepared
        // one sees its work folder made, named, and the first table placed.
        for (int step = 1; step <= (prepared ? 3 : 2); ++step) {
            SCOPED_TRACE(std::string(prepared ? "prepared, step " : "missing, step ") +
                         std::to_string(step));
            const fs::path folder = parent / ((prepared ? "p" : "m") + std::to_string(step));
            if (prepared) groupFolder(folder, group, 0770);
            const int watch = ::inotify_init1(IN_CLOEXEC);
            ASSERT_GE(watch, 0);
            ASSERT_GE(::inotify_add_watch(watch, (prepared ? folder : parent).c_str(),
                                          IN_CREATE | IN_MOVED_TO),
                      0);
            const pid_t pid = startBelowTheWatcher(folder);
            // Stopped at its step-th entry made or named, then killed there.
            alignas(inotify_event) char buffer[4096];
            for (int seen = 0; seen < step;) {
                if (!eventsBeforeTheEnd(watch, pid)) {
                    ::waitpid(pid, nullptr, 0);
                    FAIL() << "the making made only " << seen << " entries";
                }
                const ssize_t n = ::read(watch, buffer, sizeof buffer);
                ASSERT_GT(n, 0);
                if (seen == 0) ::kill(pid, SIGSTOP);
                for (ssize_t at = 0; at < n && seen < step;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                    ++seen;
                }
                if (seen < step) ::kill(pid, SIGCONT);
            }
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ::close(watch);

            EXPECT_EQ(runAsMember(folder), 0) << readFile(log_);
            expectDictionaryTables(folder.string());
        }
    }
}

// A killed making in a folder prepared as the README says (setgid group folder with a default
// ACL granting the group everything) leaves a mark the group may enter: another member finishes
// it.
TEST_F(MakeDataFolderTest, AnotherMemberFinishesAKilledMakingInAFolderWithADefaultAcl) {
    if (!memberAvailable()) GTEST_SKIP() << "this user cannot run a program as another user";
    if (::system("command -v setfacl >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "setfacl is not installed";
    ASSERT_EQ(::chmod(dir_.c_str(), 0711), 0);
    const fs::path folder = groupFolder(dir_ / "acl", kGroup, 02770);
    if (runProgram("setfacl", {"-d", "-m", "g::rwx,o::---", folder.string()}, log_) != 0)
        GTEST_SKIP() << "this file system keeps no ACLs: " << readFile(log_);
    const OneProcessor pinned;
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
    // Killed once its mark (the work folder) holds a file, under a umask that would shut the
    // group out.
    const mode_t saved = ::umask(077);
    const pid_t pid = startBelowTheWatcher(folder);
    ::umask(saved);
    alignas(inotify_event) char buffer[4096];
    bool inside = false;
    while (!inside) {
        ASSERT_TRUE(eventsBeforeTheEnd(watch, pid))
            << "the making ended before its mark held a file";
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        const auto* e = reinterpret_cast<const inotify_event*>(buffer);
        if (e->len && IsUnfinishedMark(e->name))
            ASSERT_GE(::inotify_add_watch(watch, (folder / e->name).c_str(), IN_CREATE), 0);
        else
            inside = true;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(watch);

    EXPECT_EQ(runAsMember(folder), 0) << readFile(log_);
    expectDictionaryTables(folder.string());
}

// Hard links to files outside the folder, put into the work folder under the tables' names
// before the making writes them (by another member: the folder may be the group's, and the
// maker may run as the superuser): the making writes through none of them and says so, and a
// rerun makes the folder.
TEST_F(MakeDataFolderTest, HardLinksPlantedUnderTheTablesNamesChangeNothingOutside) {
    const fs::path outside = dir_ / "outside";
    fs::create_directory(outside);
    std::vector<std::string> names;
    for (const TableDef& t : allTables()) {
        if (t.folder != TableFolder::Data) continue;
        names.push_back(t.fileName);
        if (t.hasMemo()) names.push_back(t.memoFile());
        if (!t.indexFile.empty()) names.push_back(t.indexFile);
    }
    for (const std::string& name : names) std::ofstream(outside / name) << "outside " << name;
    const OneProcessor pinned;
    // Planted while the work folder is still empty: a making stopped later (a busy machine) is
    // killed and tried again in a new folder.
    fs::path folder;
    int planted = 0, wstatus = 0;
    for (int attempt = 0; attempt < 20 && planted == 0; ++attempt) {
        folder = dir_ / ("planted" + std::to_string(attempt));
        fs::create_directory(folder);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
        const pid_t pid = startBelowTheWatcher(folder, log_);
        alignas(inotify_event) char buffer[4096];
        std::string work;
        while (work.empty()) {
            ASSERT_TRUE(eventsBeforeTheEnd(watch, pid)) << readFile(log_);
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            const auto* e = reinterpret_cast<const inotify_event*>(buffer);
            if (e->len && IsUnfinishedMark(e->name)) work = e->name;
        }
        ::kill(pid, SIGSTOP);
        ::close(watch);
        if (fs::is_empty(folder / work)) {
            for (const std::string& name : names)
                planted += ::link((outside / name).c_str(), (folder / work / name).c_str()) == 0;
            ::kill(pid, SIGCONT);
        } else {
            ::kill(pid, SIGKILL);
        }
        ::waitpid(pid, &wstatus, 0);
    }
    ASSERT_GT(planted, 0);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 1);
    EXPECT_NE(readFile(log_).find("was put into its work folder by another program"),
              std::string::npos)
        << readFile(log_);
    for (const std::string& name : names)
        EXPECT_EQ(readFile((outside / name).string()), "outside " + name);
    ASSERT_EQ(runTool({folder.string()}, log_), 0) << readFile(log_);
    expectDictionaryTables(folder.string());
    for (const std::string& name : names)
        EXPECT_EQ(readFile((outside / name).string()), "outside " + name);
}

// A hard link to an outside file (the superuser's, readable by it alone) put into the work
// folder as JOB.CDX once JOB.DBF is made there, before its index is built: the index is made
// under a name of its own and put over the link, never written through it; the outside file
// stays as it was and the folder is made whole.
TEST_F(MakeDataFolderTest, AHardLinkPlantedAsTheIndexOfATableJustMadeIsNeverWrittenThrough) {
    const fs::path outside = dir_ / "outside";
    fs::create_directory(outside);
    const std::string secret = (outside / "secret").string();
    std::ofstream(secret) << "root only";
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const OneProcessor pinned;
    fs::path folder;
    bool planted = false;
    int wstatus = 0;
    for (int attempt = 0; attempt < 20 && !planted; ++attempt) {
        folder = dir_ / ("job" + std::to_string(attempt));
        fs::create_directory(folder);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_DELETE), 0);
        const pid_t pid = startBelowTheWatcher(folder, log_);
        alignas(inotify_event) char buffer[4096];
        std::string work;
        bool tableMade = false, over = false;
        // The work folder, then the table's name in it; a making that got past the table before
        // the watch was on it is tried again.
        while (!tableMade && !over) {
            ASSERT_TRUE(eventsBeforeTheEnd(watch, pid)) << readFile(log_);
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                if (e->len == 0) continue;
                if ((e->mask & IN_DELETE) != 0) {
                    over = over || e->name == work;
                } else if (work.empty() && IsUnfinishedMark(e->name)) {
                    work = e->name;
                    ASSERT_GE(::inotify_add_watch(watch, (folder / work).c_str(), IN_MOVED_TO), 0);
                } else if (!work.empty() && std::string(e->name) == "JOB.DBF") {
                    tableMade = true;
                }
            }
        }
        ::kill(pid, SIGSTOP);
        ::close(watch);
        planted = tableMade && ::link(secret.c_str(), (folder / work / "JOB.CDX").c_str()) == 0;
        if (!planted) ::kill(pid, SIGKILL);
        ::kill(pid, SIGCONT);
        ::waitpid(pid, &wstatus, 0);
    }
    ASSERT_TRUE(planted);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 0) << readFile(log_);
    EXPECT_TRUE(readFile(secret) == "root only") << "the outside file was written";
    struct stat st;
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_nlink, 1u);
    expectDictionaryTables(folder.string());
}

// The folder moved away and an empty one put under its name while it is made: the tables are
// made in the folder that was opened, the new one gets nothing, and the making says so and fails
// instead of calling the empty one made.
TEST_F(MakeDataFolderTest, AFolderMovedWhileItIsMadeIsNotCalledMade) {
    const fs::path folder = dir_ / "moving";
    const fs::path moved = dir_ / "moved";
    fs::create_directory(folder);
    const OneProcessor pinned;
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
    const pid_t pid = startBelowTheWatcher(folder, log_);
    alignas(inotify_event) char buffer[4096];
    ASSERT_TRUE(eventsBeforeTheEnd(watch, pid)) << readFile(log_);
    ASSERT_GT(::read(watch, buffer, sizeof buffer), 0);
    ::kill(pid, SIGSTOP);
    ::close(watch);
    ASSERT_EQ(::rename(folder.c_str(), moved.c_str()), 0);
    fs::create_directory(folder);
    ::kill(pid, SIGCONT);
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 1);
    const std::string told = readFile(log_);
    EXPECT_NE(told.find(folder.string() + " was moved or replaced while it was made"),
              std::string::npos)
        << told;
    EXPECT_TRUE(fs::is_empty(folder));
    expectDictionaryTables(moved.string());
}

// A file under a table's name that is not that table (beside the mark of a killed run) is
// never kept as the office's table: the making says so and does not call the folder made.
TEST_F(MakeDataFolderTest, AFileUnderATablesNameThatIsNoTableIsNotKept) {
    const fs::path folder = dir_ / "job";
    fs::create_directories(folder / ".make-data-folder-x1");
    std::ofstream(folder / "JOB.DBF") << std::string(600, 'x');
    EXPECT_EQ(runTool({folder.string()}, log_), 1);
    EXPECT_NE(readFile(log_).find("JOB.DBF is there already but is not the program's JOB.DBF "
                                  "table; move it away and run this again"),
              std::string::npos)
        << readFile(log_);
    EXPECT_EQ(readFile((folder / "JOB.DBF").string()), std::string(600, 'x'));
    EXPECT_FALSE(fs::exists(folder / "CONTROL.DBF"));
    fs::remove(folder / "JOB.DBF");
    ASSERT_EQ(runTool({folder.string()}, log_), 0) << readFile(log_);
    expectDictionaryTables(folder.string());
}

// A run that checks a folder while another making holds it (here: its lock taken by hand, as a
// making holds it from before it makes its mark) leaves the mark and the folder alone; once
// none holds it, the mark is one a killed run left, and the next run finishes the folder.
TEST_F(MakeDataFolderTest, AMarkCountsAsLeftBehindOnlyWhileNoMakingHoldsTheFolder) {
    const fs::path folder = dir_ / "held";
    const fs::path mark = folder / ".make-data-folder-x1";
    fs::create_directories(mark);
    std::ofstream(mark / "JOB.DBF") << "being made";
    const int held = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(runTool({folder.string()}, log_), 1);
    EXPECT_NE(readFile(log_).find("Another make-data-folder is making"), std::string::npos)
        << readFile(log_);
    EXPECT_EQ(readFile((mark / "JOB.DBF").string()), "being made");
    EXPECT_FALSE(fs::exists(folder / "CONTROL.DBF"));
    ::close(held);
    ASSERT_EQ(runTool({folder.string()}, log_), 0) << readFile(log_);
    expectDictionaryTables(folder.string());
    EXPECT_FALSE(fs::exists(mark));
}

// A table taken out of the work folder while the making runs (by another member of the group)
// fails the making instead of leaving a folder without it; nothing is placed, and a rerun
// makes the folder whole. Where tables of a killed run are in place the failed run leaves its
// mark on them, or no run would finish them.
TEST_F(MakeDataFolderTest, ATableTakenFromTheWorkFolderFailsTheMaking) {
    // The taken table: one made early that the making never opens again; it is taken once the
    // next table is begun.
    const TableDef* taken = nullptr;
    const TableDef* next = nullptr;
    for (const TableDef& t : allTables()) {
        if (t.folder != TableFolder::Data) continue;
        if (taken) {
            next = &t;
            break;
        }
        bool startRow = false;
        for (const StartRow& r : startRows()) startRow |= sameTable(r.table, t.fileName);
        if (!startRow) taken = &t;
    }
    ASSERT_TRUE(taken && next);
    for (const bool earlierTables : {false, true}) {
        SCOPED_TRACE(earlierTables ? "tables of a killed run in place" : "empty folder");
        const fs::path folder = dir_ / (earlierTables ? "taken-over" : "taken");
        fs::create_directory(folder);
        const std::vector<std::string> earlier =
            earlierTables ? leftByAKilledRun(folder) : std::vector<std::string>{};
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 2);
            ::execl(kTool.c_str(), kTool.c_str(), folder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The work folder, then the next table in it.
        alignas(inotify_event) char buffer[4096];
        fs::path work;
        bool begun = false;
        while (!begun) {
            ASSERT_TRUE(eventsBeforeTheEnd(watch, pid)) << readFile(log_);
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                const std::string name = e->len ? e->name : "";
                if (work.empty() && IsUnfinishedMark(name)) {
                    work = folder / name;
                    ASSERT_GE(::inotify_add_watch(watch, work.c_str(), IN_CREATE | IN_MOVED_TO), 0);
                    begun = fs::exists(work / next->fileName);
                }
                begun = begun || (!work.empty() && name == next->fileName);
            }
        }
        ::kill(pid, SIGSTOP);
        ASSERT_TRUE(fs::remove(work / taken->fileName));
        ::kill(pid, SIGCONT);
        int wstatus = 0;
        ::waitpid(pid, &wstatus, 0);
        ::close(watch);
        ASSERT_TRUE(WIFEXITED(wstatus));
        EXPECT_EQ(WEXITSTATUS(wstatus), 1);
        EXPECT_NE(readFile(log_).find(taken->fileName + " was taken away"), std::string::npos)
            << readFile(log_);
        std::vector<std::string> left, marks;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename();
            (IsUnfinishedMark(name) ? marks : left).push_back(name);
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, earlier);
        EXPECT_EQ(marks.size(), earlierTables ? 1u : 0u);
        ASSERT_EQ(runTool({folder.string()}, log_), 0) << readFile(log_);
        expectDictionaryTables(folder.string());
    }
}

// A run killed as it takes away the mark of an earlier killed run that placed tables has
// marked the folder itself already: the next run finishes it.
TEST_F(MakeDataFolderTest, AMakingKilledAsItTakesAnEarlierMarkAwayLeavesItsOwn) {
    const fs::path folder = dir_ / "killed-twice";
    fs::create_directory(folder);
    leftByAKilledRun(folder);
    const OneProcessor pinned;
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_DELETE), 0);
    const pid_t pid = startBelowTheWatcher(folder);
    alignas(inotify_event) char buffer[4096];
    const bool removed = eventsBeforeTheEnd(watch, pid) && ::read(watch, buffer, sizeof buffer) > 0;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(watch);
    ASSERT_TRUE(removed) << "the making took no mark away";
    bool marked = false;
    for (const auto& entry : fs::directory_iterator(folder))
        marked = marked || IsUnfinishedMark(entry.path().filename().string());
    EXPECT_TRUE(marked);
    ASSERT_EQ(runTool({folder.string()}, log_), 0) << readFile(log_);
    expectDictionaryTables(folder.string());
}

// Two runs at once on one empty folder (two workstations' first start): one makes it, the
// other stops without taking anything of it away.
TEST_F(MakeDataFolderTest, TwoRunsAtOnceLeaveOneWholeFolder) {
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const fs::path folder = dir_ / ("both-" + std::to_string(round));
        fs::create_directory(folder);
        pid_t pids[2];
        for (pid_t& pid : pids) {
            pid = ::fork();
            if (pid == 0) {
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, 2);
                ::execl(kTool.c_str(), kTool.c_str(), folder.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
        }
        int succeeded = 0;
        for (const pid_t pid : pids) {
            int wstatus = 0;
            ::waitpid(pid, &wstatus, 0);
            succeeded += WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0;
        }
        EXPECT_EQ(succeeded, 1);
        expectDictionaryTables(folder.string());
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_FALSE(IsUnfinishedMark(entry.path().filename().string()));
    }
}

// Killed at any moment, the tool leaves a folder that is missing, empty, marked unfinished or
// whole; the same command then finishes it, and never takes a finished folder for its own.
TEST_F(MakeDataFolderTest, AKilledMakingIsFinishedByTheSameCommand) {
    for (const int delayUs : {0, 1000, 3000, 6000, 10000, 20000, 40000, 80000}) {
        SCOPED_TRACE(delayUs);
        const fs::path folder = dir_ / ("killed-" + std::to_string(delayUs));
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl(kTool.c_str(), kTool.c_str(), folder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::usleep(static_cast<useconds_t>(delayUs));
        ::kill(pid, SIGKILL);
        int wstatus = 0;
        ::waitpid(pid, &wstatus, 0);

        bool unfinished = !fs::exists(folder) || fs::is_empty(folder);
        if (!unfinished)
            for (const auto& entry : fs::directory_iterator(folder))
                unfinished = unfinished || IsUnfinishedMark(entry.path().filename().string());
        if (unfinished) {
            ASSERT_EQ(runTool({folder.string()}, log_), 0) << readFile(log_);
        } else {
            // A whole folder is never made again.
            EXPECT_EQ(runTool({folder.string()}, log_), 1);
        }
        expectDictionaryTables(folder.string());
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_FALSE(IsUnfinishedMark(entry.path().filename().string()));
    }
}

// A link put in place of the making's work folder while it runs (by a watcher that swaps it the
// moment the folder appears) changes nothing in the folder the link names: no table is made
// there, no entry given another group or mode, none moved into the data folder.
TEST_F(MakeDataFolderTest, ALinkSwappedInForTheWorkFolderChangesNothingOutside) {
    const fs::path outside = dir_ / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "secret") << "root only";
    ASSERT_EQ(::chmod((outside / "secret").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(outside.c_str(), 0700), 0);
    int swapped = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const fs::path folder = dir_ / ("swapped-" + std::to_string(round));
        fs::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
        std::thread watcher([&] {
            alignas(inotify_event) char buffer[4096];
            for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
                for (ssize_t at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                    if (e->len == 0 || !IsUnfinishedMark(e->name)) continue;
                    const fs::path mark = folder / e->name;
                    if (::rename(mark.c_str(),
                                 (dir_ / ("away-" + std::to_string(round))).c_str()) == 0 &&
                        ::symlink(outside.c_str(), mark.c_str()) == 0)
                        ++swapped;
                    return;
                }
        });
        try {
            MakeDataFolder(folder.string());
        } catch (const std::exception&) {
            // Refused or not: what counts is what it left outside.
        }
        watcher.join();
        ::close(watch);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(outside)) names.push_back(e.path().filename());
        EXPECT_EQ(names, std::vector<std::string>{"secret"});
        struct stat st;
        ASSERT_EQ(::stat((outside / "secret").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(st.st_gid, ::getegid());
        ASSERT_EQ(::stat(outside.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(readFile((outside / "secret").string()), "root only");
        // Nothing but tables came into the data folder: the link is no table.
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename();
            EXPECT_TRUE(IsUnfinishedMark(name) || fs::is_regular_file(fs::symlink_status(e)))
                << name;
            EXPECT_NE(name, "secret");
        }
    }
    EXPECT_EQ(swapped, 5);
}

TEST_F(MakeDataFolderTest, IfMissingMakesTheFolderTheSettingsNameOnce) {
    const std::string ini = (dir_ / "claimdesk.INI").string();
    std::ofstream(ini) << "[Drives]\nQ=" << (dir_ / "q").string()
                       << "\n[Database]\nDrive=Q\nPath=\\Liens\\Data\n";
    const std::vector<std::string> args = {"--if-missing", (dir_ / "claimdesk").string(), "--ini",
                                           ini};
    const std::string folder = (dir_ / "q" / "Liens" / "Data").string();
    // Arguments the program refuses, or a settings file named that is not there, make
    // nothing: the program says what is wrong when it starts next.
    const std::vector<std::string> refused[] = {
        {"--bogus", "--ini", ini}, {"--ini"}, {"--ini", (dir_ / "missing.INI").string()}};
    for (const std::vector<std::string>& programArgs : refused) {
        std::vector<std::string> call = {"--if-missing", (dir_ / "claimdesk").string()};
        call.insert(call.end(), programArgs.begin(), programArgs.end());
        EXPECT_EQ(runTool(call, log_), 0) << readFile(log_);
        EXPECT_FALSE(fs::exists(dir_ / "q")) << programArgs.front();
    }
    ASSERT_EQ(runTool(args, log_), 0) << readFile(log_);
    expectDictionaryTables(folder);

    // An existing folder is left as it is, whatever it holds.
    std::ofstream(folder + "/marker") << "kept";
    fs::remove(paths::resolveCaseInsensitive(folder + "/KSR.DBF"));
    ASSERT_EQ(runTool(args, log_), 0) << readFile(log_);
    EXPECT_EQ(readFile(log_), "");
    EXPECT_FALSE(fs::exists(paths::resolveCaseInsensitive(folder + "/KSR.DBF")));
    EXPECT_EQ(readFile(folder + "/marker"), "kept");

    // A making that was stopped part way is finished.
    fs::remove(folder + "/marker");
    fs::create_directory(folder + "/.make-data-folder-x1");
    ASSERT_EQ(runTool(args, log_), 0) << readFile(log_);
    expectDictionaryTables(folder);
    EXPECT_FALSE(fs::exists(folder + "/.make-data-folder-x1"));

    // A blank drive names no folder on this machine: refused, nothing made where it runs.
    std::ofstream(ini) << "[Database]\nDrive=\nPath=\\Liens\n";
    EXPECT_EQ(runTool(args, log_), 1);
    EXPECT_NE(readFile(log_).find("no usable data folder"), std::string::npos) << readFile(log_);
}

}  // namespace

}  // namespace make_data_folder_test
