#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xb_indx_node.h"
#include "xb_indx_table.h"
#include "xb_navigation.h"

class GSobjIndexFile;

// One index order: its expressions and flags, its range and current position, search,
// navigation, insertion, deletion and the upkeep of its keys when a record is written.
class GSobjIndexTag {
  public:
    static constexpr int32_t kPastEqualKeys = 0x7FFFFFFF;

    GSobjIndexTag(GSobjIndexFile* file, int32_t headerOffset, const std::string& name);
    GSobjIndexTag(const GSobjIndexTag&) = delete;
    GSobjIndexTag& operator=(const GSobjIndexTag&) = delete;
    // Releases the chain without writing: the owner writes explicitly (ReleaseNodes) first.
    virtual ~GSobjIndexTag();

    // Format operations.
    virtual void EncodeKey(GSobjIndexKeyData& key, bool trim);
    virtual bool DefineTag(const std::string& name, const std::string& keyExpr,
                           const std::string& forExpr, bool ascending, bool unique);
    virtual bool InsertKey(const GSobjIndexKeyData& key);
    virtual int32_t RootPage();
    virtual bool ReadNode(int32_t page, GSobjIndexKey& node);
    virtual bool WriteNode(GSobjIndexKey& node);
    virtual bool ReadTagHeader();
    virtual bool WriteTagHeader();
    virtual void CompileKeyExpr();
    virtual void CompileForExpr();
    virtual bool EvaluateKey(GSobjIndexKeyData& key);
    virtual bool EvaluateFor();
    // The value a stored key stands for: its text, number or day number (a date tag's empty
    // date gives 0). The base reads the sortable double form of numeric and date keys.
    virtual void DecodeKey(const GSobjIndexKeyData& key, TxbVariant& value) const;
    // Key forms of formats that keep texts as they are and numbers and dates as numbers (a date
    // as its day number, an empty one as kEmptyDayKey so that it sorts after every other):
    // texts lose trailing blanks with `trim` and are cut to the key length.
    void EncodePlainKey(GSobjIndexKeyData& key, bool trim);
    void DecodePlainKey(const GSobjIndexKeyData& key, TxbVariant& value) const;
    static constexpr double kEmptyDayKey = 1.0E100;
    // Called when an interior node lost its last entry and still has entries, before its new
    // last key becomes the separator above it.
    virtual void LastEntryRemoved(GSobjIndexKey& /*node*/) {}

    // Record number of the first key equal to `key` (its link -1: any record), or 0.
    int32_t SeekKey(const GSobjIndexKeyData& key);
    // SeekKey without moving the tag's position.
    int32_t FindKeyInPlace(const GSobjIndexKeyData& key);
    // One move (kCurrent: the current key again); the record number under the cursor or 0.
    int32_t Navigate(XbMove move);
    int32_t SyncToRecord(int32_t recordNumber);
    bool SetRange(const GSobjIndexKeyData* low, bool lowInclusive, const GSobjIndexKeyData* high,
                  bool highCheck, bool highPartial);
    void ClearRange();
    bool RangeActive() const;
    int RangeCheck();
    bool UpdateTagForRecord(int32_t recordNumber, bool appended);
    void ResetPosition(int mode);
    // Writes every changed node and the changed header and drops the path.
    void ReleaseNodes();
    const std::string& KeyExprText() const { return keyExpr_; }
    // The key type and length from the key's value: 'N' with `numericLength`, 'D' with
    // `dateLength`, else 'C' with the length of its text. Raises the key sorter's message for a
    // length outside 1 to `maxLength`.
    int TypeKeyFrom(const TxbVariant& v, int numericLength, int dateLength, int maxLength);
    // Raises unless the FOR expression, when there is one, gives a logical value.
    void RequireLogicalFor();
    // Walks the table in physical order, deleted records included, and hands every record that
    // passes the FOR expression to `add` with its encoded key; reports a build's scan progress.
    void ScanTableKeys(const std::function<void(const GSobjIndexKeyData&, int32_t)>& add);
    // The same walk for a tag without FOR whose key is one character field of the table: each
    // key is taken from the record bytes, trailing blanks off and cut to the key length (what
    // the expression and a character tag's encoding give), read in blocks of records. False,
    // with nothing added, for any other tag.
    bool ScanFieldKeys(class TxbSort& sorter);
    // Compiles the expressions of a tag read from a file; the key's value on the current record
    // tells a numeric or date key (any other key keeps its type).
    void CompileReadExpressions();
    bool HasChain() const { return root_ != nullptr; }
    // The chain can stand for the file as it is: nothing in it changed or split, and every
    // node was read in the file's present cache generation.
    bool ChainCurrent() const;

