/*
 * Builds the texts a merge of one answer file ends with: the gathered errors in one box, refusal
 * lines naming the answer, and exception reasons with local paths turned to Windows form. It also
 * builds the closing message from a MergeOutcome. showEnd shows the error box first, then the
 * closing message, both passed through ui::fromAnsi.
 */
#include "dmv/merge_errors.h"

#include "data/failure_reason.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

std::string MergeErrors::message() const {
    std::string text;
    // A newline goes between entries but not before the first; notes come before the refusals.
    auto line = [&](const std::string& s) { text += (text.empty() ? "" : "\n") + s; };
    for (const std::string& n : notes_) line(n);
    for (const std::string& t : texts_) line(t);
    return text;
}

void MergeErrors::show() const {
    if (!empty()) ui::error(ui::fromAnsi(message()));
}

namespace dmvmerge {

// Without a separator the whole path is returned; a path ending in a separator gives an empty
// name.
std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Example: control "123", no order, file "C:\In\A.TXT", why "bad" gives "Error Adding KSR Record
// with: 123 in A.TXT: bad."
std::string refusalText(const std::string& control, const std::string& order,
                        const std::string& file, const std::string& why) {
    return "Error Adding KSR Record with: " + control +
           (order.empty() ? std::string(" in ") : ", order " + order + ", in ") + fileNameOf(file) +
           ": " + why + ".";
}

// Walks the text slash by slash. A slash at the start or after a space begins a path, which runs
// to the next whitespace less any trailing punctuation and is rewritten by paths::windowsForm. Any
// other slash is copied as it is.
std::string withWindowsPaths(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t slash = text.find('/', at);
        // A path starts a word.
        if (slash == std::string::npos || (slash > 0 && text[slash - 1] != ' ')) {
            // Copies through this slash, or to the end when none is left, unchanged.
            const size_t to = slash == std::string::npos ? text.size() : slash + 1;
            out += text.substr(at, to - at);
            at = to;
            continue;
        }
        out += text.substr(at, slash - at);
        size_t end = text.find_first_of(" \t\r\n", slash);
        if (end == std::string::npos) end = text.size();
        // Never trims below one character past the slash. Example: "see /tmp/x." converts "/tmp/x"
        // and then copies the "." that follows.
        while (end > slash + 1 &&
               std::string_view(".,:;)").find(text[end - 1]) != std::string::npos)
            --end;
        out += paths::windowsForm(text.substr(slash, end - slash));
        at = end;
    }
    return out;
}

std::string reasonOf(const std::exception& e) {
    // Every trailing full stop and space is removed, so callers add their own punctuation.
    std::string text = withWindowsPaths(plainReason(e));
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text;
}

std::string answerContext(const std::string& control, const std::string& file) {
    return " (" + control + " in " + fileNameOf(file) + ")";
}

namespace {

// A file counts as merged whole only when it was moved; otherwise a stop, a file moved away, or a
// file that stays decides the tail.
std::string endOfFileText(const MergeOutcome& o) {
    const bool whole = !o.movedTo.empty();
    std::string text = std::string(whole ? "Merge Complete: " : "Merge Not Complete: ") + "\r\r" +
                       std::to_string(o.stored) + " Records Merged.";
    if (o.already > 0)
        text += "\r" + std::to_string(o.already) + " Records already stored, passed over.";
    // Returns here, so a merge that moved the file never shows a stop count.
    if (whole) return text + "\r\rFile " + o.shown + " moved to " + o.movedTo + ".";
    if (o.stopped)
        text += "\r\rStopped after answer " + std::to_string(o.reached) + " of " +
                std::to_string(o.answers) + ".";
    if (o.gone) return text + "\r\rFile " + o.shown + " was moved away while it was merged.";
    return text + "\r\rFile " + o.shown + " stays where it is; merging it again stores the rest.";
}

// Orders are joined by ", " after a blank line; an empty list adds nothing.
std::string requestAgainText(const std::vector<std::string>& orders) {
    if (orders.empty()) return "";
    std::string list;
    for (const std::string& o : orders) list += (list.empty() ? "" : ", ") + o;
    return "\r\rNo whole answer came for these orders; request them again: " + list + ".";
}

}  // namespace

std::string closingText(const MergeOutcome& o) {
    return endOfFileText(o) + requestAgainText(o.requestAgain);
}

// Errors first, so the closing summary is the last thing the user sees.
void showEnd(const MergeErrors& errors, const MergeOutcome& outcome) {
    errors.show();
    ui::information(ui::fromAnsi(closingText(outcome)));
}

}  // namespace dmvmerge
