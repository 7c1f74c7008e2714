// Runs the model layer's own tests with the toolkit's base library only: no display, no
// windowing toolkit started. The binary links the model library alone, so a model source that
// reached into a higher layer would not link here.

#include <gtest/gtest.h>
#include <wx/gdicmn.h>
#include <wx/init.h>

#include <cstdio>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer toolkit;
    if (!toolkit.IsOk()) {
        std::fprintf(stderr, "cannot start the toolkit's base library\n");
        return 2;
    }
    // The colour names a model file writes come from the toolkit's colour database, which a
    // windowing start would make; it needs no display.
    wxInitializeStockLists();
    return RUN_ALL_TESTS();
}
