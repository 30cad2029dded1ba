/*
 * Checks one user id and password, first against the supervisor login from the settings file and
 * then against the users table, and drives the login dialog for a fixed number of tries. Each
 * failed try reports its own reason inside tryLogin, so runLogin only loops.
 */
#include "app/main/login.h"

#include <QLineEdit>

#include "app/main/frm_login.h"
#include "engine/xb_dataset.h"
#include "engine/xb_fctn.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

namespace {

constexpr int kTries = 3;

}  // namespace

LoginResult tryLogin(const std::string& userId, const std::string& password, TXbDataSet& users,
                     const SupervisorLogin& supervisor) {
    LoginResult result;
    // The id is compared as typed, and only the typed password is trimmed. A supervisor id never
    // falls through to the users table, even when its password is wrong.
    if (userId == supervisor.user) {
        if (xbTrimBoth(password) == supervisor.password) result = {true, "Supervisor", 10};
        return result;
    }
    const bool found = users.Active() && users.Locate("NAME", Variant(userId), 0);
    const std::string name = found ? users.FieldByName("NAME").AsString() : std::string();
    if (!found || !isUsableUserSection(name)) {
        ui::information("User Not Found.");
        return result;
    }
    if (xbTrimBoth(users.FieldByName("PASSWORD").AsString()) != xbTrimBoth(password)) {
        ui::information("Incorrect Password.");
        return result;
    }
    return {true, name, users.FieldByName("ACCESS").AsInteger()};
}

LoginResult runLogin(TXbDataSet& users, const SupervisorLogin& supervisor) {
    TfrmLogin dialog;
    // The same dialog object is reused, so a retry shows the text of the try that failed.
    for (int tries = 0; tries < kTries; ++tries) {
        if (ui::runDialog(dialog) != QDialog::Accepted) break;
        LoginResult result = tryLogin(ui::toAnsi(dialog.edUserID->text()),
                                      ui::toAnsi(dialog.edPassword->text()), users, supervisor);
        if (result.ok) return result;
    }
    return {};
}
