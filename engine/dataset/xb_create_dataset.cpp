#include "xb_create_dataset.h"

#include "xb_dataset.h"
#include "xb_dataset_error.h"
#include "xb_disk.h"
#include "xb_filename.h"
#include "xb_messages.h"

bool TCreateXbDataSet::CreateTable() {
    if (!dbfTable_) xbDatasetError(XbMsg::TableNotAssigned);
    if (dbfTable_->Active()) xbDatasetError(XbMsg::TableOpen);
    // The existence test looks at the file the writer will write (".DBF" added when the name
    // has no extension), so that a table is never replaced without the question.
    const std::string fileName =
        WithDefaultExtension(dbfTable_->ResolveFolder() + dbfTable_->TableName(), ".DBF");
    if (!autoOverwrite_ && xbFileExists(fileName)) {
        if (!OnQuestion || !OnQuestion(xbMessageText(XbMsg::TableExistsOverwrite))) return false;
    }
    xbWriteNewTable(fileName, dbfType_, xbParseFieldLines(createFields_));
    dbfTable_->Open();
    return true;
}
