#include "engine/xb_table_indexes.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/xb_cipher.h"
#include "engine/xb_error.h"
#include "engine/xb_expr_handler.h"
#include "engine/xb_scope.h"

namespace {

// Records are read for a build in blocks of about this size.
constexpr uint32_t kBuildReadBytes = 32768;

class KeyExpression : public IndexExpression {
public:
    KeyExpression(TxbExpUserLink* link, const std::string& text) : handler_(link, text) {}
    bool Evaluate(TxbVariant& out) override {
        handler_.EvaluateToKey(out);
        return handler_.ResultType() != TxbValueType::Unknown;
    }

private:
    TxbExpHandler handler_;
};

}  // namespace

class TableWithIndexes::Link : public IndexedTable {
public:
    explicit Link(TableWithIndexes& table) : table_(table) {}

    std::string TablePath() const override { return table_.FileName(); }
    int32_t RecordCount() override { return table_.RecordCount(); }
    int32_t CurrentRecordNumber() const override { return table_.RecordNumber(); }
    bool ExactSetting() const override { return false; }
    std::unique_ptr<IndexExpression> CompileIndexExpression(const std::string& text,
                                                            int strWidth) override {
        TxbExpUserLink* link = table_.ExpressionLink();
        if (link != nullptr) link->SetDefaultStrWidth(strWidth);
        return std::make_unique<KeyExpression>(link, text);
    }
    void LoadRecordForBuild(int32_t n) override {
        if (table_.IsEnciphered()) {
            table_.GotoRecord(n);
            return;
        }
        // Whole blocks of records in one read; the record buffer points into the block.
        const uint32_t length = table_.RecordLength();
        if (n < blockFirst_ || n >= blockFirst_ + blockCount_) {
            const int32_t count = std::max<int32_t>(
                1, std::min<int32_t>(static_cast<int32_t>(kBuildReadBytes / length),
                                     table_.RecordCount() - n + 1));
            block_.resize(static_cast<size_t>(count) * length + 1);
            const uint32_t offset = table_.HeaderLength() + static_cast<uint32_t>(n - 1) * length;
            const uint32_t want = static_cast<uint32_t>(count) * length;
            if (table_.ReadAt(offset, block_.data(), want) != want)
                throw EXbError(XbMsg::ReadError, {table_.FileName()});
            blockFirst_ = n;
            blockCount_ = count;
        }
        table_.PointRecordAt(block_.data() + static_cast<size_t>(n - blockFirst_) * length);
    }
    void FinishBuildScan() override {
        table_.PointRecordAt(nullptr);
        block_.clear();
        blockFirst_ = blockCount_ = 0;
    }
    bool HasSavedRecord() const override { return table_.RecordLength() > 0; }
    bool RecordModified() const override { return table_.RecordModified(); }
    void WithSavedRecord(const std::function<void()>& work) override {
        char* const current = table_.CurrentRecord();
        saved_.assign(table_.SavedRecord(), table_.SavedRecord() + table_.RecordLength() + 1);
        table_.PointRecordAt(saved_.data());
        XbOnExit back([&] { table_.PointRecordAt(current); });
        work();
    }
    bool HasProductionIndexFlag() const override { return (table_.FlagBits() & 0x01) != 0; }
    void SetProductionIndexFlag() override {
        if (!table_.IsReadWrite()) return;
        table_.SetFlagBits(static_cast<uint8_t>(table_.FlagBits() | 0x01));
        table_.setHeaderChanged();
        table_.WriteHeader();
    }
    bool IsEnciphered() const override { return table_.IsEnciphered(); }
    void DecipherBlock(uint8_t* bytes, int count) override {
        xbCipher(table_.ReadPassword(), reinterpret_cast<char*>(bytes), static_cast<size_t>(count));
    }
    void EncipherBlock(uint8_t* bytes, int count) override {
        xbCipher(table_.WritePassword(), reinterpret_cast<char*>(bytes),
                 static_cast<size_t>(count));
    }
    void ReportProgress(int kind, int position, int total) override {
        table_.ReportProgress(kind, position, total);
    }

private:
    TableWithIndexes& table_;
    std::vector<char> block_;
    int32_t blockFirst_ = 0, blockCount_ = 0;
    std::vector<char> saved_;
};

