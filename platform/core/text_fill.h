#pragma once

#include <initializer_list>
#include <string>

// A message text with each "%s" or "%d" replaced by the next of `args`, in order; a
// placeholder past the last argument becomes nothing.
std::string FillPlaceholders(const std::string& format, std::initializer_list<std::string> args);
