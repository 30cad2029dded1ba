/*
 * Reads and writes an INI file kept as parsed lines. Each line holds its original text, so
 * comments, blanks and untouched lines are saved unchanged. load splits the file and notes CRLF
 * endings, and parse sorts each line into a section header, a key=value pair or plain text. A
 * lookup finds the first section with the name, case-insensitively, up to the next header, then
 * the first matching key in it. Each write reloads the file, changes one line and saves the whole
 * file.
 */
#include "platform/ini/ini_file.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// The size check first keeps strncasecmp from matching a mere prefix.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// write may take less than asked, so it loops. EINTR retries, and an error or a zero return fails.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) { load(); }

void TIniFile::load() {
    lines_.clear();
    eol_ = "\n";
    std::ifstream in(fileName_, std::ios::binary);
    // A missing file leaves no lines, so reads return their defaults and the first write creates
    // the file.
    if (!in) return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string content = buffer.str();
    size_t start = 0;
    while (start < content.size()) {
        size_t nl = content.find('\n', start);
        // A last line without a newline is kept. A trailing newline adds no empty line.
        std::string text = content.substr(start, nl == std::string::npos ? nl : nl - start);
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            // One CRLF line makes every saved line end in CRLF.
            eol_ = "\r\n";
        }
        lines_.push_back(parse(std::move(text)));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

TIniFile::Line TIniFile::parse(std::string text) {
    Line line;
    std::string t = trim(text);
    // A "[" with no "]" is neither a section nor a key. Text after the "]" is ignored.
    if (!t.empty() && t[0] == '[') {
        size_t close = t.find(']');
        if (close != std::string::npos) {
            line.isSection = true;
            line.section = trim(t.substr(1, close - 1));
        }
    } else if (!t.empty() && t[0] != ';') {
        size_t eq = t.find('=');
        // Lines starting with ";" and lines beginning with "=" hold no key.
        if (eq != std::string::npos && eq > 0) {
            line.isKey = true;
            line.key = trim(t.substr(0, eq));
            line.value = trim(t.substr(eq + 1));
        }
    }
    line.text = std::move(text);
    return line;
}

std::pair<size_t, size_t> TIniFile::findSection(const std::string& section) const {
    const std::string name = trim(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].isSection || !sameName(lines_[i].section, name)) continue;
        size_t end = i + 1;
        while (end < lines_.size() && !lines_[end].isSection) ++end;
        // The range runs from the line after the header to the next header. Both values are npos
        // when no section has the name.
        return {i + 1, end};
    }
    return {std::string::npos, std::string::npos};
}

size_t TIniFile::findKey(const std::string& section, const std::string& ident) const {
    auto [begin, end] = findSection(section);
    if (begin == std::string::npos) return std::string::npos;
    const std::string name = trim(ident);
    for (size_t i = begin; i < end; ++i)
        if (lines_[i].isKey && sameName(lines_[i].key, name)) return i;
    return std::string::npos;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
    size_t i = findKey(section, ident);
    return i == std::string::npos ? def : lines_[i].value;
}

// Accepts an optional sign, then "$" or "0x" for hex, so "-$1F" gives -31. An empty number, any
// other character, or a value outside int returns def.
int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
    size_t i = findKey(section, ident);
    if (i == std::string::npos) return def;
    std::string v = lines_[i].value;
    bool negative = !v.empty() && v[0] == '-';
    if (!v.empty() && (v[0] == '-' || v[0] == '+')) v.erase(0, 1);
    int base = 10;
    if (!v.empty() && v[0] == '$') {
        base = 16;
        v.erase(0, 1);
    } else if (v.size() > 1 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
        base = 16;
        v.erase(0, 2);
    }
    if (v.empty()) return def;
    long long n = 0;
    for (char c : v) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return def;
        n = n * base + digit;
        // The bound INT_MAX + 1 lets -2147483648 through before the sign is applied. The later
        // range check rejects +2147483648.
        if (n > static_cast<long long>(INT_MAX) + 1) return def;
    }
    if (negative) n = -n;
    if (n > INT_MAX || n < INT_MIN) return def;
    return static_cast<int>(n);
}

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const {
    std::vector<std::string> out;
    auto [begin, end] = findSection(section);
    if (begin == std::string::npos) return out;
    for (size_t i = begin; i < end; ++i)
        if (lines_[i].isKey) out.push_back(lines_[i].key + "=" + lines_[i].value);
    return out;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
    // A line break would become extra lines when saved, and a blank key cannot be found again.
    if (hasLineBreak(section) || hasLineBreak(ident) || hasLineBreak(value) || trim(ident).empty())
        throw EIniFileException("Unable to write to " + fileName_);
    load();  // the file as it is now: other objects and programs may have written it since
    const std::string name = trim(ident);
    auto [begin, end] = findSection(section);
    if (begin == std::string::npos) {
        // A new section goes at the end, after a blank line unless the file already ends in one.
        if (!lines_.empty() && !trim(lines_.back().text).empty()) lines_.push_back(parse(""));
        lines_.push_back(parse("[" + trim(section) + "]"));
        lines_.push_back(parse(name + "=" + value));
    } else if (size_t i = findKey(section, ident); i != std::string::npos) {
        // The line is rebuilt, so any spacing around "=" is not kept.
        lines_[i] = parse(lines_[i].key + "=" + value);  // keeps the key's spelling in the file
    } else {
        // Stepping back over trailing blanks puts the new key right after the section's content.
        // Blank lines before the next header stay where they are.
        size_t at = end;  // after the section's last line that is not blank
        while (at > begin && trim(lines_[at - 1].text).empty()) --at;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), parse(name + "=" + value));
    }
    save();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    WriteString(section, ident, std::to_string(value));
}

void TIniFile::save() const {
    std::string content;
    for (const Line& line : lines_) content += line.text + eol_;
    // Written beside the file and renamed over it, so a failed write leaves the old file whole.
    // When the folder takes no new file but the file itself is writable, it is written in place.
    const std::string temp = fileName_ + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        struct stat st;
        // Copying the old mode keeps the file's permissions across the rename.
        if (::stat(fileName_.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
        // fsync comes before the rename, so the contents reach disk first.
        bool ok = writeAll(fd, content) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok && ::rename(temp.c_str(), fileName_.c_str()) == 0) return;
        ::unlink(temp.c_str());
        throw EIniFileException("Unable to write to " + fileName_);
    }
    // The temporary file could not be created, so the file is truncated and rewritten directly,
    // with no fsync or rename.
    fd = ::open(fileName_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) throw EIniFileException("Unable to write to " + fileName_);
    bool ok = writeAll(fd, content);
    ok = ::close(fd) == 0 && ok;
    if (!ok) throw EIniFileException("Unable to write to " + fileName_);
}
