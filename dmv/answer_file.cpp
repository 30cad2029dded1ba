#include "dmv/answer_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/text_helpers.h"
#include "dmv/request_records.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_text.h"

namespace dmvmerge {

namespace fs = std::filesystem;

namespace {

// A writer may still be adding to the file: it is read again until it holds still.
constexpr int kReadTries = 5;

std::optional<std::string> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<FileStamp> stampOf(const std::string& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    const auto modified = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return FileStamp{size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

bool AnswerFile::unchanged(const std::string& path) const { return stampOf(path) == stamp; }

std::optional<AnswerFile> readAnswerFile(const std::string& path, const std::string& shown) {
    std::optional<AnswerFile> file;
    for (int i = 0; i < kReadTries && !file; ++i) {
        const std::optional<FileStamp> before = stampOf(path);
        std::optional<std::string> bytes = readAll(path);
        if (!before || !bytes) break;
        // Whole only when nothing changed while it was read.
        if (stampOf(path) == before && before->size == bytes->size())
            file = AnswerFile{std::move(*bytes), *before};
    }
    if (!file) {
        ui::error(ui::fromAnsi("Unable to Open File " + shown + "."));
        return std::nullopt;
    }
    if (isArchive(file->bytes)) {
        ui::error(ui::fromAnsi("File " + shown +
                               " is an answer archive; only the answer files extracted from it "
                               "can be merged."));
        return std::nullopt;
    }
    if (IsBlank(file->bytes)) {
        ui::error(ui::fromAnsi("File " + shown + " is empty; it was not merged or moved."));
        return std::nullopt;
    }
    return file;
}

bool isArchive(std::string_view bytes) {
    // A zip file begins with a local member header, or with the end record when it is empty.
    return bytes.starts_with(std::string_view("PK\x03\x04", 4)) ||
           bytes.starts_with(std::string_view("PK\x05\x06", 4));
}

std::vector<std::string> srsAnswerFiles(const std::string& folder, const std::string& cst) {
    const std::string ext = "." + xbUpperAscii(cst), request = xbUpperAscii("Todays." + cst);
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string(), upper = xbUpperAscii(name);
        if (!e.is_regular_file(ec) || upper == request || !upper.ends_with(ext)) continue;
        std::ifstream in(e.path(), std::ios::binary);
        char head[64] = {};
        in.read(head, sizeof head);
        std::string_view start(head, static_cast<size_t>(in.gcount()));
        start.remove_prefix(std::min(start.find_first_not_of("\r\n"), start.size()));
        // Only a file that starts as requests do is read whole to tell.
        if (start.starts_with("      1")) {
            const std::optional<std::string> bytes = readAll(e.path().string());
            if (bytes && isSrsRequestFile(*bytes)) continue;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string changedText(const std::string& shown) {
    return "File " + shown + " changed while it was merged; it stays where it is.";
}

std::string heldBackText(const std::string& shown) {
    return "File " + shown +
           " holds answers refused for a passing reason (a lock, a full disk); it stays where "
           "it is.";
}

bool refusedAsRequests(const std::string& bytes, const std::string& shown, bool byName) {
    if (!byName && !isSrsRequestFile(bytes) && !isRrInquiryFile(bytes)) return false;
    ui::error(ui::fromAnsi("File " + shown +
                           " is a request file waiting to be sent; it was not merged or moved."));
    return true;
}

}  // namespace dmvmerge
