// Bottom-up building of a dBase III index tag from its sorted keys.
#include "xb_ndx.h"

// Sort keys are the tag's key length plus one byte, capped at the sorter's limit; the tag's unique
// flag is passed on.
GSobjSortNdx::GSobjSortNdx(GSobjNDXTag* tag)
    : TxbSort(std::min<int>(tag->keyLength_ + 1, TxbSort::kMaxKeyLimit), nullptr, true,
              tag->unique_),
      tag_(tag) {}

int32_t GSobjSortNdx::BuildFromSorter() {
    // Each node the level builder hands over gets a fresh page. Level 0 is written as leaves and
    // higher levels as interior nodes.
    GSobjLevelBuilder levels(tag_, tag_->maxKeys_,
                             [this](size_t level, const std::vector<GSobjIndexKeyData>& keys) {
                                 std::vector<const GSobjIndexKeyData*> refs;
                                 for (const GSobjIndexKeyData& k : keys) refs.push_back(&k);
                                 const int32_t page = tag_->file_->AllocatePage();
                                 tag_->WriteEntries(page, refs, level > 0);
                                 return page;
                             });
    // Leaf keys carry the record in both numbers, since WriteEntries takes a leaf's record number
    // from link_.
    return levels.BuildFrom(*this, [](GSobjIndexKeyData& key, int32_t record) {
        key.recordNumber_ = key.link_ = record;
    });
}
