#include "documents/party_pages.h"

#include "documents/document_context.h"
#include "platform/print/report_printer.h"

void printOnFollowingPages(DocumentContext& c, const std::vector<int>& entries, size_t perPage,
                           const std::function<void()>& heading,
                           const std::function<void(int entry, size_t slot)>& place) {
    for (size_t k = 0; k < entries.size(); ++k) {
        if (k % perPage == 0) {
            c.frame.Printer().NewPage();
            heading();
        }
        place(entries[k], k % perPage);
    }
}
