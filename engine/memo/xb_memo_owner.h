#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "xb_lock_layout.h"
#include "xb_table_versions.h"

// What a memo file needs of the table it belongs to; the table provides it, so the memo file
// never sees the table itself. The memo file is opened as the table is (sharing, access, lock
// protocol) and enciphered with the table's keys, which may change while it is open.
class XbDataFolder;

class MemoOwner {
  public:
    virtual ~MemoOwner() = default;
    virtual const std::string& FileName() const = 0;
    // The table header's version byte; whether a Visual table has memo fields.
    virtual uint8_t Version() const = 0;
    virtual bool HasMemo() const = 0;
    virtual bool IsShared() const = 0;
    virtual bool IsReadWrite() const = 0;
    virtual TxbLokProtocol LockProtocol() const = 0;
    virtual bool IsEnciphered() const = 0;
    virtual const std::string& ReadPassword() const = 0;
    virtual const std::string& WritePassword() const = 0;
    // The folder the table is open in: its memo file lies there.
    virtual std::shared_ptr<XbDataFolder> Folder() = 0;
};
