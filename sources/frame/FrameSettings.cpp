// A person's choices between runs: the defaults and keys read at start, written at exit and
// after the preferences or AI dialogs, and the preferences dialog itself; the recent files and
// the models of the last session.

#include "frame/PlexaraFrame.h"

#include "canvas/PlexaraCanvas.h"
#include "dialogs/ParamDlg.h"
#include "commands/CommandIds.h"
#include "services/SettingsManager.h"

#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>

#include <algorithm>

namespace {

const char* const kKeyNames[] = {"gptapikey", "claudeapikey", "geminiapikey", "mistralapikey"};

// The groups of the settings file that hold the recent files and the last session's files,
// one entry a file: file1, file2...
const char* const kRecentGroup = "/RecentFiles";
const char* const kSessionGroup = "/Session";

constexpr size_t kRecentCount = 10;

// Runs `work` with `config` in `group`, and puts the path back.
template <typename Work>
void InGroup(wxConfigBase& config, const wxString& group, Work&& work) {
    const wxString before = config.GetPath();
    config.SetPath(group);
    work();
    config.SetPath(before.empty() ? wxString("/") : before);
}

}  // namespace

void PlexaraFrame::SetSettings(std::unique_ptr<SettingsManager> manager) {
    settings = std::move(manager);
}

void PlexaraFrame::LoadSettings() {
    if (!settings)
        settings = std::make_unique<SettingsManager>();
    SettingsManager& s = *settings;
    preferences.newObjects.fill = s.ReadColour("shapefillcolor", Defaults::ShapeFill());
    preferences.newObjects.clusterFill = s.ReadColour("clusterfillcolor", Defaults::ClusterFill());
    preferences.newObjects.text = s.ReadColour("textcolor", Defaults::Text());
    preferences.line = s.ReadColour("linecolor", Defaults::Line());
    // What a hand-edited file holds outside what the controls allow reads as the default.
    preferences.newObjects.clusterShape =
        s.ReadChoice("clustershape", Defaults::kClusterShape, {2, 3, 4});
    preferences.newObjects.fontSize = s.ReadInt("shapefontsize", Defaults::kShapeFontSize, 0, 100);
    preferences.newObjects.clusterFontSize =
        s.ReadInt("clusterfontsize", Defaults::kClusterFontSize, 0, 100);
    preferences.newObjects.titleFontSize =
        s.ReadInt("titlefontsize", Defaults::kTitleFontSize, 0, 100);
    preferences.newObjects.numberFontSize =
        s.ReadInt("numberfontsize", Defaults::kNumberFontSize, 0, 100);
    preferences.lineWidth = s.ReadChoice("linewidth", Defaults::kLineWidth, {1, 2, 5, 10});
    undoDepth = s.ReadInt("undodepth", Defaults::kUndoDepth, 1, Defaults::kMaxUndoDepth);
    reopenSession = s.ReadChoice("reopensession", 0, {0, 1}) == 1;
    wheelScrolls = s.ReadChoice("wheelscrolls", 0, {0, 1}) == 1;
    if (!fileHistory) {
        fileHistory = std::make_unique<wxFileHistoryBase>(kRecentCount, ID_RECENT_FIRST);
        // The same label however an entry came: two models of one name stay apart.
        fileHistory->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    }
    InGroup(*s.config, kRecentGroup, [&] { fileHistory->Load(*s.config); });
    ApplyUndoDepth();
    wxString* keys[] = {&gptApiKey, &claudeApiKey, &geminiApiKey, &mistralApiKey};
    for (size_t i = 0; i < 4; ++i)
        *keys[i] = s.LoadApiKey(kKeyNames[i]);
}

