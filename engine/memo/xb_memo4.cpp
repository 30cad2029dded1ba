#include <algorithm>
#include <cstring>
#include <vector>

#include "xb_bytes.h"
#include "xb_error.h"
#include "xb_memo.h"

namespace {
constexpr uint32_t kMaxBlockSize = 0x10000;
}  // namespace

GSobjMemo4::GSobjMemo4(MemoOwner& table, const std::string& fileName)
    : GSobjMemo(table, fileName, ".dbt", 8) {
    openFile();
}

void GSobjMemo4::readFileHeader() {
    uint8_t head[32] = {};
    const uint32_t got = ReadAt(0, head, sizeof head);
    if (got < 24) bad();
    blockSize_ = xbbytes::getLE32(head + 20);
    if (blockSize_ < 32 || blockSize_ > kMaxBlockSize) bad();
    // A new file holds only its 24 header bytes: it is widened to one whole block.
    if (IsReadWrite() && SizeOfFile() < blockSize_) {
        std::vector<uint8_t> block(blockSize_, 0);
        std::memcpy(block.data(), head, got);
        WriteAt(0, block.data(), blockSize_);
    }
}

uint32_t GSobjMemo4::BlockDataLength() {
    if (work_[0] != 0xFF || work_[1] != 0xFF) bad();
    const uint32_t length = xbbytes::getLE32(work_ + 4);
    if (length < 8) bad();
    return length;
}

bool GSobjMemo4::CanHold(const char*, uint32_t length) const { return length <= 0xFFFFFFFFu - 8; }

void GSobjMemo4::FreeBlocks(int32_t firstBlock) {
    if (firstBlock <= 0) return;
    readWork(firstBlock);
    const uint32_t size = blocksFor(BlockDataLength());
    uint8_t head[8];
    if (ReadAt(0, head, 8) < 8) bad();
    uint8_t run[8];
    std::memcpy(run, head, 4);  // the old head of the free list
    xbbytes::putLE32(run + 4, size);
    WriteAt(offsetOf(static_cast<uint32_t>(firstBlock)), run, 8);
    xbbytes::putLE32(head, static_cast<uint32_t>(firstBlock));
    xbbytes::putLE32(head + 4, 0);
    WriteAt(0, head, 8);
}

void GSobjMemo4::AllocateBlocks(uint32_t dataLength) {
    const uint32_t needed = blocksFor(static_cast<uint64_t>(dataLength) + 8);
    if (currentBlock_ != 0) FreeBlocks(currentBlock_);

    const uint32_t endBlock = std::max(firstBlock_, blocksFor(fileSize()));
    uint8_t head[4];
    if (ReadAt(0, head, 4) < 4) bad();
    uint32_t linkAt = 0;  // where the link that leads to `cur` is stored
    uint32_t cur = xbbytes::getLE32(head);
    // A damaged list could loop or point anywhere: walk at most one step per block.
    for (uint32_t steps = 0;; ++steps) {
        if (steps > endBlock + 1 || cur < firstBlock_) bad();
        if (cur >= endBlock) {
            // The end of the list: the memo goes at the end of the file.
            currentBlock_ = static_cast<int32_t>(endBlock);
            offsetOf(static_cast<uint64_t>(endBlock) + needed);
            uint8_t link[4];
            xbbytes::putLE32(link, endBlock + needed);
            WriteAt(linkAt, link, 4);
            break;
        }
        uint8_t run[8];
        if (ReadAt(offsetOf(cur), run, 8) < 8) bad();
        const uint32_t next = xbbytes::getLE32(run);
        const uint32_t size = xbbytes::getLE32(run + 4);
        if (size >= needed && size > 0) {
            uint8_t link[4];
            if (size > needed) {
                // The rest of the run stays on the list as a run of its own.
                uint8_t rest[8];
                xbbytes::putLE32(rest, next);
                xbbytes::putLE32(rest + 4, size - needed);
                WriteAt(offsetOf(cur + needed), rest, 8);
                xbbytes::putLE32(link, cur + needed);
            } else {
                xbbytes::putLE32(link, next);
            }
            WriteAt(linkAt, link, 4);
            currentBlock_ = static_cast<int32_t>(cur);
            break;
        }
        linkAt = offsetOf(cur);
        cur = next;
    }
    std::memset(work_, 0, sizeof work_);
    work_[0] = 0xFF;
    work_[1] = 0xFF;
    xbbytes::putLE16(work_ + 2, 8);
    xbbytes::putLE32(work_ + 4, dataLength + 8);
}

void GSobjMemo4::PutEndMark(uint8_t*, uint32_t) {}
