#pragma once

#include <cstdint>
#include <string>

// Fault injection in the file layer, for tests of what a failed or killed write leaves behind.
// A plan picks the n-th operation of the chosen kinds in this process; that one operation fails
// with its own error (a write first moves half of its bytes, as a full disk may), or the process
// is killed just before or just after it, or a test's own step runs just before it. Off unless
// a plan is set; one plan fires once.
namespace xbfault {

enum Op : unsigned { kWrite = 1, kSync = 2, kRename = 4, kTruncate = 8, kRemove = 16 };
// Call runs the plan's `call` just before the operation, which then goes on: a test changes
// the world there (moves a folder) at a known point of the work.
enum class Action { Fail, KillBefore, KillAfter, Call };

struct Plan {
    unsigned ops = 0;  // kinds of operation counted
    int64_t at = 0;    // the 1-based operation of those kinds that is hit
    Action action = Action::Fail;
    void (*call)() = nullptr;
};

void SetPlan(const Plan& plan);
void ClearPlan();
// Operations of the plan's kinds seen since the plan was set, and whether it fired.
int64_t Counted();
bool Fired();

// What the file layer does with the operation it is about to make.
enum class Hit { None, Fail, KillAfter };
// Called by the file layer before each operation of kind `op` (only while gArmed); kills at
// once for a kill before it.
Hit Before(Op op);
[[noreturn]] void Kill();

// Kills the process on the way out of an operation that the plan marked.
struct KillAfter {
    explicit KillAfter(Hit hit) : hit_(hit) {}
    ~KillAfter() {
        if (hit_ == Hit::KillAfter) Kill();
    }
    KillAfter(const KillAfter&) = delete;
    KillAfter& operator=(const KillAfter&) = delete;
    Hit hit_;
};

// The fast test the file layer makes first.
extern bool gArmed;

// While set, called by every open of a file object between the system's open and the open's
// lock, with the file's path: a test holds an open there to meet what others do meanwhile.
extern void (*gBetweenOpenAndLock)(const std::string& path);

// While set, called by the close of a journal before it takes the lock under which it looks
// whether the journal is empty, with the journal's path.
extern void (*gBeforeJournalCloseLock)(const std::string& path);

}  // namespace xbfault
