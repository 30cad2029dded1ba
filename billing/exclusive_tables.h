#pragma once

#include <vector>

class TXbDataSet;

// The billing tables in exclusive use for a repair: every dataset of the module on them is
// closed, the ones to work on are opened exclusive; when another workstation (or another open
// of this one) holds a table, they are opened shared again and the use is refused. Whatever
// was open before is open shared again when the object goes.
class ExclusiveTables {
  public:
    // `work`: the datasets opened exclusive; `others`: further datasets on the same tables.
    ExclusiveTables(std::vector<TXbDataSet*> work, std::vector<TXbDataSet*> others);
    ~ExclusiveTables();
    ExclusiveTables(const ExclusiveTables&) = delete;
    ExclusiveTables& operator=(const ExclusiveTables&) = delete;

    bool Held() const { return held_; }

  private:
    void reopenShared() noexcept;

    std::vector<TXbDataSet*> work_, others_;
    std::vector<bool> othersOpen_;
    bool held_ = false;
};

// What the user is told when a repair cannot have the billing tables to itself.
inline constexpr const char* kExclusiveUseWarning =
    "This function requires exclusive use of the\r\nInvoice and Invoice Detail Tables.\r\n\r\n"
    "All other users must be out of the program\r\nin order for this process to work "
    "correctly.\r\n\r\nEnsure all other users are out of the program.";
