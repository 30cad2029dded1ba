#pragma once

#include <initializer_list>
#include <string>

#include "platform/core/exception.h"

// The dataset framework's own errors (wrong state, closed dataset, unknown field, ...).
class EDatabaseError : public Exception {
  public:
    using Exception::Exception;
};

// Raised by Abort (an OnXxxError handler answering daAbort): a silent stop that callers that
// show messages pass over.
class EAbort : public Exception {
  public:
    EAbort() : Exception("Operation aborted") {}
};

// The framework's message texts, each in one place.
namespace dbmsg {
inline constexpr const char* DataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* DataSetOpen = "Cannot perform this operation on an open dataset";
inline constexpr const char* DataSetEmpty = "Cannot perform this operation on an empty dataset";
inline constexpr const char* NotEditing = "Dataset not in edit or insert mode";
inline constexpr const char* DataSetReadOnly = "Cannot modify a read-only dataset";
inline constexpr const char* FieldReadOnly = "Field '%s' cannot be modified";
inline constexpr const char* FieldNotFound = "Field '%s' not found";
inline constexpr const char* DuplicateFieldName = "Duplicate field name '%s'";
inline constexpr const char* CircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* RecordNotFound = "Record not found";
inline constexpr const char* BookmarkNotFound = "Bookmark not found for the dataset";
inline constexpr const char* FieldAccessError = "Cannot access field '%s' as type %s";
inline constexpr const char* FieldRangeError =
    "%s is not a valid value for field '%s'. The allowed range is %s to %s";
inline constexpr const char* InvalidInteger = "'%s' is not a valid integer value";
inline constexpr const char* InvalidFloat = "'%s' is not a valid floating point value";
inline constexpr const char* InvalidDate = "'%s' is not a valid date";
inline constexpr const char* InvalidDateTime = "'%s' is not a valid date and time";
inline constexpr const char* InvalidBoolean = "'%s' is not a valid boolean value";
inline constexpr const char* NotSupported = "Operation not supported";
inline constexpr const char* CannotOpenFile = "Cannot open file %s";
inline constexpr const char* CannotCreateFile = "Cannot create file %s";
inline constexpr const char* ValueTooLong = "Value too long for field %s";
}  // namespace dbmsg

// Fills the %s markers of a message, in order.
std::string dbFormat(const char* text, std::initializer_list<std::string> args);

[[noreturn]] void DatabaseError(const std::string& message);
[[noreturn]] void DatabaseErrorFmt(const char* text, std::initializer_list<std::string> args);
