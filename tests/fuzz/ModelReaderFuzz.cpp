// A libFuzzer target for the model reader: every input is read the way the program opens a
// model file (PlexaraCanvas::LoadModel on a canvas in a window), objects built, clusters filled
// and arrows joined, and the model's bookkeeping is then checked. A crash, a sanitizer report or
// a broken model stops the run with the input saved.
//
// The toolkit needs a display: run it under xvfb-run (see the README).

#include "canvas/PlexaraCanvas.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <sys/mman.h>
#include <unistd.h>

namespace {

class FuzzApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Answers every message box at once: an unreadable input is reported like an unreadable file,
// and nobody is there to close the box.
class DialogAnswerer : public wxModalDialogHook {
public:
    DialogAnswerer() { Register(); }

protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

// A toolkit assertion on the way is as much a fault as a crash.
void OnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
              const wxString& msg) {
    std::fprintf(
        stderr, "toolkit assertion %s %s in %s at %s:%d\n",
        static_cast<const char*>(cond.utf8_str()), static_cast<const char*>(msg.utf8_str()),
        static_cast<const char*>(func.utf8_str()), static_cast<const char*>(file.utf8_str()), line);
    std::abort();
}

PlexaraCanvas* canvas = nullptr;
// The input lives in a memory file that the reader opens by its name, as it opens any model.
int inputFd = -1;
wxString inputPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The engine's own flags are no business of the toolkit's.
    int wxArgc = 1;
    char* wxArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    wxApp::SetInstance(new FuzzApp());
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set? run under xvfb-run)\n");
        std::exit(2);
    }
    wxTheApp->CallOnInit();
    wxLog::SetActiveTarget(new wxLogStderr());
    wxSetAssertHandler(&OnAssert);
    new DialogAnswerer();

    auto* window = new wxFrame(nullptr, wxID_ANY, "model reader fuzz");
    canvas = new PlexaraCanvas(window);
    canvas->ApplyDefaults();
    window->SetClientSize(800, 600);
    canvas->SetSize(800, 600);

    inputFd = memfd_create("model.pxm", MFD_CLOEXEC);
    if (inputFd < 0) {
        std::perror("memfd_create");
        std::exit(2);
    }
    inputPath = wxString::Format("/proc/self/fd/%d", inputFd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (ftruncate(inputFd, 0) != 0 ||
        (size > 0 && pwrite(inputFd, data, size, 0) != static_cast<ssize_t>(size))) {
        std::perror("writing the input");
        std::abort();
    }
    canvas->LoadModel(inputPath, true);
    const wxString fault = canvas->ModelFault();
    if (!fault.empty()) {
        std::fprintf(stderr, "model fault after reading: %s\n",
                     static_cast<const char*>(fault.utf8_str()));
        std::abort();
    }
    return 0;
}
