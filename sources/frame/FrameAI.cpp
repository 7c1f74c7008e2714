// Ideas from an AI provider: the "Ask your AI" command, the requests to the four providers, and
// their answers turned into hexagons. The window never waits on the network: a request is sent
// and the command returns; the answer arrives later as a state event.

#include "frame/PlexaraFrame.h"

#include "canvas/PlexaraCanvas.h"
#include "dialogs/AIDlg.h"
#include "ideas/AIAnswer.h"
#include "ideas/AIRequest.h"
#include "services/SettingsManager.h"
#include "services/WebRequest.h"

#include <wx/config.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

using AIRequest::Provider;

namespace {

// Event identifiers of the AI requests: one range, bound once to OnAnyModelRequestState, each
// request in flight holding one of them. Only AI requests report to the frame, so the range
// meets no other state event.
constexpr int kFirstRequestId = 6500;
constexpr int kRequestSlots = 64;

const char* const kProviderNames[] = {"ChatGPT", "Claude", "Gemini", "Mistral"};
const char* const kAddressKeys[] = {"openaiurl", "anthropicurl", "geminiurl", "mistralurl"};
const char* const kDefaultAddresses[] = {"https://api.openai.com", "https://api.anthropic.com",
                                         "https://generativelanguage.googleapis.com",
                                         "https://api.mistral.ai"};

void ShowError(const wxString& message) {
    wxMessageBox(message, "Error", wxOK | wxICON_ERROR);
}

// The provider's base address from the settings, its public API host when none is set.
wxString ProviderAddress(const SettingsManager* settings, int provider) {
    wxString address;
    if (settings && settings->config)
        address = settings->config->Read(kAddressKeys[provider], kDefaultAddresses[provider]);
    address.Trim(true).Trim(false);
    return address.empty() ? wxString(kDefaultAddresses[provider]) : address;
}

// What went wrong, in one box: the provider, the status and its reason, never the key.
wxString FailureMessage(const wxString& provider, const WebRequestEvent& event,
                        const wxString& key) {
    const WebResponse& response = event.GetResponse();
    wxString text;
    if (event.GetState() == WebRequestEvent::State_Cancelled) {
        text = wxString::Format("The request to %s was cancelled.", provider);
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
                text += "\n" + reason;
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

// The parser's message as a text, whatever bytes of the answer it quotes.
wxString ParserMessage(const std::string& message) {
    const wxString text = wxString::FromUTF8(message.data(), message.size());
    if (!text.empty() || message.empty())
        return text;
    std::string ascii = message;
    for (char& c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    return wxString::FromAscii(ascii.c_str());
}

}  // namespace

void PlexaraFrame::OnAskYourAI() {
    AIDlg dialog(this);
    wxString* const keys[] = {&gptApiKey, &claudeApiKey, &geminiApiKey, &mistralApiKey};
    for (size_t i = 0; i < 4; ++i)
        dialog.apiKeys[i] = *keys[i];
    dialog.keyCtrl->ChangeValue(gptApiKey);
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
        if (dialog.agent.IsSameAs(kProviderNames[i], false))
            chosen = i;

    // Only the chosen agent's key can have been typed: the others come back as they were kept.
    // A key that fails the check is reported and not kept; the one kept before it stays, and
    // nothing is sent with it.
    bool chosenKeyUsable = true;
    for (int i = 0; i < 4; ++i) {
        if (i != chosen && dialog.apiKeys[i] == *keys[i])
            continue;
        // A local OpenAI-compatible server takes whatever key it was given.
        const bool local = i == AIRequest::ChatGPT &&
                           AIRequest::IsLoopbackAddress(ProviderAddress(settings.get(), i));
        wxString key = dialog.apiKeys[i];
        if (CleanApiKey(key, AIRequest::MinimumKeyLength(static_cast<Provider>(i), local)))
            *keys[i] = key;
        else if (i == chosen)
            chosenKeyUsable = false;
    }
    SaveSettings();
    if (!chosenKeyUsable)
        return;

    switch (chosen) {
        case AIRequest::ChatGPT: AskChatGPT(question, format, model, count); break;
        case AIRequest::Claude: AskClaude(question, format, model, count); break;
        case AIRequest::Gemini: AskGemini(question, format, model, count); break;
        case AIRequest::Mistral: AskMistral(question, format, model, count); break;
        default: break;
    }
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

void PlexaraFrame::AskChatGPT(const wxString& question, const wxString& answerFormat,
                              const wxString& model, int count) {
    if (gptApiKey.empty()) {
        ShowError("No valid OpenAI Key!!");
        return;
    }
    const std::string body =
        AIRequest::OpenAIBody(model, AIRequest::Prompt(count, question, answerFormat),
                              AIRequest::OpenAITokenBudget(count, answerFormat, model));
    SendAIRequest(AIRequest::ChatGPT,
                  AIRequest::Endpoint(ProviderAddress(settings.get(), AIRequest::ChatGPT),
                                      AIRequest::kOpenAIPath),
                  {{"Content-Type", "application/json"},
                   {"Accept", "application/json"},
                   {"Authorization", "Bearer " + gptApiKey}},
                  body);
}

void PlexaraFrame::AskClaude(const wxString& question, const wxString& answerFormat,
                             const wxString& model, int count) {
    if (claudeApiKey.empty()) {
        ShowError("No valid Anthropic API Key!!");
        return;
    }
    const std::string body = AIRequest::AnthropicBody(
        AIRequest::ClaudeModelId(model), AIRequest::Prompt(count, question, answerFormat),
        AIRequest::TokenBudget(count, answerFormat));
    SendAIRequest(AIRequest::Claude,
                  AIRequest::Endpoint(ProviderAddress(settings.get(), AIRequest::Claude),
                                      AIRequest::kAnthropicPath),
                  {{"x-api-key", claudeApiKey},
                   {"anthropic-version", "2023-06-01"},
                   {"Content-Type", "application/json"}},
                  body);
}

void PlexaraFrame::AskGemini(const wxString& question, const wxString& answerFormat,
                             const wxString& model, int count) {
    if (geminiApiKey.empty()) {
        ShowError("No valid Gemini API Key!!");
        return;
    }
    const wxString modelId = AIRequest::GeminiModelId(model);
    const std::string body =
        AIRequest::GeminiBody(modelId, AIRequest::Prompt(count, question, answerFormat),
                              AIRequest::TokenBudget(count, answerFormat));
    // The key goes in a header, never in the address, where logs and proxies would keep it.
    SendAIRequest(AIRequest::Gemini,
                  AIRequest::Endpoint(ProviderAddress(settings.get(), AIRequest::Gemini),
                                      AIRequest::GeminiPath(modelId)),
                  {{"Content-Type", "application/json"},
                   {"Accept", "application/json"},
                   {"x-goog-api-key", geminiApiKey}},
                  body);
}

void PlexaraFrame::AskMistral(const wxString& question, const wxString& answerFormat,
                              const wxString& model, int count) {
    if (mistralApiKey.empty()) {
        ShowError("No valid Mistral API Key!!");
        return;
    }
    const std::string body = AIRequest::MistralBody(
        AIRequest::MistralModelId(model), AIRequest::Prompt(count, question, answerFormat),
        AIRequest::TokenBudget(count, answerFormat));
    SendAIRequest(AIRequest::Mistral,
                  AIRequest::Endpoint(ProviderAddress(settings.get(), AIRequest::Mistral),
                                      AIRequest::kMistralPath),
                  {{"Content-Type", "application/json"},
                   {"Accept", "application/json"},
                   {"Authorization", "Bearer " + mistralApiKey}},
                  body);
}

void PlexaraFrame::SendAIRequest(int provider, const wxString& url,
                                 const std::vector<std::pair<wxString, wxString>>& headers,
                                 const std::string& body) {
    // A key travels only encrypted, or to this computer.
    if (!AIRequest::MayCarryKey(url)) {
        ShowError(
            wxString::Format("The address %s cannot receive an API key: it must begin with "
                             "https:// (http:// is allowed for this computer only).",
                             url));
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
    if (PlexaraCanvas* canvas = SelectedCanvas()) {
        canvas->ShowAnim();
        info.canvas = canvas;
    }

    request.SetMethod("POST");
    for (const auto& header : headers)
        request.SetHeader(header.first, header.second);
    // The Content-Type is among the headers, in its place: none is added with the body.
    request.SetData(wxString::FromUTF8(body.data(), body.size()), wxString());
    request.SetMaxBodySize(aiMaxAnswer);
    request.SetTimeouts(15, aiTimeout);

    if (!aiAnswersBound) {
        Bind(EVT_WEBREQUEST_STATE, &PlexaraFrame::OnAnyModelRequestState, this, kFirstRequestId,
             kFirstRequestId + kRequestSlots - 1);
        aiAnswersBound = true;
    }
    aiRequests[id] = info;
    request.Start();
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

    // "Working..." stops on the model that showed it, if it is still open and waits for no
    // other answer.
    if (auto* shown = dynamic_cast<PlexaraCanvas*>(info.canvas.get())) {
        const bool isPage = notebook && notebook->GetPageIndex(shown) != wxNOT_FOUND;
        bool stillWaiting = false;
        for (const auto& other : aiRequests)
            stillWaiting = stillWaiting || other.second.canvas.get() == shown;
        if (isPage && !stillWaiting)
            shown->HideAnim();
    }

    const wxString provider = kProviderNames[info.provider];
    const WebResponse& response = event.GetResponse();
    if (response.IsOk() && (response.GetStatus() == 429 || response.GetStatus() == 529)) {
        ShowError(wxString::Format("Rate limit exceeded (HTTP %d)", response.GetStatus()));
        return;
    }
    if (state != WebRequestEvent::State_Completed) {
        const wxString* const keys[] = {&gptApiKey, &claudeApiKey, &geminiApiKey, &mistralApiKey};
        ShowError(FailureMessage(provider, event, *keys[info.provider]));
        return;
    }
    if (!response.IsOk()) {
        wxLogError("Invalid response object!");
        return;
    }

    // Bytes to JSON to UTF-8 text to ideas: decoded once, whatever the locale.
    const AIAnswer::Extracted answer = AIAnswer::ExtractText(response.GetBody());
    wxArrayString ideas;
    if (answer.ok)
        ideas = SplitIdeas(wxString::FromUTF8(answer.text.data(), answer.text.size()));
    else
        wxLogError("JSON parse error: %s", ParserMessage(answer.error));
    if (ideas.empty())
        return;

    // The ideas go to the model shown now; whatever is being typed in it is kept first.
    if (PlexaraCanvas* canvas = ModelForCommand()) {
        canvas->AddShapesFromTexts(ideas, 1, false);
        canvas->Refresh();
    } else {
        wxMessageBox(wxJoin(ideas, '\n', '\\'), wxString::FromUTF8("Idées du modèle"),
                     wxOK | wxCENTRE);
    }
}
