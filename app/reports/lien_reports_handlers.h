#pragma once

class MainWindowAccess;

// Binds Print > Reports > Lien Reports: "For Sale List" (ForSaleList1Click), "Posting Sheets"
// (PostingSheets1Click), "Sales Report" (SalesReport1Click), Unprocessed Liens "Full Report"
// (FullReport1Click) and "Customer Report" (CustomerReport1Click), and "Orders Received"
// (OrdersReceived1Click). Each first puts the Orders tab's filter on "All Orders".
void bindLienReportsHandlers(MainWindowAccess& frm);
