// Ideas from an AI provider: the "Ask your AI" command, the requests to the four providers, and
// their answers turned into hexagons. The window never waits on the network: a request is sent
// and the command returns; the answer arrives later as a state event.

#include "frame/PlexaraFrame.h"

#include "canvas/PlexaraCanvas.h"
#include "dialogs/AIDlg.h"
#include "ideas/AIAnswer.h"
#include "ideas/AIRequest.h"
#include "services/NetAddress.h"
#include "services/SettingsManager.h"
#include "services/WebRequest.h"

#include <wx/aui/auibook.h>
#include <wx/config.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>

using AIRequest::Provider;

namespace {

// Event identifiers of the AI requests: one range, bound once to OnAnyModelRequestState, each
// request in flight holding one of them. Only AI requests report to the frame, so the range
// meets no other state event.
constexpr int kFirstRequestId = 6500;
constexpr int kRequestSlots = 64;

// The name of provider `provider` as the dialog, the settings and the messages say it.
const char* ProviderName(int provider) {
    return AIRequest::Describe(static_cast<Provider>(provider)).name;
}

void ShowError(const wxString& message) {
    wxMessageBox(message, "Error", wxOK | wxICON_ERROR);
}

// The provider's base address from the settings, its public API host when none is set.
wxString ProviderAddress(const SettingsManager* settings, int provider) {
    wxString address;
    const AIRequest::ProviderDescription& described =
        AIRequest::Describe(static_cast<Provider>(provider));
    if (settings && settings->config)
        address = settings->config->Read(described.addressKey, described.defaultAddress);
    address.Trim(true).Trim(false);
    return address.empty() ? wxString(described.defaultAddress) : address;
}

// What went wrong, in one box: the provider, the status and its reason, never the key.
wxString FailureMessage(const wxString& provider, const WebRequestEvent& event,
                        const wxString& key) {
    const WebResponse& response = event.GetResponse();
    wxString text;
    if (event.GetState() == WebRequestEvent::State_Cancelled) {
        text = wxString::Format("The request to %s was cancelled.", provider);
    } else if (!event.GetRefusedRedirect().empty()) {
        text = wxString::Format(
            "%s sent the request on to another address (%s). It was not "
            "followed, so that the API key goes nowhere else.",
            provider, event.GetRefusedRedirect());
    } else if (response.IsOk()) {
        wxString status = wxString::Format("HTTP %d", response.GetStatus());
        if (!response.GetStatusText().empty())
            status += " " + response.GetStatusText();
        if (event.GetState() == WebRequestEvent::State_Unauthorized ||
            response.GetStatus() == 401) {
            // What a provider says about a refused key may quote part of it: not shown.
            text = wxString::Format("%s refused the API key (%s).", provider, status);
        } else {
            text = wxString::Format("%s answered with an error (%s).", provider, status);
            const wxString reason = AIAnswer::ErrorReason(response.GetBody());
            if (!reason.empty())
                text += wxString::Format("\n%s said: \"%s\"", provider, reason);
        }
    } else {
        // No answer: refused connection, timeout, broken transfer, an answer too large.
        text =
            wxString::Format("The request to %s failed: %s", provider, event.GetErrorDescription());
    }
    if (!key.empty())
        text.Replace(key, "***");
    return text;
}

// The settings that remember the last choices of "AI parameters".
const char* const kLastAgentKey = "aiagent";
const char* const kLastFormatKey = "aiformat";
const char* const kLastCountKey = "aicount";
const char* const kLastModelKeys[] = {"aimodelchatgpt", "aimodelclaude", "aimodelgemini",
                                      "aimodelmistral"};

// The address a provider's requests go to.
wxString ProviderEndpoint(const SettingsManager* settings, int provider, const wxString& model) {
    return AIRequest::ProviderEndpoint(static_cast<Provider>(provider),
                                       ProviderAddress(settings, provider), model);
}

// Said when a key would travel in the clear.
wxString NoKeyThere(const wxString& url) {
    return wxString::Format(
        "The address %s cannot receive an API key: it must begin with "
        "https:// (http:// is allowed for this computer only).",
        url);
}

}  // namespace

