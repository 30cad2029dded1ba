/*
 * Shows the host's text through a libvterm terminal of kRows by kColumns cells and turns key
 * presses into the bytes the host expects. write() feeds the host's bytes to vterm. vterm's screen
 * callbacks schedule a repaint and hand each line that scrolls off the top to keepLine(). Those
 * lines form a scrollback of at most kKeptLines, driven by a vertical scroll bar; paintEvent() and
 * shownRow() show kept lines first, then the top rows of the live screen. Keys reach vterm only
 * while the view is active, and vterm's output callback emits the encoded bytes as keyBytes.
 */
#include "platform/comm/terminal_view.h"

#include <vterm.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace comm {

namespace {

// Silver is both the default foreground colour and the colour of the cursor block and of
// scrolled-back lines.
const QColor kSilver(192, 192, 192);

// The colour is taken by value because the conversion rewrites it in place, turning palette
// indexes into RGB.
QColor toColor(VTermScreen* screen, VTermColor color) {
    vterm_screen_convert_color_to_rgb(screen, &color);
    return QColor(color.rgb.red, color.rgb.green, color.rgb.blue);
}

// Damage, moved rectangles and cursor moves all just schedule a repaint; Qt merges repeated
// update() calls into one paint.
int screenDamage(VTermRect, void* user) {
    static_cast<QWidget*>(user)->update();
    return 1;
}

int screenMoveRect(VTermRect, VTermRect, void* user) {
    static_cast<QWidget*>(user)->update();
    return 1;
}

int screenMoveCursor(VTermPos, VTermPos, int, void* user) {
    static_cast<QWidget*>(user)->update();
    return 1;
}

// Cells of width 0, the second half of a wide character, are skipped. Empty cells become spaces,
// code points above 0xFFFF become '?', and trailing blanks are cut. Example: cells "A", empty,
// "B", empty give "A B".
QString cellsText(int columns, const VTermScreenCell* cells) {
    QString text;
    for (int col = 0; col < columns; ++col) {
        const uint32_t c = cells[col].chars[0];
        if (cells[col].width == 0) continue;
        text += c ? QChar(static_cast<char16_t>(c <= 0xFFFF ? c : '?')) : QChar(' ');
    }
    while (text.endsWith(' ')) text.chop(1);
    return text;
}

}  // namespace

TerminalView::TerminalView(QWidget* parent) : QWidget(parent) {
    // vterm_new takes rows first, then columns.
    vt_ = vterm_new(kRows, kColumns);
    // The host's text is single-byte.
    vterm_set_utf8(vt_, 0);
    vterm_output_set_callback(vt_, &TerminalView::output, this);
    screen_ = vterm_obtain_screen(vt_);
    // The table is positional and shared by every view, which is told apart by the user pointer.
    // The seventh entry is the scrollback push, called with each line that leaves the top of the
    // screen.
    static const VTermScreenCallbacks callbacks = {
        screenDamage,
        screenMoveRect,
        screenMoveCursor,
        nullptr,
        nullptr,
        nullptr,
        [](int columns, const VTermScreenCell* cells, void* user) {
            static_cast<TerminalView*>(user)->keepLine(cellsText(columns, cells));
            return 1;
        },
        nullptr,
    };
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    VTermColor fg, bg;
    vterm_color_rgb(&fg, 192, 192, 192);
    vterm_color_rgb(&bg, 0, 0, 0);
    vterm_state_set_default_colors(vterm_obtain_state(vt_), &fg, &bg);
    // The reset comes after the default colours are set, so the blank screen starts in silver on
    // black.
    vterm_screen_reset(screen_, 1);

    font_ = QFont("Monospace");
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    font_.setPointSize(10);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent() fills the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setObjectName("TerminalScroll");
    // The bar's value is the index of the first shown line, counted through the kept lines and
    // then the screen rows; its maximum equals the number of kept lines.
    bar_->setRange(0, 0);
    bar_->setPageStep(kRows);
    bar_->setFocusPolicy(Qt::NoFocus);
    connect(bar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

void TerminalView::keepLine(const QString& text) {
    // The position is read before the line is added. Example: with 10 kept lines and value 10, the
    // range becomes 0..11 and the view moves to 11.
    const bool atEnd = bar_->value() == bar_->maximum();
    kept_ << text;
    // Once at the cap, the oldest line is dropped and the range stays the same, so a reader who
    // has scrolled back sees the text move up by one line.
    if (kept_.size() > kKeptLines) kept_.removeFirst();
    bar_->setRange(0, static_cast<int>(kept_.size()));
    // Following the host unless the user scrolled back to read.
    if (atEnd) bar_->setValue(bar_->maximum());
}

QString TerminalView::shownRow(int row) const {
    const int line = bar_->value() + row;
    return line < kept_.size() ? kept_[line] : rowText(line - static_cast<int>(kept_.size()));
}

QString TerminalView::shownText() const {
    QStringList rows;
    for (int row = 0; row < kRows; ++row) rows << shownRow(row);
    return rows.join('\n');
}

void TerminalView::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units of angleDelta, which moves the view 3 lines; a positive delta
    // scrolls back.
    bar_->setValue(bar_->value() - event->angleDelta().y() / 40);
    event->accept();
}

void TerminalView::resizeEvent(QResizeEvent*) {
    // The bar spans the full height along the right edge.
    const int w = bar_->sizeHint().width();
    bar_->setGeometry(width() - w, 0, w, height());
}

TerminalView::~TerminalView() { vterm_free(vt_); }

void TerminalView::write(std::string_view bytes) {
    if (bytes.empty()) return;
    vterm_input_write(vt_, bytes.data(), bytes.size());
    // Flushing the damage makes the screen callbacks run now, not at a later vterm call.
    vterm_screen_flush_damage(screen_);
    update();
}

void TerminalView::setActive(bool active) { active_ = active; }

QString TerminalView::rowText(int row) const {
    // The loop stops at the first cell vterm does not return, and only that many cells are turned
    // into text.
    VTermScreenCell cells[kColumns];
    int columns = 0;
    for (; columns < kColumns; ++columns)
        if (!vterm_screen_get_cell(screen_, VTermPos{row, columns}, &cells[columns])) break;
    return cellsText(columns, cells);
}

QString TerminalView::screenText() const {
    QStringList rows;
    for (int row = 0; row < kRows; ++row) rows << rowText(row);
    return rows.join('\n');
}

QSize TerminalView::sizeHint() const {
    const QFontMetrics m(font_);
    // The width is the advance of 'M' times the column count, plus a 2-pixel margin on each side,
    // plus the scroll bar.
    return QSize(m.horizontalAdvance('M') * kColumns + 4 + bar_->sizeHint().width(),
                 m.height() * kRows + 4);
}

void TerminalView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setFont(font_);
    const QFontMetrics m(font_);
    const int cw = m.horizontalAdvance('M'), ch = m.height();
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &cursor);
    // Scrolled back: the kept lines above the screen's rows, in silver.
    const int back = static_cast<int>(kept_.size()) - bar_->value();
    for (int line = 0; line < back && line < kRows; ++line) {
        p.setPen(kSilver);
        p.drawText(2, 2 + line * ch + m.ascent(), kept_[bar_->value() + line]);
    }
    for (int shown = back; shown < kRows; ++shown) {
        // The screen row is the shown line less the kept lines drawn above it.
        const int row = shown - back;
        for (int col = 0; col < kColumns; ++col) {
            VTermScreenCell cell;
            if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell) || cell.width == 0)
                continue;
            QColor fg = toColor(screen_, cell.fg), bg = toColor(screen_, cell.bg);
            if (cell.attrs.reverse) std::swap(fg, bg);
            const QRect box(2 + col * cw, 2 + shown * ch, cw * cell.width, ch);
            // A black background is skipped, because the whole widget was already filled with
            // black.
            if (bg != Qt::black) p.fillRect(box, bg);
            // While active, the cursor is a silver block, and its character is drawn black over
            // it.
            if (row == cursor.row && col == cursor.col && active_) p.fillRect(box, kSilver);
            // Blanks and control characters are not drawn.
            if (cell.chars[0] > ' ') {
                p.setPen(row == cursor.row && col == cursor.col && active_ ? Qt::black : fg);
                const uint32_t c = cell.chars[0];
                p.drawText(box.x(), box.y() + m.ascent(),
                           QString(QChar(static_cast<char16_t>(c <= 0xFFFF ? c : '?'))));
            }
        }
    }
}

