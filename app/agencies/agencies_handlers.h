#pragma once

class MainWindowAccess;

// Binds the Agencies tab's handlers (FillAgency, btnAg...Click) and its buttons.
void bindAgenciesHandlers(MainWindowAccess& frm);
