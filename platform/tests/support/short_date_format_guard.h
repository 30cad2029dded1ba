#pragma once

#include <string>

#include "platform/core/date_format.h"

// Sets the program's short date format for one test and puts the previous one back after it.
class ShortDateFormatGuard {
  public:
    explicit ShortDateFormatGuard(const std::string& format) : saved_(dates::ShortDateFormat()) {
        dates::SetShortDateFormat(format);
    }
    ~ShortDateFormatGuard() { dates::SetShortDateFormat(saved_); }
    ShortDateFormatGuard(const ShortDateFormatGuard&) = delete;
    ShortDateFormatGuard& operator=(const ShortDateFormatGuard&) = delete;

  private:
    std::string saved_;
};
