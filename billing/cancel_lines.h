#pragma once

struct BillingContext;

// The commands that bill cancellations and acquisitions. Each holds the billing lock while it
// writes; an engine error stops it with the engine's message.

// "Cancel Long Lien" on the order on screen: a long lien (HOLD beginning with "L") prints its
// application in the lien-satisfied form; then the cancellation line is written unless the
// order's mailing has one already. The line waits for the next invoice run. Either way a word
// says which.
void CancelLongLien(BillingContext& b);

// "Bill Canceled Liens": a cancellation line for every "CB" order of the mailing date that has
// no line of its mailing yet; then the invoice run, told to b.billed, or a word that there was
// nothing to bill.
void BillCanceledLiens(BillingContext& b);

// "Acqusitions": as "Bill Canceled Liens" over the orders of the acquisitions table AJOB.DBF,
// for the "AK" orders, at the acquisition fee. The billing orders dataset is pointed back at
// JOB.DBF on every way out.
void Acqusitions(BillingContext& b);
