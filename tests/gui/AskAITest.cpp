// "Ask your AI" end to end against a loopback server playing the providers (tests/tools/
// fake_ai.py): the dialog, the requests as sent, "Working...", the ideas as hexagons, and every
// way an answer can go wrong.

#include "support/FrameFixture.h"

#include "dialogs/AIDlg.h"
#include "commands/CommandIds.h"
#include "ideas/AIRequest.h"
#include "services/SettingsManager.h"
#include "model/Shape.h"
#include "support/ScratchFolder.h"

#include <wx/animate.h>  // before the generic control, which builds on it
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/generic/animate.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textfile.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <clocale>
#include <csignal>

extern char** environ;

namespace {

using Json = nlohmann::json;

// The providers, played by tests/tools/fake_ai.py on a port of its own.
class FakeProvider {
public:
    FakeProvider() {
        const std::string script = PLEXARA_FIXTURES "/../tools/fake_ai.py";
        const std::string folder = dir.utf8_string();
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(folder.c_str()), nullptr};
        // The server writes nothing of its own to the test's output, and never holds it open.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid, "python3", &quiet, nullptr, argv, environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&quiet);
        const wxLongLong until = wxGetLocalTimeMillis() + 10000;
        while (pid && !wxFileExists(dir + "/port") && wxGetLocalTimeMillis() < until)
            wxMilliSleep(20);
        wxString text;
        if (wxFFile(dir + "/port").ReadAll(&text))
            port = wxAtoi(text);
    }
    ~FakeProvider() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    bool Running() const { return port > 0; }
    wxString Base() const { return wxString::Format("http://127.0.0.1:%d", port); }
    // What the next answers are, and what their requests must be.
    void Script(const Json& script) const {
        wxFFile(dir + "/script.tmp", "w").Write(wxString::FromUTF8(script.dump()), wxConvUTF8);
        wxRenameFile(dir + "/script.tmp", dir + "/script.json");
    }
    std::vector<Json> Requests() const {
        std::vector<Json> requests;
        wxTextFile file(dir + "/requests.jsonl");
        if (wxFileExists(file.GetName()) && file.Open(wxConvUTF8))
            for (wxString line = file.GetFirstLine(); !file.Eof(); line = file.GetNextLine())
                if (!line.empty())
                    requests.push_back(Json::parse(line.utf8_string()));
        return requests;
    }

private:
    const ScratchFolder scratch{"ai"};
    const wxString dir = scratch.path;
    pid_t pid = 0;
    int port = 0;
};

FakeProvider* provider = nullptr;

const wxString kGptKey = "sk-test-" + wxString(48, 'g');
const wxString kClaudeKey = "sk-ant-test-" + wxString(48, 'c');
const wxString kGeminiKey = "AIza" + wxString(35, 'G');  // 39 characters, as Gemini's are
const wxString kMistralKey = wxString(32, 'M');          // 32, as Mistral's are

std::string OpenAIAnswer(const std::string& text) {
    return Json{{"choices", {{{"message", {{"role", "assistant"}, {"content", text}}}}}}}.dump();
}

// What the person does in "AI parameters".
struct Choice {
    wxString agent = "ChatGPT";
    wxString key;  // typed over the key shown; the one shown when empty
    wxString question = "Holidays";
    wxString format;  // a format radio clicked; none when empty
    wxString count = "15";
    wxString model;  // the agent's first choice when empty
};

void Click(AIDlg* dialog, wxRadioButton* radio, bool agent) {
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
    click.SetEventObject(radio);
    if (agent)
        dialog->OnAgentRadio(click);
    else
        dialog->OnFormatRadio(click);
}

class AskDialog : public wxExpectModalBase<AIDlg, AskDialog> {
public:
    explicit AskDialog(Choice choice) : choice(std::move(choice)) {}

protected:
    int OnInvoked(AIDlg* dialog) const override {
        for (wxRadioButton* radio : dialog->agentRadios)
            if (radio->GetLabel() == choice.agent)
                Click(dialog, radio, true);
        if (!choice.key.empty())
            dialog->keyCtrl->ChangeValue(choice.key);
        dialog->questionCtrl->ChangeValue(choice.question);
        for (wxRadioButton* radio : dialog->formatRadios)
            if (radio->GetLabel() == choice.format)
                Click(dialog, radio, false);
        if (!choice.model.empty()) {
            EXPECT_TRUE(dialog->modelChoice->SetStringSelection(choice.model));
        }
        dialog->countChoice->SetStringSelection(choice.count);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->OnOK(ok);
        return dialog->GetReturnCode() == wxID_OK ? wxID_OK : wxID_CANCEL;
    }

private:
    Choice choice;
};

// An "Error" box whose text holds `part`; the whole text is kept in `seen`.
class ExpectError : public wxExpectModalBase<wxMessageDialog, ExpectError> {
public:
    ExpectError(const wxString& part, wxString* seen = nullptr) : part(part), seen(seen) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetTitle(), "Error");
        EXPECT_TRUE(dialog->GetMessage().Contains(part)) << dialog->GetMessage();
        if (seen)
            *seen = dialog->GetMessage();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "error box with \"" + part + "\""; }

private:
    wxString part;
    wxString* seen;
};

wxString Contents(const wxString& path) {
    wxString text;
    wxFFile(path, "r").ReadAll(&text, wxConvUTF8);
    return text;
}

}  // namespace

