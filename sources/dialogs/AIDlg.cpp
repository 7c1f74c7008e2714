/*
 * Collects what an AI request needs: the agent, its API key, a model, the question or theme, the
 * answer format and how many answers. The caller fills apiKeys and lastModels, may call Restore,
 * and then shows the dialog. Clicking an agent radio goes through OnAgentRadio to UpdateModelList,
 * which refills the model box and the key field from the arrays indexed like agents. OnOK checks
 * each field in turn and writes the key, model and count back into the public fields. It stops at
 * the first problem with a message, and closes only when every check and the optional
 * checkBeforeClosing hook pass.
 */
#include "dialogs/AIDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <vector>

// The order here sets the index used for apiKeys, lastModels, agentRadios and ModelsOf, so all
// four must follow it.
const std::array<const char*, 4> AIDlg::agents = {"ChatGPT", "Claude", "Gemini", "Mistral"};

namespace {

// `selected` is the position in `names` that UpdateModelList selects when no remembered model
// applies.
struct ModelList {
    std::vector<const char*> names;
    int selected;
};

// The models offered for each agent, in the order of AIDlg::agents, and the one chosen first.
const ModelList& ModelsOf(size_t agent) {
    static const ModelList lists[] = {
        {{"gpt-4.1", "gpt-4.1-mini", "gpt-4.1-nano", "gpt-4o", "gpt-4o-mini", "gpt-3.5-turbo"}, 2},
        {{"claude-sonnet-4-5", "claude-3-5-haiku", "claude-3-7-sonnet", "claude-opus-4-1",
          "claude-opus-4", "claude-3-haiku"},
         0},
        {{"Gemini 2.5 Pro", "Gemini 2.5 Flash", "Gemini 2.5 Flash-lite"}, 0},
        {{"Mistral Small (Mistral 7B)", "Mistral Medium (Mixtral)", "Mistral Large (2025)"}, 0},
    };
    // An index past the end falls back to the last list: 3, or any larger value, gives the Mistral
    // models. For ChatGPT, `selected` 2 picks "gpt-4.1-nano".
    return lists[std::min<size_t>(agent, 3)];
}

void Complain(const wxString& message) {
    wxMessageBox(message, "Erreur", wxOK | wxICON_ERROR);
}

}  // namespace

