// What is sent to the AI providers: prompt, token budget, bodies byte for byte, model names, the
// key check and the addresses a key may go to.

#include "ideas/AIRequest.h"

#include "app/UpdateCheck.h"
#include "services/NetAddress.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace AIRequest;

// Prompt drops count, theme and format into one fixed sentence, with the format inserted as given,
// capital letter included.
TEST(AIRequest, PromptAndTokenBudget) {
    EXPECT_EQ(Prompt(15, "Holidays", "A short phrase"),
              "Generate 15 original ideas on the theme: Holidays. Each idea must be expressed as "
              "A short phrase.");
    // Per idea the table expects 10 tokens for a short phrase, 3 for a single word and 30 for a
    // sentence, so 50 sentences give 1500. The format is matched without regard to case, and the
    // haiku, which is none of these, gets 2 per idea.
    const struct {
        int count;
        const char* format;
        const char* model;
        int openAI, other;
    } cases[] = {
        {15, "A short phrase", "gpt-4.1-nano", 150, 150},
        {5, "A single word", "gpt-4.1", 15, 15},
        {50, "A sentence", "gpt-4o", 1500, 1500},
        {50, "a SENTENCE", "gpt-3.5-turbo", 1500, 1500},
        {10, "A haiku", "gpt-4.1", 20, 20},
        // The caps, out of reach of the dialog's counts.
        {400, "A sentence", "GPT-4o-mini", 8000, 12000},
        {200, "A sentence", "gpt-3.5-turbo", 4000, 6000},
        {400, "A sentence", "gpt-4.1", 12000, 12000},
    };
    // Only OpenAITokenBudget depends on the model. 400 sentences make 12000, which gpt-4.1 keeps
    // and GPT-4o-mini cuts to 8000, its name matched without case. 200 sentences drop from 6000 to
    // 4000 for gpt-3.5-turbo. TokenBudget returns the full product at both counts.
    for (const auto& c : cases) {
        EXPECT_EQ(OpenAITokenBudget(c.count, c.format, c.model), c.openAI) << c.format << c.model;
        EXPECT_EQ(TokenBudget(c.count, c.format), c.other) << c.format;
    }
}

// The body is compared as one whole string, so two orders matter. Keys are alphabetical, as the
// JSON library writes its default objects. Messages run system text, then the prompt, then the
// language and layout instructions as two more user messages.
TEST(AIRequest, OpenAIBodyIsExact) {
    EXPECT_EQ(OpenAIBody("gpt-4.1-nano", Prompt(15, "Holidays", "A short phrase"), 150),
              R"({"max_tokens":150,"messages":[{"cache_control":{"type":"persist"},)"
              R"("content":"You are a helpful assistant. Follow the requested format strictly.",)"
              R"("role":"system"},{"content":"Generate 15 original ideas on the theme: Holidays. )"
              R"(Each idea must be expressed as A short phrase.","role":"user"},)"
              R"({"content":"Respond in French if the prompt is in French, otherwise respond in )"
              R"(English.","role":"user"},{"content":"Do not include any numbering or bullet )"
              R"(points in your response.","role":"user"}],"model":"gpt-4.1-nano"})");
}

// ClaudeModelId turns a short name into the full id. In AnthropicBody the system text is a
// top-level field, and the prompt comes after the two instructions, each message holding a list of
// text parts.
TEST(AIRequest, AnthropicBodyIsExactWithTheDatedModel) {
    EXPECT_EQ(
        AnthropicBody(ClaudeModelId("claude-3-5-haiku"), Prompt(5, "Holidays", "A single word"),
                      TokenBudget(5, "A single word")),
        R"({"max_tokens":15,"messages":[{"content":[{"text":"Respond in French if the )"
        R"(prompt is in French, otherwise respond in English.","type":"text"}],)"
        R"("role":"user"},{"content":[{"text":"Do not include any numbering or bullet )"
        R"(points in your response.","type":"text"}],"role":"user"},{"content":[{"text":)"
        R"("Generate 5 original ideas on the theme: Holidays. Each idea must be expressed )"
        R"(as A single word.","type":"text"}],"role":"user"}],)"
        R"("model":"claude-3-5-haiku-20241022","system":"You are a helpful assistant. )"
        R"(Follow the requested format strictly."})");
    // Names are trimmed and lowered before the lookup; one not in the table, such as claude-next,
    // comes back trimmed and otherwise unchanged.
    const struct {
        const char* name;
        const char* id;
    } models[] = {
        {"claude-sonnet-4-5", "claude-sonnet-4-5-20250929"},
        {"claude-3-5-haiku", "claude-3-5-haiku-20241022"},
        {"claude-3-7-sonnet", "claude-3-7-sonnet-20250219"},
        {"claude-opus-4-1", "claude-opus-4-1-20250805"},
        {"CLAUDE-OPUS-4", "claude-opus-4-20250514"},
        {" claude-3-haiku ", "claude-3-haiku-20240307"},
        {"  claude-next \t", "claude-next"},
    };
    for (const auto& m : models)
        EXPECT_EQ(ClaudeModelId(m.name), m.id) << m.name;
    // AnthropicBody also trims a model name it is given directly, a trailing newline included.
    EXPECT_NE(AnthropicBody("  my-model\n", "p", 1).find(R"("model":"my-model",)"),
              std::string::npos);
}