TableWithIndexes::TableWithIndexes(const std::string& fileName, bool shared, bool readWrite,
                                   const std::string& password)
    : GSO_dBaseFld(fileName, shared, readWrite, password), link_(std::make_unique<Link>(*this)) {}

IndexedTable* TableWithIndexes::IndexLink() { return link_.get(); }

TableWithIndexes::~TableWithIndexes() {
    try {
        CloseIndexes();
    } catch (...) {
    }
}

void TableWithIndexes::CloseIndexes() {
    for (auto& f : indexes_) f->Close();
    indexes_.clear();
}

std::string TableWithIndexes::ProductionIndexName() const {
    std::filesystem::path p(FileName());
    p.replace_extension(".cdx");
    return p.string();
}

GSobjCDXFile* TableWithIndexes::OpenIndex(const std::string& name) {
    auto file = std::make_unique<GSobjCDXFile>(link_.get(), name, false, false, IsShared(),
                                               IsReadWrite());
    if (file->Disk() == nullptr) throw EXbError(XbMsg::FileNotFound, {name});
    if (file->corrupted_ || !file->opened_)
        throw EXbError(XbMsg::IndexCorrupted, {file->FilePath()});
    indexes_.push_back(std::move(file));
    return indexes_.back().get();
}

bool TableWithIndexes::OpenProductionIndex() {
    const std::string name = ProductionIndexName();
    if (!GSO_DiskFile(name, true, false).Exists()) return false;
    OpenIndex(name);
    return true;
}

GSobjCDXFile* TableWithIndexes::ProductionIndex() {
    const std::string name = ProductionIndexName();
    for (auto& f : indexes_)
        if (f->SameIndexFile(name)) return f.get();
    if (GSO_DiskFile(name, true, false).Exists()) return OpenIndex(name);
    auto file = std::make_unique<GSobjCDXFile>(link_.get(), name, false, true, false, true);
    if (!file->opened_) throw EXbError(XbMsg::CouldNotCreate, {name});
    // Created exclusively; used from here on with the table's own sharing.
    file->Close();
    return OpenIndex(name);
}

GSobjIndexTag* TableWithIndexes::FindTag(const std::string& name) const {
    for (const auto& f : indexes_)
        if (GSobjIndexTag* t = f->TagByName(name)) return t;
    return nullptr;
}

void TableWithIndexes::lockIndexes() {
    size_t locked = 0;
    try {
        for (; locked < indexes_.size(); ++locked) indexes_[locked]->LockIndexFile();
    } catch (const EXbError&) {
        for (size_t i = 0; i < locked; ++i) indexes_[i]->UnlockIndexFile();
        throw EXbError(XbMsg::CouldNotLockIndexes, {FileName()});
    }
}

void TableWithIndexes::unlockIndexes() {
    for (auto& f : indexes_) f->UnlockIndexFile();
}

void TableWithIndexes::AppendRecord() {
    lockIndexes();
    XbOnExit unlock([this] { unlockIndexes(); });
    GSO_dBaseFld::AppendRecord();
    unlockIndexes();  // pending index pages reach the file here; errors go up
}

void TableWithIndexes::UpdateRecord(int32_t number) {
    lockIndexes();
    XbOnExit unlock([this] { unlockIndexes(); });
    GSO_dBaseFld::UpdateRecord(number);
    unlockIndexes();
}

bool TableWithIndexes::RecordEvent(int code, int32_t value) {
    if (code == xbev::kAfterWrite && !indexes_.empty()) {
        const bool appended = value == 0;
        const int32_t number = appended ? RecordNumber() : value;
        for (auto& f : indexes_) f->UpdateTags(number, appended);
    }
    return GSO_dBaseFld::RecordEvent(code, value);
}
