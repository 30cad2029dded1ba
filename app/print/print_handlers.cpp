/*
 * Registers two menu handlers. Printer setup passes straight to the document frame. The ad request
 * first runs "RtnAll", then wraps AdRequest in a portrait, duplex print job titled with the order
 * number, for example "Newspaper Ad - 1234".
 */
#include "app/print/print_handlers.h"

#include "app/main/main_window_access.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "documents/letters.h"

void bindPrintHandlers(MainWindowAccess& frm) {
    frm.Handlers.bind("SetupPrinter1Click", [&frm] { frm.Documents().frame.SetupPrinter1Click(); });
    frm.Handlers.bind("AdRequest1Click", [&frm] {
        frm.Handlers.call("RtnAll");
        DocumentContext c = frm.Documents();
        c.frame.StartPrintJob("Newspaper Ad - " + std::to_string(c.order.Order), "Portrait",
                              "Duplex");
        AdRequest(c);
        c.frame.EndPrintJob();
    });
}