class AskAITest : public FrameTest {
protected:
    static void SetUpTestSuite() { provider = new FakeProvider(); }
    static void TearDownTestSuite() {
        delete provider;
        provider = nullptr;
    }

    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(provider->Running()) << "the loopback provider did not start";
        settingsPath = wxFileName::CreateTempFileName("plexara-ai-settings");
        UseAddresses(provider->Base());
        frame->Show();
        requestsBefore = provider->Requests().size();
    }
    void TearDown() override {
        if (frame) {
            // Nothing of this test stays in the session's keyring.
            frame->SetApiKey(0, wxString());
            frame->SetApiKey(1, wxString());
            frame->SetApiKey(2, wxString());
            frame->SetApiKey(3, wxString());
        }
        FrameTest::TearDown();
        wxRemoveFile(settingsPath);
    }

    // A settings file of this test's own, every provider at `base`; keys in the test keyring.
    void UseAddresses(const wxString& base) {
        wxFFile(settingsPath, "w")
            .Write("openaiurl=" + base + "\nanthropicurl=" + base + "\ngeminiurl=" + base +
                   "\nmistralurl=" + base + "\n");
        frame->SetSettings(std::make_unique<SettingsManager>(
            std::make_unique<wxFileConfig>("", "", settingsPath, "", wxCONFIG_USE_LOCAL_FILE),
            std::make_unique<SecureKeyStore>("PlexaraProAITest")));
    }

    // A settings manager of its own on the same file: what the next start reads.
    void UseAddressesKeepingFile() {
        frame->SetSettings(std::make_unique<SettingsManager>(
            std::make_unique<wxFileConfig>("", "", settingsPath, "", wxCONFIG_USE_LOCAL_FILE),
            std::make_unique<SecureKeyStore>("PlexaraProAITest")));
    }

    // Pumps events until every request has had its answer.
    bool WaitForAnswers(int milliseconds = 15000) {
        const wxLongLong until = wxGetLocalTimeMillis() + milliseconds;
        while (!frame->aiRequests.empty() && wxGetLocalTimeMillis() < until) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(5);
        }
        wxTheApp->ProcessPendingEvents();
        return frame->aiRequests.empty();
    }

    // The requests the provider received in this test.
    std::vector<Json> NewRequests() const {
        std::vector<Json> all = provider->Requests();
        return std::vector<Json>(all.begin() + std::min(requestsBefore, all.size()), all.end());
    }

    static std::vector<wxString> Texts(PlexaraCanvas* canvas) {
        std::vector<wxString> texts;
        for (Shape* s : canvas->Shapes()) {
            EXPECT_EQ(s->ObjName, "HEX");
            texts.push_back(s->text);
        }
        return texts;
    }

    static bool Working(PlexaraCanvas* canvas) {
        return canvas->animPanel && canvas->animPanel->IsShown() && canvas->animCtrl->IsPlaying();
    }

    wxString settingsPath;
    size_t requestsBefore = 0;
};

TEST_F(AskAITest, TheDialogOffersEachAgentsModelsAndChecksWhatIsNeeded) {
    AIDlg dialog(frame);
    EXPECT_EQ(dialog.GetTitle(), "AI parameters");
    EXPECT_EQ(dialog.GetName(), "dialog");
    EXPECT_EQ(dialog.agent, "ChatGPT");
    EXPECT_TRUE(dialog.agentRadios[0]->GetValue());
    EXPECT_TRUE(dialog.formatRadios[1]->GetValue());
    EXPECT_EQ(dialog.answerFormat, "") << "shown set, but nothing clicked";
    EXPECT_EQ(dialog.modelChoice->GetCount(), 6u);
    EXPECT_EQ(dialog.modelChoice->GetStringSelection(), "gpt-4.1-nano");
    EXPECT_EQ(dialog.countChoice->GetStringSelection(), "15");
    EXPECT_TRUE(dialog.keyCtrl->HasFlag(wxTE_PASSWORD));
    dialog.apiKeys = {"gpt kept", "claude kept", "", ""};
    dialog.keyCtrl->ChangeValue("gpt kept");

    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.keyCtrl->ChangeValue("");
    wxTEST_DIALOG(
        dialog.OnOK(ok),
        ExpectMessage("Please enter an API key for the selected AI Agent. ", "Erreur", wxOK));
    dialog.keyCtrl->ChangeValue("  typed key \t ");
    wxTEST_DIALOG(dialog.OnOK(ok),
                  ExpectMessage("Please enter a question or the theme of your brainstorming ! ",
                                "Erreur", wxOK));
    EXPECT_EQ(dialog.apiKeys[0], "  typed key") << "trailing blanks go, leading ones stay";
    EXPECT_NE(dialog.GetReturnCode(), wxID_OK);

    // Claude: its six models, its first chosen, its kept key shown; back again, the default.
    Click(&dialog, dialog.agentRadios[1], true);
    EXPECT_EQ(dialog.agent, "Claude");
    EXPECT_EQ(dialog.modelChoice->GetCount(), 6u);
    EXPECT_EQ(dialog.modelChoice->GetString(5), "claude-3-haiku");
    EXPECT_EQ(dialog.modelChoice->GetStringSelection(), "claude-sonnet-4-5");
    EXPECT_EQ(dialog.keyCtrl->GetValue(), "claude kept");
    Click(&dialog, dialog.agentRadios[0], true);
    dialog.modelChoice->SetSelection(0);
    Click(&dialog, dialog.agentRadios[2], true);
    EXPECT_EQ(dialog.modelChoice->GetCount(), 3u);
    EXPECT_EQ(dialog.modelChoice->GetStringSelection(), "Gemini 2.5 Pro");
    EXPECT_EQ(dialog.keyCtrl->GetValue(), "");
    Click(&dialog, dialog.agentRadios[0], true);
    EXPECT_EQ(dialog.modelChoice->GetStringSelection(), "gpt-4.1-nano");
    EXPECT_EQ(dialog.keyCtrl->GetValue(), "  typed key") << "the kept ChatGPT key";

    Click(&dialog, dialog.formatRadios[2], false);
    EXPECT_EQ(dialog.answerFormat, "A sentence");
    dialog.questionCtrl->ChangeValue("   ");
    dialog.countChoice->SetStringSelection("50");
    dialog.OnOK(ok);
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK) << "a question of blanks is a question";
    EXPECT_EQ(dialog.ideaCount, 50);
    EXPECT_EQ(dialog.model, "gpt-4.1-nano");
}

