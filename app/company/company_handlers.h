#pragma once

class MainWindowAccess;

// Binds FillCompany and btnSaveClick, and the tab's Save button.
void bindCompanyHandlers(MainWindowAccess& frm);
