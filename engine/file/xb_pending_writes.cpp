/*
 * Holds pending bytes as non-overlapping runs in a map keyed by start offset, with bytes_ tracking
 * their total size. Put merges a write into the runs, and when given an Undo it first records the
 * bytes it overwrites. Restore replays that log backwards. Clear drops every run once they are
 * written out, and it can snapshot them into the Undo. Overlay lays the runs over bytes read from
 * the disk.
 */
#include "xb_pending_writes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

uint32_t XbPendingWrites::End() const {
    if (runs_.empty()) return 0;
    // Runs never overlap and the map is ordered, so the last run's end is the end of everything
    // pending.
    const auto& last = *std::prev(runs_.end());
    return last.first + static_cast<uint32_t>(last.second.size());
}

bool XbPendingWrites::Overlaps(uint32_t offset, uint32_t count) const {
    if (runs_.empty() || count == 0) return false;
    const uint64_t end = uint64_t{offset} + count;
    // The first run starting after offset overlaps if it starts before end. Failing that, only the
    // run just before it can overlap, by reaching past offset.
    auto it = runs_.upper_bound(offset);
    if (it != runs_.end() && it->first < end) return true;
    if (it == runs_.begin()) return false;
    --it;
    return it->first + it->second.size() > offset;
}

void XbPendingWrites::Put(uint32_t offset, const uint8_t* bytes, uint32_t count, Undo* undo) {
    if (count == 0) return;
    const uint64_t end = uint64_t{offset} + count;
    // Appends: a write that starts within or at the end of the last run and reaches past it.
    if (!runs_.empty()) {
        auto& [start, run] = *std::prev(runs_.end());
        const uint64_t runEnd = start + uint64_t{run.size()};
        // For example, with a last run at 100 of 50 bytes, a write at 140 of 20 bytes grows it to
        // 60 bytes. Its old bytes 140–150 go to the undo, and bytes_ rises by 10.
        if (offset >= start && offset <= runEnd && end >= runEnd) {
            if (undo) {
                undo->steps.push_back({offset, count, undo->pieces.size()});
                if (offset < runEnd) {
                    undo->pieces.push_back(
                        {offset, static_cast<uint32_t>(runEnd - offset), undo->bytes.size()});
                    undo->bytes.append(run, offset - start, static_cast<size_t>(runEnd - offset));
                }
            }
            const size_t old = run.size();
            run.resize(static_cast<size_t>(end - start));
            std::memcpy(run.data() + (offset - start), bytes, count);
            bytes_ += run.size() - old;
            return;
        }
    }
    // it is the first run starting after offset, so std::prev(it) is the only earlier run that can
    // cover offset.
    auto it = runs_.upper_bound(offset);
    if (undo) {
        undo->steps.push_back({offset, count, undo->pieces.size()});
        // Every run from the one covering offset up to end adds one piece, which copies just its
        // overlap with the write.
        auto r = it == runs_.begin() ? it : std::prev(it);
        for (; r != runs_.end() && r->first < end; ++r) {
            const uint64_t rs = r->first, re = rs + r->second.size();
            const uint64_t a = std::max<uint64_t>(rs, offset), b = std::min(re, end);
            if (a >= b) continue;
            undo->pieces.push_back(
                {static_cast<uint32_t>(a), static_cast<uint32_t>(b - a), undo->bytes.size()});
            undo->bytes.append(r->second, static_cast<size_t>(a - rs), static_cast<size_t>(b - a));
        }
    }
    // The run that this write overlaps from the left, else a new one. Runs that only touch
    // stay apart: joining them would copy whole runs for every page written between two
    // (the write-out joins them).
    auto host = runs_.end();
    if (it != runs_.begin()) {
        auto prev = std::prev(it);
        if (prev->first + prev->second.size() > offset) host = prev;
    }
    if (host == runs_.end()) {
        // Reuses the storage kept in spare_. Both strings are cleared because a moved-from
        // string's content is unspecified.
        host = runs_.emplace_hint(it, offset, std::move(spare_));
        host->second.clear();
        spare_.clear();
    }
    std::string& s = host->second;
    const uint32_t start = host->first;
    // Runs that the write reaches join this one; bytes past its end stay.
    size_t removed = 0;
    std::string tail;
    for (auto next = std::next(host); next != runs_.end() && next->first < end;) {
        const uint64_t ne = next->first + next->second.size();
        // Only a run reaching past end leaves a tail, and since runs don't overlap it is the last
        // one erased.
        if (ne > end) tail.assign(next->second, static_cast<size_t>(end - next->first));
        removed += next->second.size();
        next = runs_.erase(next);
    }
    const size_t old = s.size();
    if (s.size() < end - start) s.resize(static_cast<size_t>(end - start));
    std::memcpy(s.data() + (offset - start), bytes, count);
    s += tail;
    // The host's growth already counts the tail, and each erased run's full size is taken off.
    bytes_ = bytes_ + (s.size() - old) - removed;
}

