#pragma once

#include <initializer_list>
#include <string>

// The engine's one table of message texts. Every exception the engine raises carries one of
// these, formatted with xbFormat. Add new texts at the end of the enum and of the table.
enum class XbMsg : int {
    FileNotFound,            // "File %s could not be found"
    AccessDenied,            // "Access denied to file %s"
    CouldNotCreate,          // "Could not create file %s"
    ReadError,               // "Error on Read of file %s"
    WriteError,              // "Error writing to %s"
    FileSizeError,           // "Error getting FileSize for file %s"
    FlushError,              // "Error on Flush for file %s"
    RenameError,             // "Error on Rename of file %s"
    RequiresFullAccess,      // "%s requires full access to file %s"
    TruncateError,           // "Error in Truncate of file %s"
    UnlockError,             // "Error in Unlock of file %s"
    CanNotLock,              // "Can not Lock file %s"
    HeaderInvalid,           // "Table Header for %s is invalid"
    RecordNotInTable,        // "Record number %d is not in table %s"
    PasswordForPlain,        // "A Password is included for unencrypted file %s"
    NoPassword,              // "No Password for encrypted file %s"
    InvalidPassword,         // "Invalid Password for encrypted file %s"
    NoFieldName,             // "There is no field name %s"
    FieldIncorrectType,      // "Field %s is the incorrect type"
    InvalidFieldValue,       // "Invalid %s value for field %s"
    InvalidNumericInField,   // "Invalid numeric value in field %s"
    NumericTooBig,           // "numeric value too big in field %s"
    InvalidDateInField,      // "Invalid date in field %s"
    MemoRecordBad,           // "Memo record is bad in %s"
    VariantTypeMismatch,     // "Variant types mismatch for compare"
    IndexCorrupted,          // "Index file %s is corrupted"
    IndexAlreadyOpen,        // "Index file %s already open"
    CannotFindIndexTag,      // "Cannot find index tag %s"
    CannotFindFile,          // "Cannot find file %s"
    CouldNotLockIndexes,     // "Could not lock indexes for Table %s"
    SortKeyLength,           // "Sort key length must be 1-%d bytes, is %d"
    FieldCannotBeModified,   // "Field '%s' cannot be modified"
    MasterDetailNoIndex,     // "Master/Detail relation failed, no index open for %s"
    MasterDetailMismatch,    // "Master/Detail relation failed, field missmatch for %s"
    NoFunctionFor,           // "There is no function for %s"
    ArgumentMustBe,          // "Argument for %s must be %s"
    NeededForArgument,       // "%s needed for Argument %d of %s"
    AllArgumentsSameType,    // "All arguments for %s must be of the same type"
    TargetValueMissing,      // "Target value missing for %s operation"
    FieldVarUnknown,         // "Field/variable %s is unknown"
    ValueRequiredFor,        // "A value is required for %s"
    ValueRequiredInvalid,    // "A %s value is required but invalid"
    PlainText,               // "%s"
    SortAfterRetrieval,      // "Cannot add sort keys after beginning retrieval"
    SortVariantType,         // "Variant type cannot be sorted"
    SyntaxError,             // "Syntax Error in expression "%s""
    MissingClosingParen,     // "Missing closing parentheses"
    MissingClosingPeriod,    // "Missing closing period"
    ExpectingLogical,        // "Expecting ".T." or ".F.""
    MissingClosingLiteral,   // "Missing closing "%s" on literal"
    CannotEvaluate,          // "Expression cannot be evaluated"
    SidesDoNotMatch,         // "The two sides of an operation do not match"
    FilterNotBoolean,        // "Filter expression must return boolean result"
    FieldListInvalid,        // "Field list is invalid"
    // From here to TableExistsOverwrite: the dataset layer's own texts, raised as the
    // platform's dataset error (the last one is a question to the user).
    RecordLockedByOther,     // "Record is locked by another user"
    NotInEditMode,           // "Dataset not in edit or insert mode"
    DatasetClosed,           // "Cannot perform this operation on a closed dataset"
    DatasetOpen,             // "Cannot perform this operation on an open dataset"
    DatasetEmpty,            // "Cannot perform this operation on an empty dataset"
    TableOpen,               // "Cannot perform this operation on an open table"
    RecordBeyondRange,       // "Record request beyond range of table"
    BookmarkInvalid,         // "Bookmark is invalid for table %s"
    CannotDeleteRecord,      // "Cannot delete the record"
    CannotRecallRecord,      // "Cannot recall the record"
    CircularDatalinks,       // "Circular datalinks are not allowed"
    TableNameMissing,        // "Table name missing"
    TableNotAssigned,        // "A table is not assigned to this object"
    TableExistsOverwrite,    // "Table exists.  Do you want to overwrite?"
    NestedTooDeep,           // "Expression is nested more than %d levels deep"
    DivisionByZero,          // "Division by zero"
    ArithmeticOverflow,      // "Arithmetic overflow in %s"
    TextTooLong,             // "The text result of %s would be longer than %d characters"
    LiteralNotQuotable,      // "The text %s holds every quote character (" ' ]) and ..."
    NotANumberLiteral,       // "%s is not a valid number"
    NotADateLiteral,         // "%s is not a valid date"
    Count_
};

// The unformatted text of a message.
const char* xbMessageText(XbMsg msg);

// Fills the message's %s and %d markers, in order, with args.
std::string xbFormat(XbMsg msg, std::initializer_list<std::string> args = {});
