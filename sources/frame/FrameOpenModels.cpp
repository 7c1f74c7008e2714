// One tab per model file: finding the tab that holds a file, the names the tabs show (unsaved
// marker, no two alike), and noticing a model's file changed on disk by someone else.

#include "frame/PlexaraFrame.h"

#include "canvas/PlexaraCanvas.h"
#include "services/FileIdentity.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include <map>

PlexaraCanvas* PlexaraFrame::FindOpenModel(const wxString& path,
                                           const PlexaraCanvas* except) const {
    if (!notebook || path.empty())
        return nullptr;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        auto* canvas = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(i));
        if (canvas && canvas != except && FileIdentity::SameFile(canvas->FileName(), path))
            return canvas;
    }
    return nullptr;
}

PlexaraCanvas* PlexaraFrame::ShowOpenModel(const wxString& path) {
    PlexaraCanvas* canvas = FindOpenModel(path);
    if (!canvas)
        return nullptr;
    const int index = notebook->GetPageIndex(canvas);
    if (index != wxNOT_FOUND && notebook->GetSelection() != index)
        notebook->SetSelection(index);
    return canvas;
}

wxString PlexaraFrame::ModelName(const PlexaraCanvas* canvas) {
    if (!canvas)
        return wxString();
    return canvas->FileName().empty() ? canvas->Caption()
                                      : wxFileName(canvas->FileName()).GetName();
}

wxString PlexaraFrame::UniqueCaption(const wxString& caption) const {
    auto taken = [this](const wxString& name) {
        for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i)
            if (ModelName(dynamic_cast<PlexaraCanvas*>(notebook->GetPage(i))) == name)
                return true;
        return false;
    };
    if (!taken(caption))
        return caption;
    for (int n = 2;; ++n) {
        const wxString numbered = wxString::Format("%s %d", caption, n);
        if (!taken(numbered))
            return numbered;
    }
}

std::vector<wxString> PlexaraFrame::TabCaptions() const {
    std::vector<wxString> names;
    std::vector<PlexaraCanvas*> canvases;
    for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i) {
        auto* canvas = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(i));
        canvases.push_back(canvas);
        names.push_back(canvas ? ModelName(canvas) : notebook->GetPageText(i));
    }
    // Two files of the same name in different folders: each says its folder.
    std::map<wxString, int> count;
    for (const wxString& name : names)
        ++count[name];
    for (size_t i = 0; i < names.size(); ++i)
        if (count[names[i]] > 1 && canvases[i] && !canvases[i]->FileName().empty())
            names[i] += " (" + wxFileName(canvases[i]->FileName()).GetDirs().Last() + ")";
    // Whatever still reads alike is numbered in tab order.
    std::map<wxString, int> seen;
    for (wxString& name : names) {
        const int n = ++seen[name];
        if (n > 1)
            name += wxString::Format(" (%d)", n);
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (canvases[i] && canvases[i]->IsModified())
            names[i] = "*" + names[i];
    return names;
}

void PlexaraFrame::UpdateTabCaptions() {
    if (!notebook)
        return;
    const std::vector<wxString> names = TabCaptions();
    for (size_t i = 0; i < names.size(); ++i)
        if (notebook->GetPageText(i) != names[i])
            notebook->SetPageText(i, names[i]);
}

bool PlexaraFrame::OfferReload(PlexaraCanvas* canvas) {
    // Unsaved edits are never thrown away for the file's version: saving asks about it instead.
    if (!canvas || askingReload || canvas->IsModified() || canvas->FileName().empty() ||
        !canvas->DiskStamp().exists)
        return false;
    const FileIdentity::Stamp now = FileIdentity::StampOf(canvas->FileName());
    if (!now.exists || now == canvas->DiskStamp() || now == canvas->ReloadDeclined())
        return false;
    askingReload = true;
    const int answer = wxMessageBox(wxString::Format("%s has changed on disk.\nReload it?",
                                                     wxFileName(canvas->FileName()).GetFullName()),
                                    "File changed on disk", wxYES_NO | wxICON_QUESTION, this);
    askingReload = false;
    if (answer != wxYES) {
        // Asked once for this version of the file.
        canvas->DeclineReload(now);
        return false;
    }
    const wxString path = canvas->FileName();
    if (!canvas->LoadModel(path, true))
        return false;
    // What could be undone belonged to the version on screen before.
    canvas->ForgetHistory();
    return true;
}

void PlexaraFrame::OnActivateCheckFiles(wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive())
        CallAfter([this] { OfferReload(SelectedCanvas()); });
}
