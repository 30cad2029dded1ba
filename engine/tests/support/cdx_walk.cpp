/*
 * Lists the keys of an index tag in two ways so they can be compared: by walking the engine's own
 * cursor with Navigate, and by running the external index_dump program in a child process and
 * parsing what it prints. Both give (record number, key text) pairs. Keys are in the form the
 * dumps use: character keys are padded to the key length, and dates and numbers are printed with
 * %.15g. The raw walk reads lines whose key part has a fixed byte length, because such keys may
 * themselves hold blanks or newlines.
 */
#include "support/cdx_walk.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "xb_indx.h"

// Reads the key under the tag's cursor, so it means something only after Navigate has placed the
// cursor on a key.
std::string DumpFormOf(GSobjIndexTag& tag) { return DumpFormOf(tag, tag.CurrentKeyData()); }

std::string DumpFormOf(const GSobjIndexTag& tag, const GSobjIndexKeyData& key) {
    TxbVariant v;
    tag.DecodeKey(key, v);
    // Character keys are padded with blanks to the tag's key length, as a dump prints them: "AB"
    // in a 5-byte tag becomes "AB   ".
    if (tag.KeyType() == 'C') {
        std::string s = v.AsText();
        s.resize(static_cast<size_t>(tag.KeyLength()), ' ');
        return s;
    }
    // A date key is shown as its day number, which matches the reader that prints dates as
    // numbers; %.15g prints 2451545 as "2451545" and 12.5 as "12.5", with no trailing zeros.
    const double x = tag.KeyType() == 'D' ? v.AsDay() : v.AsNumber();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return buf;
}

std::vector<std::pair<int32_t, std::string>> WalkTag(GSobjIndexTag& tag, bool backward) {
    std::vector<std::pair<int32_t, std::string>> out;
    // Navigate returns record number 0 once it runs past the end, and that ends the loop; a
    // backward walk starts at the last key and steps to prior ones.
    for (int32_t r = tag.Navigate(backward ? xbgo::kLast : xbgo::kFirst); r != 0;
         r = tag.Navigate(backward ? xbgo::kPrior : xbgo::kNext)) {
        out.emplace_back(r, DumpFormOf(tag));
        // If the cursor cycles over the same keys, stopping after ten million keys turns an
        // endless walk into an error.
        if (out.size() > 10000000) throw std::runtime_error("walk does not end");
    }
    return out;
}

namespace {

// The independent reader's output for one tag.
std::string runIndependentReader(const std::string& path, const std::string& tag, char keyType) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    // The child points its standard output at the pipe and execs index_dump. _exit(127) runs only
    // if the exec fails, and that nonzero status makes the parent throw.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        // Dates are Julian day numbers in the file; the reader shows them as numbers.
        const char* type = keyType == 'C' ? "char" : "num";
        ::execlp("index_dump", "index_dump", "--type", type, "--tag", tag.c_str(), path.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent closed its own write end just above, so read returns 0 once the child exits, and
    // the loop ends there instead of blocking.
    std::string text;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A nonzero exit, an exec failure (127) or death by a signal all throw, so a failed reader
    // never yields an empty walk.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("index_dump failed on " + path + " tag " + tag);
    return text;
}

}  // namespace

std::vector<std::pair<int32_t, std::string>> IndependentReaderWalk(const std::string& cdxPath,
                                                                   const std::string& tag,
                                                                   char keyType) {
    const std::string text = runIndependentReader(cdxPath, tag, keyType);
    std::vector<std::pair<int32_t, std::string>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Splitting at the last blank keeps a key that holds blanks whole: the line "AB   7" gives
        // key "AB  " and record 7.
        const size_t sp = line.rfind(' ');
        out.emplace_back(std::stoi(line.substr(sp + 1)), line.substr(0, sp));
    }
    return out;
}

std::vector<std::pair<int32_t, std::string>> IndependentReaderRawWalk(const std::string& path,
                                                                      const std::string& tag,
                                                                      int keyLength) {
    // Each line is the key's bytes (which may hold any byte), a blank and the record number.
    const std::string text = runIndependentReader(path, tag, 'C');
    std::vector<std::pair<int32_t, std::string>> out;
    size_t at = 0;
    while (at < text.size()) {
        // The search for the line end starts after the key and its blank, so a newline byte inside
        // the key is not mistaken for the line end. With keyLength 4, the text "A\nBC 12\n" yields
        // key "A\nBC" and record 12.
        const size_t end = text.find('\n', at + static_cast<size_t>(keyLength) + 1);
        if (end == std::string::npos || text[at + static_cast<size_t>(keyLength)] != ' ')
            throw std::runtime_error("index_dump printed an unexpected line for " + tag);
        const size_t number = at + static_cast<size_t>(keyLength) + 1;
        out.emplace_back(std::stoi(text.substr(number, end - number)),
                         text.substr(at, static_cast<size_t>(keyLength)));
        at = end + 1;
    }
    return out;
}
