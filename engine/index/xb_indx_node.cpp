// Nodes on a tag's path and the tree operations that work on them: search, walking, insertion,
// deletion and the upkeep of separators when nodes change or split.
#include <algorithm>
#include <bit>
#include <cstring>

#include "xb_indx.h"

namespace {

// Deeper chains than this only come from a file whose child links go round in circles.
constexpr int kMaxDepth = 32;

// memcmp's sign for the short keys of an index, eight bytes at a time, without a call.
inline int compareBytes(const uint8_t* a, const uint8_t* b, int n) {
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) {
            if constexpr (std::endian::native == std::endian::little) {
                x = __builtin_bswap64(x);
                y = __builtin_bswap64(y);
            }
            return x < y ? -1 : 1;
        }
    }
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b) return *a < *b ? -1 : 1;
    return 0;
}

// Puts `key` at `at`, moving the keys behind it as bytes. A key holds no pointer into itself,
// so its bytes are the key wherever they lie; element-wise moves of a leaf's tail cost most of
// an insertion.
void insertKey(GSobjKeyVector& keys, size_t at, GSobjIndexKeyData&& key) {
    constexpr size_t kSize = sizeof(GSobjIndexKeyData);
    if (keys.size() == keys.capacity()) {
        // Key arrays come in blocks of powers of two bytes: fill the one the next key needs,
        // so that a leaf seldom grows again before it splits.
        const size_t bytes = std::bit_ceil((keys.size() + 1) * kSize);
        keys.reserve(std::max(bytes / kSize, keys.size() + 1));
    }
    keys.push_back(std::move(key));
    const size_t last = keys.size() - 1;
    if (at >= last) return;
    void* p = keys.data();
    auto* base = static_cast<unsigned char*>(p);
    alignas(GSobjIndexKeyData) unsigned char held[kSize];
    std::memcpy(held, base + last * kSize, kSize);
    std::memmove(base + (at + 1) * kSize, base + at * kSize, (last - at) * kSize);
    std::memcpy(base + at * kSize, held, kSize);
}

}  // namespace

void GSobjIndexKeyData::CloneFrom(const GSobjIndexKeyData& other) {
    const int n = other.IsEmpty() ? 0 : other.Length();
    switch (other.ValueType()) {
        case Character:
            SetText(other.Data(), n);
            break;
        case Raw:
            SetRaw(other.Data(), n);
            break;
        default:
            Assign(&other);
            break;
    }
    recordNumber_ = other.recordNumber_;
    link_ = other.link_;
}

GSobjIndexKey::GSobjIndexKey(GSobjIndexTag* tag, GSobjIndexKey* parent, int32_t page)
    : page_(page), parent_(parent), tag_(tag) {
    checkDepth();
    if (page != 0) LoadNode();
}

GSobjIndexKey::~GSobjIndexKey() = default;

void GSobjIndexKey::checkDepth() const {
    int depth = 0;
    for (const GSobjIndexKey* p = parent_; p != nullptr; p = p->parent_)
        if (++depth > kMaxDepth) tag_->Corrupted();
}

void GSobjIndexKey::Reuse(GSobjIndexKey* parent, int32_t page) {
    keys_.clear();
    page_ = page;
    parent_ = parent;
    left_ = right_ = -1;
    child_.reset();
    NodeType_ = kLeaf;
    current_ = -1;
    changed_ = splitDone_ = false;
    packing_ = GSobjLeafPacking();
    foreignAttributes_ = 0;
    atFirst_ = atLast_ = false;
    generation_ = -1;
    mirrorsPage_ = false;
    insertedAt_ = kNoInsert;
    checkDepth();
    if (page != 0) LoadNode();
}

void GSobjIndexKey::LoadNode() {
    keys_.clear();
    changed_ = false;
    insertedAt_ = kNoInsert;
    generation_ = tag_->file_->ReadGeneration();
    if (tag_->file_->TakeDecoded(page_, *this)) return;
    if (!tag_->ReadNode(page_, *this)) tag_->Corrupted();
    changed_ = false;
}

void GSobjIndexKey::StoreNode() {
    if (page_ == 0) page_ = tag_->file_->AllocatePage();
    tag_->WriteNode(*this);
    changed_ = false;
    insertedAt_ = kNoInsert;
}

