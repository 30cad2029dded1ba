#pragma once

#include <stdexcept>
#include <string>

// Base of every exception the program raises on purpose; the message is the text shown to the user.
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// The platform's conversion error: a text that is no number or no date.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};
