#include "dmv/answer_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "data/folder_file.h"
#include "data/text_helpers.h"
#include "dmv/merge_errors.h"
#include "dmv/request_records.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_data_folder.h"
#include "xb_text.h"

namespace dmvmerge {

namespace {

// A writer may still be adding to the file: it is read again until it holds still.
constexpr int kReadTries = 5;

}  // namespace

bool AnswerFile::unchanged(const std::string& path) const { return folderFileStamp(path) == stamp; }

std::optional<AnswerFile> readAnswerFile(const std::string& path, const std::string& shown) {
    std::optional<AnswerFile> file;
    for (int i = 0; i < kReadTries && !file; ++i) {
        const std::optional<FolderFileStamp> before = folderFileStamp(path);
        std::optional<std::string> bytes;
        try {
            bytes = readFolderFile(path);
        } catch (const std::exception& e) {
            // A link or other non-file in the answer file's place: nothing is read through it.
            ui::error(ui::fromAnsi(withWindowsPaths(e.what())));
            return std::nullopt;
        }
        if (!before || !bytes) break;
        // Whole only when nothing changed while it was read.
        if (folderFileStamp(path) == before && before->size == bytes->size())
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
    std::shared_ptr<XbDataFolder> open;
    try {
        open = openFolder(folder);
    } catch (const std::exception&) {
        return names;
    }
    for (const std::string& name : open->Entries()) {
        const std::string upper = xbUpperAscii(name);
        struct stat st;
        // Only files: a link in the folder is never read through.
        if (!open->Stat(name, st) || !S_ISREG(st.st_mode) || upper == request ||
            !upper.ends_with(ext))
            continue;
        try {
            // Only a file that starts as requests do is read whole to tell.
            const std::string path = open->PathOf(name);
            const std::optional<std::string> head = readFolderFile(path, 64);
            std::string_view start = head ? std::string_view(*head) : std::string_view();
            start.remove_prefix(std::min(start.find_first_not_of("\r\n"), start.size()));
            if (start.starts_with("      1")) {
                const std::optional<std::string> bytes = readFolderFile(path);
                if (bytes && isSrsRequestFile(*bytes)) continue;
            }
        } catch (const std::exception&) {
            continue;  // turned into a link since it was looked at
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string changedText(const std::string& shown) {
    return "File " + shown + " changed while it was merged; it stays where it is.";
}

bool staysInPlace(MergeErrors& errors, bool heldBack, const AnswerFile& file,
                  const std::string& path, const std::string& shown) {
    if (heldBack)
        errors.note(heldBackText(shown));
    else if (!file.unchanged(path))
        errors.note(changedText(shown));
    else
        return false;
    return true;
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
