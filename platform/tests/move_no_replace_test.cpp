#include "platform/paths/move_no_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/other_file_system.h"
#include "support/scratch_dir.h"

namespace move_no_replace_test {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct Folder {
    explicit Folder(const std::string& path)
        : fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~Folder() { ::close(fd); }
    int fd;
};

// Within one file system and across two: a file moves whole with its mode and time, never over
// an entry of its new name, and a link or folder where the file belongs is not moved.
TEST(MoveNoReplace, MovesAFileAndNeverReplacesOne) {
    ScratchDir scratch;
    const OtherFileSystemDir other(scratch.path());
    for (const bool across : {false, true}) {
        SCOPED_TRACE(across ? "across file systems" : "one file system");
        if (across && other.path().empty()) GTEST_SKIP() << other.why();
        const std::string from = scratch.file(across ? "from-x" : "from");
        const std::string to = across ? other.file("to") : scratch.file("to");
        fs::create_directory(from);
        fs::create_directory(to);
        const Folder fromFd(from), toFd(to);
        writeFile(from + "/A0613.ABC", "answers");
        ASSERT_EQ(::chmod((from + "/A0613.ABC").c_str(), 0640), 0);
        const struct timespec times[2] = {{1000, 0}, {1700000000, 5}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (from + "/A0613.ABC").c_str(), times, 0), 0);

        ASSERT_TRUE(paths::moveNoReplace(fromFd.fd, "A0613.ABC", toFd.fd, "A0613.ABC"))
            << std::strerror(errno);
        EXPECT_EQ(entries(from), std::vector<std::string>{});
        EXPECT_EQ(readFile(to + "/A0613.ABC"), "answers");
        struct stat st;
        ASSERT_EQ(::stat((to + "/A0613.ABC").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        EXPECT_EQ(st.st_mtim.tv_sec, 1700000000);

        // A name taken: both stay as they were, and nothing is left beside them.
        writeFile(from + "/A0613.ABC", "second");
        errno = 0;
        EXPECT_FALSE(paths::moveNoReplace(fromFd.fd, "A0613.ABC", toFd.fd, "A0613.ABC"));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_EQ(readFile(from + "/A0613.ABC"), "second");
        EXPECT_EQ(readFile(to + "/A0613.ABC"), "answers");
        EXPECT_EQ(entries(to), std::vector<std::string>{"A0613.ABC"});

        // Not a file: a link (to a file outside) or a folder stays where it is.
        fs::create_symlink(from + "/A0613.ABC", from + "/link");
        fs::create_directory(from + "/folder");
        for (const char* name : {"link", "folder"}) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(paths::moveNoReplace(fromFd.fd, name, toFd.fd, name));
            EXPECT_TRUE(fs::exists(fs::symlink_status(from + "/" + name)));
            EXPECT_FALSE(fs::exists(fs::symlink_status(to + "/" + name)));
        }
    }
}

// Across file systems, a file put under the source's name while it is copied (a newer answer
// file saved on the stick) is not removed with it: it stays, and the copy does not.
TEST(MoveNoReplace, AFileReplacedWhileCopiedStays) {
    ScratchDir scratch;
    const OtherFileSystemDir other(scratch.path());
    if (other.path().empty()) GTEST_SKIP() << other.why();
    const std::string from = other.file("stick"), to = scratch.file("merged");
    fs::create_directory(from);
    fs::create_directory(to);
    const Folder fromFd(from), toFd(to);
    writeFile(from + "/A0613.ABC", std::string(8 << 20, 'o'));
    writeFile(from + "/newer", "newer answers");
    // At the copy's first read, the newer file takes the name.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (from + "/A0613.ABC").c_str(), IN_ACCESS), 0);
    std::thread saver([&] {
        alignas(inotify_event) char buffer[4096];
        if (::read(watch, buffer, sizeof buffer) > 0)
            ::rename((from + "/newer").c_str(), (from + "/A0613.ABC").c_str());
    });
    EXPECT_FALSE(paths::moveNoReplace(fromFd.fd, "A0613.ABC", toFd.fd, "A0613.ABC"));
    saver.join();
    ::close(watch);
    EXPECT_EQ(readFile(from + "/A0613.ABC"), "newer answers");
    EXPECT_EQ(entries(to), std::vector<std::string>{});
}

// Across file systems, the source written again in place (the same file) between its copy and
// its removal: it is no longer what was copied, so it stays as written and the copy goes,
// whether its size, its time or only its bytes tell it.
struct InPlaceWrite {
    off_t at;       // where the newer bytes go
    bool timeKept;  // the file's time put back as it was
};
InPlaceWrite gInPlaceWrite;
const struct timespec kAnswerTimes[2] = {{1000, 0}, {1700000000, 5}};

void writeSourceInPlace(int folder, const std::string& name) {
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_NE(fd, -1) << std::strerror(errno);
    EXPECT_EQ(::pwrite(fd, "newer", 5, gInPlaceWrite.at), 5);
    if (gInPlaceWrite.timeKept) ::futimens(fd, kAnswerTimes);
    ::close(fd);
}

TEST(MoveNoReplace, AFileWrittenInPlaceBeforeItsRemovalStays) {
    ScratchDir scratch;
    const OtherFileSystemDir other(scratch.path());
    if (other.path().empty()) GTEST_SKIP() << other.why();
    const struct {
        const char* what;
        InPlaceWrite write;
    } cases[] = {
        {"bytes at its start, its time put back", {0, true}},
        {"bytes at its start", {0, false}},
        {"bytes past its end, its time put back", {4096, true}},
    };
    paths::gBeforeSourceJudged = writeSourceInPlace;
    const struct Unset {
        ~Unset() { paths::gBeforeSourceJudged = nullptr; }
    } unset;
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gInPlaceWrite = c.write;
        const std::string from = other.file("stick" + std::to_string(round)),
                          to = scratch.file("merged" + std::to_string(round++));
        fs::create_directory(from);
        fs::create_directory(to);
        const Folder fromFd(from), toFd(to);
        const std::string file = from + "/A0613.ABC";
        writeFile(file, std::string(4096, 'o'));
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), kAnswerTimes, 0), 0);
        errno = 0;
        EXPECT_FALSE(paths::moveNoReplace(fromFd.fd, "A0613.ABC", toFd.fd, "A0613.ABC"));
        EXPECT_EQ(errno, EBUSY);
        EXPECT_EQ(readFile(file).substr(static_cast<size_t>(c.write.at), 5), "newer");
        EXPECT_EQ(entries(from), std::vector<std::string>{"A0613.ABC"});
        EXPECT_EQ(entries(to), std::vector<std::string>{});
    }
}

}  // namespace

}  // namespace move_no_replace_test