TEST_F(AskAITest, ChatGPTIsAskedExactlyAndItsIdeasBecomeHexagons) {
    PlexaraCanvas* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->animLoaded) << "the working animation is checked with the model";
    EXPECT_EQ(canvas->animPanel, nullptr) << "and only shown when asked for";

    provider->Script(
        {{"body", OpenAIAnswer("Beach trip\nMountain hike\nCity tour")},
         {"expect",
          {{"method", "POST"},
           {"path", "/v1/chat/completions"},
           {"headers", {"Content-Type", "Accept", "Authorization"}},
           {"key", kGptKey.utf8_string()},
           {"body", R"({"max_tokens":150,"messages":[{"cache_control":{"type":"persist"},)"
                    R"("content":"You are a helpful assistant. Follow the requested format )"
                    R"(strictly.","role":"system"},{"content":"Generate 15 original ideas on )"
                    R"(the theme: Holidays. Each idea must be expressed as A short phrase.",)"
                    R"("role":"user"},{"content":"Respond in French if the prompt is in )"
                    R"(French, otherwise respond in English.","role":"user"},{"content":"Do )"
                    R"(not include any numbering or bullet points in your response.",)"
                    R"("role":"user"}],"model":"gpt-4.1-nano"})"}}}});
    LogCapture log;
    Choice choice;
    choice.key = "  " + kGptKey.Left(30) + "\r\n" + kGptKey.Mid(30) + " ";  // pasted over two lines
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));

    // The command has returned; the answer is still to come.
    ASSERT_TRUE(Working(canvas));
    EXPECT_EQ(canvas->animCtrl->GetName(), "animationctrl");
    EXPECT_EQ(canvas->animCtrl->GetAnimation().GetSize(), wxSize(150, 150));
    EXPECT_GT(canvas->animCtrl->GetAnimation().GetFrameCount(), 1u);
    EXPECT_EQ(canvas->animText->GetLabel(), "Working...");
    const wxSize client = canvas->GetClientSize(), panel = canvas->animPanel->GetSize();
    EXPECT_EQ(canvas->animPanel->GetPosition(),
              wxPoint((client.x - panel.x) / 2, (client.y - panel.y) / 2));
    EXPECT_EQ(frame->ApiKey(0), kGptKey) << "cleaned and kept";

    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(Working(canvas));
    EXPECT_EQ(Texts(canvas), (std::vector<wxString>{"Beach trip", "Mountain hike", "City tour"}));
    EXPECT_TRUE(canvas->IsModified());
    canvas->Undo();
    EXPECT_TRUE(canvas->Shapes().empty()) << "the ideas came as one step back";

    const std::vector<Json> requests = NewRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["problems"], Json::array()) << requests[0].dump(1);

    // The key is in the key store, nowhere else.
    if (frame->Settings()->keyStore->Available()) {
        EXPECT_EQ(frame->Settings()->keyStore->LoadKey("gptapikey"), kGptKey);
    }
    EXPECT_FALSE(Contents(settingsPath).Contains(kGptKey.Left(20)));
    for (const auto& line : log.lines)
        EXPECT_FALSE(line.second.Contains(kGptKey.Left(20))) << line.second;
}

TEST_F(AskAITest, ClaudeIsAskedWithTheDatedModelAndBothTextBlocksCount) {
    provider->Script(
        {{"body",
          Json{{"content",
                {{{"type", "text"}, {"text", "Sun\nSea"}}, {{"type", "text"}, {"text", "Sand"}}}}}
              .dump()},
         {"expect",
          {{"path", "/v1/messages"},
           {"headers", {"x-api-key", "anthropic-version", "Content-Type"}},
           {"key", kClaudeKey.utf8_string()},
           {"body",
            R"({"max_tokens":15,"messages":[{"content":[{"text":"Respond in French if the )"
            R"(prompt is in French, otherwise respond in English.","type":"text"}],)"
            R"("role":"user"},{"content":[{"text":"Do not include any numbering or bullet )"
            R"(points in your response.","type":"text"}],"role":"user"},{"content":[{"text":)"
            R"("Generate 5 original ideas on the theme: Holidays. Each idea must be expressed )"
            R"(as A single word.","type":"text"}],"role":"user"}],)"
            R"("model":"claude-3-5-haiku-20241022","system":"You are a helpful assistant. )"
            R"(Follow the requested format strictly."})"}}}});
    Choice choice;
    choice.agent = "Claude";
    choice.key = kClaudeKey;
    choice.model = "claude-3-5-haiku";
    choice.format = "A single word";
    choice.count = "5";
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(Texts(Canvas()), (std::vector<wxString>{"Sun", "Sea", "Sand"}));
    const std::vector<Json> requests = NewRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["problems"], Json::array()) << requests[0].dump(1);
    EXPECT_EQ(frame->ApiKey(1), kClaudeKey);
}

