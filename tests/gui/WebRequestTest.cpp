// The asynchronous web requests against the loopback site: what the handler is told, in which
// order, on which thread, and what never reaches it.

#include "gui/WebRequestTestSupport.h"
#include "services/WebRequest.h"

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/thread.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

// Records every state event it gets, and checks it gets them on the GUI thread.
class Recorder : public wxEvtHandler {
public:
    // The lambda reaches the member as this->calls because the constructor parameter of the same
    // name is not captured. Each event is stored by copy, and the counter, when given, is bumped
    // before the copy is pushed, so it counts every delivery.
    explicit Recorder(int* calls = nullptr) : calls(calls) {
        Bind(EVT_WEBREQUEST_STATE, [this](WebRequestEvent& event) {
            EXPECT_TRUE(wxThread::IsMain());
            if (this->calls)
                ++*this->calls;
            events.push_back(event);
        });
    }

    // Finished once the newest event is anything but Active. For example [Active] gives false and
    // [Active, Completed] gives true; an empty list means nothing has arrived yet.
    bool Finished() const {
        return !events.empty() && events.back().GetState() != WebRequestEvent::State_Active;
    }
    // Call this only when events is non-empty, as back() on an empty vector is undefined. The
    // reference points into the vector, so it stays valid only until the next push_back.
    const WebRequestEvent& Last() const { return events.back(); }

    std::vector<WebRequestEvent> events;
    // Null means the deliveries are not counted. When set, the int must outlive every event that
    // could still reach this handler.
    int* calls;
};

// One loopback site serves every test of the suite and is started once. Each test's own requests
// are drained in TearDown, so that no answer arrives during the next test.
class WebRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { site = std::make_unique<LoopbackSite>(); }
    static void TearDownTestSuite() { site.reset(); }
    // Stops the test when the site never printed its port.
    void SetUp() override { ASSERT_TRUE(site->IsOk()) << "the loopback site did not start"; }
    void TearDown() override { EXPECT_TRUE(WaitForRequests()); }

    // Runs `request` to its end and returns the final event.
    const WebRequestEvent& Run(WebRequest& request) {
        // Waits up to the default ten seconds. The returned reference points into recorder.events.
        request.Start();
        EXPECT_TRUE(WaitUntil([&] { return recorder.Finished(); }));
        return recorder.Last();
    }

    static std::unique_ptr<LoopbackSite> site;
    Recorder recorder;
};

std::unique_ptr<LoopbackSite> WebRequestTest::site;

TEST_F(WebRequestTest, SendsMethodHeadersAndBodyAndReportsActiveThenCompleted) {
    // 4242 is the identifier that every event of this request must carry back.
    WebRequest request(site->Address("/echo"), &recorder, 4242);
    ASSERT_TRUE(request.IsOk());
    request.SetHeader("X-Plain", "one");
    request.SetHeader("X-Plain", "two");  // replaces, never doubles
    // The CR LF in this value would start a second header line if it were sent verbatim, which is
    // why the echo must not contain "Smuggled".
    request.SetHeader("X-Injected", "a\r\nX-Smuggled: b");
    request.SetData(wxString::FromUTF8("{\"idée\": 1}"), "application/json");
    const WebRequestEvent& last = Run(request);

    // Exactly two events are expected, Active then Completed, with nothing in between.
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].GetState(), WebRequestEvent::State_Active);
    EXPECT_EQ(last.GetState(), WebRequestEvent::State_Completed);
    EXPECT_EQ(request.GetState(), WebRequestEvent::State_Completed);
    for (const WebRequestEvent& event : recorder.events)
        EXPECT_EQ(event.GetId(), 4242);
    const WebResponse& response = last.GetResponse();
    EXPECT_EQ(response.GetStatus(), 200);
    EXPECT_EQ(response.GetStatusText(), "OK");
    const wxString echo = response.AsString();
    EXPECT_TRUE(echo.Contains("\"method\": \"POST\"")) << echo;
    EXPECT_TRUE(echo.Contains("\"X-Plain\": \"two\"")) << echo;
    // Checking that "one" appears nowhere in the echo proves the first value was dropped, not sent
    // alongside "two".
    EXPECT_FALSE(echo.Contains("one")) << echo;
    EXPECT_FALSE(echo.Contains("Smuggled")) << echo;
    EXPECT_TRUE(echo.Contains("\"Content-Type\": \"application/json\"")) << echo;
    EXPECT_TRUE(echo.Contains("id\\u00e9e")) << echo;  // the body went out as UTF-8
}

