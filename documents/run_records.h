#pragma once

struct DocumentContext;

// The records a run prints an order's pages for: the order in c.order and its customer in
// c.customer. Every run loads them here, so no page reads the row a table or a screen rests on.

// c.customer := the customer of c.order (found by its code); no customer when the code names
// none, never the customer loaded before.
void loadOrderCustomer(DocumentContext& c);

// Order `orderNo` into c.order, then its customer.
void loadRunOrder(DocumentContext& c, int orderNo);
