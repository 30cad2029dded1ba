// Bottom-up building of a single-order index tag from its sorted keys.
#include "xb_error.h"
#include "xb_ntx.h"

namespace {

// More levels than this cannot hold the keys of any table.
constexpr size_t kMaxLevels = 31;
// Equal keys of a descending tag keep ascending record numbers: the sorter, which orders
// them by record number in its own direction, gets them mirrored.
constexpr int32_t kMirror = 0x7FFFFFFF;

}  // namespace

GSobjSortNTX::GSobjSortNTX(GSobjNTXTag* tag)
    : TxbSort(std::min<int>(tag->keyLength_ + 1, TxbSort::kMaxKeyLimit), nullptr, tag->ascending_,
              tag->unique_),
      tag_(tag) {}

void GSobjSortNTX::Add(const GSobjIndexKeyData& key, int32_t recordNumber) {
    AddEncoded(tag_->keyType_ == 'C' ? kCharCode : kRawCode, key.Data(),
               key.IsEmpty() ? 0 : key.Length(),
               tag_->ascending_ ? recordNumber : kMirror - recordNumber);
}

bool GSobjSortNTX::next(Item& item) {
    uint8_t type;
    if (!NextEncoded(type, item.key, item.record)) return false;
    if (!tag_->ascending_) item.record = kMirror - item.record;
    item.child = 0;
    return true;
}

int32_t GSobjSortNTX::writeLevel(size_t index) {
    std::vector<Item>& items = levels_[index].items;
    std::vector<GSobjNTXTag::Entry> entries(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        entries[i] = {items[i].child, items[i].record,
                      reinterpret_cast<const uint8_t*>(items[i].key.data()),
                      static_cast<int>(items[i].key.size())};
    // Above the leaves the last entry only carries the last child.
    int counted = static_cast<int>(items.size());
    int32_t lastChild = 0;
    if (index > 0) {
        --counted;
        lastChild = items.back().child;
    }
    const int32_t page = tag_->file_->AllocatePage();
    uint8_t bytes[ntx::kPageSize];
    tag_->LayoutPage(bytes, entries.data(), counted, lastChild);
    tag_->file_->WritePage(page, bytes, ntx::kPageSize);
    return page;
}

void GSobjSortNTX::addKeyToLevel(size_t index, Item item, int fill) {
    if (index >= kMaxLevels) tag_->Corrupted();
    if (index == levels_.size()) levels_.emplace_back();
    std::vector<Item>& items = levels_[index].items;
    if (static_cast<int>(items.size()) >= fill) {
        if (index == 0) {
            // The key after a full leaf goes up instead of into a leaf.
            item.child = writeLevel(0);
            levels_[0].items.clear();
            addKeyToLevel(1, std::move(item), fill);
            return;
        }
        // The last key goes up; its child stays behind as the page's last child.
        Item up = items.back();
        up.child = writeLevel(index);
        levels_[index].items.clear();
        addKeyToLevel(index + 1, std::move(up), fill);
    }
    levels_[index].items.push_back(std::move(item));
}

int32_t GSobjSortNTX::BuildFromSorter() {
    const int32_t k = KeyCount();
    if (k == 0) return 0;
    const int m = tag_->maxKeys_;
    const int32_t leaves = k / m + 1;
    const int fill = static_cast<int>((k + leaves - 1) / leaves);
    IndexedTable* t = tag_->file_->Table();
    Item item, following;
    bool have = next(item);
    int32_t given = 0;
    while (have) {
        const bool more = next(following);
        if (!more && static_cast<int>(levels_.empty() ? 0 : levels_[0].items.size()) >= fill &&
            !levels_[0].items.empty()) {
            // The last key must end in a leaf: the full leaf's own last key goes up instead.
            Item up = levels_[0].items.back();
            levels_[0].items.pop_back();
            up.child = writeLevel(0);
            levels_[0].items.clear();
            addKeyToLevel(1, std::move(up), fill);
        }
        addKeyToLevel(0, std::move(item), fill);
        if (t != nullptr) t->ReportProgress(XbProgress::TagFromKeys, ++given, 0);
        have = more;
        if (more) item = std::move(following);
    }
    int32_t root = 0;
    for (size_t i = 0; i < levels_.size(); ++i) {
        if (levels_[i].items.empty()) continue;
        const int32_t page = writeLevel(i);
        if (i + 1 == levels_.size()) {
            root = page;
            break;
        }
        Item up = levels_[i].items.back();
        up.child = page;
        levels_[i + 1].items.push_back(std::move(up));
    }
    return root;
}
