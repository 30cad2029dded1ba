#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "xb_dbf.h"
#include "xb_messages.h"

class GSO_dBaseFld;
class GSobjMemo;
class TxbExpUserLink;      // the expression layer's link to a table
class TxbUserDefFieldVar;  // the expression layer's field variable

// One field of an open table: where it lies in the record and what it holds.
class TxbDBFFields {
  public:
    TxbDBFFields(GSO_dBaseFld* table, std::string name, int width, int decimals, char type,
                 int number, uint32_t offset)
        : table_(table),
          name_(std::move(name)),
          width_(width),
          decimals_(decimals),
          type_(type),
          number_(number),
          offset_(offset) {}
    TxbDBFFields(const TxbDBFFields&) = delete;
    TxbDBFFields& operator=(const TxbDBFFields&) = delete;

    GSO_dBaseFld* Table() const { return table_; }
    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Decimals() const { return decimals_; }
    char Type() const { return type_; }
    int Number() const { return number_; }
    uint32_t Offset() const { return offset_; }
    // The field variable named like the field; the expression layer makes it.
    TxbUserDefFieldVar* FieldVar() const { return fieldVar_.get(); }
    void SetFieldVar(std::shared_ptr<TxbUserDefFieldVar> var) { fieldVar_ = std::move(var); }

  private:
    GSO_dBaseFld* table_;
    std::string name_;
    int width_;
    int decimals_;
    char type_;
    int number_;
    uint32_t offset_;
    std::shared_ptr<TxbUserDefFieldVar> fieldVar_;
};

// The table with its fields: lookup by name or number and typed reading and writing of field
// values in the current record buffer, with each type's text form, limits and messages; memo
// fields go through the memo file. Reading a field never touches the disk (except memo text);
// writing one changes only the buffer until the record is appended or updated (except the
// deletion mark, which is written at once). Memo text waits beside the record buffer it was
// given for and goes into the memo file with that record's write, so that a write that fails
// takes it back with the record.
class GSO_dBaseFld : public GSO_dBaseDBF {
  public:
    GSO_dBaseFld(const std::string& fileName, bool shared, bool readWrite,
                 const std::string& password = "");
    ~GSO_dBaseFld() override;

    void GotoRecord(int32_t number) override;
    void AppendRecord() override;
    void UpdateRecord(int32_t number) override;
    void StampAppendNumber(int32_t number) override;

    // A numeric field that mirrors each record's number: every append writes into it the
    // number the append actually produces, under the append's lock (0: none).
    void SetRecordNumberField(int n) { recordNumberField_ = inRange(n) ? n : 0; }

    // By-name operations raise "There is no field name %s" for an unknown name; at-operations
    // take the field number (1 = first) and do nothing for a number out of range.
    virtual const uint8_t* FieldDescByName(const std::string& name);
    virtual void BlankRecord();
    virtual int32_t GetDate(const std::string& name);
    virtual int32_t GetDateAt(int n);
    virtual void PutDate(const std::string& name, int32_t day);
    virtual void PutDateAt(int n, int32_t day);
    virtual void MarkDeleted();
    virtual std::string GetRaw(const std::string& name);
    virtual std::string GetRawAt(int n);
    virtual bool PutRaw(const std::string& name, const std::string& text);
    virtual bool PutRawAt(int n, const std::string& text);
    virtual int FieldDecimalsAt(int n);
    virtual int FieldWidthAt(int n);
    virtual int FieldOffsetAt(int n);
    virtual std::string FieldNameAt(int n);
    virtual char FieldTypeAt(int n);
    virtual bool GetLogical(const std::string& name);
    virtual bool GetLogicalAt(int n);
    virtual void PutLogical(const std::string& name, bool value);
    virtual void PutLogicalAt(int n, bool value);
    virtual double GetNumber(const std::string& name);
    virtual double GetNumberAt(int n);
    virtual void PutNumber(const std::string& name, double value);
    virtual void PutNumberAt(int n, double value);
    virtual std::string GetText(const std::string& name);
    virtual std::string GetTextAt(int n);
    virtual void PutText(const std::string& name, const std::string& text);
    virtual void PutTextAt(int n, const std::string& text);
    virtual void UnmarkDeleted();

