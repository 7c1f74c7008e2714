#pragma once

#include "app/CommandLineExport.h"
#include "frame/ProgramContext.h"

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/cmndata.h>

#include <memory>

class InstanceServer;
class PlexaraFrame;
class wxSingleInstanceChecker;

class PlexaraApp : public wxApp, public ProgramContext {
public:
    PlexaraFrame* frame = nullptr;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    // --help: the options on standard output, then the program ends with status 0.
    bool OnCmdLineHelp(wxCmdLineParser& parser) override;
    bool helpShown = false;

    // The model file named on the command line, empty for a normal start.
    wxString fileToOpen;
    // `--export OUT MODEL`: set when the program only writes MODEL to OUT (CommandLineExport.h),
    // and the exit status that export ends with.
    CommandLineExport::Request exportRequest;
    int exportStatus = 0;

    // ---- File association and update check ----
    // The version and download address announced by the last answer of the update site.
    wxString latestVersion;
    wxString downloadUrl;
    // Identifies each update check's request: the first one is 6090.
    static int updateRequestCounter;
    // Makes ".pxm" files open with this program (FileAssociation.cpp).
    void RegisterFileAssociation();
    // Asks the update site for the newest version (UpdateCheck.cpp).
    void CheckForUpdates(bool interactive) override;
    void ProcessUpdateInfo(const wxString& latest, const wxString& url, bool interactive);

    // ---- One program per session (SingleInstance.cpp) ----
    // When another start of the program runs in this session, hands it the file to open (or
    // asks it to come forward) and returns true: this start then ends at once. Otherwise this
    // start becomes the one that later starts hand their files to.
    bool HandOverToRunningProgram();
    // A message from a later start: opens its file or shows its tab, and raises the window.
    void TakeHandOver(const wxString& message);
    PlexaraApp();
    ~PlexaraApp() override;
    bool handedOver = false;
    std::unique_ptr<wxSingleInstanceChecker> instanceChecker;
    std::unique_ptr<InstanceServer> instanceServer;

private:
    void ShowSplash();
    // Creates `path` with its missing parents; tells the person when that fails.
    static void EnsureFolder(const wxString& path);
};

wxDECLARE_APP(PlexaraApp);

// The splash picture with the program's name and version on it.
wxBitmap MakeSplashBitmap(const wxString& version);