void PlexaraFrame::SaveSettings() {
    if (!settings)
        settings = std::make_unique<SettingsManager>();
    SettingsManager& s = *settings;
    s.WriteColour("shapefillcolor", preferences.newObjects.fill);
    s.WriteColour("clusterfillcolor", preferences.newObjects.clusterFill);
    s.WriteColour("textcolor", preferences.newObjects.text);
    // The colour of new lines is a default like the others: chosen once, kept.
    s.WriteColour("linecolor", preferences.line);
    s.config->Write("clustershape", static_cast<long>(preferences.newObjects.clusterShape));
    s.config->Write("shapefontsize", static_cast<long>(preferences.newObjects.fontSize));
    s.config->Write("clusterfontsize", static_cast<long>(preferences.newObjects.clusterFontSize));
    s.config->Write("titlefontsize", static_cast<long>(preferences.newObjects.titleFontSize));
    s.config->Write("numberfontsize", static_cast<long>(preferences.newObjects.numberFontSize));
    // The line width chosen on the ribbon is a default like the others: people expect it back.
    s.config->Write("linewidth", static_cast<long>(preferences.lineWidth));
    s.config->Write("undodepth", static_cast<long>(undoDepth));
    s.config->Write("reopensession", reopenSession ? 1L : 0L);
    s.config->Write("wheelscrolls", wheelScrolls ? 1L : 0L);
    if (fileHistory)
        InGroup(*s.config, kRecentGroup, [&] { fileHistory->Save(*s.config); });
    // The models open now are the last session's when the program next starts.
    s.config->DeleteGroup(kSessionGroup);
    const std::vector<wxString> session = OpenModelFiles();
    InGroup(*s.config, kSessionGroup, [&] {
        for (size_t i = 0; i < session.size(); ++i)
            s.config->Write(wxString::Format("file%zu", i + 1), session[i]);
    });
    const wxString keys[] = {gptApiKey, claudeApiKey, geminiApiKey, mistralApiKey};
    bool kept = true;
    for (size_t i = 0; i < 4; ++i)
        kept = s.SaveApiKey(kKeyNames[i], keys[i]) && kept;
    s.config->Flush();
    // Said once a run, and only when there is a key to lose.
    const bool anyKey =
        std::any_of(std::begin(keys), std::end(keys), [](const wxString& k) { return !k.empty(); });
    if (!kept && anyKey && !keysNotKeptTold) {
        keysNotKeptTold = true;
        wxLogError(
            "Your AI keys cannot be kept: no secret store (such as GNOME Keyring) answers. "
            "They will have to be entered again at the next start.");
    }
}

void PlexaraFrame::OnPreferences() {
    ParamDlg dialog(this);
    dialog.shapeColour = preferences.newObjects.fill;
    dialog.textColour = preferences.newObjects.text;
    dialog.clusterColour = preferences.newObjects.clusterFill;
    dialog.lineColour = preferences.line;
    dialog.clusterShape = preferences.newObjects.clusterShape;
    dialog.shapeSpin->SetValue(preferences.newObjects.fontSize);
    dialog.clusterSpin->SetValue(preferences.newObjects.clusterFontSize);
    dialog.titleSpin->SetValue(preferences.newObjects.titleFontSize);
    dialog.numberSpin->SetValue(preferences.newObjects.numberFontSize);
    dialog.undoSpin->SetValue(undoDepth);
    dialog.reopenCheck->SetValue(reopenSession);
    dialog.wheelCheck->SetValue(wheelScrolls);
    dialog.TransferDataToWindow();
    if (dialog.ShowModal() != wxID_OK)
        return;
    preferences.newObjects.fill = dialog.shapeColour;
    preferences.newObjects.text = dialog.textColour;
    preferences.newObjects.clusterFill = dialog.clusterColour;
    preferences.line = dialog.lineColour;
    preferences.newObjects.clusterShape = dialog.clusterShape;
    preferences.newObjects.fontSize = dialog.shapeSpin->GetValue();
    preferences.newObjects.clusterFontSize = dialog.clusterSpin->GetValue();
    preferences.newObjects.titleFontSize = dialog.titleSpin->GetValue();
    preferences.newObjects.numberFontSize = dialog.numberSpin->GetValue();
    undoDepth = std::clamp(dialog.undoSpin->GetValue(), 1, Defaults::kMaxUndoDepth);
    reopenSession = dialog.reopenCheck->GetValue();
    wheelScrolls = dialog.wheelCheck->GetValue();
    ApplyUndoDepth();
    SaveSettings();
    // The model shown takes the new sizes for what is made next; the rest waits for new models.
    if (PlexaraCanvas* canvas = ModelForCommand()) {
        ModelDefaults defaults = canvas->GetModel().NewObjects();
        defaults.fontSize = preferences.newObjects.fontSize;
        defaults.clusterFontSize = preferences.newObjects.clusterFontSize;
        defaults.titleFontSize = preferences.newObjects.titleFontSize;
        defaults.clusterShape = preferences.newObjects.clusterShape;
        canvas->GetModel().SetNewObjects(defaults);
    }
}

