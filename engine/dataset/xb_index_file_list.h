#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// The dataset's list of index file names. Every change (Add, Clear, Assign) tells the owner
// through OnChange, which may refuse it by raising; the change itself stays made.
class TxbIndexFileList {
  public:
    TxbIndexFileList() = default;
    TxbIndexFileList(const TxbIndexFileList&) = delete;
    TxbIndexFileList& operator=(const TxbIndexFileList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const std::string& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const std::vector<std::string>& Items() const { return items_; }

    void Add(const std::string& name) {
        items_.push_back(name);
        changed();
    }
    void Clear() {
        items_.clear();
        changed();
    }
    void Assign(std::vector<std::string> names) {
        items_ = std::move(names);
        changed();
    }

    std::function<void()> OnChange;

  private:
    void changed() {
        if (OnChange) OnChange();
    }

    std::vector<std::string> items_;
};
