#pragma once

class QApplication;

// The one QApplication of a test program, made on first use (offscreen platform).
QApplication& qtApp();
