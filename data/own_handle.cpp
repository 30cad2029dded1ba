/*
 * Copies every open setting of `like` onto `own` before opening it, so both handles see the table
 * alike.
 */
#include "data/own_handle.h"

#include "xb_dataset.h"

void openLike(TXbDataSet& own, const TXbDataSet& like) {
    own.SetDatabaseName(like.DatabaseName());
    own.SetTableName(like.TableName());
    own.SetIndexFiles(like.IndexFiles().Items());
    own.SetTranslateASCII(like.TranslateASCII());
    own.SetUseDeleted(like.UseDeleted());
    own.SetLockProtocol(like.LockProtocol());
    own.Open();
}
