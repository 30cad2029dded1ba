#include "dmv/terminal/answer_unpack.h"

#include <sys/stat.h>
#include <unistd.h>

#include "dmv/dmv_record_layout.h"
#include "dmv/vendor_exchange.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

UnpackResult unpackAnswers(const DataPathSettings& folder, const std::string& code,
                           comm::ExtractLimits limits) {
    const std::string name = "DMVOUT." + code;
    const std::string archive = dmvx::peerFile(folder.LocalDataFolder(), name);
    struct stat st;
    if (::lstat(archive.c_str(), &st) != 0) return UnpackResult::NoArchive;
    const comm::ExtractResult result =
        comm::extractByExtension(archive, folder.LocalDataFolder(), code, limits);
    for (const comm::ExtractedMember& member : result.members) {
        if (member.outcome == comm::ExtractedMember::Outcome::Exists)
            ui::error(ui::fromAnsi("File " + folder.DataFolder() + "\\" + member.name +
                                   " already exists."));
        if (member.outcome == comm::ExtractedMember::Outcome::Refused)
            ui::error(ui::fromAnsi("Archive member " + dmvrec::blankControls(member.name) +
                                   " is not a plain file name and was not extracted."));
    }
    if (result.extracted() == 0) {
        ui::error(ui::fromAnsi("No Answer Files Extracted from " + folder.DataFolder() + "\\" +
                               name + "."));
        return UnpackResult::NoneExtracted;
    }
    if (!result.allExtracted() || ::unlink(archive.c_str()) != 0) return UnpackResult::SomeLeft;
    return UnpackResult::AllExtracted;
}
