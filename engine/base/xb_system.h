#pragma once

#include <cstdint>
#include <string>

// Thin system functions of the engine: each does one system call or one conversion.
// Texts are single-byte Windows-1252; comparison and case do not depend on the machine's locale.

// Comparison of two texts, case-sensitive or not; negative, 0 or positive.
int xbCompareExact(const std::string& a, const std::string& b);
int xbCompareIgnoreCase(const std::string& a, const std::string& b);
int xbCompareExactZ(const char* a, const char* b);
int xbCompareIgnoreCaseZ(const char* a, const char* b);
// 1-based position of `needle` in `text`, 0 when absent.
int xbPositionOf(const std::string& needle, const std::string& text);
std::string xbLowerCase(const std::string& text);
std::string xbUpperCase(const std::string& text);
char xbUpperChar(char c);
char xbLowerChar(char c);

// See the wildcard rules of the expression layer's partial compare; nonzero for a match.
int WildcardMatch(const std::string& pattern, const std::string& text);

// Code page 1252 <-> 437, in place or into another buffer, `count` characters.
void xbToOem(const char* source, char* destination, size_t count);
void xbToAnsi(const char* source, char* destination, size_t count);
std::string xbToOem(const std::string& text);
std::string xbToAnsi(const std::string& text);

// File handle calls.
bool xbFlushHandle(int handle);
int xbTruncateHandle(int handle, uint64_t size);  // 0 on success, -1 on failure
// Open-file-description byte-range locks that never wait. `exclusive` false takes a read lock.
bool xbLockHandle(int handle, uint64_t offset, uint64_t length, bool exclusive = true);
bool xbUnlockHandle(int handle, uint64_t offset, uint64_t length);
// True when another open file holds a lock on the range that a write lock would meet.
bool xbLockConflicts(int handle, uint64_t offset, uint64_t length);
void xbPause(int milliseconds);
std::string xbWindowsFolder();
