// A person's choices between runs: the defaults and keys read at start, written at exit and
// after the preferences or AI dialogs, and the preferences dialog itself.

#include "frame/PlexaraFrame.h"

#include "canvas/PlexaraCanvas.h"
#include "dialogs/ParamDlg.h"
#include "services/SettingsManager.h"

#include <wx/config.h>
#include <wx/log.h>
#include <wx/spinctrl.h>

namespace {

const char* const kKeyNames[] = {"gptapikey", "claudeapikey", "geminiapikey", "mistralapikey"};

}  // namespace

void PlexaraFrame::LoadSettings() {
    if (!settings)
        settings = std::make_unique<SettingsManager>();
    SettingsManager& s = *settings;
    shapeFillColour = s.ReadColour("shapefillcolor", wxColour(0, 255, 255));
    clusterFillColour = s.ReadColour("clusterfillcolor", wxColour(147, 112, 219));
    textColour = s.ReadColour("textcolor", wxColour(0, 0, 0));
    // What a hand-edited file holds outside what the controls allow reads as the default.
    clusterShape = s.ReadChoice("clustershape", 2, {2, 3, 4});
    shapeFontSize = s.ReadInt("shapefontsize", 12, 0, 100);
    clusterFontSize = s.ReadInt("clusterfontsize", 16, 0, 100);
    titleFontSize = s.ReadInt("titlefontsize", 18, 0, 100);
    numberFontSize = s.ReadInt("numberfontsize", 12, 0, 100);
    lineWidth = s.ReadChoice("linewidth", 2, {1, 2, 5, 10});
    wxString* keys[] = {&gptApiKey, &claudeApiKey, &geminiApiKey, &mistralApiKey};
    for (size_t i = 0; i < 4; ++i)
        *keys[i] = s.LoadApiKey(kKeyNames[i]);
}

void PlexaraFrame::SaveSettings() {
    if (!settings)
        settings = std::make_unique<SettingsManager>();
    SettingsManager& s = *settings;
    s.WriteColour("shapefillcolor", shapeFillColour);
    s.WriteColour("clusterfillcolor", clusterFillColour);
    s.WriteColour("textcolor", textColour);
    s.config->Write("clustershape", static_cast<long>(clusterShape));
    s.config->Write("shapefontsize", static_cast<long>(shapeFontSize));
    s.config->Write("clusterfontsize", static_cast<long>(clusterFontSize));
    s.config->Write("titlefontsize", static_cast<long>(titleFontSize));
    s.config->Write("numberfontsize", static_cast<long>(numberFontSize));
    // The line width chosen on the ribbon is a default like the others: people expect it back.
    s.config->Write("linewidth", static_cast<long>(lineWidth));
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
    dialog.shapeColour = shapeFillColour;
    dialog.textColour = textColour;
    dialog.clusterColour = clusterFillColour;
    dialog.lineColour = lineColour;
    dialog.clusterShape = clusterShape;
    dialog.shapeSpin->SetValue(shapeFontSize);
    dialog.clusterSpin->SetValue(clusterFontSize);
    dialog.titleSpin->SetValue(titleFontSize);
    dialog.numberSpin->SetValue(numberFontSize);
    dialog.TransferDataToWindow();
    if (dialog.ShowModal() != wxID_OK)
        return;
    shapeFillColour = dialog.shapeColour;
    textColour = dialog.textColour;
    clusterFillColour = dialog.clusterColour;
    lineColour = dialog.lineColour;
    clusterShape = dialog.clusterShape;
    shapeFontSize = dialog.shapeSpin->GetValue();
    clusterFontSize = dialog.clusterSpin->GetValue();
    titleFontSize = dialog.titleSpin->GetValue();
    numberFontSize = dialog.numberSpin->GetValue();
    SaveSettings();
    // The model shown takes the new sizes for what is made next; the rest waits for new models.
    if (PlexaraCanvas* canvas = ModelForCommand()) {
        canvas->defaultFontSize = shapeFontSize;
        canvas->clusterFontSize = clusterFontSize;
        canvas->titleFontSize = titleFontSize;
    }
}