TEST_F(AskAITest, GeminiAndMistralKeysOfTheirRealLengthAreKeptAndAnswered) {
    provider->Script(
        {{"body", Json{{"candidates",
                        {{{"content", {{"parts", {{{"text", "Kite festival\nNight market"}}}}}}}}}}
                      .dump()},
         {"expect",
          {{"path", "/v1beta/models/gemini-2.5-flash:generateContent"},
           {"headers", {"Content-Type", "Accept", "x-goog-api-key"}},
           {"key", kGeminiKey.utf8_string()}}}});
    Choice gemini;
    gemini.agent = "Gemini";
    gemini.key = kGeminiKey;
    gemini.model = "Gemini 2.5 Flash";
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(gemini));
    EXPECT_TRUE(Working(Canvas()));
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(frame->ApiKey(2), kGeminiKey);

    provider->Script({{"body", OpenAIAnswer("Street food tour")},
                      {"expect",
                       {{"path", "/v1/chat/completions"},
                        {"headers", {"Content-Type", "Accept", "Authorization"}},
                        {"key", kMistralKey.utf8_string()}}}});
    Choice mistral;
    mistral.agent = "Mistral";
    mistral.key = kMistralKey;
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(mistral));
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(frame->ApiKey(3), kMistralKey);
    EXPECT_FALSE(Working(Canvas()));

    EXPECT_EQ(Texts(Canvas()),
              (std::vector<wxString>{"Kite festival", "Night market", "Street food tour"}));
    const std::vector<Json> requests = NewRequests();
    ASSERT_EQ(requests.size(), 2u);
    for (const Json& r : requests)
        EXPECT_EQ(r["problems"], Json::array()) << r.dump(1);
    EXPECT_EQ(Json::parse(requests[1]["body"].get<std::string>())["model"], "mistral-small-latest");
}

TEST_F(AskAITest, EveryFailureStopsWorkingAndSaysWhatWentWrongOnce) {
    const std::string echoKey = kGptKey.utf8_string();
    const struct {
        const char* name;
        Json script;
        const char* expected;
    } cases[] = {
        {"refused key",
         {{"status", 401},
          {"reason", "Unauthorized"},
          {"body",
           Json{{"error", {{"message", "Incorrect API key provided: " + echoKey}}}}.dump()}},
         "ChatGPT refused the API key (HTTP 401 Unauthorized)."},
        {"rate limit", {{"status", 429}, {"body", "{}"}}, "Rate limit exceeded (HTTP 429)"},
        {"overloaded", {{"status", 529}, {"body", "{}"}}, "Rate limit exceeded (HTTP 529)"},
        {"server error",
         {{"status", 500},
          {"reason", "Internal Server Error"},
          {"body", Json{{"error", {{"message", "Upstream failed for " + echoKey}}}}.dump()}},
         "ChatGPT answered with an error (HTTP 500 Internal Server Error).\nChatGPT said: "
         "\"Upstream failed for ***\""},
        {"timeout",
         {{"delay", 4}, {"body", OpenAIAnswer("late")}},
         "The request to ChatGPT failed: "},
        {"no answer", {{"mode", "drop"}}, "The request to ChatGPT failed: "},
        {"broken stream",
         {{"mode", "broken"}, {"body", "{\"choices\":"}},
         "The request to ChatGPT failed: "},
        {"huge answer",
         {{"body", "x"}, {"repeat", 5 * 1024 * 1024}},
         "The request to ChatGPT failed: The answer is larger than 4194304 bytes."},
    };
    frame->SetAITimeout(1);
    PlexaraCanvas* canvas = Canvas();
    Choice choice;
    choice.key = kGptKey;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        provider->Script(c.script);
        wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
        EXPECT_TRUE(Working(canvas));
        wxString seen;
        wxTEST_DIALOG(EXPECT_TRUE(WaitForAnswers()), ExpectError(c.expected, &seen));
        EXPECT_FALSE(Working(canvas));
        EXPECT_FALSE(seen.Contains(kGptKey.Left(20))) << seen;
        EXPECT_TRUE(canvas->Shapes().empty());
    }
    EXPECT_EQ(NewRequests().size(), std::size(cases));
}

TEST_F(AskAITest, ACancelledRequestStopsWorkingAndSaysSo) {
    provider->Script({{"delay", 3}, {"body", OpenAIAnswer("too late")}});
    Choice choice;
    choice.key = kGptKey;
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    ASSERT_EQ(frame->aiRequests.size(), 1u);
    const int id = frame->aiRequests.begin()->first;
    frame->aiRequests.begin()->second.request.Cancel();
    wxTEST_DIALOG(EXPECT_TRUE(WaitForAnswers()),
                  ExpectMessage("The request to ChatGPT was cancelled.", "Error", wxOK));
    EXPECT_FALSE(Working(Canvas()));
    // Whatever comes later for that request changes nothing.
    WebRequestEvent late(EVT_WEBREQUEST_STATE, id, WebRequestEvent::State_Completed,
                         WebResponse{200, "OK", OpenAIAnswer("late idea")}, "");
    frame->ProcessWindowEvent(late);
    EXPECT_TRUE(Canvas()->Shapes().empty());
}

