#include "data/company.h"
#include "data/customer.h"
#include "data/data_module.h"
#include "data/order.h"
#include "data/text_helpers.h"
#include "documents/certifications.h"
#include "documents/document_context.h"
#include "documents/document_text.h"
#include "documents/form_pen.h"
#include "xb_dataset.h"

bool NewBS(DocumentContext& c) {
    const TOrder& o = c.order;
    if (!c.customer.LoadByCode(o.Customer)) return false;
    if (!c.customer.UseNewBS) return false;
    // No form image: the texts fall into the boxes of the stock in the printer.
    c.state.SetPrintFont(8, false);
    FormPen pen(c);
    // Each text ends where the next of its line begins.
    pen.row(0.5, {{7.0, orderReference(o)}});
    pen.row(1.78, {{0.7, o.Vin},
                   {3.5, std::to_string(o.Year)},
                   {4.2, o.Make},
                   {5.05, o.Lic},
                   {6.1, o.Engno}});
    pen.row(2.26, {{1.0, o.CustName}});
    if (c.company.Supress)
        pen.row(7.96, {{1.0, o.CustName}});
    else
        pen.row(7.96, {{1.0, o.CustName}, {6.1, InVal(o.Sale)}});
    pen.row(9.0, {{1.0, addressLine(o.CustAddress, o.CustCity, trimmedText(o.CustZip))},
                  {6.8, o.CustPhone1}});
    return true;
}
