#pragma once

class MainWindowAccess;

// Binds the printing of DMV records and requests: the Review tab's print (btnRVPrintClick),
// Print > Reports > DMV Reports (DMVReports1Click) and the Request Log (RequestLog1Click).
void bindDmvReportHandlers(MainWindowAccess& frm);
