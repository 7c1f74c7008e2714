#include "support/ToolkitStart.h"

#include "support/Faults.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>

namespace {

class SupportApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

bool StartToolkit(char** argv) {
    ReportToolkitAsserts();
    wxApp::SetInstance(new SupportApp());
    // The toolkit sees the program's name only: the arguments belong to the test or benchmark
    // framework.
    int toolkitArgc = 1;
    if (!wxEntryStart(toolkitArgc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return false;
    }
    wxTheApp->SetVendorName("PlexaraSoft");
    wxTheApp->SetAppName("PlexaraPro");
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    // Keep toolkit messages out of modal boxes: nothing here waits on a person.
    wxLog::SetActiveTarget(new wxLogStderr());
    return true;
}

void StopToolkit() {
    wxEntryCleanup();
}
