// The master/detail link: the detail shows, through a range on its active tag, the records
// whose key begins with the master record's values of MasterFields.
#include <optional>

#include "xb_dataset.h"
#include "xb_dataset_error.h"
#include "xb_dbfobject.h"
#include "xb_expr_handler.h"
#include "xb_key_fields.h"

namespace {
// While the master inserts it has no key yet: the range stays as it is.
const std::string kMasterInserting(1, '\x01');
}  // namespace

std::string TXbDataSet::masterKey() {
    const GSobjIndexTag* tag = handler_->ActiveTag();
    if (!tag) xbDatasetError(XbMsg::MasterDetailNoIndex, {tableName_});
    TDataSet* master = masterLink_.DataSet();
    if (master && master->State() == dsInsert) return kMasterInserting;
    if (!master || MasterFields().empty()) return std::string();

    const std::vector<std::string> masterNames = SplitFieldNames(MasterFields());
    std::vector<std::optional<std::string>> values;
    for (const std::string& name : masterNames)
        values.push_back(master->FieldByName(name).AsString());
    const std::vector<std::string> keyNames = xbKeyFieldNames(*handler_, tag->KeyExprText());
    if (keyNames.size() < masterNames.size())
        xbDatasetError(XbMsg::MasterDetailMismatch, {tableName_});
    std::string names;
    for (size_t i = 0; i < masterNames.size(); ++i) names += (i ? ";" : "") + keyNames[i];

    // The key is the tag's own expression over a record that holds the master's values; of a
    // key that goes on past those fields, only the part they make.
    std::string expression = tag->KeyExprText();
    if (keyNames.size() > masterNames.size() && tag->KeyType() == 'C') {
        const std::vector<std::string> own(
            keyNames.begin(), keyNames.begin() + static_cast<long>(masterNames.size()));
        const std::string prefix = xbKeyPrefixExpression(*handler_, expression, own);
        if (!prefix.empty()) expression = prefix;
    }
    std::vector<char> scratch(handler_->RecordLength() + 1, ' ');
    handler_->FillFromValues(scratch.data(), names, values);
    XbRecordView view(*handler_, scratch.data());
    TxbExpHandler key(handler_->ExpressionLink(), expression);
    key.Evaluate();
    return key.Value().AsText();
}

void TXbDataSet::applyMasterRange() {
    TDataSet* master = masterLink_.DataSet();
    if (!master || !master->Active() || master->IsEmpty()) return;
    const std::string key = masterKey();
    if (key != kMasterInserting) setKeyRange(key, key, true, true, true);
}

void TXbDataSet::masterChanged() {
    TDataSet* master = masterLink_.DataSet();
    if (!master || !master->Active() || master->IsEmpty()) return;
    CheckBrowseMode();
    const std::string key = masterKey();
    if (key != kMasterInserting) ApplyKeyRangeWithOptions(key, key, true, true, true);
}

void TXbDataSet::masterDisabled() { ApplyKeyRange("", ""); }
