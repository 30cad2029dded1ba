#pragma once

#include <functional>
#include <string>

#include "dmv/request_run.h"
#include "dmv/vendor_exchange.h"

class TMyDataModule;

// What the request and transmission commands of the Utilities menu work with.
struct TransmitContext {
    TMyDataModule& dm;
    std::string SettingsFile;
    std::string UserName;  // the logged-in user
    RunDisplay& Display;
    dmvx::Clock Clock = dmvx::systemClock();
    // Shows the modem terminal modally.
    std::function<void()> OpenModemTerminal;
};

// Utilities, "Create Transmit File": the request run of the vendor that MVRVendor names ("SRS"
// or "RRR"; a blank value is written back as "RRR"; anything else does nothing). The SRS file
// is "Todays." + the company code in the data folder, the RR file "INQUIRY.MVR" in the vendor
// folder; an existing file is added to.
void CreateTransmitFile1Click(const TransmitContext& ctx);
void CreateSRSFile(const TransmitContext& ctx);
void CreateRecordsResearchFile(const TransmitContext& ctx);
// The data link's inquiry file "INQUIRY.MVR" in the data folder; no command reaches it.
void CreateDataLinkFile(const TransmitContext& ctx);

// Utilities, "Re-Create Transmit File": asks for a transmit date and clears REQUEST of every
// order of the browse dataset requested on that date or not requested at all, so the next run
// requests them again. Cancel, or a text that is no date, changes nothing.
void ReCreateTransmitFile1Click(const TransmitContext& ctx);

// Utilities, "Telecommunications": for "SRS" offers to remove a request file left over, then
// opens the modem terminal; for "RRR" runs the vendor program and, once it has ended, offers to
// move the sent inquiry into the archive folder under a time-stamped ".mvr" name.
void Telecommunications1Click(const TransmitContext& ctx);
