/*
 * FoxPro memo handling: the block size comes from the big-endian file header, and data blocks
 * start after the first 512 bytes. Each memo begins with an 8-byte header holding its type and
 * length. A memo is rewritten in place when it fits the blocks it already occupies, and is
 * otherwise placed at the end of the file.
 */
#include <cstring>

#include "xb_bytes.h"
#include "xb_error.h"
#include "xb_memo.h"

namespace {
constexpr uint32_t kTextMemo = 1;
constexpr uint32_t kPictureMemo = 0;
}  // namespace

GSobjFXMemo20::GSobjFXMemo20(MemoOwner& table, const std::string& fileName)
    : GSobjMemo(table, fileName, ".fpt", 8) {
    openFile();
}

void GSobjFXMemo20::readFileHeader() {
    uint8_t head[8];
    if (ReadAt(0, head, sizeof head) < sizeof head) bad();
    blockSize_ = xbbytes::getBE16(head + 6);
    if (blockSize_ == 0) bad();
    // With 64-byte blocks this gives 8, so the first memo starts at byte 512.
    firstBlock_ = blocksFor(xbmemo::kFoxHeaderBytes);
}

uint32_t GSobjFXMemo20::BlockDataLength() {
    const uint32_t type = xbbytes::getBE32(work_);
    if (type != kTextMemo && type != kPictureMemo) bad();
    const uint32_t length = xbbytes::getBE32(work_ + 4);
    if (length > 0xFFFFFFFFu - 8) bad();
    // The check above keeps this addition from wrapping.
    return length + 8;
}

bool GSobjFXMemo20::CanHold(const char*, uint32_t length) const {
    return length <= 0xFFFFFFFFu - 8;
}

void GSobjFXMemo20::AllocateBlocks(uint32_t dataLength) {
    const uint32_t needed = blocksFor(static_cast<uint64_t>(dataLength) + 8);
    // Example: 100 bytes plus the 8-byte header need 2 blocks of 64 bytes.
    if (currentBlock_ == 0 || needed > occupied_) currentBlock_ = takeAtEnd(needed, true);
    std::memset(work_, 0, sizeof work_);
    xbbytes::putBE32(work_, kTextMemo);
    xbbytes::putBE32(work_ + 4, dataLength);
}

void GSobjFXMemo20::PutEndMark(uint8_t*, uint32_t) {}

void GSobjFXMemo20::RenameMemo(const std::string& tableNewName) {
    RenameTo(xbMemoFileName(tableNewName, extension_));
}
