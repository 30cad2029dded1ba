#pragma once

#include "platform/core/date_format.h"

struct DocumentContext;

// The long lien transmittal of one mailing date: a landscape list over vector form "39" of the
// long liens (class "L") mailed that day, 15 to a page, as a print job of its own. tbOrders is
// left with its filter text set and switched off.
void PrintLongTransmittal(DocumentContext& c, TDateTime mailDate);
