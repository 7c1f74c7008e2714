#pragma once
// What the main window takes from the running program: its folders, the print settings every
// window shares, its version, and the update check. The application object provides it; a frame
// run without one (as in tests) finds none and does without.

#include <wx/cmndata.h>
#include <wx/string.h>

class ProgramContext {
public:
    wxString templatesDir;
    wxString modelsDir;
    wxString currentVersion = "1.1.0";
    wxPrintData* printSettings = nullptr;
    wxPageSetupDialogData* pageSetupSettings = nullptr;

    // Asks the update site for the newest version; returns once the request is sent. Silent
    // checks say nothing when all is well.
    virtual void CheckForUpdates(bool interactive) = 0;

    // The running program's, when it has one.
    static ProgramContext* Running();

protected:
    ProgramContext() = default;
    ProgramContext(const ProgramContext&) = default;
    ProgramContext& operator=(const ProgramContext&) = default;
    virtual ~ProgramContext() = default;
};
