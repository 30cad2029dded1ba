/*
 * Extracts from a zip archive the members whose bare name has a given extension, writing them into
 * a folder without replacing any existing name in any letter case. The path-based entry opens both
 * folders and hands their descriptors to the descriptor-based one. That one opens the archive
 * without following a link, then walks its entries in order. For each it checks the name, the
 * target folder and the declared size against per-member and total limits, and copies accepted
 * members through a new file that is then placed under their name. Each accepted member, and each
 * refused nested one, gets an outcome.
 */
#include "platform/comm/archive_extract.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/paths/move_no_replace.h"

namespace comm {

namespace {

// Compares two names byte by byte, ignoring letter case.
bool sameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Whether the open folder holds an entry named `name` in any letter case.
bool takenAnyCase(int folder, const std::string& name) {
    struct stat st;
    // An exact match is found without a scan; otherwise every directory entry is compared ignoring
    // case. A folder that cannot be read counts as not taken.
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
    // fdopendir takes the handle it is given: a second one of the same folder.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd == -1 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        if (fd != -1) ::close(fd);
        return false;
    }
    bool taken = false;
    while (const dirent* e = ::readdir(dir)) taken = taken || sameLetters(e->d_name, name);
    ::closedir(dir);
    return taken;
}

// The folder of a path, opened as the caller named it, and the path's last name.
int openFolderOf(const std::string& path, std::string& name) {
    // Examples: "in/a.zip" gives folder "in" and name "a.zip", "a.zip" gives ".", and "/a.zip"
    // gives "/". Returns the folder descriptor or -1.
    const size_t slash = path.find_last_of('/');
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The archive opened inside its folder, not through a link, and only when it is a file.
zip_t* openArchive(int folder, const std::string& name) {
    // O_NOFOLLOW makes the open fail on a link, and O_NONBLOCK keeps it from waiting on a FIFO.
    // The file type is then checked on the open descriptor.
    const int fd =
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd == -1) return nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    int error = 0;
    // Takes the handle on success.
    zip_t* zip = zip_fdopen(fd, ZIP_CHECKCONS, &error);
    // On failure the descriptor is still open and is closed here.
    if (!zip) ::close(fd);
    return zip;
}

// Writes one member to `temp` (an open descriptor); the outcome.
ExtractedMember::Outcome copyMember(zip_t* zip, zip_uint64_t index, uint64_t declared, int out,
                                    uint64_t room) {
    zip_file_t* in = zip_fopen_index(zip, index, 0);
    if (!in) return ExtractedMember::Outcome::Damaged;
    std::vector<char> buffer(1 << 16);
    uint64_t written = 0;
    ExtractedMember::Outcome outcome = ExtractedMember::Outcome::Extracted;
    // Reads in 64 KiB chunks. The room check comes before the declared-size check, so a member
    // past both limits is TooLarge, not Damaged.
    for (;;) {
        // libzip checks the CRC when the last byte has been read: a mismatch ends in -1.
        const zip_int64_t n = zip_fread(in, buffer.data(), buffer.size());
        if (n < 0) {
            outcome = ExtractedMember::Outcome::Damaged;
            break;
        }
        if (n == 0) break;
        written += static_cast<uint64_t>(n);
        if (written > room) {
            outcome = ExtractedMember::Outcome::TooLarge;
            break;
        }
        if (written > declared) {
            outcome = ExtractedMember::Outcome::Damaged;
            break;
        }
        for (zip_int64_t done = 0; done < n;) {
            // Short writes are continued and EINTR is retried. Any other failure, or a zero-byte
            // write, ends with NotWritten.
            const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                zip_fclose(in);
                return ExtractedMember::Outcome::NotWritten;
            }
            done += w;
        }
    }
    zip_fclose(in);
    // A member shorter than its declared size is Damaged. Only a complete one is synced, and a
    // failing fsync makes it NotWritten.
    if (outcome == ExtractedMember::Outcome::Extracted && written != declared)
        outcome = ExtractedMember::Outcome::Damaged;
    if (outcome == ExtractedMember::Outcome::Extracted && ::fsync(out) != 0)
        outcome = ExtractedMember::Outcome::NotWritten;
    return outcome;
}

}  // namespace

