// Bottom-up building of a dBase III index tag from its sorted keys.
#include "engine/xb_ndx.h"

namespace {

// More levels than this cannot hold the keys of any table.
constexpr size_t kMaxLevels = 31;

}  // namespace

// Sort keys are one byte longer than the tag's keys, capped at the sorter's limit. The tag's
// unique flag is passed on.
GSobjSortNdx::GSobjSortNdx(GSobjNDXTag* tag)
    : TxbSort(std::min<int>(tag->keyLength_ + 1, TxbSort::kMaxKeyLimit), nullptr, true,
              tag->unique_),
      tag_(tag) {}

// Writes the level's pending keys to a newly allocated page, telling WriteEntries whether the
// level is above the bottom one, and returns that page.
int32_t GSobjSortNdx::writeLevel(size_t index) {
    std::vector<const GSobjIndexKeyData*> keys;
    for (const GSobjIndexKeyData& k : levels_[index].keys) keys.push_back(&k);
    const int32_t page = tag_->file_->AllocatePage();
    tag_->WriteEntries(page, keys, index > 0);
    return page;
}

// Example with maxKeys_ 3: keys k1 to k3 fill level 0. When k4 arrives they are written as page P,
// k3 with link P goes up to level 1, and level 0 starts again with k4.
void GSobjSortNdx::addKeyToLevel(size_t index, const GSobjIndexKeyData& key) {
    if (index >= kMaxLevels) tag_->Corrupted();
    if (index == levels_.size()) levels_.emplace_back();
    if (static_cast<int>(levels_[index].keys.size()) >= tag_->maxKeys_) {
        // A full node is written; its last key goes up with its page.
        GSobjIndexKeyData up;
        up.CloneFrom(levels_[index].keys.back());
        up.link_ = writeLevel(index);
        levels_[index].keys.clear();
        addKeyToLevel(index + 1, up);
    }
    levels_[index].keys.emplace_back();
    levels_[index].keys.back().CloneFrom(key);
}

int32_t GSobjSortNdx::BuildFromSorter() {
    IndexedTable* t = tag_->file_->Table();
    TxbVariant value;
    int32_t record, given = 0;
    GSobjIndexKeyData key;
    while (NextSortedKey(value, record)) {
        if (tag_->keyType_ == 'C')
            key.SetText(value.AsText());
        else
            key.SetNumber(value.AsNumber());
        // On the bottom level the link carries the record number too.
        key.recordNumber_ = key.link_ = record;
        addKeyToLevel(0, key);
        if (t != nullptr) t->ReportProgress(2, ++given, 0);
    }
    int32_t root = 0;
    // Works from the bottom up: each non-empty level is written, and its last key, pointing at
    // that page, goes one level up, which may split that level. The top level's page is the root;
    // with no keys the root is 0.
    for (size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i].keys.empty()) continue;
        GSobjIndexKeyData up;
        up.CloneFrom(levels_[i].keys.back());
        const int32_t page = writeLevel(i);
        levels_[i].keys.clear();
        if (i + 1 == levels_.size()) {
            root = page;
            break;
        }
        up.link_ = page;
        addKeyToLevel(i + 1, up);
    }
    return root;
}
