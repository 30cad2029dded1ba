/*
 * Cleans a phone number into a dial string and runs one call's Hayes dialogue as a small state
 * machine. feed() buffers the modem's bytes, cuts complete lines at CR or LF and hands each one to
 * line(). line() answers the first OK with the dial command and settles the outcome on CONNECT or
 * on a failure word. Once the outcome is settled, feed() stops cutting lines, so whatever follows
 * stays in pending_ for rest().
 */
#include "platform/comm/hayes_dialler.h"

#include <array>
#include <cctype>
#include <cstring>

namespace comm {

std::optional<std::string> dialString(const std::string& number) {
    std::string out;
    bool dials = false;
    for (char c : number) {
        if (c == ' ' || c == '(' || c == ')' || c == '-') continue;
        // A digit must appear somewhere. '\0' is refused separately because strchr would match the
        // string's own terminator. Example: "(555) 12-34" gives "5551234", while "*#W" has no
        // digit and gives nothing.
        if (std::isdigit(static_cast<unsigned char>(c)))
            dials = true;
        else if (c == '\0' || !std::strchr("*#,WPT!@", c))
            return std::nullopt;
        out += c;
    }
    if (!dials) return std::nullopt;
    return out;
}

HayesDialler::HayesDialler(std::string init, std::string number)
    : init_(std::move(init)), number_(std::move(number)) {}

std::string HayesDialler::start() const { return init_ + "\r"; }

HayesDialler::Step HayesDialler::feed(std::string_view bytes) {
    pending_.append(bytes);
    Step step;
    step.outcome = outcome_;
    while (outcome_ == Outcome::Pending) {
        const size_t end = pending_.find_first_of("\r\n");
        if (end == std::string::npos) break;
        const std::string text = pending_.substr(0, end);
        // Only one delimiter is removed, so a CR LF pair leaves an empty line behind, which line()
        // ignores.
        pending_.erase(0, end + 1);
        Step s = line(text);
        step.send += s.send;
        step.outcome = s.outcome;
        step.result = s.result;
    }
    return step;
}

HayesDialler::Step HayesDialler::line(const std::string& text) {
    static const std::array<const char*, 5> kFailures = {"NO CARRIER", "BUSY", "NO DIALTONE",
                                                         "NO ANSWER", "ERROR"};
    Step step;
    if (text.empty()) return step;
    // rfind at position 0 is a prefix test, so "BUSY" also matches a longer line such as "BUSY 2".
    for (const char* failure : kFailures)
        if (text.rfind(failure, 0) == 0) {
            outcome_ = step.outcome = Outcome::Failed;
            step.result = text;
            return step;
        }
    if (!dialling_ && text == "OK") {
        dialling_ = true;
        step.send = "ATDT" + number_ + "\r";
    } else if (dialling_ && text.rfind("CONNECT", 0) == 0) {
        outcome_ = step.outcome = Outcome::Connected;
        step.result = text;
        // What followed the CONNECT line belongs to the host; a lone LF of its CR LF does not.
        if (!pending_.empty() && pending_[0] == '\n') pending_.erase(0, 1);
    }
    return step;
}

}  // namespace comm
