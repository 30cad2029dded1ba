#pragma once

#include <initializer_list>
#include <string>

#include "platform/core/exception.h"
#include "xb_messages.h"

// Every file, table, field, memo and index failure of the engine.
class EXbError : public Exception {
  public:
    explicit EXbError(const std::string& message) : Exception(message) {}
    EXbError(XbMsg msg, std::initializer_list<std::string> args)
        : Exception(xbFormat(msg, args)), code_(msg) {}
    // The same failure told in other words: its message code and system error stay.
    EXbError(const EXbError& failure, const std::string& message)
        : Exception(message), code_(failure.code_), systemError_(failure.systemError_) {}
    XbMsg Code() const { return code_; }
    // The system's error number behind a failed file operation (ENOSPC for a full disk); 0
    // when the failure was none of the system's.
    int SystemError() const { return systemError_; }
    EXbError& WithSystemError(int error) {
        systemError_ = error;
        return *this;
    }

  private:
    XbMsg code_ = XbMsg::PlainText;
    int systemError_ = 0;
};

// The password failures of an enciphered table.
class EXbEncryption : public Exception {
  public:
    explicit EXbEncryption(const std::string& message) : Exception(message) {}
    EXbEncryption(XbMsg msg, std::initializer_list<std::string> args)
        : Exception(xbFormat(msg, args)), code_(msg) {}
    XbMsg Code() const { return code_; }

  private:
    XbMsg code_ = XbMsg::PlainText;
};

// Compile and evaluation failures of xBase expressions.
class EXbExpression : public Exception {
  public:
    explicit EXbExpression(const std::string& message) : Exception(message) {}
    EXbExpression(XbMsg msg, std::initializer_list<std::string> args)
        : Exception(xbFormat(msg, args)), code_(msg) {}
    XbMsg Code() const { return code_; }

  private:
    XbMsg code_ = XbMsg::PlainText;
};
