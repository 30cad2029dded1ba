#include "app/print/print_handlers.h"

#include "app/main/frm_main.h"
#include "documents/document_context.h"

void bindPrintHandlers(TfrmMain& frm) {
    frm.Handlers.bind("SetupPrinter1Click", [&frm] { frm.Documents().frame.SetupPrinter1Click(); });
}
