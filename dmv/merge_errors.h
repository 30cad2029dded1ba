#pragma once

#include <string>
#include <vector>

// The errors met while one answer file merges, shown together in one message at its end
// rather than one box per answer.
class MergeErrors {
  public:
    // The most lines one message lists; the rest are counted.
    static constexpr size_t kShown = 20;

    void add(std::string text) { texts_.push_back(std::move(text)); }
    bool empty() const { return texts_.empty(); }
    const std::vector<std::string>& texts() const { return texts_; }

    // The message: the first kShown errors, one a line, then "and %d more." for the rest.
    std::string message() const;
    // Shows the message as an error box; nothing when there were no errors.
    void show() const;

  private:
    std::vector<std::string> texts_;
};

// What a refusal says of the answer it concerns, so that the office can find it again.
namespace dmvmerge {

// The file name of a path in either form (after its last "\" or "/").
std::string fileNameOf(const std::string& path);

// "Error Adding KSR Record with: %s" for an answer that nothing of was written: its control
// number (or where it stands in the file), its order when known, the file and what was wrong.
std::string refusalText(const std::string& control, const std::string& order,
                        const std::string& file, const std::string& why);

// " (control in file)" after a message of its own that names the order only.
std::string answerContext(const std::string& control, const std::string& file);

}  // namespace dmvmerge