    // Node operations used by formats and by the tag itself.
    int SearchKey(GSobjIndexKey* node, int32_t r, const GSobjIndexKeyData& key, int partial);
    bool FirstKey(GSobjIndexKey* node);
    bool LastKey(GSobjIndexKey* node);
    bool CurrentKey(GSobjIndexKey* node);
    bool NextKey(GSobjIndexKey* node);
    bool PriorKey(GSobjIndexKey* node);
    void KeyAndEdges(GSobjIndexKey* node);
    void InsertAt(GSobjIndexKey* node, const GSobjIndexKeyData& key, bool after);
    void DeleteCurrent(GSobjIndexKey* node);
    void UnlinkFromParent(GSobjIndexKey* node);
    void ReplaceSeparator(GSobjIndexKey* node, const GSobjIndexKeyData& key);
    // Called by a format's WriteNode after it wrote the left part of a split at `key.link_`.
    void InsertSeparator(GSobjIndexKey* node, const GSobjIndexKeyData& key);
    void GrowRoot(GSobjIndexKey* node);
    GSobjIndexKey* Deepest() const;
    // Key comparison of this tag (negated for stored-descending formats).
    int CompareKeys(const GSobjIndexKeyData& a, const GSobjIndexKeyData& b, int partial) const;

    // Raises "Index file %s is corrupted" for this tag's file.
    [[noreturn]] void Corrupted() const;
    // False for a tag whose entries name something else than records (a tag directory).
    virtual bool KeysNameRecords() const { return true; }
    // `r`, after checking that a record number read from the file names a record of the
    // table (0, no record, passes); else the file is corrupted.
    int32_t CheckedRecord(int32_t r) const;

    const std::string& Name() const { return name_; }
    const std::string& ForExprText() const { return forExpr_; }
    char KeyType() const { return keyType_; }
    int16_t KeyLength() const { return keyLength_; }
    bool IsAscending() const { return ascending_; }
    bool IsUnique() const { return unique_; }
    bool HasFor() const { return hasFor_; }
    // Walks run from the highest key down (a descending tag of a format that stores ascending).
    bool DescendingView() const { return descendingView_; }
    // The key under the cursor and the ends a move ran into.
    const GSobjIndexKeyData& CurrentKeyData() const { return currentKey_; }
    bool AtBOF() const { return BOF_; }
    bool AtEOF() const { return EOF_; }
    // The last UpdateTagForRecord changed an entry.
    bool Updated() const { return updated_; }
    GSobjIndexFile* File() const { return file_; }
    int32_t HeaderOffset() const { return headerOffset_; }

  protected:
    // The file, its nodes and the level builder keep the tag's state with it.
    friend class GSobjIndexFile;
    friend class GSobjIndexKey;
    friend class GSobjLevelBuilder;

    std::string formatName_ = "UNK";
    std::string name_;
    std::string keyExpr_, forExpr_;
    int16_t keyLength_ = 0;
    int16_t strWidth_ = 10;
    uint16_t interiorCapacity_ = 0;
    GSobjIndexKeyData rangeLow_, rangeHigh_;
    int32_t rangePartial_ = -1;
    bool lowInclusive_ = true, highCheck_ = true;
    GSobjIndexFile* file_;
    int32_t headerOffset_;
    int32_t rootPage_ = 0;
    std::unique_ptr<GSobjIndexKey> root_;
    bool headerChanged_ = false;
    bool ascending_ = true, unique_ = false, hasFor_ = false;
    char keyType_ = 'C';
    GSobjIndexKeyData currentKey_;
    bool BOF_ = false, EOF_ = false;
    bool updated_ = false;
    bool storedDescending_ = false;
    bool descendingView_ = false;
    bool working_ = false;
    std::unique_ptr<IndexExpression> keyHandler_, forHandler_;

  private:
    // Nodes released from the path, made over for the next nodes it needs: a seek replaces a
    // node at every level.
    std::unique_ptr<GSobjIndexKey> newNode(GSobjIndexKey* parent, int32_t page);
    void keepSpare(std::unique_ptr<GSobjIndexKey> node);
    // A walk's look ahead, so that the memory round trips of what it reads next overlap its
    // steps (hints only: nothing read, nothing changed). On entering a leaf from the key of
    // record `left` (direction `step`): the next leaf's slot, and the records of the keys ahead
    // when the caller reads the records the walk lands on. Halfway through (the mark): the
    // next leaf's keys and more records.
    void enteredLeaf(const GSobjIndexKey& leaf, int step, int32_t left);
    void reachedMark(const GSobjIndexKey& leaf, int step);
    void prefetchNextLeaf(const GSobjIndexKey& leaf, int step, bool deep) const;
    void hintRecords(const GSobjIndexKey& leaf, int step);
    // The table stood on the record of the key the walk left as it entered the leaf.
    bool walkReadsRecords_ = false;
    int walkMark_ = -1;    // entry of the leaf entered last where the mark lies
    int walkHinted_ = -1;  // the next entry of that leaf whose record is not hinted yet
    std::vector<std::unique_ptr<GSobjIndexKey>> spareNodes_;
    // Writes out and drops the chain, then reads the root again.
    void rebuildChain();
    void dropChain();
    // Puts the path back on the current key after the chain was written out.
    bool resumePosition();
    GSobjIndexKeyData resumeKey_;
};
