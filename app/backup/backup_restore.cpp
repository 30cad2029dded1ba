/*
 * Uses the clock's date when no date source is given, prepares the backup dialog, then runs it
 * over the parent.
 */
#include "app/backup/backup_restore.h"

#include "app/backup/frm_qor_backup.h"
#include "app/print/dialog_dates.h"
#include "platform/ui/user_dialogs.h"

void runBackupRestore(QWidget* parent, TMyDataModule& dataModule, std::function<QDate()> today) {
    if (!today) today = programDay;
    TfrmQorBackup dialog(dataModule, std::move(today), parent);
    dialog.FormActivate();
    ui::runDialog(dialog);
}
