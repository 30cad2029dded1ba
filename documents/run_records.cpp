/*
 * Loads an order by number, then its customer by the order's code; a code matching no customer
 * leaves an empty customer.
 */
#include "documents/run_records.h"

#include "data/customer.h"
#include "data/order.h"
#include "documents/document_context.h"

void loadOrderCustomer(DocumentContext& c) {
    if (!c.customer.LoadByCode(c.order.Customer)) c.customer = TCustomer{};
}

void loadRunOrder(DocumentContext& c, int orderNo) {
    c.order.LoadByOrderNo(orderNo);
    loadOrderCustomer(c);
}
