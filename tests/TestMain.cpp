// Runs the suite inside a toolkit application without a main window, so that colours, fonts,
// device contexts and real windows work as in the program.

#include "model/History.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (CTest's discovery) needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    wxApp::SetInstance(new TestApp());
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    wxTheApp->SetVendorName("PlexaraSoft");
    wxTheApp->SetAppName("PlexaraPro");
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    // Keep toolkit messages out of modal boxes: a test never waits on a person.
    wxLog::SetActiveTarget(new wxLogStderr());
    // Every freeze by change marks is compared with a full one: an object an edit changed
    // without marking it fails the test that made the edit.
    ModelRecorder::checkMarks = [](const std::string& fault) {
        ADD_FAILURE() << "undo state by change marks: " << fault;
    };
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