const wxString& PlexaraFrame::ApiKey(int provider) const {
    const wxString* const keys[] = {&gptApiKey, &claudeApiKey, &geminiApiKey, &mistralApiKey};
    return *keys[provider];
}

void PlexaraFrame::SetApiKey(int provider, const wxString& key) {
    wxString* const keys[] = {&gptApiKey, &claudeApiKey, &geminiApiKey, &mistralApiKey};
    *keys[provider] = key;
}

void PlexaraFrame::OnAskYourAI() {
    AIDlg dialog(this);
    wxString* const keys[] = {&gptApiKey, &claudeApiKey, &geminiApiKey, &mistralApiKey};
    for (size_t i = 0; i < 4; ++i)
        dialog.apiKeys[i] = *keys[i];
    wxConfigBase* config = settings ? settings->config.get() : nullptr;
    if (config) {
        for (size_t i = 0; i < 4; ++i)
            dialog.lastModels[i] = config->Read(kLastModelKeys[i], "");
        dialog.Restore(config->Read(kLastAgentKey, ""), config->Read(kLastFormatKey, ""),
                       config->ReadLong(kLastCountKey, 15));
    }
    dialog.keyCtrl->ChangeValue(dialog.apiKeys[AIDlg::IndexOf(dialog.agent)]);
    // What would stop the request once the dialog is gone is checked while it is open, so
    // that nothing typed is lost: the key against its provider's rules, and the address.
    dialog.checkBeforeClosing = [this](AIDlg& asked) {
        const int agent = AIDlg::IndexOf(asked.agent);
        if (agent < 0)
            return true;
        const wxString url = ProviderEndpoint(settings.get(), agent, asked.model);
        const bool local = agent == AIRequest::ChatGPT && NetAddress::IsLoopback(url);
        wxString key = asked.apiKeys[agent];
        if (!CleanApiKey(key, AIRequest::MinimumKeyLength(static_cast<Provider>(agent), local)))
            return false;
        if (!AIRequest::MayCarryKey(url)) {
            ShowError(NoKeyThere(url));
            return false;
        }
        return true;
    };
    if (dialog.ShowModal() != wxID_OK)
        return;

    const wxString question = dialog.questionCtrl->GetValue();
    const wxString format =
        dialog.answerFormat.empty() ? wxString("A short phrase") : dialog.answerFormat;
    const wxString model = dialog.model;
    const int count = dialog.ideaCount;
    if (question.empty())
        return;
    int chosen = -1;
    for (int i = 0; i < 4; ++i)
        if (dialog.agent.IsSameAs(ProviderName(i), false))
            chosen = i;
    if (config && chosen >= 0) {
        config->Write(kLastAgentKey, ProviderName(chosen));
        config->Write(kLastFormatKey, format);
        config->Write(kLastCountKey, static_cast<long>(count));
        config->Write(kLastModelKeys[chosen], model);
    }

    // Only the chosen agent's key can have been typed: the others come back as they were kept.
    // A key that fails the check is reported and not kept; the one kept before it stays, and
    // nothing is sent with it.
    bool chosenKeyUsable = true;
    for (int i = 0; i < 4; ++i) {
        if (i != chosen && dialog.apiKeys[i] == *keys[i])
            continue;
        // A local OpenAI-compatible server takes whatever key it was given.
        const bool local =
            i == AIRequest::ChatGPT && NetAddress::IsLoopback(ProviderAddress(settings.get(), i));
        wxString key = dialog.apiKeys[i];
        if (CleanApiKey(key, AIRequest::MinimumKeyLength(static_cast<Provider>(i), local)))
            *keys[i] = key;
        else if (i == chosen)
            chosenKeyUsable = false;
    }
    SaveSettings();
    if (!chosenKeyUsable)
        return;

    if (chosen >= 0)
        AskAI(chosen, question, format, model, count);
}