TEST(AIRequest, GeminiAndMistralBodiesCarryTheSamePromptAndBudget) {
    using Json = nlohmann::json;
    const wxString prompt = Prompt(10, "Holidays", "A short phrase");
    // The prompt is the third part of the first content entry, the system text goes into
    // systemInstruction, and Flash gets a thinking budget of 0.
    const Json gemini = Json::parse(GeminiBody(GeminiModelId("Gemini 2.5 Flash"), prompt, 100));
    EXPECT_EQ(gemini["contents"][0]["parts"][2]["text"], prompt.utf8_string());
    EXPECT_EQ(gemini["systemInstruction"]["parts"][0]["text"], kSystemInstruction);
    EXPECT_EQ(gemini["generationConfig"]["maxOutputTokens"], 100);
    EXPECT_EQ(gemini["generationConfig"]["thinkingConfig"]["thinkingBudget"], 0);
    // Pro always thinks a little: that is added, not taken from the ideas.
    const Json pro = Json::parse(GeminiBody(GeminiModelId("Gemini 2.5 Pro"), prompt, 100));
    // The 100 asked for becomes 228, so Pro gets 128 tokens on top of what the ideas need.
    EXPECT_EQ(pro["generationConfig"]["maxOutputTokens"], 228);
    // GeminiModelId turns the display name into the lowercase id that sits in the request path.
    EXPECT_EQ(GeminiPath(GeminiModelId("Gemini 2.5 Flash-lite")),
              "/v1beta/models/gemini-2.5-flash-lite:generateContent");

    // MistralBody puts a system message first, then one user message that joins the prompt and
    // both instructions with newlines. The display names map to the -latest aliases.
    const Json mistral =
        Json::parse(MistralBody(MistralModelId("Mistral Large (2025)"), prompt, 100));
    EXPECT_EQ(mistral["model"], "mistral-large-latest");
    EXPECT_EQ(mistral["max_tokens"], 100);
    EXPECT_EQ(mistral["messages"][0]["role"], "system");
    EXPECT_EQ(mistral["messages"][1]["content"],
              prompt.utf8_string() + "\n" + kLanguageInstruction + "\n" + kLayoutInstruction);
    EXPECT_EQ(MistralModelId("Mistral Small (Mistral 7B)"), "mistral-small-latest");
    EXPECT_EQ(MistralModelId("Mistral Medium (Mixtral)"), "mistral-medium-latest");
}

TEST(AIRequest, BodiesKeepUtf8AsItIsAndNeverThrow) {
    const wxString theme =
        wxString::FromUTF8("Vacances d'\xC3\xA9t\xC3\xA9 \xE2\x80\xA2 \"plage\"\\\t");
    // Non-ASCII bytes pass through unescaped, while quote, backslash and tab are escaped as JSON
    // strings require.
    const std::string body = OpenAIBody("gpt-4.1", Prompt(5, theme, "A sentence"), 150);
    EXPECT_NE(body.find("Vacances d'\xC3\xA9t\xC3\xA9 \xE2\x80\xA2 \\\"plage\\\"\\\\\\t"),
              std::string::npos)
        << body;
    // A text that cannot be UTF-8 (a lone surrogate) is mended, never thrown about.
    wxString odd = "a";
    odd += wxUniChar(0xD800);
    // Each of the four builders gets the odd text as model, theme and format alike, and its output
    // must still parse as JSON.
    for (auto build : {OpenAIBody, AnthropicBody, GeminiBody, MistralBody}) {
        std::string out;
        EXPECT_NO_THROW(out = build(odd, Prompt(5, odd, odd), 10));
        EXPECT_TRUE(nlohmann::json::accept(out)) << out;
    }
}

