#pragma once

#include <QImage>

// A black-and-white page with a pattern of marks and a black block in its top-left corner,
// `width` by `height` pixels (index 1 black) at 200 dots per inch.
QImage markedPage(int width, int height);