void TerminalView::keyPressEvent(QKeyEvent* event) {
    // An inactive view drops every key.
    if (!active_) return;
    VTermModifier mod = VTERM_MOD_NONE;
    if (event->modifiers() & Qt::ControlModifier) mod = VTermModifier(mod | VTERM_MOD_CTRL);
    if (event->modifiers() & Qt::AltModifier) mod = VTermModifier(mod | VTERM_MOD_ALT);
    // Named keys go to vterm, which produces their escape sequences through output().
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            vterm_keyboard_key(vt_, VTERM_KEY_ENTER, mod);
            return;
        case Qt::Key_Backspace:
            vterm_keyboard_key(vt_, VTERM_KEY_BACKSPACE, mod);
            return;
        case Qt::Key_Tab:
            vterm_keyboard_key(vt_, VTERM_KEY_TAB, mod);
            return;
        case Qt::Key_Escape:
            vterm_keyboard_key(vt_, VTERM_KEY_ESCAPE, mod);
            return;
        case Qt::Key_Up:
            vterm_keyboard_key(vt_, VTERM_KEY_UP, mod);
            return;
        case Qt::Key_Down:
            vterm_keyboard_key(vt_, VTERM_KEY_DOWN, mod);
            return;
        case Qt::Key_Left:
            vterm_keyboard_key(vt_, VTERM_KEY_LEFT, mod);
            return;
        case Qt::Key_Right:
            vterm_keyboard_key(vt_, VTERM_KEY_RIGHT, mod);
            return;
        case Qt::Key_Delete:
            vterm_keyboard_key(vt_, VTERM_KEY_DEL, mod);
            return;
    }
    const QString text = event->text();
    // Ctrl with a letter passes the lowercase letter with the Ctrl modifier, which vterm turns
    // into the control code.
    if (mod & VTERM_MOD_CTRL && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        vterm_keyboard_unichar(vt_, 'a' + (event->key() - Qt::Key_A), mod);
        return;
    }
    for (QChar c : text)
        if (c.unicode() >= 32 && c.unicode() < 256) vterm_keyboard_unichar(vt_, c.unicode(), mod);
}

// Returning false keeps Tab from moving the focus away, so Tab reaches keyPressEvent().
bool TerminalView::focusNextPrevChild(bool) { return false; }

// user is the view registered with vterm_output_set_callback in the constructor.
void TerminalView::output(const char* bytes, size_t length, void* user) {
    emit static_cast<TerminalView*>(user)->keyBytes(QByteArray(bytes, static_cast<int>(length)));
}

}  // namespace comm
