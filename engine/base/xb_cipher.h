#pragma once

#include <cstddef>
#include <string>

// The table cipher: a keyed, length-preserving transform of a buffer. It is its own inverse
// (applying it twice with the same key gives the buffer back), and an empty key leaves the
// buffer unchanged. Records, descriptor areas and memo data of enciphered tables pass
// through it, each buffer from its first byte.
void xbCipher(const std::string& key, char* buffer, size_t count);
