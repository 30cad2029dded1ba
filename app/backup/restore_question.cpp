/*
 * Builds the restore confirmation text by sorting the archive's tables into those it replaces and
 * the folder's tables it leaves as they are, matching names in any letter case, then filling both
 * lists into the message.
 */
#include "app/backup/restore_question.h"

#include <set>

#include "app/backup/backup_messages.h"
#include "app/backup/table_files.h"
#include "platform/core/text_fill.h"
#include "xb_text.h"

namespace backup {

namespace {

// An empty list reads "(none)" so the placeholder is never left blank.
std::string listed(const std::vector<std::string>& names) {
    return names.empty() ? "(none)" : joinedNames(names);
}

}  // namespace

std::string RestoreQuestion(const std::string& folder, const std::string& archive,
                            const std::vector<std::string>& members,
                            const std::vector<std::string>& folderFiles) {
    std::vector<std::string> replaced, kept;
    std::set<std::string> restored;
    for (const std::string& name : members)
        if (isTableName(name)) {
            replaced.push_back(name);
            // Upper case, so a folder's "job.dbf" counts as replaced by the archive's "JOB.DBF".
            restored.insert(xbUpperCase(name));
        }
    for (const std::string& name : folderFiles)
        if (isTableName(name) && !restored.count(xbUpperCase(name))) kept.push_back(name);
    return FillPlaceholders(msg::kRestoreQuestion,
                            {folder, archive, listed(replaced), listed(kept)});
}

}  // namespace backup
