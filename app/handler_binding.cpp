#include "app/handler_binding.h"

#include <QAbstractButton>

#include "app/main/frm_main.h"
#include "app/reported.h"

void clickRuns(TfrmMain& frm, QAbstractButton* button, const char* name) {
    QObject::connect(button, &QAbstractButton::clicked, &frm,
                     [&frm, name] { frm.Handlers.call(name); });
}

void bindReported(TfrmMain& frm, const char* name, std::function<void()> work,
                  QAbstractButton* button) {
    frm.Handlers.bind(name, [work = std::move(work)] { reported(work); });
    if (button) clickRuns(frm, button, name);
}
