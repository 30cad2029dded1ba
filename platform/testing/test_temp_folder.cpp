#include "platform/testing/test_temp_folder.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kPrefix = "claimdesk-test-";

// Roots of test programs that no longer run: what a kill or a crash left behind.
void removeRootsOfDeadPrograms(const fs::path& parent) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, kPrefix.size(), kPrefix) != 0) continue;
        const std::string rest = name.substr(kPrefix.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos) continue;
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (end != rest.c_str() + dash || pid <= 0) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH)
            RemoveTestFolder(entry.path().string());
    }
}

struct Root {
    std::string path;
    pid_t owner = 0;

    Root() {
        const char* tmp = std::getenv("TMPDIR");
        const fs::path parent = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
        removeRootsOfDeadPrograms(parent);
        std::string pattern =
            (parent / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a test folder under " + parent.string());
        path = pattern;
        owner = ::getpid();
        // Others may pass through to a folder a test opens to them (a print spooler's filters).
        ::chmod(path.c_str(), 0711);
        ::setenv("TMPDIR", path.c_str(), 1);
        std::atexit([] { remove(); });
    }

    static void remove();
};

// Never destroyed: the handler that removes the folder runs after every static destructor.
Root& root() {
    static Root& r = *new Root();
    return r;
}

// A forked child that exits must not take its parent's folders with it.
void Root::remove() {
    const Root& r = root();
    if (::getpid() == r.owner) RemoveTestFolder(r.path);
}

}  // namespace

const std::string& TestTempRoot() { return root().path; }

std::string TestTempFolder(const std::string& name) {
    std::string pattern = TestTempRoot() + "/" + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the test folder " + pattern);
    return pattern;
}

void RemoveTestFolder(const std::string& path) {
    std::error_code ec;
    // Folders a test made read-only must be opened again before they can be emptied.
    for (auto it = fs::recursive_directory_iterator(path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}
