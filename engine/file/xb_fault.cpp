/*
 * Holds the one fault plan of the process and, through Before, picks out the operation it targets.
 * Before counts only operations of the plan's kinds and disarms when it hits, so a plan fires at
 * most once until SetPlan arms it again.
 */
#include "xb_fault.h"

#include <signal.h>
#include <unistd.h>

namespace xbfault {

bool gArmed = false;
void (*gBetweenOpenAndLock)(const std::string& path) = nullptr;
void (*gBeforeJournalCloseLock)(const std::string& path) = nullptr;

namespace {

Plan gPlan;
int64_t gCounted = 0;
bool gFired = false;

}  // namespace

void Kill() {
    ::raise(SIGKILL);
    ::_exit(137);
}

void SetPlan(const Plan& plan) {
    gPlan = plan;
    gCounted = 0;
    gFired = false;
    // Armed only when some kind is chosen and the target position is at least 1.
    gArmed = plan.ops != 0 && plan.at > 0;
}

void ClearPlan() {
    gArmed = false;
    gPlan = Plan{};
}

int64_t Counted() { return gCounted; }
bool Fired() { return gFired; }

Hit Before(Op op) {
    if (!gArmed || (gPlan.ops & op) == 0) return Hit::None;
    if (++gCounted != gPlan.at) return Hit::None;
    gFired = true;
    gArmed = false;
    switch (gPlan.action) {
        case Action::KillBefore:
            // Kill never returns, so nothing falls through to KillAfter.
            Kill();
        case Action::KillAfter:
            return Hit::KillAfter;
        case Action::Fail:
            return Hit::Fail;
        case Action::Call:
            if (gPlan.call) gPlan.call();
            return Hit::None;
    }
    return Hit::None;
}

}  // namespace xbfault