// The dialog is not shown here. Its first state is ChatGPT with the "A short phrase" radio on, but
// answerFormat stays empty until a radio event or Restore sets it.
AIDlg::AIDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "AI parameters", wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER, "dialog") {
    const int gap = FromDIP(5);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    // Each section is a separator line followed by a captioned box, both added to `top` in call
    // order. That order is the top-to-bottom order of the sections.
    auto section = [&](const wxString& caption) {
        top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap * 2);
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, caption);
        top->Add(box, 0, wxEXPAND | wxALL, gap * 2);
        return box;
    };

    wxStaticBoxSizer* agentBox = section("Choose your AI Agent :");
    wxBoxSizer* agentRow = new wxBoxSizer(wxHORIZONTAL);
    agentRow->AddSpacer(FromDIP(60));
    for (size_t i = 0; i < agents.size(); ++i) {
        // Only the first radio starts a group, so the four agents are mutually exclusive. Each one
        // is a child of the static box, as wxStaticBoxSizer expects of its content.
        agentRadios[i] =
            new wxRadioButton(agentBox->GetStaticBox(), wxID_ANY, agents[i], wxDefaultPosition,
                              wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        agentRadios[i]->Bind(wxEVT_RADIOBUTTON, &AIDlg::OnAgentRadio, this);
        agentRow->Add(agentRadios[i], 0, wxALL | wxALIGN_CENTER_VERTICAL, gap);
    }
    agentBox->Add(agentRow, 0, wxEXPAND);

    wxStaticBoxSizer* parameters = section("AI Agent parameters :");
    wxWindow* parametersBox = parameters->GetStaticBox();
    wxBoxSizer* keyRow = new wxBoxSizer(wxHORIZONTAL);
    keyRow->Add(new wxStaticText(parametersBox, wxID_ANY, "Enter your API Key : "), 0,
                wxALL | wxALIGN_CENTER_VERTICAL, gap);
    keyCtrl = new wxTextCtrl(parametersBox, wxID_ANY, "", wxDefaultPosition,
                             wxSize(FromDIP(400), -1), wxTE_PASSWORD);
    keyRow->Add(keyCtrl, 1, wxALL | wxALIGN_CENTER_VERTICAL, gap);
    parameters->Add(keyRow, 0, wxEXPAND);
    wxBoxSizer* modelRow = new wxBoxSizer(wxHORIZONTAL);
    // The label is built from `agent` as it is at construction. UpdateModelList rewrites it for
    // every later agent.
    modelLabel =
        new wxStaticText(parametersBox, wxID_ANY, wxString::Format("Choose a %s model :", agent));
    modelRow->Add(modelLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, gap);
    // wxCB_DROPDOWN keeps the field editable, so a name outside the list can be typed. OnOK checks
    // such a name with IsUsableModelName.
    modelChoice = new wxComboBox(parametersBox, wxID_ANY, "", wxDefaultPosition,
                                 wxSize(FromDIP(260), -1), 0, nullptr, wxCB_DROPDOWN);
    modelRow->Add(modelChoice, 0, wxALL | wxALIGN_CENTER_VERTICAL, gap);
    parameters->Add(modelRow, 0, wxEXPAND);

    wxStaticBoxSizer* questionBox =
        section("Enter a question or the theme of your brainstorming :");
    questionCtrl = new wxTextCtrl(questionBox->GetStaticBox(), wxID_ANY, "", wxDefaultPosition,
                                  FromDIP(wxSize(400, 30)), wxTE_CENTRE);
    questionBox->Add(questionCtrl, 0, wxEXPAND | wxALL, gap);

    wxStaticBoxSizer* formatBox = section("Answer format :");
    const char* const formats[] = {"A single word", "A short phrase", "A sentence"};
    wxBoxSizer* formatRow = new wxBoxSizer(wxHORIZONTAL);
    for (size_t i = 0; i < formatRadios.size(); ++i) {
        formatRadios[i] =
            new wxRadioButton(formatBox->GetStaticBox(), wxID_ANY, formats[i], wxDefaultPosition,
                              wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        formatRadios[i]->Bind(wxEVT_RADIOBUTTON, &AIDlg::OnFormatRadio, this);
        formatRow->Add(formatRadios[i], 0, wxALL, gap);
    }
    formatBox->Add(formatRow, 0, wxEXPAND);

    wxStaticBoxSizer* countBox = section("Number of answers (max 50) :");
    const wxString counts[] = {"5", "10", "15", "20", "30", "50"};
    countChoice = new wxChoice(countBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               WXSIZEOF(counts), counts);
    // The default count is 15. OnOK also falls back to 15 when the selection cannot be read as a
    // number.
    countChoice->SetStringSelection("15");
    wxBoxSizer* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->AddStretchSpacer();
    countRow->Add(countChoice, 0, wxALL, gap);
    countRow->AddStretchSpacer();
    countBox->Add(countRow, 0, wxEXPAND);

    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap * 2);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap * 2);
    // Binding wxID_OK on the dialog routes the OK button to OnOK. OnOK closes the dialog itself,
    // and only after all checks pass.
    Bind(wxEVT_BUTTON, &AIDlg::OnOK, this, wxID_OK);

    agentRadios[0]->SetValue(true);
    formatRadios[1]->SetValue(true);
    // This must run after modelChoice, keyCtrl and modelLabel exist, because it writes to all
    // three.
    UpdateModelList(agent);
    SetSizerAndFit(top);
    // Fixing the fitted size as the minimum keeps a resize from cutting off any section.
    SetMinSize(GetSize());
    Centre(wxBOTH);
    // Making OK the default and giving it focus lets Return confirm the dialog instead of landing
    // in a text field.
    if (wxWindow* ok = FindWindow(wxID_OK)) {
        if (auto* button = dynamic_cast<wxButton*>(ok))
            button->SetDefault();
        ok->SetFocus();
    }
}

// A click on a radio takes its label as the agent. When the event carries no radio, the checked
// one is used instead.
void AIDlg::OnAgentRadio(wxCommandEvent& event) {
    wxRadioButton* clicked = dynamic_cast<wxRadioButton*>(event.GetEventObject());
    for (wxRadioButton* radio : agentRadios)
        if (clicked == radio || (!clicked && radio->GetValue()))
            agent = radio->GetLabel();
    UpdateModelList(agent);
}

void AIDlg::OnFormatRadio(wxCommandEvent& event) {
    if (auto* clicked = dynamic_cast<wxRadioButton*>(event.GetEventObject()))
        answerFormat = clicked->GetLabel();
}

