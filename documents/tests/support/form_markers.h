#pragma once

#include <QImage>
#include <QSize>
#include <string>
#include <vector>

#include "platform/print/recording_backend.h"

// Form images that say which form they are: along the top edge, a red pixel at the left end,
// then one pixel per character of a label (its code as the grey level), the rest white. Drawn
// on the recorder, the image's label and turn can be read back, so a recorded packet reads as a
// sequence of forms and new pages.

// A marked form image; at least one pixel wider than the label and two tall unless `size` is
// larger.
QImage markedForm(const std::string& label, QSize size = {});

// The label of a marked image as it was drawn: "668" upright, "668:ccw" turned a quarter
// anticlockwise (its top edge along the left), "668:cw" a quarter clockwise, "668:180" upside
// down; "?" for an image without a marker.
std::string readFormMarker(const QImage& image);

// Text elements of the kit's vector forms carry "[v<id>]" so that the form shows in a sequence.
std::string vectorFormMarker(int id);

// The recorded operations as one line of tokens: the marker of each form image, "v<id>" for a
// vector form's marker text, "np" for each new page; every other operation is left out. For
// example "668 np nbi:ccw np v18".
std::string formSequence(const std::vector<PrintOp>& ops);
