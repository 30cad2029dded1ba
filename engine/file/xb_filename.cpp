/*
 * Splits names at their last "\", "/" or ":" and their last dot, and builds the engine's short
 * names. Every part helper relies on nameStart and extensionDot, so all of them agree on where the
 * folder and the extension begin. UniqueName builds a name from the local date and clock time and
 * keeps a process-wide set of every name handed out, so no name comes back.
 */
#include "xb_filename.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>
#include <thread>

namespace {

// Position just past the folder part ("\", "/" or a drive colon).
size_t nameStart(const std::string& name) {
    const size_t sep = name.find_last_of("\\/:");
    return sep == std::string::npos ? 0 : sep + 1;
}

// Position of the extension's dot in the name part, npos when there is none.
size_t extensionDot(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    // A dot in the folder part, as in "a.b/name", is not an extension, so npos comes back.
    if (dot == std::string::npos || dot < nameStart(name)) return std::string::npos;
    return dot;
}

// Digits of n in base 36, least significant first.
std::string base36LowFirst(long long n) {
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string out;
    do {
        // n is taken as non-negative; zero still gives the single digit "0" because the loop runs
        // once.
        out += kDigits[n % 36];
        n /= 36;
    } while (n > 0);
    return out;
}

std::string nameFromClock() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // c grows with the month and day: for 5 March, c = 10305; its letter is 'A' + 10305 % 26 =
    // 'J', and 10305 / 26 = 396 gives "0B" low digit first, so the name starts "J0B".
    const long long c = 10000 + 100LL * (local.tm_mon + 1) + local.tm_mday;
    const long long h =
        10000000 + 1000000LL * local.tm_hour + 10000LL * local.tm_min + 100LL * local.tm_sec + ms;
    std::string name(1, static_cast<char>('A' + c % 26));
    name += base36LowFirst(c / 26);
    name += base36LowFirst(h);
    // The clock part fills up to eight characters and anything past eight is cut.
    return name.substr(0, 8);
}

}  // namespace

std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
    if (extensionDot(name) != std::string::npos) return name;
    return name + extension;
}

std::string BareFileName(const std::string& name) {
    const size_t start = nameStart(name);
    const size_t dot = extensionDot(name);
    return name.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string FileNamePart(const std::string& name) { return name.substr(nameStart(name)); }

std::string FolderOfFile(const std::string& name) {
    const size_t start = nameStart(name);
    // start - 1 drops the separator itself, so "a/b.dbf" gives "a" and "/b.dbf" gives "".
    return start == 0 ? std::string() : name.substr(0, start - 1);
}

std::string FileExtension(const std::string& name) {
    const size_t dot = extensionDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string ReplaceExtension(const std::string& name, const std::string& extension) {
    // With no dot, min turns npos into the full length, so the extension is simply appended.
    return name.substr(0, std::min(extensionDot(name), name.size())) + extension;
}

std::string InFolderOf(const std::string& file, const std::string& name) {
    const std::string folder = FolderOfFile(file);
    return folder.empty() ? name : folder + "/" + name;
}

std::string PadZeroText(const std::string& text, char c, int n) {
    // The text ends at its first NUL; it is padded with c up to n characters and is never
    // shortened.
    std::string out = text.substr(0, text.find('\0'));
    if (static_cast<int>(out.size()) < n) out.append(static_cast<size_t>(n) - out.size(), c);
    return out;
}

std::string UniqueName() {
    // Every name handed out in this process is remembered, so that a clock that is set back
    // can never repeat one.
    static std::set<std::string> given;
    std::string name = nameFromClock();
    // The clock part changes at most once a millisecond, so a repeat makes the loop wait and try
    // again until the name is new.
    while (given.count(name)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        name = nameFromClock();
    }
    given.insert(name);
    return name;
}
