#include "documents/print_frame.h"

#include <gtest/gtest.h>

#include "support/document_kit.h"
#include "support/form_markers.h"

namespace {

TEST(Kit, FormSequenceReadsMarkersAndPages) {
    DocumentKit kit;
    DocumentContext c = kit.context();
    c.frame.StartPrintJob("Kit", "Portrait", "Duplex");
    c.frame.NewDrawForm("668");
    kit.printer->NewPage();
    c.state.FormContrast = true;
    c.frame.NewDrawForm("nbi");
    kit.printer->NewPage();
    c.frame.DrawForm("18");
    c.frame.EndPrintJob();
    EXPECT_EQ(formSequence(kit.recorder().ops()), "668 np nbi:ccw np v18");
}

}  // namespace
