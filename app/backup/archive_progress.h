#pragma once

#include <functional>
#include <string>

namespace backup {

// What the archive work reports while it runs; any of the three may be left empty.
struct ArchiveProgress {
    std::function<void(const std::string& member)> itemStarted;
    std::function<void(int percent)> itemPercent;     // of the member being processed
    std::function<void(int percent)> archivePercent;  // of the whole archive
};

}  // namespace backup
