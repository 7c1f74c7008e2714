#pragma once
// "AI parameters": the provider, its key and model, the theme, the form and number of ideas.
// It only collects and checks them; the "Ask your AI" command reads them back.

#include <wx/dialog.h>

#include <array>
#include <functional>

class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class AIDlg : public wxDialog {
public:
    explicit AIDlg(wxWindow* parent);

    wxString agent = "ChatGPT";
    wxString answerFormat;  // empty until a format is clicked
    wxString model;
    // ChatGPT, Claude, Gemini, Mistral; filled by the caller before the dialog is shown.
    std::array<wxString, 4> apiKeys;
    int ideaCount = 0;
    // The model last used with each agent, listed or typed; the caller fills them from the
    // settings. Empty: the agent's usual first choice.
    std::array<wxString, 4> lastModels;
    // Checks the caller makes before the dialog may close (the key against the provider's
    // rules, the provider's address): false after saying why keeps the dialog open with
    // everything typed.
    std::function<bool(AIDlg&)> checkBeforeClosing;

    std::array<wxRadioButton*, 4> agentRadios{};
    wxTextCtrl* keyCtrl = nullptr;
    wxStaticText* modelLabel = nullptr;
    // A list of the agent's models in which another name can be typed: local servers name
    // their own models, and providers add new ones.
    wxComboBox* modelChoice = nullptr;
    wxTextCtrl* questionCtrl = nullptr;
    std::array<wxRadioButton*, 3> formatRadios{};
    wxChoice* countChoice = nullptr;

    void OnAgentRadio(wxCommandEvent& event);
    void OnFormatRadio(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    // Fills the model list and the key field for `agent`.
    void UpdateModelList(const wxString& agent);
    // Sets the agent, the format and the number of ideas chosen last time (unknown texts are
    // ignored); the format counts as clicked.
    void Restore(const wxString& agent, const wxString& format, int count);

    // Whether `name` may be sent as a model name typed by the person: letters, digits and
    // ". _ - : / @ +", at most 100 characters, no "..". It goes into a request's body, and for
    // Gemini into its path.
    static bool IsUsableModelName(const wxString& name);

    static const std::array<const char*, 4> agents;
    // Index of `agent` among `agents`, or -1.
    static int IndexOf(const wxString& agent);
};