// 401 ends in State_Unauthorized rather than State_Failed, and a redirect to /status/200 is
// followed under the default rule.
TEST_F(WebRequestTest, StatusesOfTheServer) {
    struct Case {
        const char* path;
        WebRequestEvent::State state;
        int status;
        const char* description;
    };
    const Case cases[] = {
        {"/status/204", WebRequestEvent::State_Completed, 204, ""},
        {"/redirect?to=/status/200", WebRequestEvent::State_Completed, 200, ""},
        {"/status/404", WebRequestEvent::State_Failed, 404, "Error: Not Found (404)"},
        {"/status/500", WebRequestEvent::State_Failed, 500, "Error: Internal Server Error (500)"},
        {"/status/401", WebRequestEvent::State_Unauthorized, 401, "Error: Unauthorized (401)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A handler per case keeps the events of one case from mixing with the next and with the
        // fixture's recorder.
        Recorder handler;
        WebRequest request(site->Address(c.path), &handler);
        request.Start();
        ASSERT_TRUE(WaitUntil([&] { return handler.Finished(); }));
        const WebRequestEvent& last = handler.Last();
        EXPECT_EQ(last.GetState(), c.state);
        EXPECT_EQ(last.GetErrorDescription(), c.description);
        // A failed answer keeps its response, as the toolkit's requests do.
        EXPECT_EQ(last.GetResponse().GetStatus(), c.status);
        // For the error statuses, the site answers with the body "status N", which must survive
        // the failure.
        if (c.status >= 400) {
            EXPECT_EQ(last.GetResponse().AsString(), wxString::Format("status %d", c.status));
        }
    }
}

// The cap is inclusive: 2000 bytes fit a cap of 2000 and 2001 do not, whether the length is
// announced or the body is chunked.
TEST_F(WebRequestTest, BodyLargerThanTheCapFails) {
    struct Case {
        const char* path;
        size_t cap;
        bool fits;
    };
    // With a length the transfer stops at once; chunked, it stops when the cap is passed.
    const Case cases[] = {{"/big/2000", 2000, true},
                          {"/big/2001", 2000, false},
                          {"/big/2000/chunked", 2000, true},
                          {"/big/50000/chunked", 2000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Recorder handler;
        WebRequest request(site->Address(c.path), &handler);
        request.SetMaxBodySize(c.cap);
        request.Start();
        ASSERT_TRUE(WaitUntil([&] { return handler.Finished(); }));
        const WebRequestEvent& last = handler.Last();
        if (c.fits) {
            EXPECT_EQ(last.GetState(), WebRequestEvent::State_Completed);
            EXPECT_EQ(last.GetResponse().GetBody(), std::string(c.cap, 'b'));
        } else {
            EXPECT_EQ(last.GetState(), WebRequestEvent::State_Failed);
            EXPECT_EQ(last.GetErrorDescription(), "The answer is larger than 2000 bytes.");
            // An answer over the cap leaves no partial body behind.
            EXPECT_TRUE(last.GetResponse().GetBody().empty());
        }
    }
}

// The three URLs cover a refused connection and redirects to a file: and an ftp: address, and each
// must fail with a description and no response.
TEST_F(WebRequestTest, TransportFailuresAndRefusedRedirects) {
    // A port nobody listens on: one the system gave us, closed again.
    int port = 0;
    {
        // Binding to port 0 of the loopback address lets the system pick a free port, which
        // getsockname then reads back. The socket never listens, so connecting to it after close
        // is refused.
        const int sock = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), size), 0);
        ASSERT_EQ(getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size), 0);
        port = ntohs(address.sin_port);
        close(sock);
    }
    for (const wxString& url : {wxString::Format("http://127.0.0.1:%d/echo", port),
                                site->Address("/redirect?to=file:///etc/passwd"),
                                site->Address("/redirect?to=ftp://127.0.0.1/x")}) {
        SCOPED_TRACE(url.utf8_string());
        Recorder handler;
        WebRequest request(url, &handler);
        request.Start();
        ASSERT_TRUE(WaitUntil([&] { return handler.Finished(); }));
        EXPECT_EQ(handler.Last().GetState(), WebRequestEvent::State_Failed);
        EXPECT_FALSE(handler.Last().GetErrorDescription().empty());
        EXPECT_FALSE(handler.Last().GetResponse().IsOk());
    }
}

