#pragma once

#include <memory>
#include <vector>

// A list that owns its items and frees them when they are removed or when the list goes.
template <typename T>
class TxbCollection {
public:
    TxbCollection() = default;
    TxbCollection(const TxbCollection&) = delete;
    TxbCollection& operator=(const TxbCollection&) = delete;

    void Add(std::unique_ptr<T> item) { items_.push_back(std::move(item)); }
    // Takes the item out of the list and frees it.
    void Remove(const T* item) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->get() == item) {
                items_.erase(it);
                return;
            }
    }
    void FreeAll() { items_.clear(); }
    int Count() const { return static_cast<int>(items_.size()); }
    T* At(int i) const { return items_[static_cast<size_t>(i)].get(); }
    int IndexOf(const T* item) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == item) return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};
