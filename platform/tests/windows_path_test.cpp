/*
 * Tests the mapping between Windows-style and local paths: drive letters to roots set in code or
 * by a [Drives] section, C:\Temp to a private scratch folder, names found in any letter case, and
 * where the settings file lives. PathsTest points the XDG folders into a scratch folder and clears
 * the process-wide drive roots after each test.
 */
#include "platform/paths/windows_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/exception.h"
#include "platform/ini/ini_file.h"
#include "platform/paths/settings_location.h"
#include "platform/paths/temp_folder.h"
#include "support/scratch_dir.h"

namespace windows_path_test {

namespace {

// Permission bits of the path itself, with links not followed. A failing lstat leaves st zeroed,
// so a missing path reads as 0.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

class PathsTest : public ::testing::Test {
  protected:
    void TearDown() override { paths::clearDriveRoots(); }
    ScratchDir dir_;
    // Members are built in declaration order, so dir_ exists before its path is used here. They
    // are destroyed in reverse, so the environment is put back before dir_ is removed.
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", dir_.path().c_str()};
    ScopedEnv data_{"XDG_DATA_HOME", (dir_.path() + "/share").c_str()};
    ScopedEnv config_{"XDG_CONFIG_HOME", (dir_.path() + "/config").c_str()};
};

TEST_F(PathsTest, WindowsPathsMapToDriveRootsAndTheTemporaryFolder) {
    paths::setDriveRoot('c', "/srv/claimdesk/c/");
    // With XDG_RUNTIME_DIR set to the scratch folder, the temporary folder is the program's folder
    // inside it. A drive with no root set defaults to a folder named by its letter under
    // XDG_DATA_HOME.
    const std::string temp = dir_.path() + "/claimdesk/";
    const std::string d = dir_.path() + "/share/claimdesk/D";
    const struct {
        const char* windows;
        std::string local;
    } cases[] = {
        {"C:\\Voskard\\JOB.DBF", "/srv/claimdesk/c/Voskard/JOB.DBF"},
        {"c:\\Voskard", "/srv/claimdesk/c/Voskard"},
        {"C:Voskard\\KSR.DBF", "/srv/claimdesk/c/Voskard/KSR.DBF"},
        {"D:\\Data\\RPI.DBF", d + "/Data/RPI.DBF"},  // default root under XDG_DATA_HOME
        {"D:Data\\RPI.DBF", d + "/Data/RPI.DBF"},    // drive-relative, a root without a final '/'
        {"d:\\", d + "/"},
        {"\\Voskard\\JOB.DBF", "/Voskard/JOB.DBF"},
        {"Forms\\form.bmp", "Forms/form.bmp"},
        {"/already/local\\kept", "/already/local\\kept"},
        {"C:\\Temp\\Temp.tif", temp + "Temp.tif"},  // fixed scratch names
        {"c:\\temp\\Temp.tif", temp + "Temp.tif"},
        {"C:/TEMP/scan/page1.tif", temp + "scan/page1.tif"},
        {"C:\\Temp", temp},
        {"C:\\Temporary\\x", "/srv/claimdesk/c/Temporary/x"},  // only the folder Temp itself
        {"D:\\Temp\\Temp.tif", d + "/Temp/Temp.tif"},          // only on drive C
    };
    for (const auto& c : cases) EXPECT_EQ(paths::mapWindowsPath(c.windows), c.local) << c.windows;
    EXPECT_EQ(modeOf(dir_.path() + "/claimdesk"), 0700u);
}

TEST_F(PathsTest, NamesResolveWithoutRegardToLetterCase) {
    ::mkdir(dir_.file("Voskard").c_str(), 0700);
    writeFile(dir_.file("Voskard/JOB.DBF"), "");
    writeFile(dir_.file("Voskard/detail.DBF"), "");
    // Twin.dbf and TWIN.DBF both exist, so twin.dbf matches two names and is kept as asked, while
    // an exact match is taken before any case-folded one.
    writeFile(dir_.file("Voskard/Twin.dbf"), "");
    writeFile(dir_.file("Voskard/TWIN.DBF"), "");
    const std::string v = dir_.file("Voskard/");
    const struct {
        std::string asked;
        std::string found;
    } cases[] = {
        {dir_.file("voskard/job.dbf"), v + "JOB.DBF"},
        {dir_.file("VOSKARD/DETAIL.DBF"), v + "detail.DBF"},
        {dir_.file("voskard/Twin.dbf"), v + "Twin.dbf"},  // an exact name wins
        {dir_.file("voskard/twin.dbf"), v + "twin.dbf"},  // two candidates: kept as asked
        {dir_.file("voskard/new.dbf"), v + "new.dbf"},    // a new file keeps its spelling
        {dir_.file("nothere/job.dbf"), dir_.file("nothere/job.dbf")},
    };
    for (const auto& c : cases) EXPECT_EQ(paths::resolveCaseInsensitive(c.asked), c.found);
}

TEST_F(PathsTest, DrivesSectionSetsTheRoots) {
    // Only single-letter keys in either case count. A two-letter key, a digit key and an empty
    // value are ignored, so F and X keep their default roots, and blanks around names and values
    // are dropped.
    writeFile(dir_.file("claimdesk.INI"),
              "[Drives]\nc=/mnt/office\nE = /srv/e \nXY=/ignored\nF=\n1=/ignored\n");
    paths::applyDriveRoots(TIniFile(dir_.file("claimdesk.INI")));
    EXPECT_EQ(paths::mapWindowsPath("C:\\Voskard\\JOB.DBF"), "/mnt/office/Voskard/JOB.DBF");
    EXPECT_EQ(paths::driveRoot('e'), "/srv/e");
    EXPECT_EQ(paths::driveRoot('F'), dir_.path() + "/share/claimdesk/F");
    EXPECT_EQ(paths::driveRoot('X'), dir_.path() + "/share/claimdesk/X");
    // Named back by the deepest drive that holds the path; a root "/" holds every path.
    paths::setDriveRoot('D', "/mnt/office/d/");
    // A root of '/' makes G the fallback for any path no deeper root holds. For example,
    // /mnt/officeX/a is not under /mnt/office at a folder boundary.
    paths::setDriveRoot('G', "/");
    EXPECT_EQ(paths::windowsForm("/mnt/office/d/RR/x.qor"), "D:\\RR\\x.qor");
    EXPECT_EQ(paths::windowsForm("/mnt/office/Voskard"), "C:\\Voskard");
    EXPECT_EQ(paths::windowsForm("/mnt/officeX/a"), "G:\\mnt\\officeX\\a");
}

TEST_F(PathsTest, SettingsFileBesideTheProgramOrInTheConfigFolder) {
    const std::string program = dir_.file("claimdesk");
    // Without --ini the file sits beside the program, named after it with any .exe replaced by
    // .INI.
    EXPECT_EQ(paths::locateSettingsFile({}, program), dir_.file("claimdesk.INI"));
    EXPECT_EQ(paths::locateSettingsFile({}, dir_.file("Voskard.exe")), dir_.file("Voskard.INI"));
    EXPECT_EQ(paths::locateSettingsFile({"--ini", "/etc/office.ini"}, program), "/etc/office.ini");
    // A relative name is the file where the command was given.
    EXPECT_EQ(paths::locateSettingsFile({"--print-to-pdf", "x.pdf", "--ini=my.INI"}, program),
              std::filesystem::current_path().string() + "/my.INI");
    EXPECT_EQ(paths::locateSettingsFile({"--ini"}, program), dir_.file("claimdesk.INI"));
    // /proc/self takes no new file, not even from root.
    EXPECT_EQ(paths::locateSettingsFile({}, "/proc/self/claimdesk"),
              dir_.path() + "/config/claimdesk/claimdesk.INI");
    // When the program's folder takes no new file, the file goes under XDG_CONFIG_HOME in a folder
    // made owner-only.
    EXPECT_EQ(modeOf(dir_.path() + "/config/claimdesk"), 0700u);
    // --ini overrides even a writable program folder, and the settings of the run follow it.
    writeFile(dir_.file("run.INI"), "[Drives]\nC=/mnt/run\n");
    // initSettings returns the chosen file, records it for settingsFile() and applies its [Drives]
    // section.
    EXPECT_EQ(paths::initSettings({"--ini", dir_.file("run.INI")}), dir_.file("run.INI"));
    EXPECT_EQ(paths::settingsFile(), dir_.file("run.INI"));
    EXPECT_EQ(paths::driveRoot('C'), "/mnt/run");
}

// The scratch folder that another copy of the program gets while this one runs.
std::string tempFolderOfAnotherCopy() {
    // The forked child is a separate process, so its tempFolder call finds this one already
    // running and takes the next folder. Its answer comes back through the pipe, and an exception
    // gives an empty answer.
    int out[2];
    if (::pipe(out) != 0) return "";
    const pid_t child = ::fork();
    if (child == 0) {
        std::string folder;
        try {
            folder = paths::tempFolder();
        } catch (...) {
        }
        (void)!::write(out[1], folder.data(), folder.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string folder;
    char buffer[512];
    // The read loop ends when the child exits, because the parent closed its own write end first.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) folder.append(buffer, n);
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    return folder;
}

TEST_F(PathsTest, EachRunningCopyHasAScratchFolderOfItsOwn) {
    const std::string first = dir_.path() + "/claimdesk/";
    EXPECT_EQ(paths::tempFolder(), first);
    const std::string second = tempFolderOfAnotherCopy();
    EXPECT_EQ(second, first + "instance-2/");
    EXPECT_EQ(modeOf(first + "instance-2"), 0700u);
    // A copy that ended gave its folder back: the next copy started takes it, not a third.
    EXPECT_EQ(tempFolderOfAnotherCopy(), second);
    EXPECT_EQ(paths::tempFolder(), first);
}

TEST_F(PathsTest, TemporaryFolderIsPrivate) {
    const std::string folder = dir_.path() + "/claimdesk";
    EXPECT_EQ(paths::tempFolder(), folder + "/");
    EXPECT_EQ(modeOf(folder), 0700u);
    ::chmod(folder.c_str(), 0777);  // opened up by someone: taken back
    EXPECT_EQ(paths::tempFolder(), folder + "/");
    EXPECT_EQ(modeOf(folder), 0700u);

    {
        // Without XDG_RUNTIME_DIR the folder goes under TMPDIR, with the user id in its name.
        ScopedEnv noRuntime("XDG_RUNTIME_DIR", nullptr);
        ScopedEnv tmp("TMPDIR", dir_.path().c_str());
        EXPECT_EQ(paths::tempFolder(),
                  dir_.path() + "/claimdesk-" + std::to_string(getuid()) + "/");
    }

    // Folders that are not this user's own are refused.
    EXPECT_THROW(paths::ensurePrivateFolder(folder, getuid() + 1), Exception);
    ::symlink(folder.c_str(), dir_.file("link").c_str());
    writeFile(dir_.file("file"), "");
    for (const char* name : {"link", "file"}) {
        try {
            // A link to a folder and a plain file get the same refusal, so a link is judged by
            // itself, not by its target.
            paths::ensurePrivateFolder(dir_.file(name), getuid());
            ADD_FAILURE() << name << " accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "The temporary folder " + dir_.file(name) + " is not a folder");
        }
    }
    EXPECT_THROW(paths::ensurePrivateFolder(dir_.file("no/such/parent"), getuid()), Exception);
    // Only root may give the folder to another uid, so the other-user checks run only as root.
    if (getuid() == 0) {  // a real folder of another user, where the test may make one
        ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        try {
            paths::tempFolder();
            ADD_FAILURE() << "another user's folder accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "The temporary folder " + folder + " belongs to another user");
        }
        // Once the folder belongs to another user, mapping a Temp path throws too, since it needs
        // the temporary folder.
        EXPECT_THROW(paths::mapWindowsPath("C:\\Temp\\Temp.tif"), Exception);
    }
}

}  // namespace

}  // namespace windows_path_test
