/*
 * Lays out one radio button per caption and keeps them in a button group whose ids are the caption
 * positions, so the index read and set is that id.
 */
#include "app/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* owner)
    : QGroupBox(caption, owner), buttons_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_->addButton(button, i);
        layout->addWidget(button);
    }
}

int TRadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void TRadioGroup::setItemIndex(int index) {
    // An index with no button leaves the choice as it was.
    if (QAbstractButton* button = buttons_->button(index)) button->setChecked(true);
}