TEST_F(WebRequestTest, CancelStopsASlowTransferSoon) {
    WebRequest request(site->Address("/slow/20"), &recorder);
    request.Start();
    // Waits for the first event so that the transfer is under way before Cancel is called.
    ASSERT_TRUE(WaitUntil([&] { return !recorder.events.empty(); }));
    const wxLongLong started = wxGetLocalTimeMillis();
    request.Cancel();
    // Allows five seconds for the Cancelled state, while the check below demands that it arrive
    // within three.
    ASSERT_TRUE(WaitUntil([&] { return recorder.Finished(); }, 5));
    EXPECT_EQ(recorder.Last().GetState(), WebRequestEvent::State_Cancelled);
    EXPECT_LT((wxGetLocalTimeMillis() - started).ToLong(), 3000);
}

TEST_F(WebRequestTest, HandlerDestroyedBeforeTheAnswerIsNeverCalled) {
    int calls = 0;
    auto doomed = std::make_unique<Recorder>(&calls);
    WebRequest request(site->Address("/slow/0.3"), doomed.get());
    request.Start();
    doomed.reset();  // before even the active state was delivered
    // calls is declared before doomed, so the counter is still alive while the pumped events are
    // dispatched.
    ASSERT_TRUE(WaitForRequests());
    EXPECT_EQ(calls, 0);
    // Losing the handler does not stop the transfer itself, which still runs to Completed.
    EXPECT_EQ(request.GetState(), WebRequestEvent::State_Completed);
}

TEST_F(WebRequestTest, UnusableRequestsNeverStart) {
    for (const wxString& url :
         {wxString(), wxString("ftp://127.0.0.1/x"), wxString("file:///etc"), wxString("http://"),
          wxString("http://host/a b"), wxString("javascript:alert(1)")}) {
        WebRequest request(url, &recorder);
        EXPECT_FALSE(request.IsOk()) << url;
        // Start is still called on each unusable request, to show that it begins nothing and
        // queues no event.
        request.Start();
    }
    // A valid address with a null handler is also refused.
    EXPECT_FALSE(WebRequest(site->Address("/echo"), nullptr).IsOk());
    EXPECT_EQ(WebRequest::ActiveCount(), 0u);
    // One pass of the queue gives any event wrongly queued a chance to arrive before the check.
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace

namespace {

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyWhereTheRuleAllows) {
    using Rule = WebRequest::Redirects;
    // The port is taken after the last colon of the site's address, so otherHost differs from the
    // site only in being named localhost.
    const wxString port = site->Address().AfterLast(':');
    const wxString otherHost = "http://localhost:" + port + "/echo";
    // Same host, different port, which SameOrigin must refuse.
    const wxString otherPort = "http://127.0.0.1:1/echo";
    const wxString farAway = "http://updates.example.invalid/echo";
    const struct {
        Rule rule;
        wxString to;
        bool followed;
    } cases[] = {
        {Rule::NoDowngrade, "/echo", true},       {Rule::NoDowngrade, otherHost, true},
        {Rule::SameOrigin, "/echo", true},        {Rule::SameOrigin, otherHost, false},
        {Rule::SameOrigin, otherPort, false},     {Rule::SecureOrLoopback, otherHost, true},
        {Rule::SecureOrLoopback, farAway, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.to + wxString::Format(" rule %d", static_cast<int>(c.rule))).utf8_string());
        Recorder handler;
        WebRequest request(site->Address("/redirect?to=" + c.to), &handler);
        request.SetRedirects(c.rule);
        // The body makes the first request a POST, so a followed redirect can be seen turning it
        // into a GET.
        request.SetData("a body", "text/plain");
        request.Start();
        ASSERT_TRUE(WaitUntil([&] { return handler.Finished(); }));
        const WebRequestEvent& last = handler.Last();
        if (c.followed) {
            EXPECT_EQ(last.GetState(), WebRequestEvent::State_Completed);
            // A POST sent on by a 302 is asked again with GET, as browsers do.
            EXPECT_NE(last.GetResponse().GetBody().find("\"method\": \"GET\""), std::string::npos)
                << last.GetResponse().GetBody();
            EXPECT_TRUE(last.GetRefusedRedirect().empty());
        } else {
            EXPECT_EQ(last.GetState(), WebRequestEvent::State_Failed);
            EXPECT_FALSE(last.GetResponse().IsOk());
            // The refused address is reported exactly as the site sent it, relative or absolute.
            EXPECT_EQ(last.GetRefusedRedirect(), c.to);
            EXPECT_TRUE(last.GetErrorDescription().Contains("was not followed"));
        }
    }
}

}  // namespace
