/*
 * Runs the work and shows any std::exception in an error box; exceptions of other types are not
 * caught here.
 */
#include "app/reported.h"

#include "platform/dataset/db_error.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/user_dialogs.h"

bool reported(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
    }
    return false;
}
