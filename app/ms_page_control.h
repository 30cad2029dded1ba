#pragma once

#include <QTabWidget>

// The main window's tab control; the program's own name for the platform's.
class TmsPageControl : public QTabWidget {
  public:
    using QTabWidget::QTabWidget;
};
