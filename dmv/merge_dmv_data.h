#pragma once

#include <string>

#include "dmv/vendor_exchange.h"

class QWidget;
class RunDisplay;
class TMyDataModule;

// Utilities, "Merge DMV Data": the answer merge of the vendor that the settings key MVRVendor
// of section "Database" names ("SRS" or "RRR", default "RRR"; anything else does nothing),
// shown modally over `parent`. The SRS merge first checks that the company code may name files.
// The merge's progress goes to `display` (the main window's status bar) when one is given.
void MergeDMVData1Click(QWidget* parent, TMyDataModule& dm, const std::string& settingsFile,
                        const dmvx::Clock& clock = dmvx::systemClock(),
                        RunDisplay* display = nullptr);
