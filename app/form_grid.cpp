#include "app/form_grid.h"

#include <QGridLayout>
#include <QLabel>

FormGrid::FormGrid(QWidget* box, int columns) : grid_(new QGridLayout(box)), columns_(columns) {}

QLabel* FormGrid::add(const char* caption, QWidget* control, int span) {
    if (col_ + span > columns_) next();
    QLabel* label = nullptr;
    if (*caption) {
        label = new QLabel(caption);
        grid_->addWidget(label, row_, col_ * 2, Qt::AlignRight);
        grid_->addWidget(control, row_, col_ * 2 + 1, 1, span * 2 - 1);
    } else {
        // Without a caption the control takes the caption's room too: a check box's own
        // caption is shown whole in a narrow column.
        grid_->addWidget(control, row_, col_ * 2, 1, span * 2);
    }
    col_ += span;
    return label;
}

void FormGrid::next() {
    ++row_;
    col_ = 0;
}
