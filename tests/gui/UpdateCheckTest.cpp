// The update check against the loopback update site: the boxes a person sees, the warnings, the
// addresses that reach the browser, silent and interactive.

#include "app/PlexaraApp.h"
#include "app/UpdateCheck.h"
#include "commands/CommandIds.h"
#include "support/FrameFixture.h"
#include "gui/WebRequestTestSupport.h"
#include "services/ExternalOpen.h"
#include "services/WebRequest.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/memconf.h>

#include <memory>
#include <vector>

namespace {

// A PlexaraApp to call, without making it the running application: constructing one takes the
// toolkit's application slot, which is given back at once.
std::unique_ptr<PlexaraApp> MakeApp() {
    wxAppConsole* const running = wxApp::GetInstance();
    auto app = std::make_unique<PlexaraApp>();
    wxApp::SetInstance(running);
    return app;
}

void DestroyApp(std::unique_ptr<PlexaraApp>& app) {
    wxAppConsole* const running = wxApp::GetInstance();
    app.reset();
    wxApp::SetInstance(running);
}

const wxString download = "https://downloads.example.invalid/plexarapro.deb";
const wxString newerBox = "A new version  (1.2.0) is available.\nWould you like to download it ?";
const wxString downloadedBox =
    "The new version has been downloaded. : 1.1.0 -> 1.2.0\nYou can now install it. \nYou will "
    "need to log out of your current session.";
const wxString notHttps =
    "The update site announced a download address that is not https: ignored.";

class UpdateCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { site = std::make_unique<LoopbackSite>(); }
    static void TearDownTestSuite() { site.reset(); }

    void SetUp() override {
        ASSERT_TRUE(site->IsOk()) << "the loopback site did not start";
        app = MakeApp();
        previousConfig = wxConfigBase::Set(&config);
        previousLauncher = ExternalOpen::launcher;
        ExternalOpen::launcher = [this](const wxString& target, bool web) {
            opened.push_back(target);
            return web;
        };
    }
    void TearDown() override {
        EXPECT_TRUE(WaitForRequests());
        ExternalOpen::launcher = previousLauncher;
        wxConfigBase::Set(previousConfig);
        DestroyApp(app);
    }

    // One check against a case of the update site, waited for to the end.
    void Check(const wxString& useCase, bool interactive) {
        config.Write("updatesite", site->Address("/update/" + useCase + "/"));
        app->CheckForUpdates(interactive);
        EXPECT_TRUE(WaitForRequests());
    }

    // Warnings and errors logged, in order.
    static std::vector<wxString> Problems(const LogCapture& log) {
        std::vector<wxString> problems;
        for (const auto& line : log.lines)
            if (line.first <= wxLOG_Warning)
                problems.push_back(line.second);
        return problems;
    }

    static std::unique_ptr<LoopbackSite> site;
    std::unique_ptr<PlexaraApp> app;
    wxMemoryConfig config;
    wxConfigBase* previousConfig = nullptr;
    std::function<bool(const wxString&, bool)> previousLauncher;
    std::vector<wxString> opened;
    // Message boxes answered from a list (OK when it runs out) and remembered.
    DialogGuard dialogs{DialogGuard::kAnswerBoxes};
};

std::unique_ptr<LoopbackSite> UpdateCheckTest::site;