// An unknown name changes nothing. Otherwise the listed models are reloaded, then the remembered
// model is applied, then the key is loaded. For example, a remembered "gpt-4o" is selected in the
// list. A remembered "my-local-model" fails SetStringSelection, so the default entry is selected
// and then replaced by that text in the edit field.
void AIDlg::UpdateModelList(const wxString& name) {
    const int index = IndexOf(name);
    if (index < 0)
        return;
    const ModelList& list = ModelsOf(index);
    modelChoice->Clear();
    for (const char* model : list.names)
        modelChoice->Append(model);
    const wxString& last = lastModels[index];
    if (last.empty() || !modelChoice->SetStringSelection(last)) {
        modelChoice->SetSelection(list.selected);
        if (!last.empty())
            modelChoice->ChangeValue(last);
    }
    // The key shown is the one kept for this agent; what was typed for another is dropped.
    keyCtrl->ChangeValue(apiKeys[index]);
    modelLabel->SetLabel(wxString::Format("Choose a %s model :", name));
    Layout();
    modelChoice->Refresh();
}

// The comparison is exact and case-sensitive: "claude" gives -1.
int AIDlg::IndexOf(const wxString& agent) {
    for (size_t i = 0; i < agents.size(); ++i)
        if (agent == agents[i])
            return static_cast<int>(i);
    return -1;
}

// An unknown agent leaves the current one in place, but the model list and key are still reloaded.
// A count that is not in the list, such as 25, leaves the selection at 15.
void AIDlg::Restore(const wxString& lastAgent, const wxString& format, int count) {
    const int index = IndexOf(lastAgent);
    if (index >= 0) {
        agentRadios[index]->SetValue(true);
        agent = agents[index];
    }
    UpdateModelList(agent);
    for (wxRadioButton* radio : formatRadios)
        if (radio->GetLabel() == format) {
            radio->SetValue(true);
            answerFormat = format;
        }
    countChoice->SetStringSelection(wxString::Format("%d", count));
}

// Only ASCII letters and digits pass the character test, so accented letters are rejected. For
// example, "models/gemini-pro" passes, while "../x", "/x" and "a b" fail.
bool AIDlg::IsUsableModelName(const wxString& name) {
    if (name.empty() || name.length() > 100 || name.Contains("..") || name.StartsWith("/"))
        return false;
    for (wxUniChar c : name) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && wxString("._-:/@+").Find(c) == wxNOT_FOUND)
            return false;
    }
    return true;
}

void AIDlg::OnOK(wxCommandEvent&) {
    long count = 0;
    // The selection is one of the fixed strings, so ToLong normally succeeds. 15 is kept only as a
    // fallback.
    ideaCount = countChoice->GetStringSelection().ToLong(&count) ? static_cast<int>(count) : 15;

    wxString key = keyCtrl->GetValue();
    // Only trailing blanks are trimmed from the key.
    key.Trim(true);
    // Only the checked agent's slot receives the key. The other agents keep the keys the caller
    // supplied.
    for (size_t i = 0; i < agentRadios.size(); ++i) {
        if (!agentRadios[i]->GetValue())
            continue;
        if (key.empty()) {
            Complain("Please enter an API key for the selected AI Agent. ");
            return;
        }
        apiKeys[i] = key;
    }
    model = modelChoice->GetValue();
    // Spaces on both sides are removed before the model name is checked and stored.
    model.Trim(true).Trim(false);
    if (model.empty()) {
        Complain("You have to choose a model! ");
        return;
    }
    // A name found in the list, matched case-sensitively, skips the character check. Only typed
    // names must pass IsUsableModelName.
    if (modelChoice->FindString(model, true) == wxNOT_FOUND && !IsUsableModelName(model)) {
        Complain("A model name is made of letters, digits and . _ - : / @ + only. ");
        return;
    }
    // The question is tested as typed, so a question made only of spaces still passes.
    if (questionCtrl->GetValue().empty()) {
        Complain("Please enter a question or the theme of your brainstorming ! ");
        return;
    }
    // When the hook returns false the dialog stays open with every field as entered. The key and
    // model stored above stay stored.
    if (checkBeforeClosing && !checkBeforeClosing(*this))
        return;
    // The dialog can also be shown modeless. In that case OK sets the return code and hides the
    // window rather than destroying it.
    if (IsModal())
        EndModal(wxID_OK);
    else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}