void GSobjIndexKey::Release() {
    if (child_) {
        child_->Release();
        tag_->keepSpare(std::move(child_));
    }
    if (changed_) {
        mirrorsPage_ = false;
        StoreNode();
        // Keys that read back from the page exactly as they are need no decoding next time.
        if (!mirrorsPage_ || splitDone_) return;
        generation_ = tag_->file_->ReadGeneration();
    } else if (splitDone_) {
        return;
    }
    tag_->file_->KeepDecoded(*this);
}

GSobjIndexKey* GSobjIndexKey::DescendTo(int entry, int direction) {
    current_ = entry;
    const int32_t page = At(entry).link_;
    if (child_ && (child_->page_ != page || child_->splitDone_)) {
        // Writing the old child may split it, which inserts a separator here and moves
        // current_ along with its entry.
        child_->Release();
        tag_->keepSpare(std::move(child_));
    }
    if (!child_) {
        child_ = tag_->newNode(this, page);
        GSobjIndexKey* c = child_.get();
        if (direction > 0)
            c->current_ = c->IsLeaf() ? -1 : 0;
        else if (direction < 0)
            c->current_ = c->IsLeaf() ? c->Count() : c->Count() - 1;
        else
            c->current_ = 0;
    }
    return child_.get();
}

int GSobjIndexKey::FindChildEntry(int32_t page) const {
    for (int i = 0; i < Count(); ++i)
        if (At(i).link_ == page) return i;
    return -1;
}

GSobjIndexKey* GSobjIndexTag::Deepest() const {
    GSobjIndexKey* n = root_.get();
    while (n != nullptr && n->child_ && !n->IsLeaf()) n = n->child_.get();
    return n;
}

namespace {

// The tag's key compare, before a stored-descending tag turns it round. Byte keys skip the
// general type dispatch: most of a search's time goes here.
inline int compareKeyData(const GSobjIndexKeyData& a, const GSobjIndexKeyData& b, int partial) {
    const TxbVariant::Type type = a.ValueType();
    if (type != b.ValueType() || (type != TxbVariant::Character && type != TxbVariant::Raw)) {
        int position = 0;
        return a.Compare(&b, position, nullptr, partial);
    }
    const int la = a.IsEmpty() ? 0 : a.Length(), lb = b.IsEmpty() ? 0 : b.Length();
    if (la == 0 || lb == 0) return la == lb ? 0 : (la == 0 ? -1 : 1);
    const int c = compareBytes(a.Data(), b.Data(), std::min(la, lb));
    if (c != 0) return c;
    if (la == lb) return 0;
    if (la < lb) return type == TxbVariant::Character ? partial : -1;
    return 1;
}

}  // namespace

int GSobjIndexTag::CompareKeys(const GSobjIndexKeyData& a, const GSobjIndexKeyData& b,
                               int partial) const {
    const int r = compareKeyData(a, b, partial);
    return storedDescending_ ? -r : r;
}

int GSobjIndexTag::SearchKey(GSobjIndexKey* node, int32_t r, const GSobjIndexKeyData& key,
                             int partial) {
    int count = node->Count();
    node->current_ = 0;
    if (count == 0) return 1;
    // How the search key stands to entry i: the key compare, then the record number.
    auto resultAt = [&](int i) {
        const GSobjIndexKeyData& e = node->At(i);
        int result = compareKeyData(key, e, partial);
        if (storedDescending_) result = -result;
        if (result == 0 && r == kPastEqualKeys)
            result = 1;
        else if (result == 0 && r != -1 && file_->recordOrdered_)
            result = r > e.recordNumber_ ? 1 : (r < e.recordNumber_ ? -1 : 0);
        return result;
    };
    // Entries are in order, so the first entry the key does not pass is found by halving. An
    // interior node's last entry leads to its last child whatever its key (a format may keep a
    // bound there that orders after no key at all), so it is not halved over.
    int low = 0, high = node->IsLeaf() ? count : count - 1;
    // A cold node's keys cost a memory round trip each: ask for the first three halvings'
    // probes at once instead of one after the other.
    for (int eighth = 1; eighth < 8; ++eighth) __builtin_prefetch(&node->At((high * eighth) / 8));
    constexpr int kNotCompared = 2;
    int highResult = kNotCompared;
    while (low < high) {
        const int mid = (low + high) / 2;
        const int at = resultAt(mid);
        if (at <= 0) {
            high = mid;
            highResult = at;
        } else {
            low = mid + 1;
        }
    }
    int i = low, result;
    if (i == count) {
        i = count - 1;
        result = 1;
    } else {
        result = highResult != kNotCompared ? highResult : resultAt(i);
    }
    for (;;) {
        node->current_ = i;
        if (result <= 0 || i == count - 1) {
            if (!node->IsLeaf()) {
                GSobjIndexKey* child = node->DescendTo(i, 0);
                // Writing the child left before may have split it into this node.
                i = node->current_;
                count = node->Count();
                result = SearchKey(child, r, key, partial);
            } else if (result == 0 && r != -1) {
                const int32_t link = node->At(i).link_;
                if (file_->recordOrdered_)
                    result = r > link ? 1 : (r < link ? -1 : 0);
                else if (r != link)
                    result = 1;
            }
        }
        if (result <= 0) return result;
        // Past this entry (or its child): on to the next one.
        if (++i >= count) {
            node->current_ = count;
            return result;
        }
        result = resultAt(i);
    }
}

