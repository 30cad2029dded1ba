#pragma once

struct BillingContext;

// "Batch Liens": one invoice line for every billable order mailed on the date the user gives
// (classes S, L, V and C; an order and mailing billed once), priced by class, the customer's
// fee schedule and options, the parties notified and the DMV records; each line raises its
// customer's COUNT. Ends in the invoice run, or tells the user that every order of the date
// had its line already. Holds the billing lock for the whole run.
void StartInvoices(BillingContext& b);
