#pragma once

#include <string>

#include "data/data_paths.h"
#include "platform/comm/archive_extract.h"

enum class UnpackResult { NoArchive, AllExtracted, SomeLeft, NoneExtracted };

// Unpacks the answer archive "DMVOUT." + code of the data folder: its plain "*." + code
// members become answer files beside it, never over one that exists ("File %s already
// exists."). The archive is deleted only when every answer file in it arrived; when none did,
// "No Answer Files Extracted from %s." is shown and it stays.
UnpackResult unpackAnswers(const DataPathSettings& folder, const std::string& code,
                           comm::ExtractLimits limits = {});
