/*
 * Reads the reference dumps of the xBase fixtures and prepares test folders and fixture copies.
 * ReadDumpOrders goes through the dump line by line. A "[order " line starts a new DumpOrder,
 * attribute lines fill the latest order, and "K " lines append its keys in the order they appear.
 */
#include "support/xbase_dump.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/testing/test_temp_folder.h"
#include "xb_date.h"

namespace {

// Drops the first and last character, the quotes, and turns \r, \n, \t and \xHH into their bytes.
// Any other escaped character is kept as itself.
std::string unquote(const std::string& s) {
    std::string out;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'x') {
            // Reads two hex digits; for example, \x0d gives the byte 13.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else
            out += c;
    }
    return out;
}

}  // namespace

std::vector<DumpOrder> ReadDumpOrders(const std::string& dumpPath) {
    std::ifstream in(dumpPath);
    if (!in) throw std::runtime_error("cannot read " + dumpPath);
    std::vector<DumpOrder> orders;
    std::string line;
    // The text after the word and one space, so "tag JB" gives "JB".
    auto value = [&](const std::string& word) { return line.substr(word.size() + 1); };
    while (std::getline(in, line)) {
        if (line.rfind("[order ", 0) == 0) {
            orders.emplace_back();
            continue;
        }
        // Lines before the first order header are ignored.
        if (orders.empty()) continue;
        DumpOrder& o = orders.back();
        if (line.rfind("tag ", 0) == 0)
            o.tag = value("tag");
        else if (line.rfind("bag ", 0) == 0)
            o.bag = value("bag");
        else if (line.rfind("key ", 0) == 0)
            o.key = value("key");
        else if (line.rfind("for", 0) == 0)
            o.forExpr = line.size() > 4 ? value("for") : "";
        else if (line.rfind("descending ", 0) == 0)
            o.descending = value("descending") == "Y";
        else if (line.rfind("unique ", 0) == 0)
            o.unique = value("unique") == "Y";
        else if (line.rfind("keytype ", 0) == 0)
            o.keyType = value("keytype")[0];
        else if (line.rfind("keysize ", 0) == 0)
            o.keySize = std::stoi(value("keysize"));
        else if (line.rfind("K ", 0) == 0) {
            // a is the first space at index 2 or later, so the record number lies between a and
            // the next space b, and the key text is everything after b.
            const size_t a = line.find(' ', 2), b = line.find(' ', a + 1);
            DumpKey k;
            k.recno = std::stoi(line.substr(a + 1, b - a - 1));
            k.text = line.substr(b + 1);
            // Quoted keys are unescaped, while numbers and dates stay as printed.
            if (!k.text.empty() && k.text[0] == '"') k.text = unquote(k.text);
            o.keys.push_back(k);
        }
    }
    return orders;
}

int32_t DumpDateToDay(const std::string& text) {
    // The empty-date marker is day 0; any other text goes to the date converter.
    if (text == "<empty-date>") return 0;
    return xbDate().TextToDay(text);
}

std::string MakeTempFolder(const std::string& name) { return TestTempFolder(name); }

uint64_t FileNumber(const std::string& path) {
    struct stat st;
    // Returns the inode number, or 0 when stat fails.
    return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

std::string CopyFixture(const std::string& name, const std::string& folder) {
    // The source is the fixture folder the build defines.
    const auto from = std::filesystem::path(CLAIMDESK_XBASE_FIXTURES) / name;
    const auto to = std::filesystem::path(folder) / name;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    // Owner write permission is added so tests can change the copy even when the source is
    // read-only.
    std::filesystem::permissions(to, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    return to.string();
}

std::string CopyFoxFixture(const std::string& set, const std::string& folder) {
    // All three files must exist, because the throwing copy_file raises on a missing one.
    for (const char* ext : {".dbf", ".fpt", ".cdx"}) CopyFixture(set + ext, folder);
    return (std::filesystem::path(folder) / (set + ".dbf")).string();
}
