#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// Entry `index` of a list the user picks from; the platform's list-index error for an index
// outside it (no entry picked is -1).
template <class T>
const T& listItem(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return list[static_cast<size_t>(index)];
}