TEST_F(UpdateCheckTest, AnswersOfTheSite) {
    struct Case {
        const char* useCase;
        bool interactive;
        std::vector<int> answers;
        std::vector<std::pair<wxString, wxString>> boxes;  // text, caption
        std::vector<wxString> problems;                    // patterns
        std::vector<wxString> opened;
    };
    const wxString newVersion = "New version available";
    const Case cases[] = {
        // Newer, even in a silent check: the person is asked, and Yes opens the address.
        {"newer",
         false,
         {wxID_YES},
         {{newerBox, newVersion}, {downloadedBox, "New version download"}},
         {},
         {download}},
        {"newer", true, {wxID_NO}, {{newerBox, newVersion}}, {}, {}},
        {"same", true, {}, {{"The application is up to date.", "Update"}}, {}, {}},
        {"same", false, {}, {}, {}, {}},
        {"nolatest", true, {}, {{"The application is up to date.", "Update"}}, {}, {}},
        // Blanks around the version and the address do not count.
        {"blanks",
         false,
         {wxID_YES},
         {{newerBox, newVersion}, {downloadedBox, "New version download"}},
         {},
         {"https://downloads.example.invalid/p.deb"}},
        // Digits past what an int holds are simply a very large number.
        {"overflow",
         true,
         {wxID_NO},
         {{"A new version  (1.99999999999999999999) is available.\nWould you like to download it ?",
           newVersion}},
         {},
         {}},
        // Only an https address is ever offered to the browser.
        {"fileurl", true, {}, {}, {notHttps}, {}},
        {"localpath", false, {}, {}, {notHttps}, {}},
        {"httpurl", true, {}, {}, {notHttps}, {}},
        // Failures are told in both modes.
        {"nocontent", false, {}, {}, {"Error HTTP: 204"}, {}},
        {"missing", false, {}, {}, {"Update request failed : Error: Not Found (404)"}, {}},
        {"unauthorised", true, {}, {}, {"Update request failed : Error: Unauthorized (401)"}, {}},
        {"malformed", false, {}, {}, {"FetchUpdateInfo: XML parsing failure"}, {}},
        {"huge",
         false,
         {},
         {},
         {"Update request failed : The answer is larger than 65536 bytes."},
         {}},
        {"hugechunked",
         true,
         {},
         {},
         {"Update request failed : The answer is larger than 65536 bytes."},
         {}},
        {"tofile", false, {}, {}, {"Update request failed : *"}, {}},
        // Every hop is held to the rule of the first address: no plain http to another host.
        {"tohttp",
         true,
         {},
         {},
         {"Update request failed : The server sent the request on to another address "
          "(http://updates.example.invalid/plexaraproupdatewin.xml), which was not followed."},
         {}},
        // A version is digits and dots: a sentence of the server's is never shown as ours,
        // and a version of 60,000 characters never makes a box wider than the screen.
        {"sentence", true, {}, {}, {kInvalidUpdateDocument}, {}},
        {"longversion", false, {}, {}, {kInvalidUpdateDocument}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("%s, %s", c.useCase, c.interactive ? "interactive" : "silent")
                         .utf8_string());
        dialogs.boxes.clear();
        dialogs.answers = c.answers;
        opened.clear();
        LogCapture log;
        Check(c.useCase, c.interactive);

        ASSERT_EQ(dialogs.boxes.size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(dialogs.boxes[i].message, c.boxes[i].first);
            EXPECT_EQ(dialogs.boxes[i].caption, c.boxes[i].second);
            EXPECT_TRUE(dialogs.boxes[i].style & wxICON_INFORMATION);
        }
        if (!c.boxes.empty() && c.boxes[0].second == newVersion) {
            EXPECT_TRUE(dialogs.boxes[0].style & wxYES_NO);
        }
        const std::vector<wxString> problems = Problems(log);
        ASSERT_EQ(problems.size(), c.problems.size()) << (problems.empty() ? "" : problems[0]);
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_TRUE(problems[i].Matches(c.problems[i])) << problems[i];
        EXPECT_EQ(opened, c.opened);
    }
    // A reason phrase of 20 KB is cut before it reaches a message.
    {
        LogCapture log;
        Check("longreason", true);
        const std::vector<wxString> problems = Problems(log);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(problems[0].StartsWith("Update request failed : Error: Overloaded xxx"));
        EXPECT_TRUE(problems[0].EndsWith(" (500)")) << problems[0];
        EXPECT_LT(problems[0].length(), 200u);
    }
    // The last answer read is kept, without its blanks.
    Check("blanks", true);
    EXPECT_EQ(app->latestVersion, "1.2.0");
    EXPECT_EQ(app->downloadUrl, "https://downloads.example.invalid/p.deb");
}

TEST_F(UpdateCheckTest, WithoutAUsableSiteNoRequestIsSent) {
    const int counter = PlexaraApp::updateRequestCounter;
    app->CheckForUpdates(false);  // no site: the silent check says nothing
    EXPECT_TRUE(dialogs.boxes.empty());
    app->CheckForUpdates(true);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].message, "No update site is configured.");
    EXPECT_EQ(PlexaraApp::updateRequestCounter, counter);

    // A site whose answer would travel in the clear over the network is not asked.
    for (const char* address : {"http://updates.example.invalid", "ftp://127.0.0.1", "127.0.0.1"}) {
        SCOPED_TRACE(address);
        LogCapture log;
        config.Write("updatesite", address);
        app->CheckForUpdates(false);
        EXPECT_EQ(WebRequest::ActiveCount(), 0u);
        EXPECT_TRUE(log.Contains(wxLOG_Warning, "The update site must be an https address."));
        EXPECT_TRUE(log.Contains(wxLOG_Error, "Unable to create the update query."));
    }
    EXPECT_EQ(dialogs.boxes.size(), 1u);
}

