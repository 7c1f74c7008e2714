// Recovery copies: while a model has unsaved changes, a copy of it waits in the recovery folder,
// so that a crash or a kill loses at most the last moments of work; the next start offers it.
//
// A timer looks at every model's revision. Once a modified model has stayed the same for the
// delay (or at once when the window loses the focus), it is turned into the text of a model file
// here, on the GUI thread, which takes a few tens of milliseconds for a large model; the store
// writes the file on its own thread.

#include "frame/PlexaraFrame.h"

#include "model/ModelFile.h"
#include "canvas/PlexaraCanvas.h"
#include "dialogs/RecoveryDlg.h"
#include "services/RecoveryStore.h"
#include "services/SettingsManager.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/time.h>

#include <algorithm>
#include <ctime>

namespace {

long long NowMs() {
    return wxGetLocalTimeMillis().GetValue();
}

// "model.pxm  (/home/me/models)  15/12/2026 23:10:04", or for a model never saved its page's
// name.
wxString RecoveryLine(const RecoveryStore::Copy& copy) {
    wxString name = copy.caption + " (never saved)";
    if (!copy.fileName.empty()) {
        const wxFileName file(copy.fileName);
        name = file.GetFullName() + "  (" + file.GetPath() + ")";
    }
    return name + "    " + wxDateTime(copy.time).Format("%Y-%m-%d %H:%M:%S");
}

wxString CopyName(const RecoveryStore::Copy& copy) {
    if (!copy.fileName.empty())
        return wxFileName(copy.fileName).GetFullName();
    return copy.caption.empty() ? wxFileName(copy.path).GetFullName() : copy.caption;
}

}  // namespace

void PlexaraFrame::SetRecoveryStore(std::unique_ptr<RecoveryStore> store) {
    recovery = std::move(store);
}

void PlexaraFrame::StartRecovery() {
    recovery = std::make_unique<RecoveryStore>();
    if (settings)
        recoveryDelayMs = settings->ReadInt("recoverydelay", 30, 1, 3600) * 1000;
    recoveryTimer.SetOwner(this, wxWindow::NewControlId());
    Bind(wxEVT_TIMER, &PlexaraFrame::OnRecoveryTimer, this, recoveryTimer.GetId());
    Bind(wxEVT_ACTIVATE, &PlexaraFrame::OnRecoveryActivate, this);
    // Looked at often enough that a copy is never much later than the delay.
    recoveryTimer.Start(static_cast<int>(std::clamp(recoveryDelayMs / 4, 20L, 1000L)));
}

void PlexaraFrame::OnRecoveryTimer(wxTimerEvent&) {
    // A shorter delay set after the start (tests) needs a quicker look.
    const int interval = static_cast<int>(std::clamp(recoveryDelayMs / 4, 20L, 1000L));
    if (recoveryTimer.GetInterval() != interval)
        recoveryTimer.Start(interval);
    UpdateRecovery(false);
    if (!recovery)
        return;
    const wxString error = recovery->TakeError();
    if (!error.empty() && error != recoveryErrorShown) {
        recoveryErrorShown = error;
        SetStatusText("Recovery copy not written: " + error, 0);
    }
    // Editing on without protection is the person's choice to make: told once when copies stop
    // being written, and once when they are written again. The timer goes on meanwhile.
    if (recoveryMessageOpen)
        return;
    const bool failing = recovery->Failing();
    if (failing == recoveryWarned)
        return;
    recoveryWarned = failing;
    recoveryMessageOpen = true;
    if (failing)
        wxMessageBox("Recovery copies cannot be written:\n" +
                         (error.empty() ? recoveryErrorShown : error) +
                         "\n\nUnsaved work will not survive a crash. Save often.",
                     "Recovery copies", wxOK | wxICON_WARNING, this);
    else
        wxMessageBox("Recovery copies are written again.", "Recovery copies",
                     wxOK | wxICON_INFORMATION, this);
    recoveryMessageOpen = false;
}

void PlexaraFrame::OnRecoveryActivate(wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive())
        UpdateRecovery(true);
}

void PlexaraFrame::UpdateRecovery(bool now) {
    if (!recovery || !notebook)
        return;
    // Models closed since the last look, by whatever way: their copies go.
    for (auto it = recoveryEntries.begin(); it != recoveryEntries.end();) {
        if (it->canvas) {
            ++it;
            continue;
        }
        if (it->hasCopy)
            recovery->Remove(it->id);
        it = recoveryEntries.erase(it);
    }
    const long long t = NowMs();
    for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
        auto* canvas = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(i));
        if (!canvas)
            continue;
        auto entry = std::find_if(recoveryEntries.begin(), recoveryEntries.end(),
                                  [canvas](const RecoveryEntry& e) { return e.canvas == canvas; });
        if (entry == recoveryEntries.end()) {
            RecoveryEntry e;
            e.canvas = canvas;
            e.id = recoveryNextId++;
            e.revision = canvas->Revision();
            e.changedAt = t;
            recoveryEntries.push_back(e);
            entry = recoveryEntries.end() - 1;
        }
        if (entry->revision != canvas->Revision()) {
            entry->revision = canvas->Revision();
            entry->changedAt = t;
        }
        if (!canvas->IsModified()) {
            if (entry->hasCopy)
                recovery->Remove(entry->id);
            entry->hasCopy = false;
            continue;
        }
        if (entry->hasCopy && entry->written == canvas->Revision())
            continue;
        // A drag still going on is not yet a change of the model, and a shape whose text is
        // being typed shows none meanwhile: its copy would lose the text.
        if (canvas->IsEditing() || canvas->editingText)
            continue;
        if (now || t - entry->changedAt >= recoveryDelayMs)
            WriteRecoveryCopy(canvas, *entry);
    }
}

