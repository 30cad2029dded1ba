#include "platform/ui/fit_on_screen.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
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
// A message box's width for its title stays within a 1024-pixel screen.
constexpr int kMessageWidthLimit = 1000;
}  // namespace

int wholeTitleWidth(const QWidget& window) {
    QFont titleFont = window.font();
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + kTitleBarExtras;
}

void fitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    const int width = std::min(wholeTitleWidth(box), kMessageWidthLimit);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

void fitOnScreen(QWidget& window) {
    // A window not sized by its code gets the size that showing it would give.
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    QSize size = window.size();
    size.setWidth(std::max(size.width(), wholeTitleWidth(window)));
    if (const QScreen* screen =
            window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(QSize(room.width() - kFrameWidth, room.height() - kFrameHeight));
    }
    window.resize(size.expandedTo(window.minimumSize()).boundedTo(window.maximumSize()));
}

}  // namespace ui
