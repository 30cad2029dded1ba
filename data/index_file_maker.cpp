/*
 * Builds the index file of one table in a new data folder. CreateIndexFile opens the table through
 * BuildTable, creates its compound index file and adds each tag of the table's tag set. It throws
 * an Exception when a tag cannot be built. BuildTable gives the index layer record counts,
 * positioning and the production-index flag, and it compiles key expressions as an Expression over
 * a TxbExpHandler. Every field is registered as a FieldVar, so keys read values from the current
 * record. There is never a saved or modified record, so loading a record for the build only moves
 * to it.
 */
#include <filesystem>

#include "data/data_folder_maker.h"
#include "data/index_tags.h"
#include "engine/xb_cdx.h"
#include "engine/xb_expr_handler.h"
#include "engine/xb_field.h"
#include "platform/core/exception.h"

namespace datadict {
namespace {

// The tables of a new data folder are opened for one job only: building the tags of their new
// index files. This gives the index layer what it needs of such a table; the fields are read
// from the table's current record through the field layer.
class BuildTable : public GSO_dBaseFld, public IndexedTable, public TxbExpUserLink {
  public:
    explicit BuildTable(const std::string& file) : GSO_dBaseFld(file, false, true) {
        // Fields are numbered from 1; one variable per field lets a key such as "DMV2+DTOS(LIEN)"
        // resolve each name it uses.
        for (int n = 1; n <= FieldCount(); ++n) AddVariable(std::make_unique<FieldVar>(*this, n));
    }

    std::string TablePath() const override { return FileName(); }
    int32_t RecordCount() override { return GSO_dBaseFld::RecordCount(); }
    int32_t CurrentRecordNumber() const override { return RecordNumber(); }
    bool ExactSetting() const override { return true; }
    std::unique_ptr<IndexExpression> CompileIndexExpression(const std::string& text,
                                                            int strWidth) override {
        // The expression compiled next takes strWidth as its default text width.
        SetDefaultStrWidth(strWidth);
        return std::make_unique<Expression>(this, text);
    }
    // Moving to record n is all that a load needs, because the field variables read the current
    // record.
    void LoadRecordForBuild(int32_t n) override { GotoRecord(n); }
    bool HasSavedRecord() const override { return false; }
    bool RecordModified() const override { return false; }
    // With no saved record to protect, the work runs directly.
    void WithSavedRecord(const std::function<void()>& work) override { work(); }
    // Bit 0x01 of the flag bits marks that the table has a production index; setting it rewrites
    // the header at once.
    bool HasProductionIndexFlag() const override { return (FlagBits() & 0x01) != 0; }
    void SetProductionIndexFlag() override {
        SetFlagBits(FlagBits() | 0x01);
        setHeaderChanged();
        WriteHeader();
    }

  private:
    class FieldVar : public TxbUserDefFieldVar {
      public:
        FieldVar(BuildTable& table, int n)
            : TxbUserDefFieldVar(table.FieldNameAt(n), table.FieldWidthAt(n)),
              table_(table),
              n_(n),
              type_(table.FieldTypeAt(n)) {}
        int VarKind() const override { return 17; }
        TxbValueType VarValue(TxbExpValue& value) override {
            // 'N' and 'F' give numbers, 'D' gives the date as a number and 'L' gives a logical
            // value.
            switch (type_) {
                case 'N':
                case 'F':
                    value.SetNumber(table_.GetNumberAt(n_));
                    return TxbValueType::Number;
                case 'D':
                    value.SetNumber(table_.GetDateAt(n_));
                    return TxbValueType::Date;
                case 'L':
                    value.SetLogical(table_.GetLogicalAt(n_));
                    return TxbValueType::Boolean;
                default:  // keys hold the stored text, blanks included
                    value.SetText(table_.GetRawAt(n_));
                    return TxbValueType::Text;
            }
        }

      private:
        BuildTable& table_;
        int n_;
        char type_;
    };

    class Expression : public IndexExpression {
      public:
        Expression(TxbExpUserLink* link, const std::string& text) : handler_(link, text) {}
        bool Evaluate(TxbVariant& out) override {
            handler_.EvaluateToKey(out);
            // False when the handler left the result type Unknown.
            return handler_.ResultType() != TxbValueType::Unknown;
        }

      private:
        TxbExpHandler handler_;
    };
};

}  // namespace

void CreateIndexFile(const TableDef& table, const std::string& folder) {
    namespace fs = std::filesystem;
    // The table and its index file are both taken from the same folder, joined with the names in
    // the table's definition.
    BuildTable dbf((fs::path(folder) / table.fileName).string());
    GSobjCDXFile cdx(&dbf, (fs::path(folder) / table.indexFile).string(), true, true, false, true);
    // Tags are added in the order of the table's tag set; an unknown set gives an empty list and
    // so an index file with no tags.
    for (const IndexTagDef& tag : tagsOf(table.tagSet))
        if (!cdx.AddTag(tag.name, tag.key, tag.forExpr, true, false))
            throw Exception("Cannot build the tag " + tag.name + " of " + table.indexFile + " on " +
                            tag.key);
    // The index is closed while the table it was built from is still open.
    cdx.Close();
}

}  // namespace datadict
