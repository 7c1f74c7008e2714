#pragma once
// "AI parameters": the provider, its key and model, the theme, the form and number of ideas.
// It only collects and checks them; the "Ask your AI" command reads them back.

#include <wx/dialog.h>

#include <array>

class wxChoice;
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

    std::array<wxRadioButton*, 4> agentRadios{};
    wxTextCtrl* keyCtrl = nullptr;
    wxStaticText* modelLabel = nullptr;
    wxChoice* modelChoice = nullptr;
    wxTextCtrl* questionCtrl = nullptr;
    std::array<wxRadioButton*, 3> formatRadios{};
    wxChoice* countChoice = nullptr;

    void OnAgentRadio(wxCommandEvent& event);
    void OnFormatRadio(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    // Fills the model list and the key field for `agent`.
    void UpdateModelList(const wxString& agent);

    static const std::array<const char*, 4> agents;
};
