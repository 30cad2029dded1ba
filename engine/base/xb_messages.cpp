/*
 * Maps each XbMsg code to its English message text, and builds a finished message by handing that
 * text and the caller's arguments to FillPlaceholders. The text array is indexed directly by the
 * code's numeric value, so the array and the enum must stay in step entry for entry. A
 * compile-time check guards their counts. The range check in xbMessageText keeps a bad code from
 * reading past the array.
 */
#include "xb_messages.h"

#include "platform/core/text_fill.h"

namespace {

// Entry i is the text of the XbMsg whose value is i, so a new code's text goes in at the code's
// own place, not at the end. Several long texts are split over adjacent string literals that join
// into one entry, so counting lines does not count entries. The %s and %d marks are the places
// where xbFormat's arguments go. The entry that is "%s" alone lets a caller pass a whole message
// as its one argument.
const char* const kTexts[] = {
    "File %s could not be found",
    "Access denied to file %s",
    "Could not create file %s",
    "Error on Read of file %s",
    "Error writing to %s",
    "Error getting FileSize for file %s",
    "Error on Flush for file %s",
    "Error on Rename of file %s",
    "%s requires full access to file %s",
    "Error in Truncate of file %s",
    "Error in Unlock of file %s",
    "Can not Lock file %s",
    "Table Header for %s is invalid",
    "Record number %d is not in table %s",
    "A Password is included for unencrypted file %s",
    "No Password for encrypted file %s",
    "Invalid Password for encrypted file %s",
    "There is no field name %s",
    "Field %s is the incorrect type",
    "Invalid %s value for field %s",
    "Invalid numeric value in field %s",
    "numeric value too big in field %s",
    "Invalid date in field %s",
    "Memo record is bad in %s",
    "Variant types mismatch for compare",
    "Index file %s is corrupted",
    "Index file %s already open",
    "Cannot find index tag %s",
    "Cannot find file %s",
    "Could not lock indexes for Table %s",
    "Sort key length must be 1-%d bytes, is %d",
    "Field '%s' cannot be modified",
    "Master/Detail relation failed, no index open for %s",
    "Master/Detail relation failed, field missmatch for %s",
    "There is no function for %s",
    "Argument for %s must be %s",
    "%s needed for Argument %d of %s",
    "All arguments for %s must be of the same type",
    "Target value missing for %s operation",
    "Field/variable %s is unknown",
    "A value is required for %s",
    "A %s value is required but invalid",
    "%s",
    "Cannot add sort keys after beginning retrieval",
    "Variant type cannot be sorted",
    "Syntax Error in expression \"%s\"",
    "Missing closing parentheses",
    "Missing closing period",
    "Expecting \".T.\" or \".F.\"",
    "Missing closing \"%s\" on literal",
    "Expression cannot be evaluated",
    "The two sides of an operation do not match",
    "Filter expression must return boolean result",
    "Field list is invalid",
    "Record is locked by another user",
    "Dataset not in edit or insert mode",
    "Cannot perform this operation on a closed dataset",
    "Cannot perform this operation on an open dataset",
    "Cannot perform this operation on an empty dataset",
    "Cannot perform this operation on an open table",
    "Record request beyond range of table",
    "Bookmark is invalid for table %s",
    "Cannot delete the record",
    "Cannot recall the record",
    "Circular datalinks are not allowed",
    "Table name missing",
    "A table is not assigned to this object",
    "Table exists.  Do you want to overwrite?",
    "Expression is nested more than %d levels deep",
    "Division by zero",
    "Arithmetic overflow in %s",
    "The text result of %s would be longer than %d characters",
    "The text %s holds every quote character (\" \' ]) and cannot be used in an expression",
    "%s is not a valid number",
    "%s is not a valid date",
    "Value too long for field %s",
    "Memo of field %s cannot be kept in %s",
    "Tag name %s must be 1-10 characters",
    "Key and FOR expressions of tag %s are too long",
    "No more index files can be opened for table %s",
    "No more tags fit in index file %s",
    "Alias %s is unknown",
    "The journal of table %s names %s, which is not a file of the table or is missing; it was "
    "set aside as %s and no file was changed",
    "The journal of table %s was written for other files than the table's own; it was set "
    "aside as %s and no file was changed",
    "%s is in use by another program",
    "%s is a link, a folder or a device where a file belongs; nothing was read or written "
    "through it",
    "The journal of table %s holds no journal record and is not a journal at all; it was set "
    "aside as %s and no file was changed",
    "The journal of table %s holds a record larger than the table's files could need; it was "
    "set aside as %s and no file was changed",
    "%s is not in the folder of table %s: a change to it could not be taken back with the "
    "table's after a crash, so nothing was changed",
    "The disk of table %s can only be read, and a crash left a change to the table to take back: "
    "the table is read as it was before that change, which is taken back when the table is "
    "opened on a writable disk",
};

// Count_ serves as the number of codes. A code added without a text, or a text without a code,
// stops the build here. Two texts swapped keep the count and pass this check unnoticed.
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == static_cast<size_t>(XbMsg::Count_),
              "every message needs its text");

}  // namespace

// Negative values and values from Count_ upward give an empty text instead of an index past the
// array. For example, Count_ itself yields "".
const char* xbMessageText(XbMsg msg) {
    int i = static_cast<int>(msg);
    if (i < 0 || i >= static_cast<int>(XbMsg::Count_)) return "";
    return kTexts[i];
}

// EXbError, EXbEncryption and EXbExpression build their coded messages through here. A code
// outside the table formats its arguments into an empty text, so the resulting message is empty.
std::string xbFormat(XbMsg msg, std::initializer_list<std::string> args) {
    return FillPlaceholders(xbMessageText(msg), args);
}
