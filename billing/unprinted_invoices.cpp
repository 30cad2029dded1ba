#include "billing/unprinted_invoices.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <set>
#include <sstream>

#include "billing/billing_lock.h"
#include "data/data_module.h"
#include "data/dataset_view.h"
#include "data/invoices.h"
#include "data/record_fields.h"
#include "platform/paths/windows_path.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/held_messages.h"
#include "platform/ui/user_dialogs.h"
#include "xb_data_folder.h"
#include "xb_disk.h"
#include "xb_error.h"
#include "xb_failure.h"

namespace billing {

namespace {

constexpr const char* kFileName = "UNPRINTED.TXT";
constexpr const char* kStagedName = "UNPRINTED.NEW";
// A list longer than any run could leave is not read.
constexpr uint32_t kMostBytes = 1 << 20;

// A second name of another file (perhaps outside the folder) is a link too: writing the list
// there would change that file.
void refuseSecondName(GSO_DiskFile& file) {
    struct stat st;
    if (::fstat(file.Handle(), &st) != 0 || st.st_nlink != 1)
        throw EXbError(XbMsg::NotARegularFile, {file.FileName()});
}

// The number, one blank, the customer code (which may hold blanks), and a tab and the job's
// file when there is one.
std::string lineOf(const IssuedInvoice& invoice) {
    return std::to_string(invoice.invNo) + " " + invoice.code +
           (invoice.jobFile.empty() ? "" : "\t" + invoice.jobFile) + "\n";
}

bool same(const IssuedInvoice& a, const IssuedInvoice& b) {
    return a.invNo == b.invNo && a.code == b.code;
}

}  // namespace

UnprintedInvoices::UnprintedInvoices(TMyDataModule& dm)
    : folder_(dm.Folder()
                  ? dm.Folder()
                  : XbDataFolder::ForFolder(paths::mapWindowsPath(dm.tbInvoices.ResolveFolder()))) {
}

std::unique_ptr<GSO_DiskFile> UnprintedInvoices::open(const std::string& name,
                                                      bool forWriting) const {
    auto file = std::make_unique<GSO_DiskFile>(folder_->PathOf(name), !forWriting, forWriting);
    file->UseFolder(folder_);
    return file;
}

// Opened for exclusive use: only a run holding the billing lock comes here.
void UnprintedInvoices::Note(const IssuedInvoice& invoice) {
    auto file = open(kFileName, true);
    if (file->Exists())
        file->OpenExisting();
    else
        file->CreateNew();
    refuseSecondName(*file);
    const std::string line = lineOf(invoice);
    file->WriteAt(file->SizeOfFile(), line.data(), static_cast<uint32_t>(line.size()));
    file->FlushFile();
    file->CloseFile();
}

bool IssuedInvoice::printed() const {
    struct stat st;
    return !jobFile.empty() && ::stat(jobFile.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void UnprintedInvoices::Drop(const std::vector<IssuedInvoice>& gone) {
    std::vector<IssuedInvoice> left;
    for (const IssuedInvoice& invoice : Read())
        if (std::none_of(gone.begin(), gone.end(),
                         [&](const IssuedInvoice& g) { return same(g, invoice); }))
            left.push_back(invoice);
    if (left.empty()) {
        removeList();
        return;
    }
    replace(left, true);
}

void UnprintedInvoices::removeList() {
    // Nothing left to name: the data folder holds no list.
    for (const char* name : {kFileName, kStagedName})
        if (!folder_->Remove(name)) throw EXbError(XbMsg::WriteError, {folder_->PathOf(name)});
}

void UnprintedInvoices::BeforeOut(const IssuedInvoice& invoice, const std::string& jobFile) {
    std::vector<IssuedInvoice> list = Read(), left;
    if (!jobFile.empty()) {
        for (IssuedInvoice& noted : list)
            if (same(noted, invoice)) noted.jobFile = jobFile;
        replace(list, true);
    }
    for (const IssuedInvoice& noted : list)
        if (!same(noted, invoice)) left.push_back(noted);
    replace(left, false);
    stagedEmpty_ = left.empty();
}

void UnprintedInvoices::CommitStaged() {
    if (stagedEmpty_) return removeList();
    renameStaged();
}

void UnprintedInvoices::renameStaged() {
    if (!folder_->Rename(kStagedName, kFileName) || !folder_->Sync())
        throw EXbError(XbMsg::WriteError, {folder_->PathOf(kFileName)});
}

void UnprintedInvoices::replace(const std::vector<IssuedInvoice>& list, bool commit) {
    std::string text;
    for (const IssuedInvoice& invoice : list) text += lineOf(invoice);
    // The list is replaced whole by rename: a kill leaves the old list or the new one, never
    // a torn one, and at most a staged file that the next change writes over.
    const std::string listPath = folder_->PathOf(kFileName);
    // A staged file a killed change left is removed, never written through: it may be a second
    // name of another file by now. A failure is told under the list's own name.
    xbUnderUserNames({{folder_->PathOf(kStagedName), listPath}}, [&] {
        if (!folder_->Remove(kStagedName))
            throw EXbError(XbMsg::WriteError, {folder_->PathOf(kStagedName)});
        auto file = open(kStagedName, true);
        file->CreateNew();
        refuseSecondName(*file);
        if (!text.empty()) file->WriteAt(0, text.data(), static_cast<uint32_t>(text.size()));
        file->FlushFile();
        file->CloseFile();
    });
    if (commit) renameStaged();
}

std::vector<IssuedInvoice> UnprintedInvoices::Read() {
    std::vector<IssuedInvoice> noted;
    auto file = open(kFileName, false);
    if (!file->Exists()) return noted;
    file->OpenExisting();
    const uint32_t size = std::min(file->SizeOfFile(), kMostBytes);
    std::string text(size, '\0');
    text.resize(file->ReadAt(0, text.data(), size));
    file->CloseFile();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        std::string jobFile;
        if (tab != std::string::npos) {
            jobFile = line.substr(tab + 1);
            line.resize(tab);
        }
        const size_t blank = line.find(' ');
        IssuedInvoice invoice;
        const char* end = line.data() + std::min(blank, line.size());
        if (blank == std::string::npos ||
            std::from_chars(line.data(), end, invoice.invNo).ptr != end || invoice.invNo <= 0)
            continue;
        invoice.code = line.substr(blank + 1);
        invoice.jobFile = jobFile;
        noted.push_back(invoice);
    }
    return noted;
}

void ReportUnprintedInvoices(TMyDataModule& dm) {
    UnprintedInvoices list(dm);
    const std::vector<IssuedInvoice> noted = list.Read();
    if (noted.empty()) return;
    // A number without a ledger row of that customer was never issued (its lines are pending
    // again, the number maybe given to the next customer).
    std::set<std::pair<int, std::string>> recorded;
    {
        TXbDataSet& invoices = dm.tbInvoices;
        DatasetView view(invoices, "");
        for (invoices.First(); !invoices.Eof(); invoices.Next())
            if (!invoices.IsRecordDeleted() && IsInvoiceRow(invoices))
                recorded.insert(
                    {rec::integer(invoices, "INVNO"), rec::trimmed(invoices, "CUSCODE")});
    }
    std::string text;
    // An invoice whose job's file is there came out, though the run died before it could
    // take it off the list.
    for (const IssuedInvoice& invoice : noted)
        if (recorded.count({invoice.invNo, invoice.code}) && !invoice.printed())
            text += "\r\nInvoice " + std::to_string(invoice.invNo) + ", customer " + invoice.code;
    // A run's boxes wait for its end: the invoices go off the list only once the warning has
    // been closed, so a run killed before that (or while it is shown) leaves them named. The
    // list changes under the billing lock alone; a run at work elsewhere keeps them for later.
    if (!text.empty()) ui::warning(ui::fromAnsi(kUnprintedInvoicesMessage + text));
    ui::afterHeldMessages([&dm, noted] {
        BillingLock lock;
        if (lock.Acquire(dm)) UnprintedInvoices(dm).Drop(noted);
    });
}

}  // namespace billing