TEST_F(UpdateCheckTest, EachCheckHasTheNextRequestIdentifier) {
    PlexaraApp::updateRequestCounter = 6089;
    std::vector<int> ids;
    for (int i = 0; i < 2; ++i) {
        config.Write("updatesite", site->Address("/update/same"));
        app->CheckForUpdates(false);
        // Sees each answer before the check's own handler, and passes it on.
        auto spy = [&ids](WebRequestEvent& event) {
            if (event.GetState() != WebRequestEvent::State_Active)
                ids.push_back(event.GetId());
            event.Skip();
        };
        app->Bind(EVT_WEBREQUEST_STATE, spy);
        EXPECT_TRUE(WaitForRequests());
        app->Unbind(EVT_WEBREQUEST_STATE, spy);
    }
    EXPECT_EQ(ids, (std::vector<int>{6090, 6091}));

    // A handler leaves the answers of other checks alone.
    LogCapture log;
    FetchUpdateInfo handler{app.get(), 6091, true};
    WebRequestEvent other(EVT_WEBREQUEST_STATE, 6090, WebRequestEvent::State_Cancelled,
                          WebResponse(), "");
    handler(other);
    EXPECT_TRUE(other.GetSkipped());
    EXPECT_TRUE(log.lines.empty());
    WebRequestEvent cancelled(EVT_WEBREQUEST_STATE, 6091, WebRequestEvent::State_Cancelled,
                              WebResponse(), "");
    handler(cancelled);
    EXPECT_FALSE(cancelled.GetSkipped());
    EXPECT_EQ(Problems(log), (std::vector<wxString>{"Request cancelled."}));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST(UpdateDocumentTest, ReadsTheRootsChildren) {
    struct Case {
        const char* body;
        UpdateDocument result;
        const char* latest;
        const char* url;
    };
    const Case cases[] = {
        {"<u><LATEST_VERSION>1.2</LATEST_VERSION><Download_Url>https://a/</Download_Url></u>",
         UpdateDocument::Read, "1.2", "https://a/"},
        // The last of several wins; grandchildren and other children are not read.
        {"<u><latest_version>1.0</latest_version><x><latest_version>7</latest_version></x>"
         "<latest_version>2.0</latest_version></u>",
         UpdateDocument::Read, "2.0", ""},
        {"<u/>", UpdateDocument::Read, "", ""},
        {"<u><latest_version> 2.0.10 </latest_version></u>", UpdateDocument::Read, "2.0.10", ""},
        // A version is digits and dots, nothing else.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><u><latest_version>2.0 é</latest_version></u>",
         UpdateDocument::NotValid, "", ""},
        {"<u><latest_version>X2.0.0</latest_version></u>", UpdateDocument::NotValid, "", ""},
        {"<u><latest_version>1..2</latest_version></u>", UpdateDocument::NotValid, "", ""},
        {"<u><latest_version>1.2.</latest_version></u>", UpdateDocument::NotValid, "", ""},
        {"<u><latest_version>1.2</latest_version>", UpdateDocument::NotXml, "", ""},
        {"", UpdateDocument::NotXml, "", ""},
        {"not xml at all", UpdateDocument::NotXml, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        wxString latest = "before", url = "before";
        EXPECT_EQ(ReadUpdateDocument(c.body, latest, url), c.result);
        if (c.result != UpdateDocument::NotXml) {
            EXPECT_EQ(latest, wxString::FromUTF8(c.latest));
            EXPECT_EQ(url, c.url);
        }
    }
}

// The menu item reaches the application's interactive check.
TEST_F(FrameTest, CheckForUpdatesCommandRunsAnInteractiveCheck) {
    std::unique_ptr<PlexaraApp> app = MakeApp();
    wxMemoryConfig config;  // no update site
    wxConfigBase* const previousConfig = wxConfigBase::Set(&config);
    wxAppConsole* const running = wxApp::GetInstance();
    wxApp::SetInstance(app.get());
    wxTEST_DIALOG(RunCommand(ID_CHECK_UPDATES),
                  ExpectMessage("No update site is configured.", "Update", wxOK));
    wxApp::SetInstance(running);
    wxConfigBase::Set(previousConfig);
    DestroyApp(app);
}

}  // namespace
