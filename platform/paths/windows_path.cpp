/*
 * Maps between paths with drive letters and local paths. Each letter has a root folder: one set by
 * setDriveRoot, kept in a map under a mutex with the letter uppercased, else $XDG_DATA_HOME (or
 * ~/.local/share)/claimdesk/<letter>. mapWindowsPath turns "X:\..." into that root plus the rest
 * with forward slashes, and sends C:\Temp\... to tempFolder(). windowsForm goes back by finding
 * the deepest root a path lies under. resolveCaseInsensitive finds a missing path's spelling on
 * disk when only letter case differs.
 */
#include "platform/paths/windows_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "platform/paths/temp_folder.h"

namespace paths {
namespace {

std::mutex& rootsMutex() {
    static std::mutex m;
    return m;
}

std::map<char, std::string>& roots() {
    static std::map<char, std::string> r;
    return r;
}

std::string homeDir() {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to "/tmp".
    return home && *home ? home : "/tmp";
}

std::string xdgDir(const char* var, const char* fallbackUnderHome) {
    const char* v = std::getenv(var);
    // Only an absolute value counts; a relative one is ignored.
    if (v && *v == '/') return v;
    return homeDir() + "/" + fallbackUnderHome;
}

bool pathExists(const std::string& p) {
    struct stat st;
    // lstat, so a dangling link still counts as present.
    return ::lstat(p.c_str(), &st) == 0;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// For a drive-relative part "\Temp\rest" (any case, either slash) returns true and sets
// `inside` to "rest".
bool underScratchFolder(const std::string& driveRelative, std::string& inside) {
    // At least one leading slash is needed. "\Temp\scan\a.tif" gives "scan\a.tif", "\temp" gives
    // "", and "\Temporary" fails below because 'o' follows.
    size_t i = 0;
    while (i < driveRelative.size() && (driveRelative[i] == '\\' || driveRelative[i] == '/')) ++i;
    if (i == 0 || driveRelative.size() < i + 4 ||
        !equalsIgnoringCase(driveRelative.substr(i, 4), "temp"))
        return false;
    i += 4;
    if (i < driveRelative.size() && driveRelative[i] != '\\' && driveRelative[i] != '/')
        return false;
    while (i < driveRelative.size() && (driveRelative[i] == '\\' || driveRelative[i] == '/')) ++i;
    inside = driveRelative.substr(i);
    return true;
}

}  // namespace

void setDriveRoot(char drive, const std::string& root) {
    std::lock_guard<std::mutex> g(rootsMutex());
    // Uppercased, so 'c' and 'C' share one entry.
    roots()[static_cast<char>(std::toupper(static_cast<unsigned char>(drive)))] = root;
}

void clearDriveRoots() {
    std::lock_guard<std::mutex> g(rootsMutex());
    roots().clear();
}

std::string driveRoot(char drive) {
    char d = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
    {
        std::lock_guard<std::mutex> g(rootsMutex());
        auto it = roots().find(d);
        if (it != roots().end()) return it->second;
    }
    // With XDG_DATA_HOME unset and HOME=/home/u, drive 'd' gives
    // "/home/u/.local/share/claimdesk/D".
    return xdgDir("XDG_DATA_HOME", ".local/share") + "/claimdesk/" + std::string(1, d);
}

std::string windowsForm(const std::string& localPath) {
    // The deepest root wins, so a drive set inside another's folder names its own files; a
    // root written with a final '/' (or "/" itself) names the same folder as without it.
    char drive = 0;
    size_t rootLength = 0;
    // driveRoot takes the lock once per letter, and letters without a set root still get their
    // default folders. Of equal roots the earliest letter wins, because only a longer root
    // replaces a match.
    for (char d = 'A'; d <= 'Z'; ++d) {
        std::string root = driveRoot(d);
        if (root.empty()) continue;
        while (!root.empty() && root.back() == '/') root.pop_back();
        // The path must be longer than the root and have '/' right after it: with C=/srv/c,
        // "/srv/c" itself and "/srv/cc/x" are not mapped. With D=/srv/c/d as well,
        // "/srv/c/d/x.txt" becomes "D:\x.txt".
        if ((drive && root.size() <= rootLength) || localPath.size() <= root.size() ||
            localPath.compare(0, root.size(), root) != 0 || localPath[root.size()] != '/')
            continue;
        drive = d;
        rootLength = root.size();
    }
    // Under no root, the path comes back unchanged.
    if (!drive) return localPath;
    std::string rest = localPath.substr(rootLength);
    for (char& c : rest)
        if (c == '/') c = '\\';
    return std::string(1, drive) + ":" + rest;
}

std::string windowsFolder() { return xdgDir("XDG_CONFIG_HOME", ".config") + "/claimdesk"; }

std::string mapWindowsPath(const std::string& windowsPath) {
    // An absolute local path passes through as it is.
    if (!windowsPath.empty() && windowsPath[0] == '/') return windowsPath;
    std::string rest = windowsPath;
    std::string prefix;
    if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
        const char drive = rest[0];
        rest = rest.substr(2);
        // Scratch files under fixed names (C:\Temp\Temp.tif) go to the private temporary folder.
        std::string inside;
        // Only drive C, in either case, has this scratch folder.
        if ((drive == 'C' || drive == 'c') && underScratchFolder(rest, inside)) {
            for (char& c : inside)
                if (c == '\\') c = '/';
            return tempFolder() + inside;
        }
        prefix = driveRoot(drive);
        // A drive-relative "C:file.txt" gets a slash, so it lands inside the root as "/file.txt".
        if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') rest = "/" + rest;
    }
    for (char& c : rest)
        if (c == '\\') c = '/';
    // Without a drive the path only has its slashes turned: "sub\a.txt" becomes "sub/a.txt".
    if (prefix.empty()) return rest;
    // A root's final slashes are dropped before a rest that starts with '/': "/srv/c/" + "/a"
    // gives "/srv/c/a", and root "/" gives "/a".
    while (!prefix.empty() && prefix.back() == '/' && !rest.empty() && rest[0] == '/')
        prefix.pop_back();
    return prefix + rest;
}

std::string resolveCaseInsensitive(const std::string& path) {
    // Relative paths and paths that exist are returned without searching.
    if (path.empty() || path[0] != '/' || pathExists(path)) return path;
    std::vector<std::string> parts;
    size_t start = 1;
    // Empty parts are dropped, so "//a///b" gives "a" and "b".
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    std::string out;
    bool lost = false;  // once a folder is missing, nothing below it can be found
    for (const std::string& part : parts) {
        std::string exact = out + "/" + part;
        // "." and ".." are kept literally, as is a part found under its exact spelling.
        if (lost || part == "." || part == ".." || pathExists(exact)) {
            out = exact;
            continue;
        }
        std::string match;
        int matches = 0;
        // A folder that cannot be opened gives no matches.
        if (DIR* dir = ::opendir(out.empty() ? "/" : out.c_str())) {
            while (dirent* e = ::readdir(dir)) {
                if (equalsIgnoringCase(e->d_name, part)) {
                    match = e->d_name;
                    ++matches;
                }
            }
            ::closedir(dir);
        }
        // Only a single case-blind match is used. With none, or several (both "Scan" and "SCAN"
        // for "scan"), the part stays as written, and so does everything below it.
        // "/data/Claims/a.tif" becomes "/data/claims/A.TIF" when that is the spelling on disk.
        if (matches == 1) {
            out += "/" + match;
        } else {
            out = exact;
            lost = true;
        }
    }
    // A trailing slash is kept, and a path of slashes only gives "/".
    if (path.size() > 1 && path.back() == '/') out += "/";
    return out.empty() ? "/" : out;
}

}  // namespace paths
