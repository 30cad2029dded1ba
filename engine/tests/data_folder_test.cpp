/*
 * Tests XbDataFolder, which opens, finds, renames, removes and checks files by name within one
 * folder. The first test builds a folder holding a regular file, a link to a file outside, a
 * dangling link, a subfolder and a fifo, then checks which opens succeed and which throw. The
 * second checks name lookup with a fallback that ignores case, and that Of gives one shared object
 * for files in the same folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/xbase_dump.h"
#include "xb_data_folder.h"
#include "xb_error.h"

namespace data_folder_test {

// The data folder reaches nothing outside itself: a link, a folder or a fifo where a file is
// expected is refused naming it, a name that is not bare is refused, and nothing is created,
// read or written through a link.

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& text) {
    // Writes through a temporary stream; write errors are not checked.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(DataFolder, OpensOnlyRegularFilesByBareNames) {
    const std::string base = MakeTempFolder("data-folder");
    const std::string dir = base + "/data", outside = base + "/outside";
    fs::create_directories(dir);
    fs::create_directories(outside);
    writeFile(dir + "/t.dbf", "table");
    writeFile(outside + "/secret", "secret");
    fs::create_symlink(outside + "/secret", dir + "/link.jnl");
    // Points at a file that does not exist outside, so any create through the link would show up
    // at outside/made.
    fs::create_symlink(outside + "/made", dir + "/dangling.jnl");
    fs::create_directory(dir + "/folder.cdx");
    ASSERT_EQ(::mkfifo((dir + "/fifo.fpt").c_str(), 0600), 0);

    XbDataFolder folder(dir);
    const int fd = folder.Open("t.dbf", O_RDWR);
    ASSERT_NE(fd, -1);
    ::close(fd);

    struct Case {
        const char* name;
        int flags;
    };
    // Each of these must throw EXbError with NotARegularFile, empty and ".." names included.
    const Case refused[] = {
        {"link.jnl", O_RDWR},
        {"link.jnl", O_WRONLY | O_APPEND | O_CREAT},
        {"dangling.jnl", O_RDWR | O_CREAT},
        {"folder.cdx", O_RDONLY},
        {"fifo.fpt", O_RDONLY},
        {"fifo.fpt", O_WRONLY},
        {"../outside/secret", O_RDWR},
        {"/etc/passwd", O_RDONLY},
        {"", O_RDONLY},
        {"..", O_RDONLY},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        try {
            const int got = folder.Open(c.name, c.flags);
            // An open that succeeds instead of throwing is closed before the test fails.
            if (got != -1) ::close(got);
            FAIL() << "opened";
        } catch (const EXbError& e) {
            EXPECT_EQ(e.Code(), XbMsg::NotARegularFile);
            // The message must contain the full path that PathOf gives for the refused name.
            EXPECT_NE(std::string(e.what()).find(folder.PathOf(c.name)), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(readFile(outside + "/secret"), "secret");
    EXPECT_FALSE(fs::exists(outside + "/made"));
    // A missing regular file is not an error: Open returns -1 and leaves ENOENT in errno.
    EXPECT_EQ(folder.Open("missing.dbf", O_RDWR), -1);
    EXPECT_EQ(errno, ENOENT);

    // Renames and removals act on the link itself.
    EXPECT_TRUE(folder.Remove("link.jnl"));
    EXPECT_EQ(readFile(outside + "/secret"), "secret");
    EXPECT_THROW(folder.Rename("t.dbf", "../outside/secret"), EXbError);
    EXPECT_THROW(folder.Remove("../outside/secret"), EXbError);
    EXPECT_EQ(readFile(outside + "/secret"), "secret");
    // Exists reports the dangling link itself, although its target is missing.
    EXPECT_TRUE(folder.Exists("dangling.jnl"));
    EXPECT_FALSE(folder.Exists("../outside/secret"));
    fs::remove_all(base);
}

TEST(DataFolder, FindsTheExactNameElseTheOneMatchWithoutCase) {
    const std::string dir = MakeTempFolder("data-folder-case");
    writeFile(dir + "/JOB.DBF", "a");
    writeFile(dir + "/t.dbf", "b");
    writeFile(dir + "/T.DBF", "c");
    XbDataFolder folder(dir);
    EXPECT_EQ(folder.Find("job.dbf"), "JOB.DBF");
    EXPECT_EQ(folder.Find("t.dbf"), "t.dbf");
    EXPECT_EQ(folder.Find("T.dbf"), "T.dbf");  // two match: the name as given
    // With no match at all, the name comes back as given.
    EXPECT_EQ(folder.Find("none.dbf"), "none.dbf");
    // Two files in one folder give the same folder object.
    EXPECT_EQ(XbDataFolder::Of(dir + "/t.dbf").get(), XbDataFolder::Of(dir + "/x.cdx").get());
    fs::remove_all(dir);
}

}  // namespace

}  // namespace data_folder_test