bool plainMemberName(const std::string& name, const std::string& ext) {
    // Refuses separators, colons, control bytes, DEL and any "..". The name needs a dot after its
    // first character, with the extension (given without a dot, any case) after the last dot:
    // "Answers.XML" passes for "xml", while ".xml" and "a..xml" do not.
    if (name.empty() || ext.empty()) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    if (name.find("..") != std::string::npos) return false;
    const size_t dot = name.rfind('.');
    return dot != std::string::npos && dot > 0 && sameLetters(name.substr(dot + 1), ext);
}

int ExtractResult::extracted() const {
    return static_cast<int>(std::count_if(members.begin(), members.end(), [](const auto& m) {
        return m.outcome == ExtractedMember::Outcome::Extracted;
    }));
}

bool ExtractResult::allExtracted() const {
    // An empty result does not count as all extracted.
    return !members.empty() && extracted() == static_cast<int>(members.size());
}

ExtractResult extractByExtension(const std::string& archive, const std::string& folder,
                                 const std::string& ext, ExtractLimits limits) {
    std::string name;
    const int from = openFolderOf(archive, name);
    // A target folder that fails to open is passed on as -1, which makes every accepted member
    // NotWritten. An archive folder that fails leaves the result default-constructed, with no
    // attempt to open the archive.
    const int into = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ExtractResult result;
    if (from != -1) result = extractByExtension(from, name, into, ext, limits);
    if (from != -1) ::close(from);
    if (into != -1) ::close(into);
    return result;
}

ExtractResult extractByExtension(int archiveFolder, const std::string& archive, int into,
                                 const std::string& ext, ExtractLimits limits) {
    ExtractResult result;
    zip_t* zip = openArchive(archiveFolder, archive);
    if (!zip) return result;
    result.opened = true;
    uint64_t used = 0;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        const auto index = static_cast<zip_uint64_t>(i);
        // ZIP_FL_ENC_RAW takes the stored name bytes unconverted. An entry without a name is
        // passed over.
        if (zip_stat_index(zip, index, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            continue;
        const std::string name = st.name;
        if (!plainMemberName(name, ext)) {
            // One that would be an answer file but for its folder part is refused, not passed over.
            const size_t slash = name.find_last_of("/\\");
            if (slash != std::string::npos && plainMemberName(name.substr(slash + 1), ext))
                result.members.push_back({name, ExtractedMember::Outcome::Refused});
            continue;
        }
        ExtractedMember member{name, ExtractedMember::Outcome::Extracted};
        // An unknown size counts as UINT64_MAX, which the room check below refuses for any smaller
        // limit.
        const uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : UINT64_MAX;
        // used only grows by sizes that fitted in room, so limits.total - used never drops below
        // zero.
        const uint64_t room = std::min(limits.perMember, limits.total - used);
        if (into == -1) {
            member.outcome = ExtractedMember::Outcome::NotWritten;
        } else if (takenAnyCase(into, name)) {
            member.outcome = ExtractedMember::Outcome::Exists;
        } else if (declared > room) {
            member.outcome = ExtractedMember::Outcome::TooLarge;
        } else {
            // The system takes the umask off, or in a folder with a default ACL gives what
            // that grants (the office group's read and write).
            paths::NewFile out(into, 0666);
            member.outcome = out.Fd() == -1 ? ExtractedMember::Outcome::NotWritten
                                            : copyMember(zip, index, declared, out.Fd(), room);
            // A placed member adds its declared size to used; copyMember has already checked that
            // this equals the bytes written.
            if (member.outcome == ExtractedMember::Outcome::Extracted) {
                // Never over a file that appeared meanwhile.
                if (!out.Place(name))
                    member.outcome = errno == EEXIST ? ExtractedMember::Outcome::Exists
                                                     : ExtractedMember::Outcome::NotWritten;
                else
                    used += declared;
            }
        }
        result.members.push_back(member);
    }
    // zip_discard closes the archive without writing anything back to it.
    zip_discard(zip);
    return result;
}

}  // namespace comm
