#pragma once

struct DocumentContext;

// The office's own letters and the customer cover sheet. Each prints one page (two for the
// letter to a military owner of an "M" class) on the job its caller opened, without a new page
// at the end.

// The newspaper ad request for the current order.
void AdRequest(DocumentContext& c);
// The customer cover sheet; nothing for a boat.
void CoverSheet(DocumentContext& c);
// The letter to the titling authority of the order's state; nothing for "CA" or a state
// without a DMV office row. Every caller gets the same layout.
void OSDMVLetter(DocumentContext& c, bool packetLayout);
