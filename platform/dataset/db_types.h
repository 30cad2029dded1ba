#pragma once

#include <cstdint>
#include <string>

// The enumerations of the dataset framework.

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,
    dsNewValue,
    dsOldValue,
    dsCurValue,
    dsInternalCalc,
    dsOpening,
};

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftDate,
    ftDateTime,
    ftMemo,
    ftBlob,
};

enum TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };

// How GetRecord moves: stay on the current record, or go to the next or the prior one.
enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };

// What a record buffer holds: a record of the cursor, the crack before the first or after the
// last record, or a record being inserted.
enum TBookmarkFlag { bfCurrent, bfBOF, bfEOF, bfInserted };

enum TBlobStreamMode { bmRead, bmWrite, bmReadWrite };

// The answer of an OnPostError, OnEditError or OnDeleteError handler.
enum TDataAction { daFail, daAbort, daRetry };

enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
};

// Sets of options, as bit masks.
using TLocateOptions = unsigned;
constexpr TLocateOptions loCaseInsensitive = 1;
constexpr TLocateOptions loPartialKey = 2;

using TFilterOptions = unsigned;
constexpr TFilterOptions foCaseInsensitive = 1;
constexpr TFilterOptions foNoPartialCompare = 2;

using TResyncMode = unsigned;
constexpr TResyncMode rmExact = 1;
constexpr TResyncMode rmCenter = 2;

using TIndexOptions = unsigned;
constexpr TIndexOptions ixPrimary = 1;
constexpr TIndexOptions ixUnique = 2;
constexpr TIndexOptions ixDescending = 4;
constexpr TIndexOptions ixCaseInsensitive = 8;
constexpr TIndexOptions ixExpression = 16;

// A bookmark is an opaque byte string whose layout belongs to the dataset class; empty means
// no bookmark.
using TBookmark = std::string;

// Record buffers are raw blocks whose layout belongs to the dataset class.
using TRecordBuffer = uint8_t*;
