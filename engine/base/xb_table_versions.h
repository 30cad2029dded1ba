#pragma once

#include <cstdint>

// Versions of the table header's first byte; the memo file's format follows from them.
namespace xbver {
inline constexpr uint8_t kPlain3 = 0x03;
inline constexpr uint8_t kPlain4 = 0x04;
inline constexpr uint8_t kVisual = 0x30;
inline constexpr uint8_t kDb3Memo = 0x83;
inline constexpr uint8_t kDb4Memo = 0x8B;
inline constexpr uint8_t kFoxMemo = 0xF5;
}  // namespace xbver
