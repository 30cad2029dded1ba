#include "billing/run_prices.h"

#include "billing/money_text.h"
#include "data/data_module.h"
#include "data/record_fields.h"

RunPrices RunPrices::Read(TMyDataModule& dm) {
    RunPrices p;
    p.rates.Load();
    p.Short = rec::money(dm.tbRates, "SHORT");
    return p;
}

Currency LongAppPhase(Currency longFee) {
    // The half unit that an odd number of units leaves never decides the cent.
    return billing::RoundToCent(Currency::fromUnits(longFee.units() / 2));
}

Currency LongFinalPhase(Currency longFee) { return longFee - LongAppPhase(longFee); }
