#pragma once

#include "data/rates.h"
#include "platform/core/currency.h"

class TMyDataModule;

// The prices of one billing run, read from RATES.DBF once at its start, so a run never bills
// a copy that the company settings kept from an earlier load.
struct RunPrices {
    TRates rates;    // the nine prices; letter cost POSTAGE, receipt fee CERT_FEE
    Currency Short;  // the acquisition fee (RATES.DBF SHORT)

    static RunPrices Read(TMyDataModule& dm);
};

// The two phases of a long lien's fee LONG: the application phase is half of it rounded to the
// cent (halves up), the final phase the rest, so the two always add up to LONG.
Currency LongAppPhase(Currency longFee);
Currency LongFinalPhase(Currency longFee);
