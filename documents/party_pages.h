#pragma once

#include <cstddef>
#include <functional>
#include <vector>

struct DocumentContext;

// Parties at a form's places: the first `onThisPage` of `entries` on the current page, the
// others on following plain pages (no form image), each opened with the form page's heading and
// holding `perPage` of them at the form's own places. `place(entry, slot)` prints PartyLines
// entry `entry` at its page's place `slot` (from 0). Call it when the rest of the form page is
// done; the last page is left open, as a form page is.
void printPartyPlaces(DocumentContext& c, const std::vector<int>& entries, size_t onThisPage,
                      size_t perPage, const std::function<void()>& heading,
                      const std::function<void(int entry, size_t slot)>& place);
