#pragma once

#include <string>

// File-name helpers of the engine.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);
std::string BareFileName(const std::string& name);
std::string PadZeroText(const std::string& text, char c, int n);
// An 8-character name that differs from the previous one made in this process.
std::string UniqueName();
