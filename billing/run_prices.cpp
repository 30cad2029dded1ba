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
    // Half of a whole number of units may end in half a unit: round from twice the scale.
    const int64_t units = longFee.units();
    const int64_t centTwice = 2 * (Currency::kScale / 100);
    const int64_t magnitude = units < 0 ? -units : units;
    const int64_t cents = (magnitude + centTwice / 2) / centTwice;
    return Currency::fromUnits((units < 0 ? -cents : cents) * (Currency::kScale / 100));
}

Currency LongFinalPhase(Currency longFee) { return longFee - LongAppPhase(longFee); }
