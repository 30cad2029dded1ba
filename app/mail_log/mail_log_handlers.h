#pragma once

class MainWindowAccess;

// Binds the main window's commands of the scanned mail-log pages: Utilities > "Scan Mail Logs"
// (ScanMailLogs1Click), File > "Mail Log" (MailLog1Click), the Orders tab's "Review Mail Log"
// (btnMailLogClick) and "Edit Mail Log" (btnEditMailLogClick), and PrintMailLogPage, with
// which packets and reprints add the scanned page of the order being printed to their job.
void bindMailLogHandlers(MainWindowAccess& frm);