    // The field number of a name (case and trailing blanks ignored), 0 when there is none.
    int LocateFieldDesc(const std::string& name) const;
    int FieldNumberOf(const std::string& name) const { return LocateFieldDesc(name); }
    // The field number of a name whose type belongs to `typeClass` ('D', 'L', 'N' numbers,
    // 'G' memo pointers); raises for an unknown name or another type.
    int TypedFieldDesc(const std::string& name, char typeClass);
    void ClearChangeFlags();
    bool FieldChanged(int n) const;
    const TxbDBFFields* Field(int n) const;

    // Memo fields (B, G, M): the memo file, the first block the field holds, and the memo's
    // size and bytes (a memo waiting for its record's write included). WriteMemoAt keeps the
    // text for the current record buffer; the next append or update of that buffer writes it
    // and stores its first block in the field. An empty text clears the field at once.
    GSobjMemo* MemoFileOfField(int n);
    int32_t MemoBlockAt(int n);
    bool HasMemoAt(int n);
    uint32_t MemoSizeAt(int n);
    uint32_t ReadMemoAt(int n, char* buffer, uint32_t length);
    std::string MemoTextAt(int n);
    void WriteMemoAt(int n, const char* buffer, uint32_t length);
    // True for the memo pointer fields of this table's version.
    bool IsMemoField(int n);
    // Memos waiting in the current record buffer; dropping them for a buffer that is refilled
    // or given up; handing them on with the record when its bytes are copied to another buffer.
    bool HasPendingMemos() const;
    void DropPendingMemos(const char* record);
    void MovePendingMemos(const char* from, const char* to);

    // Blanks the record `buffer` and writes each named field (names separated by ";") from the
    // value of the same index; a missing value writes "".
    void FillFromValues(char* buffer, const std::string& names,
                        const std::vector<std::optional<std::string>>& values);
    // The next ";"-separated item from the 1-based `position`, trimmed; moves `position`.
    static std::string NextListItem(const std::string& text, size_t& position);

    // The expression layer's link to this table (made and set by that layer).
    TxbExpUserLink* ExpressionLink() const { return link_.get(); }
    // The field that the last field operation addressed (0 when none).

  private:
    struct PendingMemo {
        const char* record;
        int field;
        std::string bytes;
    };
    // Writes the record with the deletion mark `mark`; a failed write leaves the mark as it was.
    void changeDeletionMark(char mark);
    const PendingMemo* pendingMemo(int n) const;
    // Runs a record write with the memos waiting in the current buffer written first; a failure
    // leaves the buffer, the memos waiting and (when no wider change watches it) the memo file
    // as before.
    template <class Write>
    void writeWithMemos(Write write);
    const TxbDBFFields& at(int n) const { return *fields_[static_cast<size_t>(n - 1)]; }
    bool inRange(int n) const { return n >= 1 && n <= FieldCount(); }
    bool isBinary(char type) const;
    void touch(int n);
    int numberOrThrow(const std::string& name);
    [[noreturn]] void invalidStored(XbMsg msg, int n, const std::string& text) const;
    void putNumberText(int n, const std::string& text);
    // Writes `count` bytes into field n of the current record as PutRawAt does (n in range).
    void putField(int n, const char* text, size_t count);

    std::vector<std::unique_ptr<TxbDBFFields>> fields_;
    std::unordered_map<std::string, int> byName_;
    int recordNumberField_ = 0;
    std::vector<PendingMemo> pendingMemos_;
    // The record BlankRecord makes, once made; empty while none was.
    std::vector<char> blank_;
    bool writingMemos_ = false;
    std::shared_ptr<TxbExpUserLink> link_;
};
