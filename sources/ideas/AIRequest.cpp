/*
 * Builds the HTTP requests that ask an AI provider for ideas. Describe holds one fixed entry per
 * provider with its default address, path, model-name mapping, token budget, body builder and
 * headers. BuildRequest runs a question through that entry to get the address, headers and JSON
 * body. The body builders all send the same three instructions, each in the message shape its
 * provider takes. CheckKey and MinimumKeyLength clean and check a key on their own, and
 * MayCarryKey judges the address it would go to.
 */
#include "ideas/AIRequest.h"

#include "services/NetAddress.h"

#include <wx/arrstr.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace AIRequest {

const char* const kSystemInstruction =
    "You are a helpful assistant. Follow the requested format strictly.";
const char* const kLanguageInstruction =
    "Respond in French if the prompt is in French, otherwise respond in English.";
const char* const kLayoutInstruction =
    "Do not include any numbering or bullet points in your response.";

// OpenAI and Mistral share this path; Gemini's, with a {model} placeholder, is written in the
// table in Describe.
const char* const kOpenAIPath = "/v1/chat/completions";
const char* const kAnthropicPath = "/v1/messages";
const char* const kMistralPath = "/v1/chat/completions";

namespace {

using Json = nlohmann::json;

// Texts go into the JSON as UTF-8 bytes, converted once here.
std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

// Compact, UTF-8 as it is; a text that is not valid UTF-8 is mended instead of throwing.
std::string Dump(const Json& body) {
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Looks a dialog name up in a table of (name, identifier), ignoring case.
wxString MapName(const wxString& name,
                 std::initializer_list<std::pair<const char*, const char*>> table) {
    wxString trimmed = name;
    trimmed.Trim(true).Trim(false);
    // Whole names are compared, so "claude-opus-4" never matches "claude-opus-4-1"; the first
    // equal entry wins.
    for (const auto& entry : table)
        if (trimmed.IsSameAs(entry.first, false))
            return entry.second;
    // A name not in the table is sent, trimmed, as the identifier itself, so an identifier typed
    // directly passes through.
    return trimmed;
}

}  // namespace

// Prompt(5, "cats", "A single word") gives "Generate 5 original ideas on the theme: cats. Each
// idea must be expressed as A single word."; question and format go in unchanged.
wxString Prompt(int count, const wxString& question, const wxString& answerFormat) {
    return wxString::Format(
        "Generate %d original ideas on the theme: %s. Each idea must be "
        "expressed as %s.",
        count, question, answerFormat);
}

// Output tokens per idea by format, compared without case: 20 short phrases give 200. A format not
// listed gets a flat 20 whatever the count.
int TokenBudget(int count, const wxString& answerFormat) {
    if (answerFormat.IsSameAs("A single word", false))
        return count * 3;
    if (answerFormat.IsSameAs("A short phrase", false))
        return count * 10;
    if (answerFormat.IsSameAs("A sentence", false))
        return count * 30;
    return 20;
}

// Caps the budget for the named OpenAI models: 300 sentences need 9000 tokens, cut to 8000 for
// gpt-4o; any other model keeps the full budget.
int OpenAITokenBudget(int count, const wxString& answerFormat, const wxString& model) {
    const int budget = TokenBudget(count, answerFormat);
    if (model.IsSameAs("gpt-4o", false) || model.IsSameAs("gpt-4o-mini", false))
        return std::min(budget, 8000);
    if (model.IsSameAs("gpt-3.5-turbo", false))
        return std::min(budget, 4000);
    return budget;
}

wxString ClaudeModelId(const wxString& name) {
    return MapName(name, {{"claude-sonnet-4-5", "claude-sonnet-4-5-20250929"},
                          {"claude-3-5-haiku", "claude-3-5-haiku-20241022"},
                          {"claude-3-7-sonnet", "claude-3-7-sonnet-20250219"},
                          {"claude-opus-4-1", "claude-opus-4-1-20250805"},
                          {"claude-opus-4", "claude-opus-4-20250514"},
                          {"claude-3-haiku", "claude-3-haiku-20240307"}});
}

wxString GeminiModelId(const wxString& name) {
    return MapName(name, {{"Gemini 2.5 Pro", "gemini-2.5-pro"},
                          {"Gemini 2.5 Flash", "gemini-2.5-flash"},
                          {"Gemini 2.5 Flash-lite", "gemini-2.5-flash-lite"}});
}

wxString MistralModelId(const wxString& name) {
    return MapName(name, {{"Mistral Small (Mistral 7B)", "mistral-small-latest"},
                          {"Mistral Medium (Mixtral)", "mistral-medium-latest"},
                          {"Mistral Large (2025)", "mistral-large-latest"}});
}

// The system instruction, then the prompt, the language rule and the layout rule as three separate
// user messages.
std::string OpenAIBody(const wxString& model, const wxString& prompt, int maxTokens) {
    Json system = {{"role", "system"},
                   {"content", kSystemInstruction},
                   {"cache_control", {{"type", "persist"}}}};
    Json messages = Json::array({system,
                                 {{"role", "user"}, {"content", Utf8(prompt)}},
                                 {{"role", "user"}, {"content", kLanguageInstruction}},
                                 {{"role", "user"}, {"content", kLayoutInstruction}}});
    Json body = {{"model", Utf8(model)}, {"messages", messages}, {"max_tokens", maxTokens}};
    return Dump(body);
}

// Anthropic takes the system instruction as a top-level member; the two rules come first and the
// prompt last, each a user message holding one text block.
std::string AnthropicBody(const wxString& modelId, const wxString& prompt, int maxTokens) {
    auto user = [](const std::string& text) {
        return Json{{"role", "user"},
                    {"content", Json::array({{{"type", "text"}, {"text", text}}})}};
    };
    wxString model = modelId;
    model.Trim(true).Trim(false);
    Json body = {{"model", Utf8(model)},
                 {"max_tokens", maxTokens},
                 {"system", kSystemInstruction},
                 {"messages", Json::array({user(kLanguageInstruction), user(kLayoutInstruction),
                                           user(Utf8(prompt))})}};
    return Dump(body);
}

std::string GeminiBody(const wxString& modelId, const wxString& prompt, int maxTokens) {
    // Gemini 2.5 models think before they answer, and thinking is paid out of the output
    // budget. The Flash models can be told not to think; Pro cannot go below 128 tokens, which
    // are added to the budget so that the ideas still fit.
    const int thinking = modelId.Lower().Contains("pro") ? 128 : 0;
    auto part = [](const std::string& text) { return Json{{"text", text}}; };
    // Any identifier containing "pro", in any case, counts as Pro: a budget of 300 becomes
    // maxOutputTokens 428 with thinkingBudget 128, while Flash sends 300 and 0. All three texts
    // are parts of one user turn.
    Json body = {
        {"systemInstruction", {{"parts", Json::array({part(kSystemInstruction)})}}},
        {"contents",
         Json::array({{{"role", "user"},
                       {"parts", Json::array({part(kLanguageInstruction), part(kLayoutInstruction),
                                              part(Utf8(prompt))})}}})},
        {"generationConfig",
         {{"maxOutputTokens", maxTokens + thinking},
          {"thinkingConfig", {{"thinkingBudget", thinking}}}}}};
    return Dump(body);
}

std::string MistralBody(const wxString& modelId, const wxString& prompt, int maxTokens) {
    // One user message: the prompt and its instructions together, as the chat template expects
    // turns to alternate.
    const std::string user = Utf8(prompt) + "\n" + kLanguageInstruction + "\n" + kLayoutInstruction;
    Json body = {{"model", Utf8(modelId)},
                 {"messages", Json::array({{{"role", "system"}, {"content", kSystemInstruction}},
                                           {{"role", "user"}, {"content", user}}})},
                 {"max_tokens", maxTokens}};
    return Dump(body);
}

// Gemini's table path with the identifier in place of {model}: "gemini-2.5-flash" gives
// "/v1beta/models/gemini-2.5-flash:generateContent".
wxString GeminiPath(const wxString& modelId) {
    wxString path = Describe(Gemini).path;
    path.Replace("{model}", modelId);
    return path;
}

wxString Endpoint(const wxString& base, const wxString& path) {
    wxString address = base;
    address.Trim(true).Trim(false);
    while (address.EndsWith("/"))
        address.RemoveLast();
    return address + path;
}

namespace {

// Model mapping for ChatGPT: the name is sent as typed.
wxString SameName(const wxString& name) {
    return name;
}

// Lets providers whose budget ignores the model fill the same table slot as OpenAITokenBudget.
int PlainBudget(int count, const wxString& answerFormat, const wxString&) {
    return TokenBudget(count, answerFormat);
}

}  // namespace

const ProviderDescription& Describe(Provider provider) {
    // Indexed by the Provider value, so the entries must stay in that enum's order. A header
    // marked true gets the key appended to its value: "Bearer " plus the key, or the key alone for
    // x-api-key and x-goog-api-key.
    static const ProviderDescription providers[] = {
        {"ChatGPT",
         "openaiurl",
         "https://api.openai.com",
         "No valid OpenAI Key!!",
         kOpenAIPath,
         SameName,
         OpenAITokenBudget,
         OpenAIBody,
         {{"Content-Type", "application/json", false},
          {"Accept", "application/json", false},
          {"Authorization", "Bearer ", true}}},
        {"Claude",
         "anthropicurl",
         "https://api.anthropic.com",
         "No valid Anthropic API Key!!",
         kAnthropicPath,
         ClaudeModelId,
         PlainBudget,
         AnthropicBody,
         {{"x-api-key", "", true},
          {"anthropic-version", "2023-06-01", false},
          {"Content-Type", "application/json", false}}},
        // The key goes in a header, never in the address, where logs and proxies would keep it.
        {"Gemini",
         "geminiurl",
         "https://generativelanguage.googleapis.com",
         "No valid Gemini API Key!!",
         "/v1beta/models/{model}:generateContent",
         GeminiModelId,
         PlainBudget,
         GeminiBody,
         {{"Content-Type", "application/json", false},
          {"Accept", "application/json", false},
          {"x-goog-api-key", "", true}}},
        {"Mistral",
         "mistralurl",
         "https://api.mistral.ai",
         "No valid Mistral API Key!!",
         kMistralPath,
         MistralModelId,
         PlainBudget,
         MistralBody,
         {{"Content-Type", "application/json", false},
          {"Accept", "application/json", false},
          {"Authorization", "Bearer ", true}}},
    };
    return providers[provider];
}

namespace {

wxString PathFor(const ProviderDescription& provider, const wxString& modelId) {
    wxString path = provider.path;
    path.Replace("{model}", modelId);
    return path;
}

}  // namespace

// The model name is mapped first, so Gemini's address carries the identifier, not the dialog name.
wxString ProviderEndpoint(Provider provider, const wxString& base, const wxString& model) {
    const ProviderDescription& described = Describe(provider);
    return Endpoint(base, PathFor(described, described.modelId(model)));
}

Request BuildRequest(Provider provider, const wxString& base, const wxString& key,
                     const wxString& question, const wxString& answerFormat,
                     const wxString& model, int count) {
    const ProviderDescription& described = Describe(provider);
    const wxString modelId = described.modelId(model);
    Request request;
    request.url = Endpoint(base, PathFor(described, modelId));
    for (const Header& header : described.headers)
        request.headers.emplace_back(header.name, wxString(header.value) +
                                                      (header.carriesKey ? key : wxString()));
    // The budget gets the model as chosen and the body the mapped identifier; for ChatGPT both are
    // the same text.
    request.body = described.body(modelId, Prompt(count, question, answerFormat),
                                  described.budget(count, answerFormat, model));
    return request;
}

bool MayCarryKey(const wxString& url) {
    return NetAddress::IsSecureOrLoopback(url);
}

// A local provider accepts any key of one character or more; otherwise Gemini needs 39, Mistral
// 32, and ChatGPT and Claude 50.
size_t MinimumKeyLength(Provider provider, bool local) {
    if (local)
        return 1;
    switch (provider) {
        case Gemini: return 39;
        case Mistral: return 32;
        default: return 50;
    }
}

// Checks in order: empty as given, empty once cleaned, shorter than minimumLength; cleaned is
// filled only on Accepted. Ends are trimmed before inner line breaks go, so "abc \n def" becomes
// "abc  def".
KeyCheck CheckKey(const wxString& key, size_t minimumLength, wxString& cleaned) {
    cleaned.clear();
    if (key.empty())
        return KeyCheck::Empty;
    wxString copy = key;
    copy.Trim(true).Trim(false);
    // A key pasted over two lines is one key.
    copy.Replace("\r", "");
    copy.Replace("\n", "");
    // A key of only blanks and line breaks, such as " \r\n", ends here.
    if (copy.empty())
        return KeyCheck::EmptyAfterCleaning;
    // Length is counted after cleaning: a 38-character key split over two lines is TooShort
    // against Gemini's 39.
    if (copy.length() < minimumLength)
        return KeyCheck::TooShort;
    cleaned = copy;
    return KeyCheck::Accepted;
}

}  // namespace AIRequest
