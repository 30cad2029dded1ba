#pragma once

class TXbDataSet;

// Opens `own` on the table of `like` as the program opens it (folder, index files, text
// translation, deleted rows, lock protocol): a handle of its own, whose cursor and record locks
// are its own, for a run that must not move the module's dataset or that holds a row locked.
void openLike(TXbDataSet& own, const TXbDataSet& like);