void XbPendingWrites::erase(uint32_t offset, uint32_t count) {
    const uint64_t end = uint64_t{offset} + count;
    auto it = runs_.upper_bound(offset);
    if (it != runs_.begin()) --it;
    while (it != runs_.end() && it->first < end) {
        const uint64_t rs = it->first, re = rs + it->second.size();
        if (re <= offset) {
            ++it;
            continue;
        }
        // A run straddling end is split: its part past end becomes a run of its own, which the
        // loop then stops at because it starts at end. For example, erasing [120,150) from run
        // [100,200) leaves runs [100,120) and [150,200), and bytes_ drops by 30.
        if (re > end) runs_.emplace(static_cast<uint32_t>(end), it->second.substr(end - rs));
        bytes_ -= re - rs;
        if (rs < offset) {
            it->second.resize(offset - rs);
            bytes_ += offset - rs;
            ++it;
        } else {
            it = runs_.erase(it);
        }
        if (re > end) bytes_ += re - end;
    }
}

void XbPendingWrites::Restore(Undo& undo) {
    size_t steps = undo.steps.size();
    // Returning to the snapshot discards every step made after the first write-out, so only the
    // steps before it are taken back.
    if (undo.written) {
        // The undo log takes the written-out bytes off the disk; they are kept here again.
        runs_ = std::move(*undo.written);
        bytes_ = 0;
        for (const auto& run : runs_) bytes_ += run.second.size();
        steps = undo.writtenAfterSteps;
    }
    while (steps > 0) {
        const Undo::Step& step = undo.steps[--steps];
        erase(step.offset, step.count);
        // A step's pieces run up to the next step's first piece, or to the end of pieces for the
        // last step.
        const size_t last =
            steps + 1 < undo.steps.size() ? undo.steps[steps + 1].firstPiece : undo.pieces.size();
        for (size_t k = step.firstPiece; k < last; ++k) {
            const Undo::Piece& piece = undo.pieces[k];
            Put(piece.offset, reinterpret_cast<const uint8_t*>(undo.bytes.data() + piece.at),
                piece.count, nullptr);
        }
    }
    undo.Clear();
}

uint32_t XbPendingWrites::Overlay(uint32_t offset, uint8_t* buffer, uint32_t count,
                                  uint32_t known) const {
    if (runs_.empty()) return known;
    const uint64_t end = uint64_t{offset} + count;
    auto it = runs_.upper_bound(offset);
    if (it != runs_.begin()) --it;
    for (; it != runs_.end() && it->first < end; ++it) {
        const uint64_t rs = it->first, re = rs + it->second.size();
        const uint64_t a = std::max<uint64_t>(rs, offset), b = std::min(re, end);
        if (a >= b) continue;
        std::memcpy(buffer + (a - offset), it->second.data() + (a - rs), b - a);
        // known grows only when a run starts at or before the current known end and reaches past
        // it. With known 10, a run covering buffer bytes [5,30) makes it 30. Runs come in order,
        // so adjacent runs keep extending it.
        if (a <= offset + uint64_t{known} && b > offset + uint64_t{known})
            known = static_cast<uint32_t>(b - offset);
    }
    return known;
}

void XbPendingWrites::Clear(Undo* undo) {
    // Only the first write-out is snapshotted. Restore goes back to that snapshot, which also
    // undoes any later write-outs.
    if (undo && !undo->written) {
        undo->written = runs_;
        undo->writtenAfterSteps = undo->steps.size();
    }
    // The longest run's storage serves the next run: appends then grow it without copying.
    for (auto& run : runs_)
        if (run.second.capacity() > spare_.capacity() && run.second.capacity() <= 2 * kMostBytes)
            spare_.swap(run.second);
    spare_.clear();
    runs_.clear();
    bytes_ = 0;
}
