/*
 * Builds a screen's record bar: navButtons turns each NavButtonDef into a captioned, hinted
 * button, appends it to the row and writes it back through the def's pointer. fitToCaption keeps
 * each button wide enough for its caption. onMoves wires the four move buttons so that a click
 * calls the given callback with its RecordMove, run inside reported.
 */
#include "app/nav_buttons.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/record_moves.h"
#include "app/reported.h"

namespace {

struct Face {
    const char* text;
    const char* hint;
};

// Caption and tooltip of each kind; a value outside the enum gets empty ones.
Face faceOf(NavButton kind) {
    switch (kind) {
        case NavButton::First:
            return {"|<", "First Record"};
        case NavButton::Prior:
            return {"<", "Prior Record"};
        case NavButton::Next:
            return {">", "Next Record"};
        case NavButton::Last:
            return {">|", "Last Record"};
        case NavButton::Add:
            return {"+", "Add Record"};
        case NavButton::Save:
            return {"Save", "Save Record"};
        case NavButton::Cancel:
            return {"Cancel", "Cancel Changes"};
        case NavButton::Find:
            return {"Find", "Find Record"};
        case NavButton::Delete:
            return {"Delete", "Delete Record"};
        case NavButton::Print:
            return {"Print", ""};
        case NavButton::Close:
            // The ampersand makes C the Alt mnemonic of Close.
            return {"&Close", ""};
    }
    return {"", ""};
}

}  // namespace

QPushButton* fitToCaption(QPushButton* button, const QString& longest) {
    const QString caption = longest.isEmpty() ? button->text() : longest;
    // The caption's width in pixels plus a 16-pixel margin; a 30-pixel caption gives a minimum
    // width of 46.
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(caption) + 16);
    return button;
}

void navButtons(QWidget* owner, QHBoxLayout* row, const std::vector<NavButtonDef>& defs) {
    for (const NavButtonDef& d : defs) {
        const Face face = faceOf(d.kind);
        auto* button = new QPushButton(face.text, owner);
        button->setObjectName(d.objectName);
        // Print and Close have empty hints and so get no tooltip.
        if (*face.hint) button->setToolTip(face.hint);
        // Not auto-default, so taking the focus does not make it the button that Enter presses.
        button->setAutoDefault(false);
        row->addWidget(fitToCaption(button));
        *d.button = button;
    }
    row->addStretch();
}

void onMoves(QObject* context, QPushButton* first, QPushButton* prior, QPushButton* next,
             QPushButton* last, std::function<void(RecordMove)> go) {
    const std::pair<QPushButton*, RecordMove> moves[] = {{first, RecordMove::First},
                                                         {prior, RecordMove::Prior},
                                                         {next, RecordMove::Next},
                                                         {last, RecordMove::Last}};
    // The init-capture copies each move into its own lambda, so every button keeps its RecordMove
    // after the loop ends.
    for (const auto& [button, move] : moves)
        QObject::connect(button, &QPushButton::clicked, context,
                         [go, move = move] { reported([&] { go(move); }); });
}
