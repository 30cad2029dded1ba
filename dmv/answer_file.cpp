#include "dmv/answer_file.h"

#include <fstream>
#include <iterator>

#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace dmvmerge {

std::optional<std::string> readAnswerFile(const std::string& path, const std::string& shown) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        ui::error(ui::fromAnsi("Unable to Open File " + shown + "."));
        return std::nullopt;
    }
    if (isArchive(bytes)) {
        ui::error(ui::fromAnsi("File " + shown +
                               " is an answer archive; only the answer files extracted from it "
                               "can be merged."));
        return std::nullopt;
    }
    return bytes;
}

bool isArchive(std::string_view bytes) {
    // A zip file begins with a local member header, or with the end record when it is empty.
    return bytes.starts_with(std::string_view("PK\x03\x04", 4)) ||
           bytes.starts_with(std::string_view("PK\x05\x06", 4));
}

}  // namespace dmvmerge
