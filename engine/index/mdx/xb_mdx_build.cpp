// Bottom-up building of a multiple-index tag from its sorted keys.
#include "xb_mdx.h"

namespace {

// Equal keys of a descending tag keep ascending record numbers: the sorter, which orders them
// by record number in its own direction, gets them mirrored.
constexpr int32_t kMirror = 0x7FFFFFFF;

}  // namespace

GSobjSortMDX::GSobjSortMDX(GSobjMDXTag* tag)
    : TxbSort(std::min<int>(tag->keyType_ == 'C' ? tag->keyLength_ + 1 : mdx::kDateLength + 1,
                            TxbSort::kMaxKeyLimit),
              nullptr, tag->ascending_, tag->unique_),
      tag_(tag) {}

void GSobjSortMDX::Add(const GSobjIndexKeyData& key, int32_t recordNumber) {
    AddSortKey(key, tag_->ascending_ ? recordNumber : kMirror - recordNumber);
}

int32_t GSobjSortMDX::BuildFromSorter() {
    GSobjLevelBuilder levels(
        tag_, tag_->maxKeys_, [this](size_t level, const std::vector<GSobjIndexKeyData>& keys) {
            std::vector<const GSobjIndexKeyData*> refs;
            for (const GSobjIndexKeyData& k : keys) refs.push_back(&k);
            // Each block links to the block the tag took before it; above the leaves the last
            // entry only carries the last child.
            const int32_t link = tag_->lastPage_;
            const int32_t page = tag_->TakeNodePage();
            tag_->WriteBlock(page, refs, static_cast<int>(refs.size()) - (level > 0 ? 1 : 0), link);
            return page;
        });
    return levels.BuildFrom(*this, [this](GSobjIndexKeyData& key, int32_t record) {
        key.recordNumber_ = key.link_ = tag_->ascending_ ? record : kMirror - record;
    });
}