TEST(AIRequest, KeysTravelOnlyOverHttpsOrToThisComputer) {
    // The update check decides with the same function, so its site is held to the same rule.
    const struct {
        // `loopback` is what NetAddress::IsLoopback says of the host, and `allowed` is what both
        // MayCarryKey and IsUsableUpdateSite say: https anywhere, or http only to a loopback host.
        const char* url;
        bool loopback, allowed;
    } cases[] = {
        {"https://api.openai.com/v1/chat/completions", false, true},
        {"HTTPS://api.anthropic.com", false, true},
        {"http://127.0.0.1:8080/v1/messages", true, true},
        {"http://127.1.2.3", true, true},
        {"http://localhost:11434", true, true},
        {"HTTP://LocalHost/", true, true},
        {"http://[::1]:9000/", true, true},
        {"http://[::1]:8080", true, true},
        {"http://[0:0:0:0:0:0:0:1]/", true, true},
        // Other spellings of 127.0.0.1 are read as the transfer reads them.
        {"http://127.1/", true, true},
        {"http://2130706433/", true, true},
        {" http://127.0.0.1:8080 ", true, true},
        {"http://api.openai.com/v1/chat/completions", false, false},
        {"http://127.0.0.1.evil.example/", false, false},
        {"http://127.0.0.1.evil.example:8080/x", false, false},
        {"http://localhost.evil.example/", false, false},
        {"http://localhost./", false, false},
        {"http://127.0.0.1@evil.example/", false, false},
        {"http://evil.example#@127.0.0.1/", false, false},
        {"http://[::ffff:127.0.0.1]/", false, false},
        {"http://user@127.0.0.1:8080/", true, true},
        {"http://127.0.0.256/", false, false},
        {"ftp://127.0.0.1/", true, false},
        {"api.openai.com", false, false},
        {"127.0.0.1", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetAddress::IsLoopback(c.url), c.loopback) << c.url;
        EXPECT_EQ(MayCarryKey(c.url), c.allowed) << c.url;
        EXPECT_EQ(IsUsableUpdateSite(c.url), c.allowed) << c.url;
    }
    EXPECT_TRUE(NetAddress::SameOrigin("http://127.0.0.1:80/a", "HTTP://127.0.0.1/b?c"));
    EXPECT_FALSE(NetAddress::SameOrigin("http://127.0.0.1:8080/", "http://127.0.0.1:8081/"));
    EXPECT_FALSE(NetAddress::SameOrigin("http://127.0.0.1/", "https://127.0.0.1/"));
    EXPECT_FALSE(NetAddress::SameOrigin("http://127.0.0.1/", "http://localhost/"));
    // Endpoint trims the base and drops its trailing slashes before appending the path, so no
    // double slash remains.
    EXPECT_EQ(Endpoint(" https://api.openai.com// ", kOpenAIPath),
              "https://api.openai.com/v1/chat/completions");
}

