#include "app/backup/backup_report.h"

#include "app/backup/backup_messages.h"
#include "data/table_dictionary.h"
#include "platform/core/text_fill.h"

namespace backup {
namespace {

// A table the program opens left out (not a second spelling of one it takes).
bool programTable(const RefusedFile& f) {
    const datadict::TableDef* def = datadict::findTable(f.name);
    return isTableName(f.name) && f.taken.empty() && def &&
           def->folder == datadict::TableFolder::Data;
}

void addDamage(DoneReport& report, const std::vector<std::string>& damaged,
               const std::vector<std::string>& rebuilt, const char* rebuiltText) {
    if (!damaged.empty())
        report.text += FillPlaceholders(msg::kDamagedKept, {joinedNames(damaged)});
    if (!rebuilt.empty()) report.text += FillPlaceholders(rebuiltText, {joinedNames(rebuilt)});
    report.warning = report.warning || !damaged.empty() || !rebuilt.empty();
}

}  // namespace

DoneReport backupReport(const std::string& archive, const std::vector<std::string>& notFiles,
                        const std::vector<RefusedFile>& refused,
                        const std::vector<std::string>& damaged,
                        const std::vector<std::string>& rebuilt) {
    DoneReport report{FillPlaceholders(msg::kBackupWritten, {archive})};
    std::vector<RefusedFile> lacking, others;
    for (const RefusedFile& f : refused) (programTable(f) ? lacking : others).push_back(f);
    if (!lacking.empty()) {
        report.text += FillPlaceholders(msg::kBackupLacks, {refusedList(lacking)});
        report.warning = true;
    }
    addDamage(report, damaged, rebuilt, msg::kIndexBuiltInBackup);
    // What a link would bring in lies outside the folder: it is named, never stored.
    if (!notFiles.empty())
        report.text += FillPlaceholders(msg::kNotFilesLeftOut, {joinedNames(notFiles)});
    // So are files a restore of the archive would refuse it for.
    if (!others.empty())
        report.text += FillPlaceholders(msg::kRefusedLeftOut, {refusedList(others)});
    return report;
}

DoneReport restoreReport(const std::string& folder, const std::string& archive,
                         const std::vector<std::string>& damaged,
                         const std::vector<std::string>& rebuilt) {
    DoneReport report{FillPlaceholders(msg::kRestored, {folder, archive})};
    addDamage(report, damaged, rebuilt, msg::kIndexBuiltAtRestore);
    return report;
}

}  // namespace backup
