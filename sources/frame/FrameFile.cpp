// File commands: new, open, open a template, save, save as, quitting, printing and page set-up.

#include "frame/PlexaraFrame.h"

#include "canvas/MyPrintout.h"
#include "canvas/PlexaraCanvas.h"
#include "dialogs/SaveModelDlg.h"
#include "commands/CommandIds.h"
#include "frame/ProgramContext.h"
#include "frame/Templates.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <memory>

namespace {

const char* const modelWildcard = "Plexara Model (*.pxm)|*.pxm";

// The running program's context; tests run the frame inside another application object.
ProgramContext* App() {
    return ProgramContext::Running();
}

wxString ModelsDir() {
    return App() ? App()->modelsDir : wxString();
}
wxString TemplatesDir() {
    return App() ? App()->templatesDir : wxString();
}

// Print dialog data for one print or preview: the application's settings, pages 1 to 10.
wxPrintDialogData PrintDialogData() {
    ProgramContext* app = App();
    wxPrintDialogData data(app && app->printSettings ? *app->printSettings : wxPrintData());
    data.SetMinPage(1);
    data.SetMaxPage(10);
    data.SetNoCopies(1);
    data.SetCollate(true);
    return data;
}

// A printout of the model keeping the margins of the page setup.
MyPrintout* NewPrintout(const wxString& title, PlexaraCanvas* canvas) {
    MyPrintout* printout = new MyPrintout(title, canvas);
    ProgramContext* app = App();
    if (app && app->pageSetupSettings)
        printout->SetMargins(*app->pageSetupSettings);
    return printout;
}

bool IsEmptyModel(const PlexaraCanvas* canvas) {
    return canvas->Shapes().empty() && canvas->Clusters().empty();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// New, open, open a template

void PlexaraFrame::OnNewCommand() {
    PlexaraCanvas* canvas = CreateCanvas();
    if (!canvas) {
        wxLogMessage("Failed creating new Canvas");
        return;
    }
    AddModelPage(canvas, NextModelCaption());
    canvas->SetMode(ID_SELECTION);
}

void PlexaraFrame::OnOpenCommand() {
    wxFileDialog dialog(this, "Open a Plexara Model", ModelsDir(), "", modelWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    const wxString path = dialog.GetPath();
    if (!wxFileExists(path)) {
        wxLogError("Fichier introuvable : %s", path);
        return;
    }
    OpenFile(path);
}

PlexaraCanvas* PlexaraFrame::OpenFile(const wxString& path) {
    // A model open already is shown, never opened twice: two tabs on one file would each
    // overwrite the other's work.
    if (PlexaraCanvas* open = ShowOpenModel(path))
        return open;
    PlexaraCanvas* canvas = CreateCanvas();
    if (!canvas)
        return nullptr;
    // A file that could not be read leaves an empty model without a name, so that saving it
    // asks where to and never replaces the unreadable file with nothing.
    if (canvas->LoadModel(path, true)) {
        canvas->SetFileName(path);
        AddToRecentFiles(path);
    } else {
        canvas->SetFileName(wxString());
    }
    AddModelPage(canvas, wxFileName(path).GetName());
    return canvas;
}

std::vector<wxString> LinkedModelPlaces(const wxString& path, const wxString& modelsFolder) {
    std::vector<wxString> places{path};
    // A link made on Windows names its folder with backslashes; only the name can help here.
    const wxFileName name(path, path.Contains("\\") ? wxPATH_WIN : wxPATH_NATIVE);
    if (!modelsFolder.empty() && !name.GetFullName().empty())
        places.push_back(modelsFolder + wxFILE_SEP_PATH + name.GetFullName());
    return places;
}

bool PlexaraFrame::OpenLinkedModel(const wxString& path) {
    for (const wxString& place : LinkedModelPlaces(path, ModelsDir()))
        if (ShowOpenModel(place))
            return true;
    PlexaraCanvas* canvas = CreateCanvas();
    if (!canvas)
        return false;
    wxString found;
    {
        wxLogNull quiet;
        for (const wxString& place : LinkedModelPlaces(path, ModelsDir()))
            if (wxFileName::FileExists(place) && canvas->LoadModel(place, false)) {
                found = place;
                break;
            }
    }
    if (found.empty()) {
        canvas->Destroy();
        return false;
    }
    canvas->SetFileName(found);
    AddModelPage(canvas, wxFileName(found).GetName());
    return true;
}

void PlexaraFrame::CloseUntouchedNewModels(PlexaraCanvas* keep) {
    for (size_t i = notebook->GetPageCount(); i-- > 0;) {
        auto* canvas = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(i));
        if (!canvas || canvas == keep || canvas->IsModified() || !canvas->FileName().empty() ||
            !canvas->Shapes().empty() || !canvas->Clusters().empty() || !canvas->Arrows().empty())
            continue;
        ForgetCanvas(canvas);
        notebook->DeletePage(i);
    }
}

void PlexaraFrame::OnOpenTemplate() {
    wxFileDialog dialog(this, "Open a Plexara Template", TemplatesDir(), "",
                        "Plexara Template(*.pxt)|*.pxt", wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    // The templates that ship sit beside the person's own.
    dialog.SetDirectory(TemplateDialogFolder(dialog, TemplatesDir()));
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    const wxString path = dialog.GetPath();
    PlexaraCanvas* canvas = CreateCanvas();
    if (!canvas)
        return;
    canvas->LoadModel(path, true);
    // A template is a starting point: Save asks for a new name and never overwrites it.
    canvas->SetFileName(wxString());
    AddModelPage(canvas, wxFileName(path).GetName());
}

// ---------------------------------------------------------------------------------------------
// Save, save as

bool PlexaraFrame::OnSave() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return false;
    if (canvas->FileName().empty())
        return OnSaveAs();
    // On failure the writer has told the person; the model stays modified under its old name.
    if (!canvas->SaveModel(canvas->FileName()))
        return false;
    ForgetRecoveryCopy(canvas);
    AddToRecentFiles(canvas->FileName());
    UpdateTabCaptions();
    return true;
}

bool PlexaraFrame::OnSaveAs() {
    // Typing ends before the dialog: what is saved is what the person saw.
    PlexaraCanvas* canvas = ModelForCommand();
    const wxString path = AskModelSavePath(this, ModelsDir());
    if (path.empty() || !canvas)
        return false;
    if (!canvas->SaveModel(path))
        return false;
    ForgetRecoveryCopy(canvas);
    // The tab and the title take the new name (the file may have been saved elsewhere on the
    // way: the model's own name is the one kept).
    AddToRecentFiles(canvas->FileName());
    UpdateTabCaptions();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Quitting

bool PlexaraFrame::AskToSaveAll() {
    if (!notebook)
        return true;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        PlexaraCanvas* canvas = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(i));
        if (!canvas)
            continue;
        canvas->EndTextEdit();
        if (!canvas->IsModified())
            continue;
        // Show the model the question is about.
        if (notebook->GetSelection() != static_cast<int>(i))
            notebook->SetSelection(i);
        if (!canvas->AskToSave())
            return false;
        ForgetRecoveryCopy(canvas);
    }
    return true;
}

void PlexaraFrame::Quit() {
    if (!AskToSaveAll())
        return;
    closeConfirmed = true;
    Close(true);
}

void PlexaraFrame::OnClose(wxCloseEvent& event) {
    if (!closeConfirmed && !AskToSaveAll() && event.CanVeto()) {
        event.Veto();
        return;
    }
    closeConfirmed = true;
    event.Skip();
}

// ---------------------------------------------------------------------------------------------
// Printing

void PlexaraFrame::OnPrint() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas) {
        wxMessageBox("No model to print", "Error", wxOK | wxICON_ERROR);
        return;
    }
    if (IsEmptyModel(canvas)) {
        wxMessageBox("Nothing to print !", "Error", wxOK | wxICON_ERROR);
        return;
    }
    PrintModel(NewPrintout("Plexara Model Print", canvas));
}

