// Links and notes: the link and note dialogs for the last selected shape, breaking and erasing
// them, the note pop-up, and opening a link.

#include "canvas/NoteFrame.h"
#include "canvas/PlexaraCanvas.h"
#include "dialogs/LinkDlg.h"
#include "dialogs/NoteDlg.h"
#include "canvas/CanvasHost.h"
#include "services/ExternalOpen.h"
#include "services/TextClean.h"
#include "model/Shape.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace {

void CannotOpen() {
    wxMessageBox("Impossible d'ouvrir le fichier ", "Erreur", wxOK | wxICON_ERROR);
}

}  // namespace

// The last shape in the selection is the one the link and note commands act on; null when nothing
// is selected.
Shape* PlexaraCanvas::LastSelected() const {
    return selection.empty() ? nullptr : selection.back();
}

// The mouse test has no lower bound, so a mouse anywhere below the canvas still places the dialog
// at the mouse. Otherwise the shape's origin is turned from model coordinates into client pixels
// before it goes to the screen.
void PlexaraCanvas::PlaceDialog(wxDialog& dialog, const Shape* s) {
    // At the mouse when it is over the canvas (or below it), else at the shape.
    const wxPoint m = ScreenToClient(wxGetMousePosition());
    const wxSize client = GetClientSize();
    if (m.x >= 0 && m.x < client.x && m.y >= 0) {
        dialog.Move(ClientToScreen(m));
        return;
    }
    wxPoint origin = s->origin;
    LogicalToDevice(origin);
    dialog.Move(ClientToScreen(origin));
}

void PlexaraCanvas::AddLink() {
    Shape* s = LastSelected();
    // Clusters and titles take no link.
    if (!s || s->ObjName == "CLUSTER" || s->ObjName == "TITLE")
        return;
    LinkDlg dialog(this);
    dialog.fileName = s->fileName;
    dialog.url = s->URL;
    PlaceDialog(dialog, s);
    if (dialog.ShowModal() == wxID_OK) {
        // Each kind of link is kept apart: adding a web link leaves the file link alone.
        const bool web = dialog.linkType == 2;
        const wxString value = web ? dialog.url : dialog.fileName;
        // Only the chosen kind is compared, so OK on an unchanged value makes no edit and no undo
        // step.
        if ((web ? s->URL : s->fileName) != value)
            Edit([&] { (web ? s->URL : s->fileName) = value; });
    }
    ClearSelection();
    Refresh();
}

void PlexaraCanvas::BreakLink() {
    Shape* s = LastSelected();
    if (!s || (s->fileName.empty() && s->URL.empty()))
        return;
    const int answer = wxMessageBox(
        wxString::Format(
            "Do you really want to delete the following link of the selected shape?\n\n %s",
            !s->fileName.empty() ? s->fileName : s->URL),
        "Delete Link", wxYES_NO | wxICON_QUESTION, this);
    // The message names only the file link when both kinds are set, but a yes clears both. The
    // shape is deselected whatever the answer.
    if (answer == wxYES)
        Edit([&] {
            s->fileName.clear();
            s->URL.clear();
        });
    Deselect(s);
    Refresh();
}

void PlexaraCanvas::AddNote() {
    Shape* s = LastSelected();
    if (!s || s->ObjName == "TITLE")
        return;
    NoteDlg dialog(this);
    dialog.note = s->note;
    PlaceDialog(dialog, s);
    // The raw dialog text is compared, but the cleaned text is stored.
    if (dialog.ShowModal() == wxID_OK && dialog.note != s->note)
        Edit([&] { s->note = CleanText(dialog.note); });
    ClearSelection();
    Refresh();
}

void PlexaraCanvas::EraseNote() {
    Shape* s = LastSelected();
    if (!s || s->note.empty())
        return;
    const int answer = wxMessageBox(
        "Do you really want to delete the note or the commentary of the selected shape?\n\n",
        "Delete Note", wxYES_NO | wxICON_QUESTION, this);
    if (answer == wxYES)
        Edit([&] { s->note.clear(); });
    Deselect(s);
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// The note pop-up

void PlexaraCanvas::ShowNote(Shape* s, const wxPoint& screenPosition) {
    // Hovering the shape whose pop-up is already open keeps that pop-up rather than making a new
    // one.
    if (!s || IsNoteShown(s))
        return;
    // One pop-up at a time: the last one hovered.
    CloseNote();
    notePopup = new NoteFrame(this, s, screenPosition);
    notePopup->Show();
}

bool PlexaraCanvas::IsNoteShown(const Shape* s) const {
    return notePopup && notePopup->shape == s;
}

void PlexaraCanvas::CloseNote() {
    if (!notePopup)
        return;
    // The member is nulled before the frame goes, so IsNoteShown and a second CloseNote see no
    // pop-up meanwhile. The timer is stopped and the shape cleared before Destroy.
    NoteFrame* popup = notePopup;
    notePopup = nullptr;
    popup->timer.Stop();
    popup->shape = nullptr;
    popup->Destroy();
}

void PlexaraCanvas::EditNoteFromPopup() {
    if (!notePopup)
        return;
    Shape* s = notePopup->shape;
    CloseNote();
    // The dialog opens once the pop-up's own click is over: it is going away.
    CallAfter([this, s] {
        // By the time this runs, the shape may have left the model or text editing may have begun.
        // AddNote works on the last selected shape, hence the Select.
        if (!HoldsObject(s) || editingText)
            return;
        ClearSelection();
        Select(s);
        AddNote();
    });
}

// ---------------------------------------------------------------------------------------------
// Opening a link

void PlexaraCanvas::OpenLink(Shape* s) {
    if (!s)
        return;
    // A web address wins over a file name when a shape holds both.
    if (!s->URL.empty()) {
        if (!ExternalOpen::OpenWebAddress(s->URL))
            CannotOpen();
        return;
    }
    const wxString& path = s->fileName;
    if (path.empty())
        return;
    // The extension is read under both native and Windows path rules, so a path with backslashes
    // still counts as a model file on any platform. Without a host window it cannot be opened.
    if (wxFileName(path, wxPATH_NATIVE).GetExt().IsSameAs("pxm", false) ||
        wxFileName(path, wxPATH_WIN).GetExt().IsSameAs("pxm", false)) {
        if (!frame || !frame->OpenLinkedModel(path))
            CannotOpen();
        return;
    }
    // Other files are opened from this model's folder, or with no folder while the model is
    // unsaved.
    if (!ExternalOpen::OpenDocument(path,
                                    fileName.empty() ? wxString() : wxFileName(fileName).GetPath()))
        CannotOpen();
}
