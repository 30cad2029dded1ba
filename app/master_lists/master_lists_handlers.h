#pragma once

class QString;
class QWidget;
class MainWindowAccess;

// Binds the File menu's list dialogs (Newspapers1Click, DMV1Click, Users1Click, Vendors1Click)
// and the agency pick (btnPickPDClick).
void bindMasterListsHandlers(MainWindowAccess& frm);

// Puts an agency code into the Orders tab's authority box `edPublic` under `window`; false,
// with nothing changed, when the window has no such box.
bool putAuthorityCode(QWidget* window, const QString& code);
