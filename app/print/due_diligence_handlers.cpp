#include "app/print/due_diligence_handlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <sstream>

#include "app/dialogs/date_box.h"
#include "app/main/main_window_access.h"
#include "app/main/pages.h"
#include "app/orders/order_papers.h"
#include "app/print/print_tab.h"
#include "data/data_module.h"
#include "data/folder_file.h"
#include "data/order.h"
#include "documents/document_context.h"
#include "documents/due_diligence_letter.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/radio_group.h"
#include "platform/ui/user_dialogs.h"
#include "xb_dataset.h"
#include "xb_text.h"

namespace {

constexpr const char* kMissingDocsFile = "MissingDocs.txt";

// The data folder's "MissingDocs.txt", one document a line, into the tab's list; false, after
// saying why, when the file cannot be read or names no document.
bool loadMissingDocs(MainWindowAccess& frm) {
    TPrintTab& p = *frm.Print;
    const std::string folder = frm.dm().DataFolder();
    const std::string name =
        folder.size() == 3 ? folder + kMissingDocsFile : folder + "\\" + kMissingDocsFile;
    std::optional<std::string> text;
    try {
        text = readFolderFile(paths::resolveCaseInsensitive(paths::mapWindowsPath(name)));
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));  // a link in its place is never read through
        return false;
    }
    if (!text) {
        ui::error(ui::fromAnsi("Cannot open file \"" + name + "\"."));
        return false;
    }
    p.cbMissingDoc->clear();
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!xbTrimBoth(line).empty()) p.cbMissingDoc->addItem(ui::fromAnsi(line));
    }
    if (p.cbMissingDoc->count() > 0) return true;
    ui::error(ui::fromAnsi("\"" + name + "\" names no missing document to choose."));
    return false;
}

}  // namespace

void DueDiligenceLetter1Click(MainWindowAccess& frm) {
    // The letter is about the order on screen: a new one is saved first.
    if (!takeOrderOnScreen(frm) || !loadMissingDocs(frm)) return;
    if (!frm.showPage(pgPrint)) return;
    TPrintTab& p = *frm.Print;
    p.showBatchBoxes();
    p.Panel1->show();
    p.Boats->setChecked(false);
    p.BillOfSales->setChecked(false);
    p.Acquisitions->setChecked(false);
    p.DueDeligence->setChecked(true);
    p.startDay(dates::Now());
    p.Label17->setText("Select Missing Document");
    p.edCertNumber->hide();
    p.cbMissingDoc->show();
    p.cbMissingDoc->setCurrentIndex(0);
    // No count, print type or cover sheet: the letter is one order's.
    p.Label29->hide();
    p.edSelectedLiens->hide();
    p.rgPrintType->hide();
    p.ckCoverSheet->hide();
    p.cbMultiPrint->hide();
    frm.Handlers.call("RtnAll");
}

void dueDiligenceOk(MainWindowAccess& frm) {
    TPrintTab& p = *frm.Print;
    if (!TDateBox::checkShown(p.Panel1)) return;
    // The order the Orders tab shows, read again for the letter.
    const int orderNo = frm.CurrentOrder->Order;
    if (orderNo <= 0) {
        ui::information(kNoOrderOnScreen);
        return;
    }
    std::string problem;
    try {
        DocumentContext c = frm.Documents();
        problem = PrintDueDiligenceLetter(c, orderNo, ui::toAnsi(p.cbMissingDoc->currentText()),
                                          p.mailDate());
    } catch (const std::exception& e) {
        ui::error(ui::fromAnsi(e.what()));
        return;
    }
    if (!problem.empty()) {
        ui::information(ui::fromAnsi(problem));
        return;
    }
    p.showBatchBoxes();
    p.Panel1->hide();
    p.startDay(dates::Now());
    TXbDataSet& orders = frm.dm().tbOrders;
    orders.SetIndexName("JB");
    orders.SetFiltered(false);
    frm.showPage(pgOrders);
}
