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
