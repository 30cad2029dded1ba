/*
 * Builds the memo stream of a TXbDataSet field: the constructor finds the field's DBF number and
 * the record that the current state works on, checks read-only and edit state for any mode but
 * bmRead, and outside bmWrite loads the memo through the handler bound to that record. WriteBack
 * converts text to OEM when the field transliterates and stores it through the handler bound to
 * the active buffer.
 */
#include "xb_dataset_blob.h"

#include <cstring>

#include "platform/dataset/field_classes.h"
#include "xb_dataset.h"
#include "xb_dataset_error.h"
#include "xb_dbfobject.h"
#include "xb_messages.h"

THCBlobStream::THCBlobStream(TField& field, TBlobStreamMode mode)
    : field_(field), dataSet_(dynamic_cast<TXbDataSet*>(field.DataSet())) {
    if (!dataSet_ || !dataSet_->handler_) xbDatasetError(XbMsg::DatasetClosed);
    fieldNumber_ = dataSet_->dbfFieldOf(&field);
    record_ = reinterpret_cast<TRecordBuffer>(dataSet_->recordOfState());
    // With no record (dataset closed, or browsing an empty one) the stream stays empty, and
    // WriteBack then does nothing.
    if (!record_) return;
    if (mode != bmRead) {
        if (field.ReadOnly()) xbDatasetError(XbMsg::FieldCannotBeModified, {field.DisplayName()});
        const TDataSetState state = dataSet_->State();
        if (state != dsEdit && state != dsInsert) xbDatasetError(XbMsg::NotInEditMode);
    }
    // Write mode is marked modified without reading the old memo.
    if (mode == bmWrite) {
        SetModified();
        return;
    }
    TXbDataSet::Binding bind(*dataSet_, record_);
    DBFObject& table = *dataSet_->handler_;
    const uint32_t size = table.MemoSizeAt(fieldNumber_);
    if (size == 0) return;
    // The buffer is one byte larger than the memo and is cut to the count that ReadMemoAt reports.
    std::string data(size + 1, '\0');
    data.resize(table.ReadMemoAt(fieldNumber_, data.data(), size));
    // Contents that are not text are converted only up to their first zero byte.
    if (field.Transliterate()) dataSet_->Translate(data.c_str(), data.data(), false);
    SetContents(std::move(data));
}

void THCBlobStream::WriteBack(const std::string& contents) {
    if (!record_) return;
    const TDataSetState state = dataSet_->State();
    if (state != dsEdit && state != dsInsert) xbDatasetError(XbMsg::NotInEditMode);
    std::string bytes = contents;
    if (field_.Transliterate() && !bytes.empty()) {
        dataSet_->Translate(bytes.c_str(), bytes.data(), true);
    }
    {
        // Binds the active buffer, not record_, so the new memo lands in the record being edited.
        TXbDataSet::Binding bind(*dataSet_, dataSet_->ActiveBuffer());
        dataSet_->handler_->WriteMemoAt(fieldNumber_, bytes.data(),
                                        static_cast<uint32_t>(bytes.size()));
    }
    if (auto* blob = dynamic_cast<TBlobField*>(&field_)) blob->SetModified(true);
    dataSet_->DataEvent(deFieldChange, &field_);
}
