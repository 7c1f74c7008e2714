// Saving the canvas's model to its file and opening one in its place: the questions asked on
// the way (another tab on the file, a file changed on disk, a read-only file) and the errors
// shown. The file's text itself is made and read in model/ModelFile.cpp.

#include "canvas/PlexaraCanvas.h"

#include "canvas/CanvasHost.h"
#include "dialogs/SaveModelDlg.h"
#include "model/ModelFile.h"
#include "model/Shape.h"
#include "services/FileIdentity.h"
#include "services/SafeFile.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

std::string PlexaraCanvas::FileText(
    const std::vector<std::pair<wxString, wxString>>& extraHeader) const {
    return ModelFileText(model, StoredView{zoom, StoredViewStart()}, extraHeader);
}

bool PlexaraCanvas::KeepInsideCoordinateLimit() {
    const std::vector<std::pair<Shape*, wxPoint>> moves = MovesInsideCoordinateLimit(model);
    if (moves.empty())
        return false;
    Edit([&] {
        for (auto& [s, d] : moves)
            s->Move(d);
    });
    return true;
}

bool PlexaraCanvas::SaveModel(const wxString& path) {
    const wxString target = path.empty() ? fileName : path;
    // Two tabs on one file would each throw the other's work away at every save.
    if (frame && frame->FindOpenModel(target, this)) {
        wxMessageBox(wxString::Format("%s is open in another tab. Save this model under another "
                                      "name, or close that tab first.",
                                      wxFileName(target).GetFullName()),
                     "Save", wxOK | wxICON_WARNING);
        return false;
    }
    // Someone else (another program, a sync tool) wrote the file since this model was read or
    // saved: replacing it is the person's decision.
    if (!fileName.empty() && diskStamp.exists && FileIdentity::SameFile(target, fileName)) {
        const FileIdentity::Stamp now = FileIdentity::StampOf(target);
        if (now.exists && now != diskStamp) {
            wxMessageDialog question(
                frame ? frame->HostWindow() : this,
                wxString::Format("%s has changed on disk since it was opened or saved here.\n"
                                 "Overwrite it with this model?",
                                 wxFileName(target).GetFullName()),
                "File changed on disk", wxYES_NO | wxCANCEL | wxICON_WARNING);
            question.SetYesNoCancelLabels("Overwrite", "Save as...", "Cancel");
            switch (question.ShowModal()) {
                case wxID_YES: break;
                case wxID_NO: {
                    const wxString other = AskModelSavePath(this, wxFileName(target).GetPath());
                    return !other.empty() && SaveModel(other);
                }
                default: return false;
            }
        }
    }
    // Replacing a file its permissions protect is the person's decision, and a refusal is no
    // failure to report: the model just stays modified.
    if (SafeFile::IsReadOnly(target) &&
        wxMessageBox(
            wxString::Format("%s is read-only. Replace it?", wxFileName(target).GetFullName()),
            "Read-only file", wxYES_NO | wxICON_QUESTION) != wxYES)
        return false;
    // A shape reaching past the limit would read back clamped, a hexagon flattened.
    KeepInsideCoordinateLimit();
    const std::string text = FileText();
    // Never a file this program would refuse to open: the model stays modified instead.
    if (const wxString why = TooLargeToRead(text); !why.empty()) {
        wxMessageBox(wxString::Format("This model is too large to be saved: %s.", why), "Error",
                     wxOK | wxICON_ERROR);
        return false;
    }
    wxString error;
    if (!SafeFile::Write(target, text.data(), text.size(), &error)) {
        wxMessageBox(wxString::Format("Error saving : %s\n%s", target, error), "Error",
                     wxOK | wxICON_ERROR);
        return false;
    }
    fileName = target;
    diskStamp = FileIdentity::StampOf(target);
    FinishChange(Finish::Saved);
    return true;
}

bool PlexaraCanvas::LoadModel(const wxString& path, bool reportErrors, wxString* error) {
    // Taken before reading: a write landing while the file is read shows as a change later.
    const FileIdentity::Stamp stamp = FileIdentity::StampOf(path);
    // Read aside: a file that cannot be read leaves the open model as it was.
    Model read;
    StoredView view;
    switch (ReadModelFile(path, this, read, view)) {
        case ModelFileRead::CannotOpen:
            if (error)
                *error = "it cannot be opened";
            else if (reportErrors)
                wxMessageBox(wxString::Format("Error opening : %s", path), "Error",
                             wxOK | wxICON_ERROR);
            return false;
        case ModelFileRead::Unreadable:
            if (error)
                *error = "it is not a model that can be read";
            else
                wxMessageBox(wxString::Format("Error reading : %s", path), "Error",
                             wxOK | wxICON_ERROR);
            return false;
        case ModelFileRead::Read: break;
    }

    ClearModel();
    SetZoom(view.zoom);
    model.TakeContentsOf(read);
    if (frame)
        frame->SetSolidColor(model.SolidFill());
    ScrollToStoredViewStart(view.start);

    fileName = path;
    diskStamp = stamp;
    FinishChange(Finish::Opened);
    ShowZoomText();
    Refresh();
    return true;
}
