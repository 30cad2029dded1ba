#include "platform/paths/temp_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/core/exception.h"

namespace paths {

namespace {

// More instances than this of one user at once are refused.
constexpr int kMaxInstances = 64;

// Takes instance number n of the user's folder when no running program holds it: a write
// lock on its lock file, kept (the file left open) until this process ends, so a program
// that dies gives its number back.
bool claim(const std::string& userFolder, int n) {
    const std::string lockFile = userFolder + "/instance-" + std::to_string(n) + ".lock";
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw Exception("Cannot create the lock file " + lockFile);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    const int error = errno;
    ::close(fd);
    if (error != EAGAIN && error != EACCES)
        throw Exception("Cannot lock the lock file " + lockFile);
    return false;
}

// The scratch folder of this instance: the user's folder itself for the first instance (so
// the quick-entry sheet of a single running program stays where it always was), a private
// folder "instance-<n>" inside it for each further one.
std::string instanceFolder(const std::string& userFolder) {
    static std::mutex mutex;
    // By process too: a child made by fork is a program of its own and holds no lock.
    static std::map<std::pair<pid_t, std::string>, std::string> claimed;
    std::lock_guard<std::mutex> guard(mutex);
    const auto key = std::make_pair(::getpid(), userFolder);
    auto it = claimed.find(key);
    if (it != claimed.end()) return it->second;
    for (int n = 1; n <= kMaxInstances; ++n) {
        if (!claim(userFolder, n)) continue;
        std::string folder = userFolder + "/";
        if (n > 1) {
            folder = userFolder + "/instance-" + std::to_string(n);
            ensurePrivateFolder(folder, ::getuid());
            folder += "/";
        }
        return claimed[key] = folder;
    }
    throw Exception("Too many copies of the program are running for this user");
}

}  // namespace

void ensurePrivateFolder(const std::string& folder, uid_t uid) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Exception("Cannot create the temporary folder " + folder);
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Exception("The temporary folder " + folder + " is not a folder");
    if (st.st_uid != uid)
        throw Exception("The temporary folder " + folder + " belongs to another user");
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        throw Exception("Cannot make the temporary folder " + folder + " private");
}

std::string userTempFolder() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') {
        folder = std::string(runtime) + "/claimdesk";
    } else {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/claimdesk-" +
                 std::to_string(::getuid());
    }
    ensurePrivateFolder(folder, ::getuid());
    return folder + "/";
}

std::string tempFolder() {
    std::string user = userTempFolder();
    user.pop_back();
    return instanceFolder(user);
}

}  // namespace paths