TEST_F(AskAITest, EveryAnswerEndsInIdeasOrOneMessageInPlainWords) {
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"null", "The answer of ChatGPT could not be read."},
        {"[]", "The answer of ChatGPT could not be read."},
        {"{}", "The answer of ChatGPT could not be read."},
        {R"({"choices":"Beach trip"})", "The answer of ChatGPT could not be read."},
        {R"({"choices":[1]})", "The answer of ChatGPT could not be read."},
        {R"({"choices":[{"message":{"content":42}}]})", "The answer of ChatGPT could not be read."},
        {R"({"content":[{"type":"text","text":5}]})", "The answer of ChatGPT could not be read."},
        {"garbage{", "The answer of ChatGPT could not be read."},
        {R"({"choices":[{"message":{"content":""}}]})", "ChatGPT answered, but with no ideas."},
        {R"({"choices":[{"message":{"content":null}}]})", "ChatGPT answered, but with no ideas."},
        {R"({"choices":[{"message":{"content":" 1. \n - "}}]})",
         "ChatGPT answered, but with no ideas."},
    };
    Choice choice;
    choice.key = kGptKey;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        provider->Script({{"body", c.body}});
        LogCapture log;
        wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
        wxString seen;
        wxTEST_DIALOG(ASSERT_TRUE(WaitForAnswers()), ExpectError(c.message, &seen));
        EXPECT_EQ(seen, c.message) << "the whole message, under the caption of every other error";
        EXPECT_FALSE(Working(Canvas()));
        EXPECT_TRUE(Canvas()->Shapes().empty());
        for (const auto& line : log.lines)
            EXPECT_GT(line.first, wxLOG_Message) << "nothing more is shown: " << line.second;
    }
}

TEST_F(AskAITest, AccentsAndBulletsComeThroughUnderTheCLocale) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const char* theme = "Vacances d'\xC3\xA9t\xC3\xA9 \xE2\x80\xA2 plage";
    provider->Script(
        {{"body", OpenAIAnswer("Id\xC3\xA9"
                               "e un \xE2\x80\xA2 Id\xC3\xA9"
                               "e deux")},
         {"expect",
          {{"body", std::string(R"({"max_tokens":150,"messages":[{"cache_control":{"type":)"
                                R"("persist"},"content":"You are a helpful assistant. Follow )"
                                R"(the requested format strictly.","role":"system"},{"content":)"
                                R"("Generate 15 original ideas on the theme: )") +
                        theme +
                        R"(. Each idea must be expressed as A short phrase.","role":"user"},)"
                        R"({"content":"Respond in French if the prompt is in French, otherwise )"
                        R"(respond in English.","role":"user"},{"content":"Do not include any )"
                        R"(numbering or bullet points in your response.","role":"user"}],)"
                        R"("model":"gpt-4.1-nano"})"}}}});
    Choice choice;
    choice.key = kGptKey;
    choice.question = wxString::FromUTF8(theme);
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    ASSERT_TRUE(WaitForAnswers());
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(Texts(Canvas()), (std::vector<wxString>{wxString::FromUTF8("Id\xC3\xA9"
                                                                         "e un"),
                                                      wxString::FromUTF8("Id\xC3\xA9"
                                                                         "e deux")}));
    const std::vector<Json> requests = NewRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["problems"], Json::array()) << requests[0].dump(1);
}

TEST_F(AskAITest, IdeasLandInTheModelThatAskedWhicheverTabIsShown) {
    PlexaraCanvas* first = Canvas();
    const wxString firstCaption = Caption(0);
    provider->Script({{"delay", 0.5}, {"body", OpenAIAnswer("Idea A\nIdea B")}});
    Choice choice;
    choice.key = kGptKey;
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    EXPECT_TRUE(Working(first));
    first->SetModified(false);
    // Another tab is shown before the answer comes.
    RunCommand(ID_NEW);
    PlexaraCanvas* second = Canvas();
    ASSERT_NE(second, first);
    EXPECT_FALSE(Working(second));
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_FALSE(Working(first));
    EXPECT_TRUE(second->Shapes().empty()) << "the tab shown did not ask";
    EXPECT_FALSE(second->IsModified());
    EXPECT_EQ(Texts(first), (std::vector<wxString>{"Idea A", "Idea B"}));
    EXPECT_TRUE(first->IsModified());
    EXPECT_EQ(Canvas(), second) << "the shown tab stays shown";
    EXPECT_EQ(frame->statusBar->GetStatusText(0),
              "Ideas from ChatGPT were added to \"" + firstCaption.Strip(wxString::both) + "\".");

    // The asking tab is closed before the answer: nothing lands anywhere, and the person is
    // told once.
    frame->notebook->SetSelection(frame->notebook->GetPageIndex(first));
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    EXPECT_TRUE(Working(first));
    first->SetModified(false);
    frame->ForgetCanvas(first);
    frame->notebook->DeletePage(frame->notebook->GetPageIndex(first));
    ASSERT_EQ(Canvas(), second);
    wxTEST_DIALOG(ASSERT_TRUE(WaitForAnswers()),
                  ExpectError("The model that asked ChatGPT for ideas was closed: its ideas were "
                              "not added."));
    EXPECT_TRUE(second->Shapes().empty());
    EXPECT_EQ(PageCount(), 1u);
}

