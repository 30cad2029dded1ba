#pragma once

struct DocumentContext;
class ReportProgress;

// The lists of master data, each a landscape job of its own on the report printer, in a font
// of its own. An empty table prints nothing and says so (showNoRecordsToPrint). A tag a list
// sets is set back on every way out; an error of the engine or the printer ends the job and
// goes on to the caller.

// The order the Customer List is printed in.
enum class CustomerSort { CusCode, Name, Phone };

// Every customer of CUSTOMER.DBF in the chosen order, 20 to a page, and the count at the end.
void PrintCustomerList(DocumentContext& c, CustomerSort sort);

// public.dbf and DMV.DBF in their current tag order, 60 rows to a page; the DMV List has a
// footer line on every page.
void PrintAgencyList(DocumentContext& c);
void PrintDmvList(DocumentContext& c);

// The customers with a name, by name, 17 to a page, each loaded into c.customer; the progress
// counts every row of CUSTOMER.DBF.
void PrintContactList(DocumentContext& c, ReportProgress& progress);

// The footer line of the DMV List and the Contact List.
inline constexpr const char* kListFooterText = "Telvora Claimdesk";