void PlexaraFrame::PrintModel(wxPrintout* printout) {
    std::unique_ptr<wxPrintout> owned(printout);
    // A copy: what is chosen in the print dialog is not kept for the next print.
    wxPrintDialogData data = PrintDialogData();
    wxPrinter printer(&data);
    if (!printer.Print(this, printout, true) && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        wxMessageBox("Erreur d'impression", "Erreur", wxOK | wxICON_ERROR);
}

void PlexaraFrame::OnPrintPreview() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas) {
        wxMessageBox("No canvas to preview", "Error", wxOK | wxICON_ERROR);
        return;
    }
    if (IsEmptyModel(canvas)) {
        wxMessageBox("Nothing to preview !", "Error", wxOK | wxICON_ERROR);
        return;
    }
    PreviewModel(canvas, NewPrintout("print preview", canvas),
                 NewPrintout("Printing Plexara model", canvas));
}

bool PlexaraFrame::PreviewModel(PlexaraCanvas* canvas, wxPrintout* preview, wxPrintout* printing) {
    wxPrintDialogData data = PrintDialogData();
    wxPrintPreview* printPreview = new wxPrintPreview(preview, printing, &data);
    if (!printPreview->IsOk()) {
        delete printPreview;
        wxMessageBox(
            "Failed to create print preview\nPerhaps your current printer is not set "
            "correctly?",
            "Error", wxOK | wxICON_ERROR);
        return false;
    }
    // The preview window takes the model window's size, shrunk to fit 1000 x 800.
    const wxSize client = canvas->GetClientSize();
    const int w = client.x, h = client.y;
    double f = 1.0;
    if (w > 1000 || h > 800)
        f = std::min(800.0 / h, 1000.0 / w);
    const wxSize size(static_cast<int>(w * f), static_cast<int>(h * f));

    wxPreviewFrame* frame =
        new wxPreviewFrame(printPreview, this, "Print Preview", wxDefaultPosition, wxDefaultSize,
                           wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame");
    // Sized after it is set up: setting it up lays the window out for its controls again.
    frame->InitializeWithModality(wxPreviewFrame_AppModal);
    frame->SetSize(size);
    frame->SetMinSize(size);
    frame->SetClientSize(size);
    frame->Layout();
    frame->Centre(wxBOTH);
    frame->Show(true);
    return true;
}

bool EditPageSetup(wxWindow* parent, wxPageSetupDialogData*& pageSetup, wxPrintData* print) {
    if (!pageSetup)
        pageSetup = new wxPageSetupDialogData();
    wxPageSetupDialog dialog(parent, pageSetup);
    const bool ok = dialog.ShowModal() == wxID_OK;
    if (ok)
        *pageSetup = dialog.GetPageSetupDialogData();
    if (print)
        *print = pageSetup->GetPrintData();
    return ok;
}

void PlexaraFrame::OnPageSetup() {
    if (ProgramContext* app = App()) {
        EditPageSetup(this, app->pageSetupSettings, app->printSettings);
        return;
    }
    // Without the program's application object there are no shared settings to keep.
    wxPageSetupDialogData* pageSetup = nullptr;
    EditPageSetup(this, pageSetup, nullptr);
    delete pageSetup;
}