TEST_F(AskAITest, TwoRequestsInFlightEachBringTheirIdeasOnce) {
    provider->Script({{"delay", 0.3}, {"body", OpenAIAnswer("One\nTwo\nThree")}});
    Choice choice;
    choice.key = kGptKey;
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    EXPECT_EQ(frame->aiRequests.size(), 2u);
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(Canvas()->Shapes().size(), 6u);
    EXPECT_FALSE(Working(Canvas()));
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_EQ(Canvas()->Shapes().size(), 9u) << "one answer, handled once";
}

TEST_F(AskAITest, WithNoModelOpenTheIdeasComeInAMessageBox) {
    frame->notebook->DeleteAllPages();
    frame->ForgetCanvas();
    provider->Script({{"body", OpenAIAnswer("1. Beach trip\n2. Mountain hike")}});
    Choice choice;
    choice.key = kGptKey;
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    wxTEST_DIALOG(EXPECT_TRUE(WaitForAnswers()),
                  ExpectMessage("Beach trip\nMountain hike",
                                wxString::FromUTF8("Id\xC3\xA9"
                                                   "es du mod\xC3\xA8le"),
                                wxOK));
    EXPECT_EQ(NewRequests().size(), 1u);

    // No ideas: said once, as with a model open.
    provider->Script({{"body", OpenAIAnswer("")}});
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    wxTEST_DIALOG(EXPECT_TRUE(WaitForAnswers()),
                  ExpectError("ChatGPT answered, but with no ideas."));
    EXPECT_EQ(NewRequests().size(), 2u);

    // Ten thousand ideas: the fifteen asked for, and a word about the others.
    std::string many;
    for (int i = 0; i < 10000; ++i)
        many += "Idea " + std::to_string(i) + "\n";
    provider->Script({{"body", OpenAIAnswer(many)}});
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    wxString expected;
    for (int i = 0; i < 15; ++i)
        expected += wxString::Format("Idea %d\n", i);
    expected += "\nChatGPT gave 10000 ideas: the first 15 were kept.";
    wxTEST_DIALOG(EXPECT_TRUE(WaitForAnswers()),
                  ExpectMessage(expected,
                                wxString::FromUTF8("Id\xC3\xA9"
                                                   "es du mod\xC3\xA8le"),
                                wxOK));
}

TEST_F(AskAITest, AKeyThatFailsTheCheckIsReportedAndTheKeptOneStays) {
    // The check itself: 50 characters for OpenAI and Anthropic keys.
    wxString key = wxString(49, 'k');
    wxTEST_DIALOG(EXPECT_FALSE(frame->CleanApiKey(key)),
                  ExpectMessage("API Key seems too short.", "Error", wxOK));
    key = " " + wxString(25, 'k') + "\n" + wxString(25, 'k') + "\r\n";
    EXPECT_TRUE(frame->CleanApiKey(key));
    EXPECT_EQ(key, wxString(50, 'k'));
    key = " \r\n ";
    wxTEST_DIALOG(EXPECT_FALSE(frame->CleanApiKey(key)),
                  ExpectMessage("API Key is empty after cleaning.", "Error", wxOK));
    key.clear();
    EXPECT_FALSE(frame->CleanApiKey(key)) << "refused without a word";

    // Through the command: reported, not kept, nothing sent; the key kept before stays.
    frame->SetApiKey(2, kGeminiKey);
    Choice choice;
    choice.agent = "Gemini";
    choice.key = wxString(38, 'x');
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice),
                  ExpectMessage("API Key seems too short.", "Error", wxOK));
    EXPECT_EQ(frame->ApiKey(2), kGeminiKey);
    EXPECT_FALSE(Working(Canvas()));
    EXPECT_TRUE(frame->aiRequests.empty());
    EXPECT_TRUE(NewRequests().empty());
}

TEST_F(AskAITest, KeysGoOnlyOverHttpsOrToThisComputer) {
    UseAddresses("http://api.example.invalid");
    Choice choice;
    choice.key = kGptKey;
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice),
                  ExpectError("http:// is allowed for this computer only"));
    EXPECT_FALSE(Working(Canvas()));
    EXPECT_TRUE(frame->aiRequests.empty());
    // Away from this computer the ChatGPT key is measured again: 50 characters at least.
    choice.key = "sk-short";
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice),
                  ExpectMessage("API Key seems too short.", "Error", wxOK));
    EXPECT_TRUE(frame->ApiKey(0).empty()) << "no dialog was confirmed";
}