bool GSobjIndexTag::FirstKey(GSobjIndexKey* node) {
    while (node != nullptr) {
        if (node->Count() == 0) return false;
        if (node->IsLeaf()) {
            node->current_ = 0;
            currentKey_.CloneFrom(node->At(0));
            return true;
        }
        node = node->DescendTo(0, 1);
    }
    return false;
}

bool GSobjIndexTag::LastKey(GSobjIndexKey* node) {
    while (node != nullptr) {
        if (node->Count() == 0) return false;
        const int last = node->Count() - 1;
        if (node->IsLeaf()) {
            node->current_ = last;
            currentKey_.CloneFrom(node->At(last));
            return true;
        }
        node = node->DescendTo(last, -1);
    }
    return false;
}

bool GSobjIndexTag::CurrentKey(GSobjIndexKey* node) {
    if (node == nullptr) return false;
    while (node->child_ && !node->IsLeaf()) node = node->child_.get();
    if (!node->IsLeaf() || node->current_ < 0 || node->current_ >= node->Count()) return false;
    currentKey_.CloneFrom(node->At(node->current_));
    return true;
}

// The leaf a step from `node` lands in when every node above it already holds the child of
// its current entry (the usual case in a walk), else nullptr: the step then goes the long way.
static GSobjIndexKey* heldLeaf(GSobjIndexKey* node) {
    while (!node->IsLeaf()) {
        GSobjIndexKey* child = node->child_.get();
        // Unsigned: a negative entry fails the bound as well, and no count is worked out.
        const auto entry = static_cast<size_t>(node->current_);
        if (child == nullptr || entry >= node->keys_.size() ||
            child->page_ != node->keys_[entry].link_ || child->splitDone_)
            return nullptr;
        node = child;
    }
    return node;
}

void GSobjIndexTag::prefetchNextLeaf(const GSobjIndexKey& leaf, int step, bool deep) const {
    if (leaf.parent_ == nullptr) return;
    const GSobjIndexKey& up = *leaf.parent_;
    if (const int next = up.current_ + step; next >= 0 && next < up.Count())
        file_->PrefetchNode(up.At(next).link_, deep);
}

void GSobjIndexTag::hintRecords(const GSobjIndexKey& leaf, int step) {
    // Enough entries ahead for the records' memory round trips to overlap the steps before
    // them; a leaf with more gets the rest halfway through.
    constexpr int kRecordsAhead = 64;
    IndexedTable* t = file_->Table();
    if (t == nullptr) return;
    for (int n = 0; n < kRecordsAhead && walkHinted_ >= 0 && walkHinted_ < leaf.Count();
         ++n, walkHinted_ += step)
        t->PrefetchRecord(leaf.At(walkHinted_).recordNumber_);
}

void GSobjIndexTag::enteredLeaf(const GSobjIndexKey& leaf, int step, int32_t left) {
    prefetchNextLeaf(leaf, step, false);
    walkMark_ = leaf.Count() / 2;
    walkHinted_ = leaf.current_;
    IndexedTable* t = file_->Table();
    // A shared table caches no records, so there is nothing to hint.
    walkReadsRecords_ =
        t != nullptr && left != 0 && file_->WrittenAlone() && t->CurrentRecordNumber() == left;
    if (walkReadsRecords_) hintRecords(leaf, step);
}

