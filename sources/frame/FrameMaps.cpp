// File › Import and File › Export for OPML outlines, Markdown lists and mind maps, and the
// templates: those that ship and "Save as template".

#include "frame/PlexaraFrame.h"

#include "canvas/MapFiles.h"
#include "model/ModelFile.h"
#include "canvas/PlexaraCanvas.h"
#include "dialogs/SaveFileDlg.h"
#include "frame/ProgramContext.h"
#include "frame/Templates.h"
#include "services/SafeFile.h"

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

namespace {

const char* const kImportWildcard =
    "Maps (*.opml;*.md;*.markdown;*.mm)|*.opml;*.md;*.markdown;*.mm|OPML (*.opml)|*.opml|"
    "Markdown (*.md)|*.md;*.markdown|Mind map (*.mm)|*.mm";
const char* const kExportWildcard =
    "OPML (*.opml)|*.opml|Markdown (*.md)|*.md|Mind map (*.mm)|*.mm";

bool HoldsTemplate(const wxString& folder) {
    if (folder.empty() || !wxDirExists(folder))
        return false;
    wxDir dir(folder);
    wxString name;
    return dir.IsOpened() && dir.GetFirst(&name, "*.pxt", wxDIR_FILES);
}

}  // namespace

wxString ShippedTemplatesFolder() {
    const wxString installed = wxString::FromUTF8(PLEXARA_INSTALLED_RESOURCES) + "/templates";
    const wxString prefix = wxString::FromUTF8(PLEXARA_INSTALL_PREFIX) + "/";
    const wxString exe = wxStandardPaths::Get().GetExecutablePath();
    // An installed program uses its installed templates; one run from its build folder, the
    // sources'.
    if (exe.StartsWith(prefix) && wxDirExists(installed))
        return installed;
    const wxString source = wxString::FromUTF8(PLEXARA_SOURCE_RESOURCES) + "/templates";
    return wxDirExists(source) ? source : installed;
}

wxString TemplateDialogFolder(wxFileDialog& dialog, const wxString& ownFolder) {
    const wxString shipped = ShippedTemplatesFolder();
    if (wxDirExists(shipped))
        dialog.AddShortcut(shipped);
    if (!ownFolder.empty() && wxDirExists(ownFolder))
        dialog.AddShortcut(ownFolder);
    return HoldsTemplate(ownFolder) || !wxDirExists(shipped) ? ownFolder : shipped;
}

void PlexaraFrame::OnImportMap() {
    wxFileDialog dialog(this, "Import a map", "", "", kImportWildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    const wxString path = dialog.GetPath();
    // Read first: a file that is not a map changes nothing and opens no page.
    Outline outline;
    MapFormat format;
    wxString error;
    if (!ReadMapFile(path, outline, format, error)) {
        wxMessageBox(
            wxString::Format("Cannot import %s.\n%s", wxFileName(path).GetFullName(), error),
            "Import", wxOK | wxICON_ERROR, this);
        return;
    }
    PlexaraCanvas* canvas = ModelForCommand();
    bool intoNew = canvas == nullptr;
    if (canvas) {
        wxMessageDialog where(
            this, "Add the imported ideas to the current model, or make a new model of them?",
            "Import", wxYES_NO | wxCANCEL | wxICON_QUESTION);
        where.SetYesNoCancelLabels("Current model", "New model", "Cancel");
        const int answer = where.ShowModal();
        if (answer == wxID_CANCEL)
            return;
        intoNew = answer == wxID_NO;
    }
    if (intoNew) {
        canvas = CreateCanvas();
        if (!canvas)
            return;
        AddModelPage(canvas, wxFileName(path).GetName());
    }
    AddOutlineToModel(*canvas, outline, format);
}

void PlexaraFrame::OnExportMap() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    if (canvas->Shapes().empty() && canvas->Clusters().empty()) {
        wxMessageBox("Nothing to write", "Error", wxOK | wxICON_ERROR, this);
        return;
    }
    // The extension typed chooses the format; a name without one is written as OPML.
    const wxString path =
        AskSavePath(this, "Export the current model", "", kExportWildcard, "opml");
    if (path.empty())
        return;
    wxString error;
    if (!ExportMapFile(*canvas, path, error))
        wxMessageBox(
            wxString::Format("Cannot export %s.\n%s", wxFileName(path).GetFullName(), error),
            "Export", wxOK | wxICON_ERROR, this);
}

void PlexaraFrame::OnSaveTemplate() {
    PlexaraCanvas* canvas = ModelForCommand();
    if (!canvas)
        return;
    ProgramContext* app = ProgramContext::Running();
    const wxString folder = app ? app->templatesDir : wxString();
    const wxString path = AskSavePath(this, "Save the current model as a template", folder,
                                      "Plexara Template(*.pxt)|*.pxt", "pxt");
    if (path.empty())
        return;
    // A copy of the model, which keeps its own name and its unsaved mark.
    const std::string text = canvas->FileText();
    // Never a template the program could not open again.
    wxString error = TooLargeToRead(text);
    if (!error.empty() || !SafeFile::Write(path, text.data(), text.size(), &error))
        wxMessageBox(wxString::Format("Error saving : %s\n%s", path, error), "Error",
                     wxOK | wxICON_ERROR, this);
}
