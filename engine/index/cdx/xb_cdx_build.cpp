// Bottom-up building of a compound index tag from its sorted keys.
#include <cstring>

#include "xb_cdx.h"
#include "xb_error.h"
#include "xb_keycode.h"

using namespace cdx;

namespace {

// More levels than this cannot hold the keys of any table.
constexpr size_t kMaxLevels = 31;

}  // namespace

GSobjSortCDX::GSobjSortCDX(GSobjCDXTag* tag, int32_t recordCount)
    : TxbSort(std::min<int>(tag->keyLength_ + 1, TxbSort::kMaxKeyLimit), nullptr, true,
              tag->unique_),
      tag_(tag),
      form_(tag->KeyForm()),
      layout_(
          LeafLayout::For(tag->keyLength_, static_cast<uint32_t>(std::max(0, recordCount)), true)) {
    levels_.reserve(kMaxLevels);
    Reserve(static_cast<size_t>(std::max(0, recordCount)), static_cast<size_t>(tag->keyLength_));
}

int32_t GSobjSortCDX::BuildFromSorter() {
    uint8_t type;
    std::string key;
    int32_t record;
    while (NextEncoded(type, key, record)) {
        if (type == kRawCode)
            key.resize(static_cast<size_t>(xbkey::LengthWithoutTrailingZeros(
                reinterpret_cast<const uint8_t*>(key.data()), static_cast<int>(key.size()))));
        addKeyToLevel(0, record, key, record);
    }
    if (levels_.empty()) return 0;
    // Every level ends with a node whose right link is -1; the top level's only node is the
    // root.
    int32_t root = 0;
    for (size_t i = 0; i < levels_.size(); ++i) {
        Level& level = levels_[i];
        if (level.keys.empty()) continue;
        const bool top = i + 1 == levels_.size();
        if (!level.full && !top)
            addKeyToLevel(i + 1, level.page, level.keys.back(), level.records.back());
        const bool isRoot = i + 1 == levels_.size();
        writeLevelNode(levels_[i], i, -1, isRoot);
        if (isRoot) root = levels_[i].page;
    }
    return root;
}

void GSobjSortCDX::addKeyToLevel(size_t index, int32_t child, const std::string& key,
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
        const int32_t left = level->page;
        *level = Level();
        level->page = next;
        level->left = left;
        level->free = kLeafArea;
    }
    if (index == 0) {
        const int length = static_cast<int>(key.size());
        const int d =
            level->keys.empty()
                ? 0
                : CommonPrefixLength(reinterpret_cast<const uint8_t*>(key.data()), length,
                                     reinterpret_cast<const uint8_t*>(level->keys.back().data()),
                                     static_cast<int>(level->keys.back().size()));
        level->free -= layout_.bytesPerEntry + length - d;
    }
    level->keys.push_back(key);
    level->records.push_back(record);
    level->children.push_back(child);
    const bool full = index == 0 ? level->free < 2 * (layout_.bytesPerEntry + form_.keyLength + 8)
                                 : static_cast<int>(level->keys.size()) >= tag_->interiorCapacity_;
    if (full) {
        level->full = true;
        const std::string last = level->keys.back();
        const int32_t lastRecord = level->records.back();
        const int32_t page = level->page;
        addKeyToLevel(index + 1, page, last, lastRecord);
    }
}

void GSobjSortCDX::writeLevelNode(Level& level, size_t index, int32_t right, bool root) {
    std::vector<KeyRef> refs;
    refs.reserve(level.keys.size());
    for (size_t i = 0; i < level.keys.size(); ++i)
        refs.push_back({reinterpret_cast<const uint8_t*>(level.keys[i].data()),
                        static_cast<int>(level.keys[i].size()), level.records[i],
                        level.children[i]});
    uint8_t page[kPageSize] = {};
    NodeHeader h;
    h.attributes = (index == 0 ? kAttrLeaf : kAttrInterior) | (root ? kAttrRoot : 0);
    h.left = level.left;
    h.right = right;
    EncodeNodeHeader(h, page);
    const int count = static_cast<int>(refs.size());
    if (index == 0)
        EncodeLeaf(page, layout_, form_, refs.data(), count);
    else
        EncodeInterior(page, form_, refs.data(), count);
    tag_->file_->WritePage(level.page, page, kPageSize);
}
