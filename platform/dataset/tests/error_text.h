#pragma once

#include <exception>
#include <functional>
#include <string>

// The message of the exception that `f` raises, "" when it raises none.
inline std::string ErrorText(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}
