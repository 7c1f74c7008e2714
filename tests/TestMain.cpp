// Runs the suite inside a toolkit application without a main window, so that colours, fonts,
// device contexts and real windows work as in the program. A fault the support code finds (a
// toolkit assertion, a dialog nobody expected) fails the test that was running.

#include "model/History.h"
#include "support/Faults.h"
#include "support/ToolkitStart.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery) needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    SetFaultReport([](const std::string& fault) { ADD_FAILURE() << fault; });
    if (!StartToolkit(argv))
        return 2;
    // Every freeze by change marks is compared with a full one: an object an edit changed
    // without marking it fails the test that made the edit.
    ModelRecorder::checkMarks = [](const std::string& fault) {
        ADD_FAILURE() << "undo state by change marks: " << fault;
    };
    const int result = RUN_ALL_TESTS();
    StopToolkit();
    return result;
}
