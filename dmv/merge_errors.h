#pragma once

#include <exception>
#include <string>
#include <vector>

// The errors met while one answer file merges, shown together in one message at its end
// rather than one box per answer. What concerns the whole file (it changed, it stays, it could
// not be moved) comes first and is never cut; the refusals of single answers follow.
class MergeErrors {
  public:
    void add(std::string text) { texts_.push_back(std::move(text)); }
    // A line about the whole file.
    void note(std::string text) { notes_.push_back(std::move(text)); }
    bool empty() const { return texts_.empty() && notes_.empty(); }
    const std::vector<std::string>& texts() const { return texts_; }

    // The message: the notes, then every refusal (a long message is shown in a box that
    // scrolls).
    std::string message() const;
    // Shows the message as an error box; nothing when there were no errors.
    void show() const;

  private:
    std::vector<std::string> notes_, texts_;
};

// How far a merge got, for its closing message.
struct MergeOutcome {
    std::string shown;     // the file as messages name it
    int answers = 0;       // in the file
    int reached = 0;       // answers gone through
    int stored = 0;        // answers stored now
    int already = 0;       // answers passed over: their record was stored by an earlier merge
    bool stopped = false;  // by Cancel
    std::string movedTo;   // where the file went (Windows form); empty when it stays
    bool gone = false;     // moved away by another program (another workstation's merge)
    // The orders whose answer did not come whole (refused, or requested and not answered), to
    // be requested again.
    std::vector<std::string> requestAgain;
};

// What a refusal says of the answer it concerns, so that the office can find it again.
namespace dmvmerge {

// The file name of a path in either form (after its last "\" or "/").
std::string fileNameOf(const std::string& path);

// "Error Adding KSR Record with: %s" for an answer that nothing of was written: its control
// number (or where it stands in the file), its order when known, the file and what was wrong.
std::string refusalText(const std::string& control, const std::string& order,
                        const std::string& file, const std::string& why);

// An error's text without the full stop it may end with, to follow a colon: the cause alone in
// plain words where the system named one ("The disk is full"), since the refusal names the
// answer file and the engine's own file names mean nothing to the office. A file the text names
// is named as the program names paths ("C:\Voskard\KSR.DBF").
std::string reasonOf(const std::exception& e);
// The text with every local path in it in its Windows form (paths::windowsForm).
std::string withWindowsPaths(const std::string& text);

// " (control in file)" after a message of its own that names the order only.
std::string answerContext(const std::string& control, const std::string& file);

// "Merge Complete: \r\r%d Records Merged." with where the file went; for a merge that did not
// get through the file (stopped, the file changed or kept back), "Merge Not Complete: ..." with
// how far it got, that the file stays and that merging it again stores the rest.
std::string closingText(const MergeOutcome& outcome);
// Shows the errors, then the closing message.
void showEnd(const MergeErrors& errors, const MergeOutcome& outcome);

}  // namespace dmvmerge
