#include "dmv/merge_errors.h"

#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

std::string MergeErrors::message() const {
    std::string text;
    for (size_t i = 0; i < texts_.size() && i < kShown; ++i) text += (i ? "\n" : "") + texts_[i];
    if (texts_.size() > kShown)
        text += "\nand " + std::to_string(texts_.size() - kShown) + " more.";
    return text;
}

void MergeErrors::show() const {
    if (!empty()) ui::error(ui::fromAnsi(message()));
}

namespace dmvmerge {

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string refusalText(const std::string& control, const std::string& order,
                        const std::string& file, const std::string& why) {
    return "Error Adding KSR Record with: " + control +
           (order.empty() ? std::string(" in ") : ", order " + order + ", in ") + fileNameOf(file) +
           ": " + why + ".";
}

std::string answerContext(const std::string& control, const std::string& file) {
    return " (" + control + " in " + fileNameOf(file) + ")";
}

}  // namespace dmvmerge
