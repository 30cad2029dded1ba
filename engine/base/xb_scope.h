#pragma once

#include <utility>

// Runs an action when the scope ends, on every way out, swallowing its errors: locks that an
// operation takes are released also when it fails (DECISIONS 16).
template <typename Action>
class XbOnExit {
  public:
    explicit XbOnExit(Action action, bool active = true)
        : action_(std::move(action)), active_(active) {}
    ~XbOnExit() {
        if (!active_) return;
        try {
            action_();
        } catch (...) {
        }
    }
    XbOnExit(const XbOnExit&) = delete;
    XbOnExit& operator=(const XbOnExit&) = delete;

  private:
    Action action_;
    bool active_;
};

// Runs `work`, then `restore` on every way out. When `work` fails, its error goes up and a
// failure of `restore` is passed over; after a clean run an error of `restore` goes up.
template <typename Work, typename Restore>
void xbRunThenRestore(Work&& work, Restore&& restore) {
    try {
        work();
    } catch (...) {
        try {
            restore();
        } catch (...) {
        }
        throw;
    }
    restore();
}
