#include "platform/paths/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/exception.h"

namespace paths {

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

std::string tempFolder() {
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

}  // namespace paths