void GSobjIndexTag::reachedMark(const GSobjIndexKey& leaf, int step) {
    prefetchNextLeaf(leaf, step, true);
    if (walkReadsRecords_) hintRecords(leaf, step);
}

bool GSobjIndexTag::NextKey(GSobjIndexKey* node) {
    if (node == nullptr) return false;
    if (GSobjIndexKey* leaf = node->IsLeaf() ? nullptr : heldLeaf(node);
        leaf != nullptr && leaf->current_ >= -1 && leaf->current_ + 1 < leaf->Count()) {
        ++leaf->current_;
        currentKey_.CloneFrom(leaf->At(leaf->current_));
        if (leaf->current_ == walkMark_) reachedMark(*leaf, 1);
        return true;
    }
    if (node->IsLeaf()) {
        if (node->current_ < node->Count()) ++node->current_;
        if (node->current_ < 0) node->current_ = 0;
        if (node->current_ >= node->Count()) {
            node->current_ = node->Count();
            return false;
        }
        const int32_t left = currentKey_.recordNumber_;
        currentKey_.CloneFrom(node->At(node->current_));
        if (node->parent_ != nullptr) enteredLeaf(*node, 1, left);
        return true;
    }
    if (node->Count() == 0) return false;
    if (node->current_ < 0) node->current_ = 0;
    while (node->current_ < node->Count()) {
        GSobjIndexKey* child = node->DescendTo(node->current_, 1);
        if (NextKey(child)) return true;
        ++node->current_;
    }
    node->current_ = node->Count() - 1;
    return false;
}

bool GSobjIndexTag::PriorKey(GSobjIndexKey* node) {
    if (node == nullptr) return false;
    if (GSobjIndexKey* leaf = node->IsLeaf() ? nullptr : heldLeaf(node);
        leaf != nullptr && leaf->current_ >= 1 && leaf->current_ <= leaf->Count()) {
        --leaf->current_;
        currentKey_.CloneFrom(leaf->At(leaf->current_));
        if (leaf->current_ == walkMark_) reachedMark(*leaf, -1);
        return true;
    }
    if (node->IsLeaf()) {
        if (node->current_ > node->Count()) node->current_ = node->Count();
        if (node->current_ >= 0) --node->current_;
        if (node->current_ < 0) {
            node->current_ = -1;
            return false;
        }
        const int32_t left = currentKey_.recordNumber_;
        currentKey_.CloneFrom(node->At(node->current_));
        if (node->parent_ != nullptr) enteredLeaf(*node, -1, left);
        return true;
    }
    if (node->Count() == 0) return false;
    // Standing past the end (a search beyond the last key): step back into the last child,
    // which stands past its own end.
    if (node->current_ >= node->Count()) node->current_ = node->Count() - 1;
    while (node->current_ >= 0) {
        GSobjIndexKey* child = node->DescendTo(node->current_, -1);
        if (PriorKey(child)) return true;
        --node->current_;
    }
    node->current_ = 0;
    return false;
}

void GSobjIndexTag::KeyAndEdges(GSobjIndexKey* node) {
    bool first = true, last = true;
    GSobjIndexKey* n = node;
    for (; n != nullptr; n = n->child_.get()) {
        if (n->current_ != 0) first = false;
        if (n->current_ != n->Count() - 1) last = false;
        if (!n->child_ || n->IsLeaf()) break;
    }
    if (n != nullptr) {
        n->atFirst_ = first;
        n->atLast_ = last;
        if (n->IsLeaf() && n->current_ >= 0 && n->current_ < n->Count())
            currentKey_.CloneFrom(n->At(n->current_));
    }
    if (node != nullptr) {
        node->atFirst_ = first;
        node->atLast_ = last;
    }
}

void GSobjIndexTag::InsertAt(GSobjIndexKey* node, const GSobjIndexKeyData& key, bool after) {
    GSobjIndexKeyData clone;
    clone.CloneFrom(key);
    if (after) ++node->current_;
    node->current_ = std::clamp(node->current_, 0, node->Count());
    node->insertedAt_ = node->changed_ || node->insertedAt_ != GSobjIndexKey::kNoInsert
                            ? GSobjIndexKey::kSeveralChanges
                            : node->current_;
    if (node->parent_ != nullptr && node->current_ == node->Count()) {
        GSobjIndexKeyData separator;
        separator.CloneFrom(clone);
        separator.link_ = node->page_;
        ReplaceSeparator(node, separator);
    }
    insertKey(node->keys_, static_cast<size_t>(node->current_), std::move(clone));
    node->changed_ = true;
}

