/*
 * Gives each entry the next slot, opening a new headed page at entry onThisPage and whenever a
 * later page has filled perPage slots; with 2 and 3, five entries print 2 then 3.
 */
#include "documents/party_pages.h"

#include "documents/document_context.h"
#include "platform/print/report_printer.h"

void printPartyPlaces(DocumentContext& c, const std::vector<int>& entries, size_t onThisPage,
                      size_t perPage, const std::function<void()>& heading,
                      const std::function<void(int entry, size_t slot)>& place) {
    size_t slot = 0;
    for (size_t k = 0; k < entries.size(); ++k, ++slot) {
        if (k == onThisPage || (k > onThisPage && slot == perPage)) {
            c.frame.Printer().NewPage();
            heading();
            slot = 0;
        }
        place(entries[k], slot);
    }
}
