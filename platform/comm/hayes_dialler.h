#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace comm {

// The number as the modem dials it: digits, blanks and "* # , ( ) - W P T ! @" are allowed;
// parentheses, dashes and blanks are dropped. Nothing when anything else is in it or no dial
// character is left.
std::optional<std::string> dialString(const std::string& number);

// The Hayes dialogue of one call: the init string, "ATDT" + number once the modem has said
// OK, then the modem's result. It only reads and answers lines; the caller moves the bytes
// and watches for silence.
class HayesDialler {
  public:
    enum class Outcome { Pending, Connected, Failed };
    struct Step {
        std::string send;  // to write to the line now
        Outcome outcome = Outcome::Pending;
        std::string result;  // the modem's line that ended the dialogue
    };

    HayesDialler(std::string init, std::string number);

    // The first command.
    std::string start() const;
    // Takes what the modem wrote.
    Step feed(std::string_view bytes);
    // Bytes that came after the CONNECT line (the host's first text).
    const std::string& rest() const { return pending_; }

  private:
    Step line(const std::string& text);

    std::string init_, number_;
    std::string pending_;
    bool dialling_ = false;
    Outcome outcome_ = Outcome::Pending;
};

}  // namespace comm
