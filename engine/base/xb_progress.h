#pragma once

// Kinds of progress report of a long table or index operation, with position and total:
// (Start, operation, total) announces one, (operation, position, 0) reports a step, (End, 0, 0)
// ends it. The numbers reach the dataset's status report as they are.
enum class XbProgress : int {
    Start = -1,
    End = 0,
    TagByRecords = 1,  // a tag built by adding each record's key
    TagFromKeys = 2,   // a tag built from its sorted keys
    TableCopy = 6,
};