// ---------------------------------------------------------------------------------------------
// Recent files, the last session, the undo depth

void PlexaraFrame::AddToRecentFiles(const wxString& path) {
    if (!fileHistory || path.empty())
        return;
    fileHistory->AddFileToHistory(wxFileName(path).GetAbsolutePath());
    // Kept at once: a program that dies still leaves the list behind.
    if (!settings)
        settings = std::make_unique<SettingsManager>();
    InGroup(*settings->config, kRecentGroup, [&] { fileHistory->Save(*settings->config); });
    settings->config->Flush();
}

void PlexaraFrame::OpenRecentFile(size_t index) {
    if (!fileHistory || index >= fileHistory->GetCount())
        return;
    const wxString path = fileHistory->GetHistoryFile(index);
    if (!wxFileName::FileExists(path)) {
        fileHistory->RemoveFileFromHistory(index);
        if (settings) {
            InGroup(*settings->config, kRecentGroup, [&] { fileHistory->Save(*settings->config); });
            settings->config->Flush();
        }
        wxMessageBox(wxString::Format("%s no longer exists.\nIt has been removed from the recent "
                                      "files.",
                                      path),
                     "Open recent", wxOK | wxICON_INFORMATION, this);
        return;
    }
    OpenFile(path);
}

void PlexaraFrame::ApplyUndoDepth() {
    if (!notebook)
        return;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        if (auto* canvas = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(i)))
            canvas->SetUndoDepth(static_cast<size_t>(undoDepth));
}

std::vector<wxString> PlexaraFrame::OpenModelFiles() const {
    std::vector<wxString> files;
    if (!notebook)
        return files;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        if (auto* canvas = dynamic_cast<PlexaraCanvas*>(notebook->GetPage(i)))
            if (!canvas->FileName().empty())
                files.push_back(wxFileName(canvas->FileName()).GetAbsolutePath());
    return files;
}

std::vector<wxString> PlexaraFrame::LastSession() const {
    std::vector<wxString> files;
    if (!settings)
        return files;
    wxConfigBase& config = *settings->config;
    InGroup(config, kSessionGroup, [&] {
        wxString path;
        for (size_t i = 1; config.Read(wxString::Format("file%zu", i), &path) && !path.empty(); ++i)
            files.push_back(path);
    });
    return files;
}

void PlexaraFrame::ReopenLastSession() {
    if (!reopenSession)
        return;
    PlexaraCanvas* first = nullptr;
    for (const wxString& path : LastSession()) {
        // A model that is gone since is simply not there again.
        if (!wxFileName::FileExists(path))
            continue;
        PlexaraCanvas* opened = OpenFile(path);
        if (!first)
            first = opened;
    }
    if (!first)
        return;
    // The session's models replace the empty model a start makes, and the first one shows.
    CloseUntouchedNewModels(first);
    const int index = notebook->GetPageIndex(first);
    if (index != wxNOT_FOUND)
        notebook->SetSelection(index);
}