void PlexaraFrame::WriteRecoveryCopy(PlexaraCanvas* canvas, RecoveryEntry& entry) {
    const int index = notebook->GetPageIndex(canvas);
    // The model's own name: the tab's text also carries the unsaved marker.
    const wxString caption = index == wxNOT_FOUND ? wxString() : ModelName(canvas);
    std::string text = canvas->FileText(
        {{RecoveryStore::kFileAttribute, canvas->FileName()},
         {RecoveryStore::kCaptionAttribute, caption},
         {RecoveryStore::kTimeAttribute,
          wxString::Format("%lld", static_cast<long long>(std::time(nullptr)))}});
    // A copy the reader would refuse could not bring anything back; an older copy, if there is
    // one, is better than none. Not tried again until the model changes.
    if (const wxString why = TooLargeToRead(text); !why.empty()) {
        SetStatusText("Recovery copy not written: the model is too large: " + why, 0);
        entry.hasCopy = true;
        entry.written = canvas->Revision();
        return;
    }
    recovery->Write(entry.id, std::move(text));
    entry.hasCopy = true;
    entry.written = canvas->Revision();
}

void PlexaraFrame::ForgetRecoveryCopy(PlexaraCanvas* canvas) {
    if (!recovery)
        return;
    for (RecoveryEntry& e : recoveryEntries)
        if (e.canvas == canvas && e.hasCopy) {
            recovery->Remove(e.id);
            e.hasCopy = false;
        }
}

void PlexaraFrame::OfferRecovery() {
    if (!recovery)
        return;
    std::vector<RecoveryStore::Copy> copies = recovery->Orphans();
    std::vector<RecoveryStore::Copy> whole;
    wxString damaged;
    for (const RecoveryStore::Copy& copy : copies) {
        if (!copy.damaged) {
            whole.push_back(copy);
            continue;
        }
        damaged += "\n" + CopyName(copy);
        recovery->RemoveFile(copy.path);
    }
    if (!damaged.empty())
        wxMessageBox(
            "These recovery copies are damaged and cannot be reopened; they were "
            "skipped and removed:" +
                damaged,
            "Recover models", wxOK | wxICON_WARNING, this);
    if (whole.empty()) {
        recovery->ReleaseOrphans();
        return;
    }

    std::vector<wxString> lines;
    for (const RecoveryStore::Copy& copy : whole)
        lines.push_back(RecoveryLine(copy));
    RecoveryDlg dialog(this, lines);
    if (dialog.ShowModal() != wxID_OK || dialog.chosen.size() != whole.size()) {
        // Kept for the next start.
        recovery->ReleaseOrphans();
        return;
    }
    std::vector<PlexaraCanvas*> reopened;
    std::vector<wxString> done;
    wxString kept, unnamed, changed;
    for (size_t i = 0; i < whole.size(); ++i) {
        const RecoveryStore::Copy& copy = whole[i];
        if (!dialog.chosen[i]) {
            recovery->RemoveFile(copy.path);
            continue;
        }
        PlexaraCanvas* canvas = CreateCanvas();
        if (!canvas)
            continue;
        // The reader has said what is wrong when it fails; the copy stays for another try (or
        // for the person to discard).
        if (!canvas->LoadModel(copy.path, true)) {
            canvas->Destroy();
            kept += "\n" + CopyName(copy);
            continue;
        }
        // A copy names any file it likes: the model takes back only a name that a save may
        // replace, and otherwise opens unnamed.
        wxString fileName = copy.fileName;
        if (!fileName.empty() && !RecoveryStore::CanKeepFileName(fileName)) {
            unnamed += "\n" + fileName;
            fileName.clear();
        }
        if (!fileName.empty() && wxFileName::FileExists(fileName) &&
            wxFileName(fileName).GetModificationTime().GetTicks() > copy.time)
            changed += "\n" + fileName;
        // The model as it was before the crash: under its own name, with its changes unsaved.
        // It takes the place of the same file opened unchanged (by the last session).
        for (size_t p = notebook->GetPageCount(); !fileName.empty() && p-- > 0;) {
            auto* same = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(p));
            if (same && !same->IsModified() && FileIdentity::SameFile(same->FileName(), fileName)) {
                ForgetCanvas(same);
                notebook->DeletePage(p);
            }
        }
        canvas->SetFileName(fileName);
        // The file as it is now is what saving the recovered model replaces knowingly.
        canvas->SetDiskStamp(FileIdentity::StampOf(fileName));
        canvas->MarkRecovered();
        AddModelPage(canvas,
                     fileName.empty() ? copy.caption : wxFileName(fileName).GetName());
        // Its own name back: the untouched new model it may share it with is closed below.
        if (fileName.empty())
            canvas->SetCaption(copy.caption);
        reopened.push_back(canvas);
        done.push_back(copy.path);
    }
    // This program's own copies first, then the old ones go: a crash in between loses nothing.
    UpdateRecovery(true);
    for (const wxString& path : done)
        recovery->RemoveFile(path);
    if (!reopened.empty())
        CloseUntouchedNewModels(reopened.front());
    recovery->ReleaseOrphans();
    wxString notes;
    if (!kept.empty())
        notes +=
            "These recovery copies could not be reopened; they are kept and offered again "
            "at the next start:" +
            kept + "\n\n";
    if (!unnamed.empty())
        notes +=
            "These models were reopened without a file name, since their file is not a "
            "model file in a folder you can write:" +
            unnamed + "\n\n";
    if (!changed.empty())
        notes +=
            "These files changed after their recovery copy was made; saving the recovered "
            "model replaces those changes:" +
            changed + "\n\n";
    if (!notes.empty())
        wxMessageBox(notes.Trim(), "Recover models", wxOK | wxICON_WARNING, this);
}
