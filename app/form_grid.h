#pragma once

class QGridLayout;
class QLabel;
class QWidget;

// Lays out "caption: box" pairs row by row in a grid of `columns` pairs, the way the screens'
// group boxes hold them.
class FormGrid {
  public:
    FormGrid(QWidget* box, int columns);

    // Adds a pair taking `span` columns, beginning a new row when it does not fit; returns the
    // caption's label (nullptr for an empty caption, whose control takes the label's room).
    QLabel* add(const char* caption, QWidget* control, int span = 1);
    // Begins a new row.
    void next();

  private:
    QGridLayout* grid_;
    int columns_;
    int row_ = 0;
    int col_ = 0;
};
