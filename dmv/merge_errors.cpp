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