bool PlexaraFrame::CleanApiKey(wxString& key, size_t minimumLength) {
    wxString cleaned;
    switch (AIRequest::CheckKey(key, minimumLength, cleaned)) {
        case AIRequest::KeyCheck::Empty: return false;
        case AIRequest::KeyCheck::EmptyAfterCleaning:
            ShowError("API Key is empty after cleaning.");
            return false;
        case AIRequest::KeyCheck::TooShort: ShowError("API Key seems too short."); return false;
        case AIRequest::KeyCheck::Accepted: break;
    }
    key = cleaned;
    return true;
}

void PlexaraFrame::AskAI(int provider, const wxString& question, const wxString& answerFormat,
                         const wxString& model, int count) {
    const wxString& key = ApiKey(provider);
    if (key.empty()) {
        ShowError(AIRequest::Describe(static_cast<Provider>(provider)).missingKey);
        return;
    }
    SendAIRequest(provider,
                  AIRequest::BuildRequest(static_cast<Provider>(provider),
                                          ProviderAddress(settings.get(), provider), key, question,
                                          answerFormat, model, count),
                  count);
}

void PlexaraFrame::SendAIRequest(int provider, const AIRequest::Request& asked, int count) {
    const wxString& url = asked.url;
    // A key travels only encrypted, or to this computer.
    if (!AIRequest::MayCarryKey(url)) {
        ShowError(NoKeyThere(url));
        return;
    }
    int id = wxID_NONE;
    for (int n = 0; n < kRequestSlots && id == wxID_NONE; ++n) {
        const int candidate = kFirstRequestId + (aiNextSlot + n) % kRequestSlots;
        if (aiRequests.find(candidate) == aiRequests.end())
            id = candidate;
    }
    WebRequest request;
    if (id != wxID_NONE)
        request = WebRequest(url, this, id);
    if (!request.IsOk()) {
        ShowError("Failed to create a web request.");
        return;
    }
    aiNextSlot = (id - kFirstRequestId + 1) % kRequestSlots;

    AIRequestInfo info;
    info.provider = provider;
    info.request = request;
    info.count = count;
    if (PlexaraCanvas* canvas = SelectedCanvas()) {
        canvas->ShowAnim();
        info.canvas = canvas;
        info.askedFromModel = true;
    }

    request.SetMethod("POST");
    for (const auto& header : asked.headers)
        request.SetHeader(header.first, header.second);
    // The Content-Type is among the headers, in its place: none is added with the body.
    request.SetData(wxString::FromUTF8(asked.body.data(), asked.body.size()), wxString());
    request.SetMaxBodySize(aiMaxAnswer);
    // The key and the prompt go to the address asked and nowhere else.
    request.SetRedirects(WebRequest::Redirects::SameOrigin);
    request.SetTimeouts(15, aiTimeout);

    if (!aiAnswersBound) {
        Bind(EVT_WEBREQUEST_STATE, &PlexaraFrame::OnAnyModelRequestState, this, kFirstRequestId,
             kFirstRequestId + kRequestSlots - 1);
        aiAnswersBound = true;
    }
    aiRequests[id] = info;
    request.Start();
    ShowAIRequestsState();
}

void PlexaraFrame::ShowAIRequestsState() {
    if (!statusBar)
        return;
    wxArrayString asked;
    for (const auto& entry : aiRequests)
        if (!entry.second.cancelled &&
            asked.Index(ProviderName(entry.second.provider)) == wxNOT_FOUND)
            asked.Add(ProviderName(entry.second.provider));
    if (asked.empty()) {
        SetStatusText("Ready", 0);
        SetStatusText("State : OK", 1);
        return;
    }
    const wxString names = wxJoin(asked, ',', '\0');
    SetStatusText(wxString::Format("Asking %s for ideas...", names), 0);
    SetStatusText(wxString::Format("State : waiting for %s", names), 1);
}

namespace {

// Stops "Working..." on the model, unless it still waits for another answer.
void HideWorkingIfDone(wxAuiNotebook* notebook,
                       const std::map<int, PlexaraFrame::AIRequestInfo>& waiting,
                       PlexaraCanvas* canvas) {
    if (!canvas || !notebook || notebook->GetPageIndex(canvas) == wxNOT_FOUND)
        return;
    for (const auto& other : waiting)
        if (!other.second.cancelled && other.second.canvas.get() == canvas)
            return;
    canvas->HideAnim();
}

}  // namespace

