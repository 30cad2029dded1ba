#pragma once

#include <memory>
#include <string>
#include <vector>

class GSO_DiskFile;
class TMyDataModule;
class XbDataFolder;

// The invoices an invoice run has issued and not yet printed, kept in a small file of the data
// folder (used only under the billing lock): a run that dies between an invoice's ledger row
// and its page leaves the invoice named there for the next run.
namespace billing {

struct IssuedInvoice {
    int invNo = 0;
    std::string code;
    // The file its print job goes to, which exists only once the job is out; empty while the
    // job has not begun to end, or where the output cannot tell.
    std::string jobFile;
    // Whether its job is known to be out: its file is there.
    bool printed() const;
};

class UnprintedInvoices {
  public:
    explicit UnprintedInvoices(TMyDataModule& dm);

    // Adds an invoice, on the disk before the call returns (before its ledger row is written).
    void Note(const IssuedInvoice& invoice);
    // Takes `gone` (pages out, or named to the user) off the list in one step; the rest stays,
    // whichever run noted it.
    void Drop(const std::vector<IssuedInvoice>& gone);
    // Just before an invoice's job ends: names the file the job reaches (when the output has
    // one) on the list, then stages the list without the invoice, for CommitStaged to put in
    // place the moment the job is out. Nothing is left to write between the two.
    void BeforeOut(const IssuedInvoice& invoice, const std::string& jobFile);
    // Puts the list BeforeOut staged in place in one step.
    void CommitStaged();
    // The invoices noted; a line that cannot be read is passed over.
    std::vector<IssuedInvoice> Read();

  private:
    std::unique_ptr<GSO_DiskFile> open(const std::string& name, bool forWriting) const;
    // Writes `list` as the staged file; with `commit` it replaces the list at once.
    void replace(const std::vector<IssuedInvoice>& list, bool commit);
    // Removes the list (and a staged one).
    void removeList();
    // Puts the staged file in the list's place.
    void renameStaged();

    // The data folder the program opened: the list is never reached through its path.
    std::shared_ptr<XbDataFolder> folder_;
    // What BeforeOut staged names nothing: CommitStaged removes the list.
    bool stagedEmpty_ = false;
};

// At the start of a run: names the invoices stopped runs issued without printing (those with
// a ledger row and no file of their job), number and customer, in one warning, and takes them off
// the list once the warning is closed (a run killed before that names them again), with the numbers
// that were never issued.
void ReportUnprintedInvoices(TMyDataModule& dm);
inline constexpr const char* kUnprintedInvoicesMessage =
    "A billing run stopped before these invoices were printed; reprint them:";

}  // namespace billing