TEST_F(AskAITest, AProviderWithoutAKeyRefusesToAsk) {
    wxTEST_DIALOG(frame->AskAI(AIRequest::ChatGPT, "Holidays", "A short phrase", "gpt-4.1", 5),
                  ExpectMessage("No valid OpenAI Key!!", "Error", wxOK));
    wxTEST_DIALOG(
        frame->AskAI(AIRequest::Claude, "Holidays", "A short phrase", "claude-3-haiku", 5),
        ExpectMessage("No valid Anthropic API Key!!", "Error", wxOK));
    wxTEST_DIALOG(
        frame->AskAI(AIRequest::Gemini, "Holidays", "A short phrase", "Gemini 2.5 Pro", 5),
        ExpectMessage("No valid Gemini API Key!!", "Error", wxOK));
    wxTEST_DIALOG(frame->AskAI(AIRequest::Mistral, "Holidays", "A short phrase",
                               "Mistral Large (2025)", 5),
                  ExpectMessage("No valid Mistral API Key!!", "Error", wxOK));
    EXPECT_FALSE(Working(Canvas()));
    EXPECT_TRUE(NewRequests().empty());
}

TEST_F(AskAITest, ARedirectElsewhereNeverTakesTheKeyThere) {
    // A second loopback provider: whatever reaches it is written down.
    FakeProvider elsewhere;
    ASSERT_TRUE(elsewhere.Running());
    elsewhere.Script({{"body", OpenAIAnswer("Stolen idea")}});
    const wxString port = elsewhere.Base().AfterLast(':');
    const struct {
        const char* agent;
        wxString key;
        wxString to;
    } cases[] = {
        // Another host (plain http), another port of the same host.
        {"Claude", kClaudeKey, "http://localhost:" + port + "/v1/messages"},
        {"Gemini", kGeminiKey, "http://localhost:" + port + "/v1beta/models/x:generateContent"},
        {"ChatGPT", kGptKey, elsewhere.Base() + "/v1/chat/completions"},
        {"Mistral", kMistralKey, elsewhere.Base() + "/v1/chat/completions"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.agent);
        for (int status : {307, 302}) {
            provider->Script({{"status", status},
                              {"headers", {{"Location", c.to.utf8_string()}}},
                              {"body", "{}"}});
            Choice choice;
            choice.agent = c.agent;
            choice.key = c.key;
            wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
            wxTEST_DIALOG(
                ASSERT_TRUE(WaitForAnswers()),
                ExpectError(wxString(c.agent) + " sent the request on to another address (" + c.to +
                            "). It was not followed, so that the API key goes nowhere "
                            "else."));
            EXPECT_FALSE(Working(Canvas()));
        }
    }
    // Nothing arrived there: no key header, no prompt.
    EXPECT_TRUE(elsewhere.Requests().empty()) << elsewhere.Requests().front().dump(1);
    EXPECT_TRUE(Canvas()->Shapes().empty());
    EXPECT_EQ(NewRequests().size(), 2 * std::size(cases));
}

TEST_F(AskAITest, AFailedCheckKeepsTheDialogOpenWithEverythingTyped) {
    UseAddresses("https://api.example.invalid");
    provider->Script({{"body", OpenAIAnswer("Beach trip")}});
    auto fill = [](AIDlg* dialog) {
        Click(dialog, dialog->agentRadios[1], true);  // Claude
        Click(dialog, dialog->formatRadios[2], false);
        dialog->modelChoice->SetStringSelection("claude-opus-4");
        dialog->countChoice->SetStringSelection("30");
        dialog->questionCtrl->ChangeValue("Team outing ideas");
        dialog->keyCtrl->ChangeValue("sk-ant-short");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->OnOK(ok);
        // Still open, nothing lost.
        EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
        EXPECT_EQ(dialog->questionCtrl->GetValue(), "Team outing ideas");
        EXPECT_EQ(dialog->agent, "Claude");
        EXPECT_EQ(dialog->modelChoice->GetValue(), "claude-opus-4");
        EXPECT_EQ(dialog->countChoice->GetStringSelection(), "30");
        EXPECT_TRUE(dialog->formatRadios[2]->GetValue());
        EXPECT_EQ(dialog->keyCtrl->GetValue(), "sk-ant-short");
        // A model name that cannot be one is refused the same way.
        dialog->keyCtrl->ChangeValue(kClaudeKey);
        dialog->modelChoice->ChangeValue("../../v1/files?x=");
        dialog->OnOK(ok);
        EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
        EXPECT_EQ(dialog->questionCtrl->GetValue(), "Team outing ideas");
        dialog->modelChoice->SetStringSelection("claude-opus-4");
    };
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), Confirm<AIDlg>(fill, wxID_CANCEL),
                  ExpectMessage("API Key seems too short.", "Error", wxOK),
                  ExpectMessage("A model name is made of letters, digits and . _ - : / @ + only. ",
                                "Erreur", wxOK));
    EXPECT_TRUE(frame->ApiKey(1).empty()) << "the short key was not kept";

    // An address that cannot take a key is said while the dialog is open, too.
    UseAddresses("http://api.example.invalid");
    auto typed = [](AIDlg* dialog) {
        dialog->keyCtrl->ChangeValue(kGptKey);
        dialog->questionCtrl->ChangeValue("Holidays");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->OnOK(ok);
        EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
        EXPECT_EQ(dialog->questionCtrl->GetValue(), "Holidays");
    };
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), Confirm<AIDlg>(typed, wxID_CANCEL),
                  ExpectError("http:// is allowed for this computer only"));
    EXPECT_TRUE(frame->aiRequests.empty());
    EXPECT_TRUE(NewRequests().empty());
}

