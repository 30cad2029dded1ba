/*
 * Implements the dialogs with Qt's modal boxes, each over the active window and titled by
 * captionOrTitle. Message and prompt text goes through displayText first. showMessage picks a
 * QMessageBox or, for long text, a scrolling dialog of its own. runDialog passes the dialog to
 * fitOnScreen and strips control characters from its one-line boxes before exec.
 */
#include "platform/ui/qt_user_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/fit_on_screen.h"
#include "platform/ui/plain_text_box.h"
#include "platform/ui/program_name.h"

namespace ui {
namespace {

// An empty caption falls back to the program's name, and when that is empty too, to the
// application name.
QString captionOrTitle(const QString& caption) {
    if (!caption.isEmpty()) return caption;
    const QString title = programName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// Information, and any value the switch does not list, gets the Information icon.
QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning:
            return QMessageBox::Warning;
        case MessageKind::Error:
            return QMessageBox::Critical;
        case MessageKind::Information:
            break;
    }
    return QMessageBox::Information;
}

// A message box shows every line at once and grows off the screen; a message of more lines (or
// of as much text) goes into a box that scrolls.
constexpr int kBoxLines = 24;

// A read-only text view that scrolls, beside the style's message-box icon at its standard size,
// with OK only; the 760 by 440 size is passed to fitOnScreen before the blocking exec.
void showLongMessage(MessageKind kind, const QString& text, const QString& caption) {
    QDialog box(QApplication::activeWindow());
    box.setObjectName("LongMessage");
    box.setWindowTitle(captionOrTitle(caption));
    auto* icon = new QLabel(&box);
    const QStyle::StandardPixmap pixmap = kind == MessageKind::Error ? QStyle::SP_MessageBoxCritical
                                          : kind == MessageKind::Warning
                                              ? QStyle::SP_MessageBoxWarning
                                              : QStyle::SP_MessageBoxInformation;
    const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(box.style()->standardIcon(pixmap, nullptr, &box).pixmap(size, size));
    auto* view = new QPlainTextEdit(text, &box);
    view->setObjectName("MessageText");
    view->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(view, 1);
    auto* layout = new QVBoxLayout(&box);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    box.resize(760, 440);
    fitOnScreen(box);
    box.exec();
}

}  // namespace

// "a\r\nb\rc\n\nd" becomes "a\nb\nc\n\nd": a pair is joined only when its two characters differ,
// so "\n\n" stays two breaks.
QString displayText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // A CR LF or LF CR pair is one break.
            if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') &&
                text[i + 1] != c)
                ++i;
            out += u'\n';
        } else {
            out += c;
        }
    }
    return out;
}

void QtUserDialogs::showMessage(MessageKind kind, const QString& text, const QString& caption) {
    // The break count is taken after displayText, so "\r\n" counts once; 24 breaks or more, or
    // more than 1920 characters of raw text, go to the scrolling box.
    if (displayText(text).count(u'\n') >= kBoxLines || text.size() > kBoxLines * 80) {
        showLongMessage(kind, displayText(text), caption);
        return;
    }
    QMessageBox box(iconOf(kind), captionOrTitle(caption), displayText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    fitTitle(box);
    box.exec();
}

bool QtUserDialogs::askYesNo(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, captionOrTitle(caption), displayText(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Enter answers Yes.
    box.setDefaultButton(QMessageBox::Yes);
    fitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<bool> QtUserDialogs::askYesNoCancel(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, captionOrTitle(caption), displayText(text),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Yes);
    // Esc clicks Cancel, which comes back as no answer.
    box.setEscapeButton(QMessageBox::Cancel);
    fitTitle(box);
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel) return std::nullopt;
    return answer == QMessageBox::Yes;
}

int QtUserDialogs::runDialog(QDialog& dialog) {
    fitOnScreen(dialog);
    // Only the one-line boxes that are children of the dialog at this point are hooked; boxes
    // added during exec keep control characters.
    dropControlCharactersIn(&dialog);
    return dialog.exec();
}

std::optional<QString> QtUserDialogs::inputText(const QString& caption, const QString& prompt,
                                                const QString& proposed) {
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(captionOrTitle(caption));
    box.setLabelText(displayText(prompt));
    box.setTextValue(proposed);
    fitOnScreen(box);
    // A rejected box gives no answer; an accepted one gives its text, even when empty.
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue();
}

QString QtUserDialogs::openFileName(const QString& caption, const QString& folder,
                                    const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), captionOrTitle(caption),
                                        folder, filter);
}

QString QtUserDialogs::saveFileName(const QString& caption, const QString& proposed,
                                    const QString& filter, const QString& defaultSuffix) {
    // `proposed` serves both as the start directory argument and as the preselected file; a
    // cancelled box, or one with nothing selected, gives an empty string.
    QFileDialog box(QApplication::activeWindow(), captionOrTitle(caption), proposed, filter);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setDefaultSuffix(defaultSuffix);
    box.selectFile(proposed);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return {};
    return box.selectedFiles().first();
}

}  // namespace ui
