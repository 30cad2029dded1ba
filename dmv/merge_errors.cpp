#include "dmv/merge_errors.h"

#include "data/failure_reason.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

std::string MergeErrors::message() const {
    std::string text;
    auto line = [&](const std::string& s) { text += (text.empty() ? "" : "\n") + s; };
    for (const std::string& n : notes_) line(n);
    for (size_t i = 0; i < texts_.size() && i < kShown; ++i) line(texts_[i]);
    if (texts_.size() > kShown) line("and " + std::to_string(texts_.size() - kShown) + " more.");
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

std::string reasonOf(const std::exception& e) {
    std::string text = plainReason(e);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string answerContext(const std::string& control, const std::string& file) {
    return " (" + control + " in " + fileNameOf(file) + ")";
}

std::string closingText(const MergeOutcome& o) {
    const bool whole = !o.movedTo.empty();
    std::string text = std::string(whole ? "Merge Complete: " : "Merge Not Complete: ") + "\r\r" +
                       std::to_string(o.stored) + " Records Merged.";
    if (o.already > 0)
        text += "\r" + std::to_string(o.already) + " Records already stored, passed over.";
    if (whole) return text + "\r\rFile " + o.shown + " moved to " + o.movedTo + ".";
    if (o.stopped)
        text += "\r\rStopped after answer " + std::to_string(o.reached) + " of " +
                std::to_string(o.answers) + ".";
    if (o.gone) return text + "\r\rFile " + o.shown + " was moved away while it was merged.";
    return text + "\r\rFile " + o.shown + " stays where it is; merging it again stores the rest.";
}

void showEnd(const MergeErrors& errors, const MergeOutcome& outcome) {
    errors.show();
    ui::information(ui::fromAnsi(closingText(outcome)));
}

}  // namespace dmvmerge
