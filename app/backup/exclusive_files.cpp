#include "app/backup/exclusive_files.h"

#include "app/backup/backup_error.h"
#include "app/backup/backup_messages.h"
#include "engine/xb_disk.h"
#include "engine/xb_error.h"
#include "platform/core/text_fill.h"

namespace backup {

ExclusiveFiles::ExclusiveFiles(const std::string& folder, const std::vector<std::string>& names)
    : names_(names) {
    files_.reserve(names.size());
    for (const std::string& name : names) {
        auto file = std::make_unique<GSO_DiskFile>(folder + name, /*shared=*/false,
                                                   /*readWrite=*/false);
        try {
            file->OpenExisting();
        } catch (const EXbError& e) {
            if (e.Code() == XbMsg::AccessDenied)
                throw BackupError(FillPlaceholders(msg::kInUse, {name}));
            throw BackupError(e.Message());
        }
        files_.push_back(std::move(file));
    }
}

ExclusiveFiles::~ExclusiveFiles() = default;

}  // namespace backup
