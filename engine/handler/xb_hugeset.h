#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A bit per record number, in zero-filled chunks of 16,384 bytes: the records that pass a filter.
class TxbHugeSet {
  public:
    static constexpr int kChunkBytes = 16384;
    static constexpr int64_t kChunkBits = int64_t{kChunkBytes} * 8;
    enum Operation { ClearOp = 0, SetOp = 1, ToggleOp = 2 };

    void ClearAll();
    void ChangeBit(int64_t n, int operation);
    bool TestBit(int64_t n) const;
    int64_t Highest() const { return highest_; }

  private:
    std::vector<std::unique_ptr<std::array<uint8_t, kChunkBytes>>> chunks_;
    int64_t highest_ = -1;
};
