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
// The letter to an owner in military service about the order under the browse cursor and the
// party row under the party grid's cursor (none when that row's RECNO is not above 0); printed
// a second time for the base commander after a new page when the class begins with "M".
void PrintSoliderLetter(DocumentContext& c);
