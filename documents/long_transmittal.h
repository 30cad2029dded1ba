#pragma once

#include "platform/core/date_format.h"

struct DocumentContext;

// The long lien transmittal of one mailing date: its own landscape job drawn over the "39"
// vector layout, listing that day's class "L" orders 15 per page. Each page is printed for its
// first order and that order's customer (c.order and c.customer are left on the last page's).
// tbOrders is left with its filter text set and switched off.
void PrintLongTransmittal(DocumentContext& c, TDateTime mailDate);