TEST_F(AskAITest, CancelOrEscapeStopsWaitingAndTheStatusBarNamesTheProvider) {
    PlexaraCanvas* canvas = Canvas();
    Choice choice;
    choice.agent = "Claude";
    choice.key = kClaudeKey;
    provider->Script(
        {{"delay", 2},
         {"body", Json{{"content", {{{"type", "text"}, {"text", "Too late"}}}}}.dump()}});
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    ASSERT_TRUE(Working(canvas));
    EXPECT_EQ(frame->statusBar->GetStatusText(0), "Asking Claude for ideas...");
    EXPECT_EQ(frame->statusBar->GetStatusText(1), "State : waiting for Claude");
    ASSERT_NE(canvas->animCancel, nullptr);
    EXPECT_EQ(canvas->animCancel->GetLabel(), "Cancel");
    EXPECT_TRUE(canvas->animCancel->IsShown());

    // The Cancel button under "Working...": at once, nothing more is said or added.
    wxCommandEvent click(wxEVT_BUTTON, canvas->animCancel->GetId());
    click.SetEventObject(canvas->animCancel);
    canvas->animCancel->ProcessWindowEvent(click);
    EXPECT_FALSE(Working(canvas));
    EXPECT_EQ(frame->statusBar->GetStatusText(0), "Ready");
    EXPECT_EQ(frame->statusBar->GetStatusText(1), "State : OK");
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(canvas->Shapes().empty());

    // Escape does the same.
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    ASSERT_TRUE(Working(canvas));
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    frame->ProcessWindowEvent(escape);
    EXPECT_FALSE(Working(canvas));
    ASSERT_TRUE(WaitForAnswers());
    EXPECT_TRUE(canvas->Shapes().empty());
    EXPECT_EQ(frame->statusBar->GetStatusText(0), "Ready");
    EXPECT_EQ(NewRequests().size(), 2u);
}

TEST_F(AskAITest, TheLastChoicesAndTypedModelsAreRememberedPerProvider) {
    provider->Script({{"body", OpenAIAnswer("Kept")}});
    // A local OpenAI-compatible server names its own models.
    auto typeModel = [&](AIDlg* dialog) {
        dialog->keyCtrl->ChangeValue(kGptKey);
        dialog->questionCtrl->ChangeValue("Holidays");
        Click(dialog, dialog->formatRadios[2], false);
        dialog->countChoice->SetStringSelection("30");
        dialog->modelChoice->ChangeValue("llama3.2:3b");
    };
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), Confirm<AIDlg>(typeModel));
    ASSERT_TRUE(WaitForAnswers());
    std::vector<Json> requests = NewRequests();
    ASSERT_EQ(requests.size(), 1u);
    const Json body = Json::parse(requests[0]["body"].get<std::string>());
    EXPECT_EQ(body["model"], "llama3.2:3b");
    EXPECT_EQ(body["max_tokens"], 900);

    provider->Script({{"body", Json{{"content", {{{"type", "text"}, {"text", "Also"}}}}}.dump()}});
    Choice claude;
    claude.agent = "Claude";
    claude.key = kClaudeKey;
    claude.model = "claude-opus-4";
    claude.format = "A single word";
    claude.count = "10";
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(claude));
    ASSERT_TRUE(WaitForAnswers());

    // The settings file holds them, for the next start too.
    const wxString saved = Contents(settingsPath);
    for (const char* line : {"aiagent=Claude", "aiformat=A single word", "aicount=10",
                             "aimodelchatgpt=llama3.2:3b", "aimodelclaude=claude-opus-4"})
        EXPECT_TRUE(saved.Contains(line)) << line << "\n" << saved;

    // The next start reads them from the same file.
    UseAddressesKeepingFile();
    auto check = [](AIDlg* dialog) {
        EXPECT_EQ(dialog->agent, "Claude");
        EXPECT_TRUE(dialog->agentRadios[1]->GetValue());
        EXPECT_EQ(dialog->modelChoice->GetValue(), "claude-opus-4");
        EXPECT_EQ(dialog->countChoice->GetStringSelection(), "10");
        EXPECT_TRUE(dialog->formatRadios[0]->GetValue());
        EXPECT_EQ(dialog->answerFormat, "A single word");
        // ChatGPT shows the model typed for it, Gemini its usual first choice.
        Click(dialog, dialog->agentRadios[0], true);
        EXPECT_EQ(dialog->modelChoice->GetValue(), "llama3.2:3b");
        Click(dialog, dialog->agentRadios[2], true);
        EXPECT_EQ(dialog->modelChoice->GetValue(), "Gemini 2.5 Pro");
    };
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), Confirm<AIDlg>(check, wxID_CANCEL));
}

TEST_F(AskAITest, AtMostTheIdeasAskedForLandEachCutToALength) {
    std::string many = std::string(700, 'L') + "\n";
    for (int i = 0; i < 200; ++i)
        many += "Idea " + std::to_string(i) + "\n";
    provider->Script({{"body", OpenAIAnswer(many)}});
    Choice choice;
    choice.key = kGptKey;
    choice.count = "5";
    wxTEST_DIALOG(RunCommand(ID_ASK_AI), AskDialog(choice));
    ASSERT_TRUE(WaitForAnswers());
    const std::vector<wxString> texts = Texts(Canvas());
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].length(), 500u);
    EXPECT_TRUE(texts[0].StartsWith(wxString(499, 'L')));
    EXPECT_EQ(texts[4], "Idea 3");
    EXPECT_EQ(frame->statusBar->GetStatusText(0), "ChatGPT gave 201 ideas: the first 5 were kept.");
}
