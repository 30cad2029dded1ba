/*
 * Stores the triggers in lower case together with a tail of the last bytes seen. Each feed
 * searches the tail joined to the new bytes and reports only matches that end past the tail, which
 * fires a text split across reads exactly once.
 */
#include "platform/comm/trigger_matcher.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace comm {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

int TriggerMatcher::add(const std::string& text) {
    texts_.push_back(lower(text));
    // Lowering does not change the length, so the original length serves; longest_ only grows
    // until clear.
    longest_ = std::max(longest_, text.size());
    return static_cast<int>(texts_.size());
}

void TriggerMatcher::clear() {
    texts_.clear();
    tail_.clear();
    longest_ = 0;
}

void TriggerMatcher::setEnabled(bool enabled) {
    enabled_ = enabled;
    tail_.clear();
}

std::vector<int> TriggerMatcher::feed(std::string_view bytes) {
    if (!enabled_ || texts_.empty()) return {};
    // With "Sel" kept from before, "ect:" makes the window "select:", and that match ends at 7,
    // past the 3-byte tail, so it fires.
    const std::string window = tail_ + lower(bytes);
    std::vector<std::pair<size_t, int>> hits;  // end of the text, handle
    for (size_t t = 0; t < texts_.size(); ++t) {
        const std::string& text = texts_[t];
        if (text.empty()) continue;
        for (size_t at = window.find(text); at != std::string::npos;
             at = window.find(text, at + 1)) {
            const size_t end = at + text.size();
            // A text that ended inside the kept tail fired with the earlier read.
            if (end > tail_.size()) hits.emplace_back(end, static_cast<int>(t + 1));
        }
    }
    // A stable sort keeps texts that end at the same byte in the order they were added.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // With "password:" the longest at 9 bytes, 8 are kept: a whole text never fits in the tail, so
    // every match is seen once it ends.
    const size_t keep = longest_ > 0 ? longest_ - 1 : 0;
    tail_ = window.size() > keep ? window.substr(window.size() - keep) : window;
    std::vector<int> fired;
    for (const auto& hit : hits) fired.push_back(hit.second);
    return fired;
}

}  // namespace comm