// In every row `cleaned` is overwritten: with the cleaned key when the key is accepted, and with
// empty text otherwise, which the starting value "left over" makes visible.
TEST(AIRequest, KeyCheckCleansAndMeasuresByProvider) {
    // k49 and k50 sit one character either side of the 50-character minimum that MinimumKeyLength
    // gives ChatGPT and Claude.
    const wxString k49(49, 'k'), k50(50, 'k');
    const struct {
        wxString key;
        size_t minimum;
        KeyCheck result;
        wxString cleaned;
    } cases[] = {
        {"", 50, KeyCheck::Empty, ""},
        {" \r\n\t ", 50, KeyCheck::EmptyAfterCleaning, ""},
        {k49, 50, KeyCheck::TooShort, ""},
        {"  " + k49 + "\n", 50, KeyCheck::TooShort, ""},
        {k50, 50, KeyCheck::Accepted, k50},
        // Pasted over two lines: one key; inner blanks stay.
        {" sk-" + wxString(24, 'a') + "\r\n" + wxString(24, 'b') + " ", 50, KeyCheck::Accepted,
         "sk-" + wxString(24, 'a') + wxString(24, 'b')},
        {wxString(25, 'a') + " " + wxString(25, 'b'), 50, KeyCheck::Accepted,
         wxString(25, 'a') + " " + wxString(25, 'b')},
        {wxString(39, 'g'), MinimumKeyLength(Gemini), KeyCheck::Accepted, wxString(39, 'g')},
        {wxString(38, 'g'), MinimumKeyLength(Gemini), KeyCheck::TooShort, ""},
        {wxString(32, 'm'), MinimumKeyLength(Mistral), KeyCheck::Accepted, wxString(32, 'm')},
        {wxString(31, 'm'), MinimumKeyLength(Mistral), KeyCheck::TooShort, ""},
        {"local", MinimumKeyLength(ChatGPT, true), KeyCheck::Accepted, "local"},
    };
    // Blank-only input is reported apart from empty input. Whitespace around the key is trimmed
    // and line breaks inside it are removed, while inner spaces stay. Gemini needs 39 characters
    // and Mistral 32, and with the second argument true the ChatGPT minimum lets the five-letter
    // key through.
    for (const auto& c : cases) {
        wxString cleaned = "left over";
        EXPECT_EQ(CheckKey(c.key, c.minimum, cleaned), c.result) << c.key;
        EXPECT_EQ(cleaned, c.cleaned);
    }
    EXPECT_EQ(MinimumKeyLength(ChatGPT), 50u);
    EXPECT_EQ(MinimumKeyLength(Claude), 50u);
}

// BuildRequest must choose, per provider, the endpoint, this exact header order and the body
// builder. It first maps the dialog's model name, for example claude-3-haiku to its full id.
TEST(AIRequest, EachProviderIsAskedAtItsAddressWithItsHeadersAndBody) {
    using Headers = std::vector<std::pair<wxString, wxString>>;
    const wxString prompt = Prompt(10, "Holidays", "A sentence");
    const struct {
        Provider provider;
        wxString model;  // as the dialog gives it
        wxString url;
        Headers headers;
        std::string body;
    } cases[] = {
        {ChatGPT,
         "gpt-4o",
         "https://base.test/v1/chat/completions",
         {{"Content-Type", "application/json"},
          {"Accept", "application/json"},
          {"Authorization", "Bearer KEY"}},
         OpenAIBody("gpt-4o", prompt, 300)},
        {Claude,
         "claude-3-haiku",
         "https://base.test/v1/messages",
         {{"x-api-key", "KEY"},
          {"anthropic-version", "2023-06-01"},
          {"Content-Type", "application/json"}},
         AnthropicBody("claude-3-haiku-20240307", prompt, 300)},
        {Gemini,
         "Gemini 2.5 Pro",
         "https://base.test/v1beta/models/gemini-2.5-pro:generateContent",
         {{"Content-Type", "application/json"},
          {"Accept", "application/json"},
          {"x-goog-api-key", "KEY"}},
         GeminiBody("gemini-2.5-pro", prompt, 300)},
        {Mistral,
         "Mistral Large (2025)",
         "https://base.test/v1/chat/completions",
         {{"Content-Type", "application/json"},
          {"Accept", "application/json"},
          {"Authorization", "Bearer KEY"}},
         MistralBody("mistral-large-latest", prompt, 300)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.provider).name);
        const Request request =
            BuildRequest(c.provider, "https://base.test/", "KEY", "Holidays", "A sentence",
                         c.model, 10);
        EXPECT_EQ(request.url, c.url);
        // ProviderEndpoint on its own must yield the same URL, without doubling the base's
        // trailing slash.
        EXPECT_EQ(ProviderEndpoint(c.provider, "https://base.test/", c.model), c.url);
        EXPECT_EQ(request.headers, c.headers);
        // The expected bodies carry the budget 300, ten sentences at 30 tokens each, so
        // BuildRequest must work out that budget itself.
        EXPECT_EQ(request.body, c.body);
    }
    // The OpenAI budget is capped by model: 150 sentences ask gpt-3.5-turbo for 4000 tokens.
    EXPECT_EQ(BuildRequest(ChatGPT, "https://base.test", "KEY", "Holidays", "A sentence",
                           "gpt-3.5-turbo", 150)
                  .body,
              OpenAIBody("gpt-3.5-turbo", Prompt(150, "Holidays", "A sentence"), 4000));
}
