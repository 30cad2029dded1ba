#pragma once

#include <QDate>
#include <functional>

class QWidget;
class TMyDataModule;

// Utilities > Backup/Restore: shows the backup dialog over `parent` for the data folder of
// `dataModule`, whose tables it closes for the task and opens again on every way out. `today`
// gives the date the proposed backup name is made from; the clock's when empty.
void runBackupRestore(QWidget* parent, TMyDataModule& dataModule,
                      std::function<QDate()> today = {});