void PlexaraFrame::CancelAIRequests(PlexaraCanvas* canvas) {
    for (auto& entry : aiRequests) {
        if (entry.second.canvas.get() != canvas || entry.second.cancelled)
            continue;
        entry.second.cancelled = true;
        entry.second.request.Cancel();
    }
    HideWorkingIfDone(notebook, aiRequests, canvas);
    ShowAIRequestsState();
}

void PlexaraFrame::OnAnyModelRequestState(WebRequestEvent& event) {
    const auto found = aiRequests.find(event.GetId());
    if (found == aiRequests.end())
        return;
    const WebRequestEvent::State state = event.GetState();
    if (state == WebRequestEvent::State_Idle || state == WebRequestEvent::State_Active)
        return;
    // A final state: the request is answered once, whatever follows.
    const AIRequestInfo info = found->second;
    aiRequests.erase(found);

    // The model that asked, if it is still open.
    auto* asker = dynamic_cast<PlexaraCanvas*>(info.canvas.get());
    if (asker && (!notebook || notebook->GetPageIndex(asker) == wxNOT_FOUND))
        asker = nullptr;
    HideWorkingIfDone(notebook, aiRequests, asker);
    ShowAIRequestsState();
    // Stopped by the person: nothing more to say or add.
    if (info.cancelled)
        return;

    const wxString provider = ProviderName(info.provider);
    const WebResponse& response = event.GetResponse();
    if (response.IsOk() && (response.GetStatus() == 429 || response.GetStatus() == 529)) {
        ShowError(wxString::Format("Rate limit exceeded (HTTP %d)", response.GetStatus()));
        return;
    }
    if (state != WebRequestEvent::State_Completed) {
        ShowError(FailureMessage(provider, event, ApiKey(info.provider)));
        return;
    }
    if (!response.IsOk()) {
        wxLogError("Invalid response object!");
        return;
    }

    // Bytes to JSON to UTF-8 text to ideas: decoded once, whatever the locale.
    const AIAnswer::Extracted answer = AIAnswer::ExtractText(response.GetBody());
    if (!answer.ok || !answer.recognised) {
        // The parser's own words mean nothing to the person; they stay in the debug log.
        if (!answer.ok)
            wxLogDebug("AI answer not read: %s", wxString::FromUTF8(answer.error));
        ShowError(wxString::Format("The answer of %s could not be read.", provider));
        return;
    }
    wxArrayString ideas = SplitIdeas(wxString::FromUTF8(answer.text.data(), answer.text.size()));
    if (ideas.empty()) {
        ShowError(wxString::Format("%s answered, but with no ideas.", provider));
        return;
    }
    const size_t given = AIAnswer::LimitIdeas(ideas, static_cast<size_t>(std::max(info.count, 1)));
    const wxString more = given > ideas.size()
                              ? wxString::Format("%s gave %zu ideas: the first %zu were kept.",
                                                 provider, given, ideas.size())
                              : wxString();

    if (!info.askedFromModel) {
        // No model was open when the person asked: the ideas are shown, to be copied.
        wxString text = wxJoin(ideas, '\n', '\\');
        if (!more.empty())
            text += "\n\n" + more;
        wxMessageBox(text, wxString::FromUTF8("Idées du modèle"), wxOK | wxCENTRE);
        return;
    }
    if (!asker) {
        ShowError(
            wxString::Format("The model that asked %s for ideas was closed: its ideas "
                             "were not added.",
                             provider));
        return;
    }
    // The ideas go to the model that asked; whatever is being typed in it is kept first. Shown,
    // it scrolls to them; in another tab, it is marked modified and the status bar says where
    // they went.
    asker->EndTextEdit();
    asker->AddShapesFromTexts(ideas, 1, false);
    asker->Refresh();
    wxString said = more;
    if (asker != SelectedCanvas()) {
        said = wxString::Format("Ideas from %s were added to \"%s\". ", provider,
                                wxString(ModelName(asker)).Trim(true).Trim(false)) +
               said;
    }
    if (!said.empty())
        SetStatusText(said.Trim(), 0);
}
