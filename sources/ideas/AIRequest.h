#pragma once
// What is sent to an AI provider when a person asks for ideas: the prompt, the token budget, the
// request bodies, the model names the providers know, the rules a key must pass and the
// addresses a key may travel to. Plain functions, no windows.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace AIRequest {

// The four providers, in the order the dialog and the key store list them.
enum Provider { ChatGPT = 0, Claude = 1, Gemini = 2, Mistral = 3 };

extern const char* const kSystemInstruction;
extern const char* const kLanguageInstruction;
extern const char* const kLayoutInstruction;

// "Generate %d original ideas on the theme: %s. Each idea must be expressed as %s."
wxString Prompt(int count, const wxString& question, const wxString& answerFormat);

// Tokens asked for `count` ideas in `answerFormat` ("A single word", "A short phrase",
// "A sentence", compared ignoring case; 20 for any other text).
int TokenBudget(int count, const wxString& answerFormat);
// The same, capped for the OpenAI models whose answers are limited.
int OpenAITokenBudget(int count, const wxString& answerFormat, const wxString& model);

// The identifier the Anthropic API knows for a model name of the dialog (case ignored); any
// other text unchanged. Surrounding white space is removed either way.
wxString ClaudeModelId(const wxString& name);
// Likewise for the Gemini and Mistral names of the dialog.
wxString GeminiModelId(const wxString& name);
wxString MistralModelId(const wxString& name);

// Request bodies: compact JSON, members in ascending order of their names, UTF-8 as it is.
// They never throw, whatever the texts hold.
std::string OpenAIBody(const wxString& model, const wxString& prompt, int maxTokens);
std::string AnthropicBody(const wxString& modelId, const wxString& prompt, int maxTokens);
std::string GeminiBody(const wxString& modelId, const wxString& prompt, int maxTokens);
std::string MistralBody(const wxString& modelId, const wxString& prompt, int maxTokens);

// Paths appended to the providers' base addresses.
extern const char* const kOpenAIPath;     // "/v1/chat/completions"
extern const char* const kAnthropicPath;  // "/v1/messages"
extern const char* const kMistralPath;    // "/v1/chat/completions"
// "/v1beta/models/<model>:generateContent"
wxString GeminiPath(const wxString& modelId);

// Joins a base address from the settings and a path: surrounding blanks and trailing slashes
// of the base are dropped.
wxString Endpoint(const wxString& base, const wxString& path);

// A header of a provider's requests; the one that carries the key has the key appended to its
// value ("Bearer " + key), the others are sent as written.
struct Header {
    const char* name;
    const char* value;
    bool carriesKey;
};

// How one provider is asked: where, with which headers, what body under which model name.
struct ProviderDescription {
    const char* name;            // as the dialog, the settings and the messages say it
    const char* addressKey;      // the setting holding the base address
    const char* defaultAddress;  // the public API host
    const char* missingKey;      // said when there is no key to send
    // Appended to the base address; "{model}" stands for the model's identifier.
    const char* path;
    // The identifier the API knows for a model name of the dialog.
    wxString (*modelId)(const wxString& name);
    // The tokens asked for `count` ideas of that format from that model (the dialog's name).
    int (*budget)(int count, const wxString& answerFormat, const wxString& model);
    std::string (*body)(const wxString& modelId, const wxString& prompt, int maxTokens);
    std::vector<Header> headers;  // in the order they are sent
};

const ProviderDescription& Describe(Provider provider);

// The address the requests of a provider go to, for a model name of the dialog.
wxString ProviderEndpoint(Provider provider, const wxString& base, const wxString& model);

struct Request {
    wxString url;
    std::vector<std::pair<wxString, wxString>> headers;
    std::string body;
};

// The request asking `provider` at `base` for `count` ideas on `question`, with `key`.
Request BuildRequest(Provider provider, const wxString& base, const wxString& key,
                     const wxString& question, const wxString& answerFormat,
                     const wxString& model, int count);

// Whether an API key may be sent to this address: https, or plain http to this computer only.
bool MayCarryKey(const wxString& url);

// What the key check found.
enum class KeyCheck { Empty, EmptyAfterCleaning, TooShort, Accepted };
// The shortest key each provider issues: 50 characters for OpenAI and Anthropic, the real
// length of Gemini (39) and Mistral (32) keys. A local OpenAI-compatible server (`local`) only
// needs a key that is not empty.
size_t MinimumKeyLength(Provider provider, bool local = false);
// Cleans `key` (blanks at both ends, every line break) into `cleaned` and checks it.
KeyCheck CheckKey(const wxString& key, size_t minimumLength, wxString& cleaned);

}  // namespace AIRequest
