#pragma once

#include "platform/ui/user_dialogs.h"

namespace ui {

// Turns the program's line breaks ("\r\n", "\n\r" or a lone "\r") into the "\n" that Qt's
// message boxes break lines at; everything else is left as it is.
QString displayText(const QString& text);

// The program's own implementation: QMessageBox, QInputDialog, QFileDialog and QDialog::exec,
// each over the active window.
class QtUserDialogs final : public UserDialogs {
  public:
    void showMessage(MessageKind kind, const QString& text, const QString& caption) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    std::optional<bool> askYesNoCancel(const QString& text, const QString& caption) override;
    int runDialog(QDialog& dialog) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& proposed) override;
    QString openFileName(const QString& caption, const QString& folder,
                         const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& proposed, const QString& filter,
                         const QString& defaultSuffix) override;
};

}  // namespace ui
