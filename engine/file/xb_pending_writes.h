#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Bytes written to a file that are not on the disk yet: runs of bytes by offset, where
// overlapping writes, and writes that continue the last run, make one run. Reads lay these
// bytes over what the disk holds.
class XbPendingWrites {
  public:
    // Kept bytes past this many go to the disk at the next chance (what a crash can lose).
    static constexpr size_t kMostBytes = size_t{1} << 20;
    // A single write this large is not kept: it costs one system call either way, and
    // keeping it would only copy it.
    static constexpr size_t kDirectBytes = size_t{64} << 10;

    // What a series of writes replaced, so that it can be put back. Kept flat, so that a log
    // used again allocates nothing.
    struct Undo {
        struct Step {
            uint32_t offset;
            uint32_t count;
            size_t firstPiece;  // its pieces run to the next step's first
        };
        struct Piece {
            uint32_t offset;
            uint32_t count;
            size_t at;  // in `bytes`
        };
        std::vector<Step> steps;
        std::vector<Piece> pieces;  // pending bytes each step replaced
        std::string bytes;
        // The pending bytes when they were first written out, and the steps made before.
        std::optional<std::map<uint32_t, std::string>> written;
        size_t writtenAfterSteps = 0;
        // Empties it, keeping its storage.
        void Clear() {
            steps.clear();
            pieces.clear();
            bytes.clear();
            written.reset();
            writtenAfterSteps = 0;
        }
    };

    bool Empty() const { return runs_.empty(); }
    size_t Bytes() const { return bytes_; }
    // The end of the last run; 0 when nothing is pending.
    uint32_t End() const;
    bool Overlaps(uint32_t offset, uint32_t count) const;

    // Keeps a write; with `undo`, the pending bytes it replaces are kept there first.
    void Put(uint32_t offset, const uint8_t* bytes, uint32_t count, Undo* undo);
    // Takes back every step of `undo`, last first, and empties it.
    void Restore(Undo& undo);

    // Lays the pending bytes of [offset, offset + count) over `buffer`; returns how many bytes
    // from the start of `buffer` are now known: `known` (read from the disk) or more when
    // pending bytes follow on without a gap.
    uint32_t Overlay(uint32_t offset, uint8_t* buffer, uint32_t count, uint32_t known) const;

    const std::map<uint32_t, std::string>& Runs() const { return runs_; }
    // Forgets every pending byte (they were written out); with `undo`, they can come back.
    void Clear(Undo* undo = nullptr);

  private:
    void erase(uint32_t offset, uint32_t count);

    std::map<uint32_t, std::string> runs_;
    size_t bytes_ = 0;
    std::string spare_;  // empty, with storage for a new run
};