void GSobjIndexTag::DeleteCurrent(GSobjIndexKey* node) {
    if (node->current_ < 0 || node->current_ >= node->Count()) return;
    node->changed_ = true;
    node->insertedAt_ = GSobjIndexKey::kSeveralChanges;
    node->keys_.erase(node->keys_.begin() + node->current_);
    const bool wasLast = node->current_ == node->Count();
    node->current_ = std::clamp(node->current_, 0, std::max(0, node->Count() - 1));
    if (wasLast && !node->IsLeaf() && node->Count() > 0) LastEntryRemoved(*node);
    if (node->parent_ == nullptr) {
        // The root keeps its page; an emptied interior root becomes an empty leaf, so that a
        // later insertion does not put a leaf key into an interior node.
        // Its stale child stays attached until the path is released: a caller up the stack
        // may still be working on it.
        if (node->Count() == 0 && !node->IsLeaf()) {
            node->NodeType_ = GSobjIndexKey::kLeaf;
            node->packing_ = GSobjLeafPacking();
        }
        return;
    }
    if (!wasLast) return;
    if (node->Count() == 0) {
        UnlinkFromParent(node);
    } else {
        GSobjIndexKeyData separator;
        separator.CloneFrom(*node->LastKey());
        separator.link_ = node->page_;
        ReplaceSeparator(node, separator);
    }
}

void GSobjIndexTag::UnlinkFromParent(GSobjIndexKey* node) {
    GSobjIndexKey* parent = node->parent_;
    const int i = parent->FindChildEntry(node->page_);
    if (i < 0) return;
    const int keep = parent->current_;
    parent->current_ = i;
    // The emptied child stays on the path until the path moves; its parent no longer
    // points to it.
    DeleteCurrent(parent);
    if (parent->Count() > 0 && keep != i)
        parent->current_ = std::clamp(keep > i ? keep - 1 : keep, 0, parent->Count() - 1);
}

void GSobjIndexTag::ReplaceSeparator(GSobjIndexKey* node, const GSobjIndexKeyData& key) {
    GSobjIndexKey* parent = node->parent_;
    if (parent == nullptr) return;
    const int keep = parent->current_;
    int i = parent->FindChildEntry(node->page_);
    if (i >= 0) {
        parent->keys_.erase(parent->keys_.begin() + i);
        parent->insertedAt_ = GSobjIndexKey::kSeveralChanges;
    } else {
        i = parent->Count();
    }
    parent->current_ = i;
    InsertAt(parent, key, false);
    parent->current_ = keep;
}

void GSobjIndexTag::InsertSeparator(GSobjIndexKey* node, const GSobjIndexKeyData& key) {
    if (node->parent_ == nullptr) GrowRoot(node);
    GSobjIndexKey* parent = node->parent_;
    int i = parent->FindChildEntry(node->page_);
    if (i < 0) i = parent->Count();
    GSobjIndexKeyData clone;
    clone.CloneFrom(key);
    insertKey(parent->keys_, static_cast<size_t>(i), std::move(clone));
    if (parent->current_ >= i) ++parent->current_;
    parent->changed_ = true;
    parent->insertedAt_ = GSobjIndexKey::kSeveralChanges;
    node->splitDone_ = true;
}

void GSobjIndexTag::GrowRoot(GSobjIndexKey* node) {
    // The new root takes the old root's page, so the header never needs a new root offset.
    auto root = std::make_unique<GSobjIndexKey>(this, nullptr, 0);
    root->page_ = node->page_;
    root->NodeType_ = GSobjIndexKey::kInteriorRoot;
    root->foreignAttributes_ = node->foreignAttributes_;  // they belong to the page
    node->page_ = file_->AllocatePage();
    GSobjIndexKeyData entry;
    if (GSobjIndexKeyData* last = node->LastKey()) entry.CloneFrom(*last);
    entry.link_ = node->page_;
    root->keys_.push_back(std::move(entry));
    root->current_ = 0;
    root->changed_ = true;
    node->parent_ = root.get();
    // The old root is normally being written by the tag's release, which took it out of
    // root_; should the tag still own it, the new root takes it as its child.
    if (root_.get() == node) root->child_.reset(root_.release());
    root_ = std::move(root);
    headerChanged_ = true;
}
