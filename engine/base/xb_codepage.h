#pragma once

#include <cstddef>
#include <string>

// Code page 1252 <-> 437, in place or into another buffer, `count` characters.
void xbToOem(const char* source, char* destination, size_t count);
void xbToAnsi(const char* source, char* destination, size_t count);
std::string xbToOem(const std::string& text);
std::string xbToAnsi(const std::string& text);
