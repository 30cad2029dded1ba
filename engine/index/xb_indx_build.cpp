// Bottom-up building of a tree whose interior entries are copies of their child's last key.
#include "xb_indx.h"
#include "xb_sort.h"

namespace {

// More levels than this cannot hold the keys of any table.
constexpr size_t kMaxLevels = 31;

}  // namespace

GSobjLevelBuilder::GSobjLevelBuilder(GSobjIndexTag* tag, int capacity, WriteLevel write)
    : tag_(tag), capacity_(capacity), write_(std::move(write)) {}

void GSobjLevelBuilder::add(size_t level, const GSobjIndexKeyData& key) {
    if (level >= kMaxLevels) tag_->Corrupted();
    if (level == levels_.size()) levels_.emplace_back();
    if (static_cast<int>(levels_[level].size()) >= capacity_) {
        // A full node is written; its last key goes up with its page.
        GSobjIndexKeyData up;
        up.CloneFrom(levels_[level].back());
        up.link_ = write_(level, levels_[level]);
        levels_[level].clear();
        add(level + 1, up);
    }
    levels_[level].emplace_back();
    levels_[level].back().CloneFrom(key);
}

int32_t GSobjLevelBuilder::Finish() {
    for (size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i].empty()) continue;
        GSobjIndexKeyData up;
        up.CloneFrom(levels_[i].back());
        up.link_ = write_(i, levels_[i]);
        levels_[i].clear();
        if (i + 1 == levels_.size()) return up.link_;
        add(i + 1, up);
    }
    return 0;
}

int32_t GSobjLevelBuilder::BuildFrom(
    TxbSort& sorted, const std::function<void(GSobjIndexKeyData&, int32_t)>& numbers) {
    IndexedTable* t = tag_->file_->Table();
    TxbVariant value;
    int32_t record, given = 0;
    GSobjIndexKeyData key;
    while (sorted.NextSortedKey(value, record)) {
        if (tag_->keyType_ == 'C')
            key.SetText(value.AsText());
        else
            key.SetNumber(value.AsNumber());
        numbers(key, record);
        add(0, key);
        if (t != nullptr) t->ReportProgress(XbProgress::TagFromKeys, ++given, 0);
    }
    return Finish();
}
