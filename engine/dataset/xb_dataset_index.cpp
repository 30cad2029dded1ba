// The dataset's index files and tag order: the IndexFiles list, opening and closing single
// files, the tag numbering over all open files, the index definitions and IndexName.
#include <algorithm>

#include "xb_dataset.h"
#include "xb_dataset_error.h"
#include "xb_dbfobject.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_filename.h"
#include "xb_key_fields.h"
#include "xb_text.h"

// Starts from empty definitions marked not updated; with no files or no handler it stops there.
// Otherwise it opens each listed file, rebuilds the definitions and selects the tag named by
// indexName_.
void TXbDataSet::SetIndexFiles(const std::vector<std::string>& files) {
    indexDefs_.Clear();
    indexDefs_.SetUpdated(false);
    indexFiles_.Assign(files);
    if (indexFiles_.empty() || !handler_) return;
    handler_->OpenIndexList("", "");
    // A non-zero result from OpenIndexFile is accepted here, so a file that is already open does
    // not stop the list.
    openIndexEntries(".ndx", false);
    UpdateIndexDefs();
    handler_->SelectTag(indexName_, false);
    // The handler stands on the first record of the order; so must the buffers.
    if (Active()) First();
}

// Only acts on an open dataset with a handler; an empty list also clears the index name, which
// repositions through SetIndexName.
void TXbDataSet::indexFilesChanged() {
    if (!Active() || !handler_) return;
    indexDefs_.SetUpdated(false);
    handler_->OpenIndexList("", "");
    if (indexFiles_.empty()) {
        SetIndexName("");
        return;
    }
    // Here a non-zero result from OpenIndexFile is raised as IndexAlreadyOpen.
    openIndexEntries(".NDX", true);
    // Re-selecting the stored name makes the dataset stand on a record valid in the order the new
    // files give.
    SetIndexName(indexName_);
}

void TXbDataSet::openIndexEntries(const char* extension, bool refuseOpen) {
    for (const std::string& entry : indexFiles_) {
        std::string name = WithDefaultExtension(entry, extension);
        // A name with no slash, backslash or drive colon is taken as relative to ResolveFolder();
        // one with any of them is used as written.
        if (name.find_first_of("\\/:") == std::string::npos) name = ResolveFolder() + name;
        // A missing file is raised before the handler sees it, naming the resolved path.
        if (!xbFileExists(name)) throw EXbError(XbMsg::CannotFindFile, {name});
        if (handler_->OpenIndexFile(name) != 0 && refuseOpen)
            throw EXbError(XbMsg::IndexAlreadyOpen, {name});
    }
}

int TXbDataSet::OpenIndexFile(const std::string& name) {
    CheckActive();
    indexDefs_.SetUpdated(false);
    return handler_->OpenIndexFile(name);
}

void TXbDataSet::CloseIndexFile(const std::string& name) {
    CheckActive();
    indexDefs_.SetUpdated(false);
    handler_->CloseIndexFile(name);
}

int TXbDataSet::IndexTagCount() {
    CheckActive();
    int count = 0;
    // Tags are numbered across all handler slots from 1 to kMaxIndexFiles; empty slots add
    // nothing.
    for (int slot = 1; slot <= GSO_dBHandler::kMaxIndexFiles; ++slot)
        if (GSobjIndexFile* file = handler_->IndexFile(slot)) count += file->TagCount();
    return count;
}

std::string TXbDataSet::IndexTagName(int n) {
    CheckActive();
    const GSobjIndexTag* tag = handler_->TagByNumber(n);
    return tag ? tag->Name() : std::string();
}

std::string TXbDataSet::IndexTagKey(int n) {
    CheckActive();
    const GSobjIndexTag* tag = handler_->TagByNumber(n);
    return tag ? tag->KeyExprText() : std::string();
}

// The rebuilding flag is cleared on both the normal and the failing path, but only a complete pass
// marks the definitions updated.
void TXbDataSet::UpdateIndexDefs() {
    if (!handler_) return;
    rebuildingIndexDefs_ = true;
    indexDefs_.Clear();
    try {
        const int count = IndexTagCount();
        for (int n = 1; n <= count; ++n) {
            const std::string key = IndexTagKey(n);
            // Any key holding a parenthesis is kept whole as an expression definition.
            if (key.find('(') != std::string::npos) {
                indexDefs_.Add(IndexTagName(n), key, ixExpression);
                continue;
            }
            // A key of fields joined by "+" (or "-") names those fields.
            std::string fields;
            // Each '+' or '-' becomes ';' and blanks are dropped: "NAME + CITY" gives "NAME;CITY"
            // and "LAST-FIRST" gives "LAST;FIRST".
            for (char c : key) {
                if (c == '+' || c == '-')
                    fields += ';';
                else if (c != ' ')
                    fields += c;
            }
            indexDefs_.Add(IndexTagName(n), fields, 0);
        }
    } catch (...) {
        rebuildingIndexDefs_ = false;
        throw;
    }
    rebuildingIndexDefs_ = false;
    indexDefs_.SetUpdated(true);
}

bool TXbDataSet::GetIsIndexField(TField* field) {
    // False without a handler, without a field or when no tag is active.
    if (!handler_ || !field || !handler_->ActiveTag()) return false;
    const std::vector<std::string> names =
        xbKeyFieldNames(*handler_, handler_->ActiveTag()->KeyExprText());
    // The field name is upper-cased before the search, so it matches only names that
    // xbKeyFieldNames gives in upper case.
    return std::find(names.begin(), names.end(), xbUpperCase(field->FieldName())) != names.end();
}

void TXbDataSet::SetIndexName(const std::string& name) {
    // The name is stored even when there is no handler, so it applies once one exists.
    indexName_ = name;
    if (!handler_) return;
    CheckBrowseMode();
    // The current record number is taken before the tag changes; 0 means there was none to return
    // to.
    const int32_t current = IsEmpty() ? 0 : static_cast<int32_t>(recNoOf(ActiveBuffer()));
    handler_->SelectTag(name, false);
    bool stays = false;
    if (handler_->ActiveTag()) {
        // A detail's master range is set on the new tag before the old record is looked up, so a
        // record outside that range is not kept.
        if (MasterSource()) applyMasterRange();
        if (current > 0) {
            handler_->GotoRecord(current);
            // The record stays current only if the new order still reaches it; with no active tag
            // it never stays.
            stays = !handler_->OutOfOrder();
        }
    }
    firstPending_ = lastPending_ = false;
    // The order is in place: a record that cannot be shown again gives the first one instead
    // (errors of the files themselves still go up).
    if (stays) {
        try {
            Resync(rmExact | rmCenter);
        } catch (const EDatabaseError&) {
            stays = false;
        }
    }
    // Any case that cannot keep the old record ends on the first record of the new order.
    if (!stays) First();
    DoAfterScroll();
}
