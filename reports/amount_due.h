#pragma once

#include <string>

#include "platform/core/currency.h"

struct DocumentContext;

// The amount due at the lien sale of the loaded order (c.order): the storage charge up to its
// sale date, capped by its lien class, with STD, plus towing, labour and the lien fee (OTHER3).
// OTHER2 is no part of it.
Currency amountDueAtSale(const DocumentContext& c);

// The value word of a lien class (HOLD) on the For Sale List ("<4000", ">1500-App", ...) and
// on the Posting Sheets and Orders Received ("V-Short", "Disposal", ...); empty where no rule
// applies. A boat is a class whose second letter is "B".
std::string forSaleValue(const std::string& hold);
std::string postingValue(const std::string& hold);
