#include "app/PlexaraApp.h"

#include "app/CommandLineExport.h"
#include "services/Resources.h"
#include "canvas/PlexaraCanvas.h"
#include "frame/PlexaraFrame.h"
#include "services/InstanceChannel.h"
#include "services/WebRequest.h"

#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/snglinst.h>
#include <wx/splash.h>
#include <wx/stdpaths.h>

#include <csignal>

void PlexaraApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    // One optional model file; anything after it is ignored.
    parser.AddParam("model file", wxCMD_LINE_VAL_STRING,
                    wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE);
    CommandLineExport::AddOptions(parser);
}

bool PlexaraApp::OnCmdLineHelp(wxCmdLineParser& parser) {
    parser.Usage();
    helpShown = true;
    return true;
}

bool PlexaraApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    if (!wxApp::OnCmdLineParsed(parser) || !CommandLineExport::ReadOptions(parser, exportRequest))
        return false;
    if (parser.GetParamCount() > 0)
        fileToOpen = parser.GetParam(0);
    return true;
}

bool PlexaraApp::OnInit() {
    // A write past the file size limit then fails with EFBIG and is reported like any other
    // failed write, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!wxApp::OnInit())
        return false;
    if (helpShown)
        return true;
    // --export runs on its own: no window, settings, recovery or file association; OnRun ends.
    if (!exportRequest.out.empty()) {
        exportStatus = CommandLineExport::Run(exportRequest);
        return true;
    }
    SetVendorName("PlexaraSoft");
    SetAppName("PlexaraPro");
    // A second start gives its file to the running program and ends before any window.
    if (HandOverToRunningProgram())
        return true;
    wxInitAllImageHandlers();

    printSettings = new wxPrintData();
    printSettings->SetPaperId(wxPAPER_A4);
    printSettings->SetOrientation(wxLANDSCAPE);
    printSettings->SetQuality(wxPRINT_QUALITY_HIGH);
    pageSetupSettings = new wxPageSetupDialogData(*printSettings);
    pageSetupSettings->SetMarginTopLeft(wxPoint(15, 15));
    pageSetupSettings->SetMarginBottomRight(wxPoint(15, 15));

    // The document folders are known at every start; a normal start makes them.
    const wxString documents = wxStandardPaths::Get().GetDocumentsDir();
    templatesDir = documents + wxFileName::GetPathSeparator() + "PlexaraTemplates";
    modelsDir = documents + wxFileName::GetPathSeparator() + "PlexaraModels";
    // The window in the middle of its screen, whatever the start: the dialogs that open over it
    // (the recovery question first) are centred on it.
    auto showCentred = [this] {
        frame->Layout();
        const wxSize size = frame->GetSize();
        int displayIndex = wxDisplay::GetFromWindow(frame);
        if (displayIndex == wxNOT_FOUND)
            displayIndex = 0;
        const wxRect area = wxDisplay(displayIndex).GetClientArea();
        frame->Move(area.x + (area.width - size.x) / 2, area.y + (area.height - size.y) / 2);
        frame->Show(true);
        SetTopWindow(frame);
    };
    if (fileToOpen.empty()) {
        frame = new PlexaraFrame();
        frame->ReopenLastSession();
        showCentred();
        frame->Update();
        ShowSplash();
        RegisterFileAssociation();

        EnsureFolder(templatesDir);
        EnsureFolder(modelsDir);
        SetExitOnFrameDelete(true);
        CheckForUpdates(false);
    } else {
        wxLogDebug("Fichier ouvert par double-clic : %s", fileToOpen);
        frame = new PlexaraFrame();
        showCentred();
        // The file opened is the model the person asked for: no empty one beside it.
        if (PlexaraCanvas* opened = frame->OpenFile(fileToOpen))
            frame->CloseUntouchedNewModels(opened);
    }
    // Once the window is up: the models a crash left unsaved.
    frame->CallAfter(&PlexaraFrame::OfferRecovery);
    return true;
}

int PlexaraApp::OnRun() {
    // An export, help, or a start that handed its file to the running program: no main loop.
    if (helpShown)
        return 0;
    if (!exportRequest.out.empty())
        return exportStatus;
    if (handedOver)
        return 0;
    return wxApp::OnRun();
}

int PlexaraApp::OnExit() {
    // No later start may hand a file to a program that is ending.
    instanceServer.reset();
    instanceChecker.reset();
    // No answer may arrive once the windows are gone.
    WebRequest::ShutDown();
    delete printSettings;
    printSettings = nullptr;
    delete pageSetupSettings;
    pageSetupSettings = nullptr;
    return wxApp::OnExit();
}

void PlexaraApp::EnsureFolder(const wxString& path) {
    if (wxFileName::DirExists(path))
        return;
    if (!wxFileName::Mkdir(path, 0777, wxPATH_MKDIR_FULL))
        wxMessageBox("Impossible de créer le dossier : " + path, "Erreur", wxOK | wxICON_ERROR);
}

wxBitmap MakeSplashBitmap(const wxString& version) {
    wxBitmap bitmap = Resources::SvgBitmap("splash.svg", wxSize(225, 223));
    if (!bitmap.IsOk())
        return bitmap;
    // Draw on a copy: the picture itself is shared by every caller.
    wxImage image = bitmap.ConvertToImage();
    wxBitmap splash(image);
    wxMemoryDC dc(splash);
    dc.SetTextForeground(wxColour(0x2F, 0x3B, 0x4C));
    dc.SetFont(wxFontInfo(17).Family(wxFONTFAMILY_SWISS).Bold());
    const wxString name = "PlexaraPro";
    wxSize extent = dc.GetTextExtent(name);
    dc.DrawText(name, (225 - extent.x) / 2, 158);
    dc.SetFont(wxFontInfo(8).Family(wxFONTFAMILY_SWISS));
    const wxString line = "version " + version;
    extent = dc.GetTextExtent(line);
    dc.DrawText(line, (225 - extent.x) / 2, 184);
    dc.SelectObject(wxNullBitmap);
    return splash;
}

void PlexaraApp::ShowSplash() {
    const wxBitmap splash = MakeSplashBitmap(currentVersion);
    if (!splash.IsOk())
        return;
    new wxSplashScreen(splash, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 2000, nullptr,
                       wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
}
