/*
 * Wires names in the window's Handlers table to work and to buttons, and builds a record bar's
 * full set of handlers from one prefix. A button never runs its work directly: its click calls the
 * handler by name, so binding a name anew changes what the button does.
 */
#include "app/handler_binding.h"

#include <QPushButton>

#include "app/main/main_window_access.h"
#include "app/record_moves.h"
#include "app/reported.h"

// The name is copied into the lambda; frm is held by reference, and the connection ends with frm's
// widget.
void clickRuns(MainWindowAccess& frm, QAbstractButton* button, const std::string& name) {
    QObject::connect(button, &QAbstractButton::clicked, frm.asWidget(),
                     [&frm, name] { frm.Handlers.call(name); });
}

void bindReported(MainWindowAccess& frm, const std::string& name, std::function<void()> work,
                  QAbstractButton* button) {
    frm.Handlers.bind(name, [work = std::move(work)] { reported(work); });
    if (button) clickRuns(frm, button, name);
}

void bindRecordBar(MainWindowAccess& frm, const std::string& fillName, const std::string& prefix,
                   const RecordBar& bar, RecordBarWork work) {
    bindReported(frm, fillName, work.fill);
    // Each button says in the status bar what it did, once it did it.
    const auto noting = [&frm](std::function<void()> done, const char* note) {
        return [&frm, done = std::move(done), note] {
            done();
            frm.showModeNote(note);
        };
    };
    // With prefix "btnES", "FirstClick" gives the handler "btnESFirstClick".
    const std::tuple<const char*, RecordMove, QPushButton*> moves[] = {
        {"FirstClick", RecordMove::First, bar.first},
        {"PriorClick", RecordMove::Prior, bar.prior},
        {"NextClick", RecordMove::Next, bar.next},
        {"LastClick", RecordMove::Last, bar.last}};
    for (const auto& [name, move, button] : moves)
        bindReported(frm, prefix + name, noting([go = work.move, move = move] { go(move); }, ""),
                     button);
    bindReported(frm, prefix + "AddClick", noting(work.add, kAddingNote), bar.add);
    bindReported(frm, prefix + "SaveClick", noting(work.save, kSavedNote), bar.save);
    bindReported(frm, prefix + "CancelClick", noting(work.cancel, ""), bar.cancel);
    // Find shows no status note.
    bindReported(frm, prefix + "FindClick", work.find, bar.find);
}
