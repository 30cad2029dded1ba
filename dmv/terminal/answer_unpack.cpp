/*
 * Unpacks the answer archive found in the local data folder and reports each member kept out,
 * either because a file of its name already exists there or because its name is not a plain file
 * name. A data folder that cannot be opened counts as no archive. The archive is removed only when
 * every member arrived, so a partial unpack leaves it for a later attempt.
 */
#include "dmv/terminal/answer_unpack.h"

#include "data/folder_file.h"
#include "dmv/dmv_record_layout.h"
#include "dmv/vendor_exchange.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"
#include "xb_data_folder.h"

UnpackResult unpackAnswers(const DataPathSettings& folder, const std::string& code,
                           comm::ExtractLimits limits) {
    const std::string name = "DMVOUT." + code;
    std::shared_ptr<XbDataFolder> data;
    try {
        data = openFolder(folder.LocalDataFolder());
    } catch (const std::exception&) {
        return UnpackResult::NoArchive;
    }
    // Find gives the folder's own spelling of the name, and that spelling is what is extracted and
    // removed.
    const std::string found = data->Find(name);
    if (!data->Exists(found)) return UnpackResult::NoArchive;
    const comm::ExtractResult result =
        comm::extractByExtension(data->Handle(), found, data->Handle(), code, limits);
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
    // A failed removal after a full extraction also gives SomeLeft, since the archive is still
    // there.
    if (!result.allExtracted() || !data->Remove(found)) return UnpackResult::SomeLeft;
    return UnpackResult::AllExtracted;
}
