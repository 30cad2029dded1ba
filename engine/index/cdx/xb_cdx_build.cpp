// Bottom-up building of a compound index tag from its sorted keys.
#include <cstring>

#include "xb_cdx.h"
#include "xb_error.h"
#include "xb_keycode.h"

using namespace cdx;

namespace {

// More levels than this cannot hold the keys of any table.
constexpr size_t kMaxLevels = 31;
// Unsorted keys held before a run is sorted out: a million keys of a short field sort in one
// batch (runs would hold them in memory as well, and merging them costs more than sorting).
constexpr size_t kBatchBytes = size_t{32} << 20;

}  // namespace

GSobjSortCDX::GSobjSortCDX(GSobjCDXTag* tag, int32_t recordCount)
    : TxbSort(std::min<int>(tag->keyLength_ + 1, TxbSort::kMaxKeyLimit), nullptr, true,
              tag->unique_, kBatchBytes),
      tag_(tag),
      form_(tag->KeyForm()),
      layout_(
          LeafLayout::For(tag->keyLength_, static_cast<uint32_t>(std::max(0, recordCount)), true)) {
    levels_.reserve(kMaxLevels);
    Reserve(static_cast<size_t>(std::max(0, recordCount)), static_cast<size_t>(tag->keyLength_));
}

int32_t GSobjSortCDX::BuildFromSorter() {
    uint8_t type;
    const uint8_t* key;
    int length;
    int32_t record;
    while (NextKey(type, key, length, record)) {
        if (type == kRawCode) length = xbkey::LengthWithoutTrailingZeros(key, length);
        addKeyToLevel(0, record, key, length, record);
    }
    if (levels_.empty()) return 0;
    // Every level ends with a node whose right link is -1; the top level's only node is the
    // root.
    int32_t root = 0;
    for (size_t i = 0; i < levels_.size(); ++i) {
        Level& level = levels_[i];
        if (level.keys.empty()) continue;
        const bool top = i + 1 == levels_.size();
        if (!level.full && !top) {
            const Item& last = level.keys.back();
            addKeyToLevel(i + 1, level.page, level.bytes.data() + last.offset, last.length,
                          last.recordNumber);
        }
        const bool isRoot = i + 1 == levels_.size();
        writeLevelNode(levels_[i], i, -1, isRoot);
        if (isRoot) root = levels_[i].page;
    }
    return root;
}

void GSobjSortCDX::addKeyToLevel(size_t index, int32_t child, const uint8_t* key, int length,
                                 int32_t record) {
    if (index >= kMaxLevels) throw EXbError(XbMsg::IndexCorrupted, {tag_->file_->FilePath()});
    if (index == levels_.size()) {
        levels_.emplace_back();
        levels_.back().page = tag_->file_->AllocatePage();
        levels_.back().free = kLeafArea;
    }
    Level* level = &levels_[index];
    if (level->full) {
        // Only now is it known that a further node follows on this level.
        const int32_t next = tag_->file_->AllocatePage();
        writeLevelNode(*level, index, next, false);
        level->left = level->page;
        level->page = next;
        level->free = kLeafArea;
        level->full = false;
        level->keys.clear();
        level->bytes.clear();
    }
    if (index == 0) {
        const int d =
            level->keys.empty()
                ? 0
                : CommonPrefixLength(key, length, level->bytes.data() + level->keys.back().offset,
                                     level->keys.back().length);
        level->free -= layout_.bytesPerEntry + length - d;
    }
    const size_t at = level->bytes.size();
    level->bytes.insert(level->bytes.end(), key, key + length);
    level->keys.push_back({static_cast<uint32_t>(at), length, record, child});
    const bool full = index == 0 ? level->free < 2 * (layout_.bytesPerEntry + form_.keyLength + 8)
                                 : static_cast<int>(level->keys.size()) >= tag_->interiorCapacity_;
    if (full) {
        level->full = true;
        const Item& last = level->keys.back();
        // The parent copies the key before this level's buffer changes again.
        addKeyToLevel(index + 1, level->page, level->bytes.data() + last.offset, last.length,
                      last.recordNumber);
    }
}

void GSobjSortCDX::writeLevelNode(Level& level, size_t index, int32_t right, bool root) {
    refs_.clear();
    for (const Item& k : level.keys)
        refs_.push_back({level.bytes.data() + k.offset, k.length, k.recordNumber, k.child});
    uint8_t page[kPageSize] = {};
    NodeHeader h;
    h.attributes = (index == 0 ? kAttrLeaf : kAttrInterior) | (root ? kAttrRoot : 0);
    h.left = level.left;
    h.right = right;
    EncodeNodeHeader(h, page);
    const int count = static_cast<int>(refs_.size());
    if (index == 0)
        EncodeLeaf(page, layout_, form_, refs_.data(), count);
    else
        EncodeInterior(page, form_, refs_.data(), count);
    tag_->file_->WritePage(level.page, page, kPageSize);
}
