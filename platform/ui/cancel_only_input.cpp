/*
 * Swallows mouse, key, shortcut and wheel events application-wide while the object lives, letting
 * through only those whose receiver is the one cancel object; painting and all other events pass.
 */
#include "platform/ui/cancel_only_input.h"

#include <QCoreApplication>
#include <QEvent>

CancelOnlyInput::CancelOnlyInput(QObject* cancel) : cancel_(cancel) {
    QCoreApplication::instance()->installEventFilter(this);
}

// Removing the filter gives input back; the application object must still exist here.
CancelOnlyInput::~CancelOnlyInput() { QCoreApplication::instance()->removeEventFilter(this); }

bool CancelOnlyInput::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
            // True drops the event, so any input whose receiver is not cancel_ itself is lost.
            return watched != cancel_;
        default:
            return false;
    }
}
