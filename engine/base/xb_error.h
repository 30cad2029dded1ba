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
    XbMsg Code() const { return code_; }

  private:
    XbMsg code_ = XbMsg::PlainText;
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
