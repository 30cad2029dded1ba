#pragma once

#include <functional>
#include <map>
#include <string>

// The window's event handlers by name ("btnOrdSaveClick"): menu entries, shortcut keys and tab
// refreshes run them through here, so a subsystem binds its handler once and every way in
// reaches it.
class HandlerTable {
  public:
    using Handler = std::function<void()>;

    // Binds `name` to `handler`, replacing an earlier binding.
    void bind(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }
    bool isBound(const std::string& name) const { return handlers_.count(name) != 0; }
    // Runs the handler of `name`; an empty or unbound name does nothing. An error that ends
    // the outermost handler is shown in an error box there, so none leaves the event that ran
    // it; a handler run by another one passes its errors on to its caller.
    void call(const std::string& name) const;
    // Runs after each outermost handler, however it ended: what no work may leave behind.
    void setAfterEach(Handler afterEach) { afterEach_ = std::move(afterEach); }

  private:
    Handler afterEach_;
    std::map<std::string, Handler> handlers_;
    mutable int depth_ = 0;
};
