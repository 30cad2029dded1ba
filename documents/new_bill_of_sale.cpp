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
    pen.text(7.0, 0.5, orderReference(o));
    pen.text(0.7, 1.78, o.Vin);
    pen.text(3.5, 1.78, std::to_string(o.Year));
    pen.text(4.2, 1.78, o.Make);
    pen.text(5.05, 1.78, o.Lic);
    pen.text(6.1, 1.78, o.Engno);
    pen.text(1.0, 2.26, o.CustName);
    pen.text(1.0, 7.96, o.CustName);
    if (!c.company.Supress) pen.text(6.1, 7.96, InVal(o.Sale));
    pen.text(1.0, 9.0, addressLine(o.CustAddress, o.CustCity, trimmedText(o.CustZip)));
    pen.text(6.8, 9.0, o.CustPhone1);
    return true;
}
