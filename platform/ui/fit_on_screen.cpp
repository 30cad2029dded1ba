#include "platform/ui/fit_on_screen.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ui {
namespace {
// What a window manager's frame takes around the window before it says so itself: the borders
// and the title bar, and in the title bar the icon and the three buttons.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;
constexpr int kTitleBarExtras = 150;
}  // namespace

void fitOnScreen(QWidget& window) {
    // A window not sized by its code gets the size that showing it would give.
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    QSize size = window.size();
    QFont titleFont = window.font();
    titleFont.setBold(true);
    const int titleWidth =
        QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + kTitleBarExtras;
    size.setWidth(std::max(size.width(), titleWidth));
    if (const QScreen* screen =
            window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(QSize(room.width() - kFrameWidth, room.height() - kFrameHeight));
    }
    window.resize(size.expandedTo(window.minimumSize()).boundedTo(window.maximumSize()));
}

}  // namespace ui
