/*
 * Runs HTTP requests with libcurl on detached threads and reports each state change as an event on
 * the GUI thread. Start copies a request's settings into a Transfer, registers its Data in Active
 * under a serial number and counts the running transfer. Run performs the transfer one redirect
 * hop at a time, checking each hop with MayFollow, then posts the Outcome back. There Deliver
 * finds the Data by serial, removes it on a final state and tells the handler, if the handler
 * still exists. sessionMutex, runningTransfers and closed let ShutDown stop new work and wait
 * briefly for running transfers.
 */
#include "services/WebRequest.h"

#include "services/NetAddress.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/module.h>
#include <wx/uri.h>
#include <wx/weakref.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

wxDEFINE_EVENT(EVT_WEBREQUEST_STATE, WebRequestEvent);

WebRequestEvent::WebRequestEvent(wxEventType type, int id, State state, const WebResponse& response,
                                 const wxString& errorDescription)
    : wxEvent(id, type), state(state), response(response), errorDescription(errorDescription) {}

// The GUI side of a request: only ever touched on the GUI thread.
struct WebRequest::Data {
    wxWeakRef<wxEvtHandler> handler;
    int id = wxID_ANY;
    std::string url;
    std::string method;
    std::vector<std::string> headers;
    std::string body;
    bool hasBody = false;
    // Answers longer than this many bytes fail; 16 MiB unless SetMaxBodySize changes it.
    size_t maxBody = 16 * 1024 * 1024;
    // Both timeouts are in seconds and go to libcurl as CURLOPT_CONNECTTIMEOUT and
    // CURLOPT_TIMEOUT.
    long connectTimeout = 15;
    long totalTimeout = 120;
    Redirects redirects = Redirects::NoDowngrade;
    // Only Start moves a request out of Idle, and Deliver sets every later state, so a request can
    // be started at most once.
    State state = State::State_Idle;
    // Shared with the transfer thread.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
};

namespace {

using State = WebRequestEvent::State;

// What a transfer thread hands back to the GUI thread.
struct Outcome {
    // Failed unless Perform decides otherwise, so each early return that only sets an error reads
    // as a failure.
    State state = State::State_Failed;
    int status = 0;
    std::string statusText;
    std::string body;
    std::string error;
    std::string refusedRedirect;
};

// Requests between Start() and their final event, by serial number. GUI thread only: a request
// lives here, not on the transfer thread, so that its handler's weak reference is never touched
// anywhere else.
std::map<unsigned, std::shared_ptr<WebRequest::Data>>& Active() {
    // A function-local static, so the map exists before the first Start and is shared by all
    // requests.
    static std::map<unsigned, std::shared_ptr<WebRequest::Data>> active;
    return active;
}
// Read and advanced only in Start, on the GUI thread, so it needs no lock.
unsigned nextSerial = 1;

// Shared between the GUI thread and the transfer threads.
std::mutex sessionMutex;
std::condition_variable sessionIdle;
// Counts threads from Start until the end of Run. sessionIdle is signalled each time the count
// drops, for ShutDown to wait on.
int runningTransfers = 0;
// `closed` is set once by ShutDown and, read under the mutex, stops new transfers and new posts.
// `closing` carries the same news to the progress callback, which reads it without the mutex.
bool closed = false;
std::atomic<bool> closing{false};

void Deliver(unsigned serial, State state, const WebResponse& response, const wxString& error,
             const wxString& refusedRedirect = wxString()) {
    auto& active = Active();
    const auto found = active.find(serial);
    // A serial no longer in Active, because it already got its final state or ShutDown cleared the
    // map, is ignored, so a late post does nothing.
    if (found == active.end())
        return;
    // Copied before the entry is erased, so the Data outlives the map entry while the handler
    // runs.
    const std::shared_ptr<WebRequest::Data> data = found->second;
    // Every state except Active is final.
    const bool final = state != State::State_Active;
    if (final)
        active.erase(found);
    data->state = state;
    // A handler that went away before the answer is simply not told.
    if (wxEvtHandler* handler = data->handler.get()) {
        WebRequestEvent event(EVT_WEBREQUEST_STATE, data->id, state, response, error);
        event.SetRefusedRedirect(refusedRedirect);
        event.SetEventObject(handler);
        handler->ProcessEvent(event);
    }
}

// Posts to the GUI thread, unless the program is ending.
void PostToGui(std::function<void()> call) {
    // The check and CallAfter happen under the same mutex ShutDown takes to set `closed`, so
    // nothing is queued once ShutDown has begun.
    std::lock_guard<std::mutex> lock(sessionMutex);
    if (!closed && wxTheApp)
        wxTheApp->CallAfter(std::move(call));
}

// The transfer thread's own copy of the request settings, so that thread never touches Data; only
// the `cancelled` flag is shared with it.
struct Transfer {
    std::string url, method, body;
    std::vector<std::string> headers;
    bool hasBody = false;
    size_t maxBody = 0;
    long connectTimeout = 0, totalTimeout = 0;
    WebRequest::Redirects redirects = WebRequest::Redirects::NoDowngrade;
    std::shared_ptr<std::atomic<bool>> cancelled;

    // Filled while the transfer runs.
    std::string received;
    std::string statusText;
    bool tooLarge = false;
};

// A text of the server's, kept short enough to be shown.
std::string Shortened(std::string text, size_t limit = 300) {
    if (text.size() <= limit)
        return text;
    size_t cut = limit;
    // Example: with a limit of 300 and a two-byte character at bytes 299 and 300, byte 300 is a
    // continuation byte (10xxxxxx). The cut moves back to 299, and the whole character is dropped.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;  // never inside a UTF-8 sequence
    return text.substr(0, cut) + "\xE2\x80\xA6";
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // The size check comes before the append, so `received` never grows beyond maxBody. Returning
    // fewer bytes than offered makes libcurl fail, and Perform then reads tooLarge to report the
    // size rather than a write error.
    if (transfer->received.size() + bytes > transfer->maxBody) {
        transfer->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    transfer->received.append(data, bytes);
    return bytes;
}

// Keeps the reason phrase of the last status line (after redirects, of the final answer).
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string line(data, bytes);
    // Cleared on every status line, so when several arrive in one exchange only the last one's
    // phrase remains.
    if (line.compare(0, 5, "HTTP/") == 0) {
        transfer->statusText.clear();
        // Example: "HTTP/1.1 404 Not Found\r\n" gives codeStart 8, textStart 12 and the text "Not
        // Found". A line like "HTTP/2 200" has no second space and leaves statusText empty.
        const size_t codeStart = line.find(' ');
        if (codeStart != std::string::npos) {
            const size_t textStart = line.find(' ', codeStart + 1);
            if (textStart != std::string::npos) {
                std::string text = line.substr(textStart + 1);
                while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
                    text.pop_back();
                // The reason phrase is the server's text and ends up in messages: no control
                // characters, and short.
                for (char& c : text)
                    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                        c = ' ';
                transfer->statusText = Shortened(text, 100);
            }
        }
    }
    return bytes;
}

// A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which Perform reports as
// Cancelled. This one check covers both Cancel and ShutDown.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return (transfer->cancelled->load() || closing.load()) ? 1 : 0;
}

// What one exchange with one address gave.
struct Hop {
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string error;
    std::string location;  // where a redirect points, made absolute; empty when none
};

// One exchange, redirects not followed: each hop is checked by the caller before it is sent.
Hop PerformOnce(Transfer& transfer) {
    Hop hop;
    // A fresh easy handle for each hop, so no option set for one address carries over to the next.
    CURL* curl = curl_easy_init();
    if (!curl) {
        hop.result = CURLE_FAILED_INIT;
        hop.error = "The network library could not start a transfer.";
        return hop;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headerList = nullptr;
    for (const std::string& header : transfer.headers)
        headerList = curl_slist_append(headerList, header.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
    // The transfer runs off the main thread; with NOSIGNAL, libcurl does not use signals for its
    // timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // Only http and https are allowed, and FOLLOWLOCATION stays off. Redirects come back to
    // Perform, which checks each one with MayFollow before anything is sent there.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, transfer.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, transfer.totalTimeout);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "PlexaraPro/" PLEXARA_VERSION);
    // An empty string lets libcurl offer every encoding it supports and decode the answer itself.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    // Makes libcurl refuse an answer whose announced length already exceeds maxBody
    // (CURLE_FILESIZE_EXCEEDED). OnBody covers answers that announce no length.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBody));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // How the method is chosen: GET without a body is a plain GET, and POST with a body uses
    // POSTFIELDS alone. Any other method, or POST without a body, gets CUSTOMREQUEST, plus
    // POSTFIELDS when there is a body.
    if (transfer.method == "GET" && !transfer.hasBody) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        if (transfer.hasBody) {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer.body.size()));
            // POSTFIELDS does not copy the body, so transfer.body must stay unchanged until
            // curl_easy_perform returns.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, transfer.body.c_str());
        }
        if (transfer.method != "POST" || !transfer.hasBody)
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, transfer.method.c_str());
    }

    hop.result = curl_easy_perform(curl);
    // Read even after a failure: the status stays 0 when no answer arrived, and Perform checks for
    // that.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &hop.status);
    // Only a 3xx answer with a Location leads to another hop. libcurl's REDIRECT_URL is already
    // resolved against the current URL.
    if (hop.result == CURLE_OK && hop.status >= 300 && hop.status < 400) {
        char* location = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            hop.location = location;
    }
    if (hop.result != CURLE_OK)
        hop.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(hop.result);
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    return hop;
}

// Whether a redirect from `from` to `to` may be followed under `rule`.
bool MayFollow(WebRequest::Redirects rule, const std::string& from, const std::string& to) {
    // An address that NetAddress::Parse rejects, or one whose scheme is neither http nor https, is
    // never followed.
    NetAddress::Parts source, target;
    if (!NetAddress::Parse(wxString::FromUTF8(from), source) ||
        !NetAddress::Parse(wxString::FromUTF8(to), target))
        return false;
    if (target.scheme != "http" && target.scheme != "https")
        return false;
    switch (rule) {
        case WebRequest::Redirects::SameOrigin:
            return source.scheme == target.scheme && source.host == target.host &&
                   source.port == target.port;
        case WebRequest::Redirects::SecureOrLoopback:
            return target.scheme == "https" || NetAddress::IsLoopbackHost(target.host);
        // Example under NoDowngrade: http to http, http to https and https to https pass; only
        // https to http is refused.
        case WebRequest::Redirects::NoDowngrade:
        default: return source.scheme == "http" || target.scheme == "https";
    }
}

Outcome Perform(Transfer& transfer) {
    Outcome outcome;
    Hop hop;
    // Five redirects are followed, and a sixth Location ends the request with an error. Each
    // Location is checked against the URL of the hop that sent it, not against the first URL.
    for (int redirects = 0;; ++redirects) {
        hop = PerformOnce(transfer);
        if (hop.location.empty())
            break;
        if (redirects == 5) {
            outcome.error = "The server sent the request on more than 5 times.";
            return outcome;
        }
        if (!MayFollow(transfer.redirects, transfer.url, hop.location)) {
            outcome.refusedRedirect = Shortened(hop.location);
            outcome.error = "The server sent the request on to another address (" +
                            outcome.refusedRedirect + "), which was not followed.";
            return outcome;
        }
        // As browsers do: 303 asks again with GET, and so do 301 and 302 after a POST; 307
        // and 308 repeat the request as it was.
        if (hop.status == 303 ||
            ((hop.status == 301 || hop.status == 302) && transfer.method == "POST")) {
            transfer.method = "GET";
            transfer.hasBody = false;
            transfer.body.clear();
        }
        // received and statusText belong to one exchange; clearing them keeps a redirect's body
        // and phrase out of the final answer.
        transfer.url = hop.location;
        transfer.received.clear();
        transfer.statusText.clear();
    }

    // A cancel is checked first, so it is reported as Cancelled, with no error text, even when
    // other failures also occurred.
    if (hop.result == CURLE_ABORTED_BY_CALLBACK) {
        outcome.state = State::State_Cancelled;
        return outcome;
    }
    // tooLarge comes from OnBody, and FILESIZE_EXCEEDED from libcurl's check of the announced
    // length; both give the same message.
    if (transfer.tooLarge || hop.result == CURLE_FILESIZE_EXCEEDED) {
        outcome.error = "The answer is larger than " + std::to_string(transfer.maxBody) + " bytes.";
        return outcome;
    }
    // A status of 0 means no answer line arrived, so it counts as a failure even when the result
    // code is CURLE_OK.
    if (hop.result != CURLE_OK || hop.status == 0) {
        outcome.error = hop.error.empty() ? curl_easy_strerror(hop.result) : hop.error;
        return outcome;
    }
    const long status = hop.status;
    outcome.status = static_cast<int>(status);
    outcome.statusText = transfer.statusText;
    outcome.body = std::move(transfer.received);
    // 401 and 407 become Unauthorized, and other codes from 400 up become Failed. Anything below
    // 400 that reaches here is Completed, including a 3xx without a Location.
    if (status >= 400) {
        // As the toolkit does: the answer stays attached for whoever wants to read it.
        outcome.state =
            (status == 401 || status == 407) ? State::State_Unauthorized : State::State_Failed;
        outcome.error = "Error: " + outcome.statusText + " (" + std::to_string(status) + ")";
    } else {
        outcome.state = State::State_Completed;
    }
    return outcome;
}

void Run(unsigned serial, Transfer transfer) {
    Outcome outcome = Perform(transfer);
    // The outcome is moved into the posted call and crosses to the GUI thread by value; wx strings
    // are built only there.
    PostToGui([serial, outcome = std::move(outcome)]() {
        WebResponse response;
        response.status = outcome.status;
        response.statusText = wxString::FromUTF8(outcome.statusText);
        response.body = outcome.body;
        Deliver(serial, outcome.state, response, wxString::FromUTF8(outcome.error),
                wxString::FromUTF8(outcome.refusedRedirect));
    });
    // The count drops only after the post, so ShutDown cannot see zero while this thread still has
    // an answer to queue.
    std::lock_guard<std::mutex> lock(sessionMutex);
    --runningTransfers;
    sessionIdle.notify_all();
}

bool IsHttpAddress(const wxString& url) {
    const wxString lower = url.Lower();
    if (!lower.StartsWith("http://") && !lower.StartsWith("https://"))
        return false;
    for (wxUniChar c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return !wxURI(url).GetServer().empty();
}

// Stops the transfers when the toolkit shuts down, for programs that do not call ShutDown().
class WebSessionModule : public wxModule {
public:
    bool OnInit() override { return true; }
    // OnExit runs when the toolkit cleans up its modules, so transfers are told to stop even when
    // the program never calls ShutDown itself.
    void OnExit() override { WebRequest::ShutDown(); }

private:
    wxDECLARE_DYNAMIC_CLASS(WebSessionModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(WebSessionModule, wxModule);

}  // namespace

WebRequest::WebRequest(const wxString& url, wxEvtHandler* handler, int id) {
    // A null handler or an address that is not http(s) leaves `data` null. Every method then does
    // nothing, and the state reads Idle.
    if (!handler || !IsHttpAddress(url))
        return;
    data = std::make_shared<Data>();
    data->handler = handler;
    data->id = id;
    data->url = url.utf8_string();
    data->method = "GET";
}

int WebRequest::GetId() const {
    return data ? data->id : wxID_ANY;
}

WebRequest::State WebRequest::GetState() const {
    return data ? data->state : State::State_Idle;
}

void WebRequest::SetMethod(const wxString& method) {
    // Stored in upper case, so "post" compares equal to "POST" in SetData and PerformOnce.
    if (data && !method.empty())
        data->method = method.Upper().utf8_string();
}

void WebRequest::SetHeader(const wxString& name, const wxString& value) {
    if (!data || name.empty())
        return;
    // A line break in a value would start a header of its own.
    if (name.find_first_of(":\r\n") != wxString::npos ||
        value.find_first_of("\r\n") != wxString::npos)
        return;
    const std::string prefix = name.utf8_string() + ":";
    auto& headers = data->headers;
    // A header of the same name is replaced rather than sent twice. The match is on the exact
    // bytes of the name and its colon, so it is case-sensitive. Example: "Accept" set to a, then
    // to b, leaves the single line "Accept: b".
    for (auto it = headers.begin(); it != headers.end();)
        it = it->compare(0, prefix.size(), prefix) == 0 ? headers.erase(it) : it + 1;
    headers.push_back(prefix + " " + value.utf8_string());
}

void WebRequest::SetData(const wxString& text, const wxString& contentType) {
    if (!data)
        return;
    data->body = text.utf8_string();
    data->hasBody = true;
    // A body turns a GET into a POST and keeps any other method. A SetMethod call made after this
    // one still overrides the method.
    if (data->method == "GET")
        data->method = "POST";
    if (!contentType.empty())
        SetHeader("Content-Type", contentType);
}

void WebRequest::SetMaxBodySize(size_t bytes) {
    if (data)
        data->maxBody = bytes;
}

void WebRequest::SetRedirects(Redirects rule) {
    if (data)
        data->redirects = rule;
}

// Passed to libcurl unchecked; in libcurl a value of 0 means no limit of that kind.
void WebRequest::SetTimeouts(long connectSeconds, long totalSeconds) {
    if (!data)
        return;
    data->connectTimeout = connectSeconds;
    data->totalTimeout = totalSeconds;
}

void WebRequest::Start() {
    if (!data || data->state != State::State_Idle)
        return;
    // libcurl's global initialisation runs once per process, on the first Start, before any
    // transfer thread can use the library.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    {
        std::lock_guard<std::mutex> lock(sessionMutex);
        // After ShutDown, Start does nothing and the request stays Idle.
        if (closed)
            return;
        ++runningTransfers;
    }
    const unsigned serial = nextSerial++;
    Active()[serial] = data;
    data->state = State::State_Active;

    // The thread gets its own copy of every setting, so setter calls after Start do not change a
    // request that is already running.
    Transfer transfer;
    transfer.url = data->url;
    transfer.method = data->method;
    transfer.headers = data->headers;
    transfer.body = data->body;
    transfer.hasBody = data->hasBody;
    transfer.maxBody = data->maxBody;
    transfer.connectTimeout = data->connectTimeout;
    transfer.totalTimeout = data->totalTimeout;
    transfer.redirects = data->redirects;
    transfer.cancelled = data->cancelled;

    // Active is reported through the event queue too, so it always comes before the answer.
    PostToGui([serial] { Deliver(serial, State::State_Active, WebResponse(), wxString()); });
    std::thread(Run, serial, std::move(transfer)).detach();
}

void WebRequest::Cancel() {
    // Only raises the shared flag. The transfer stops at libcurl's next progress call, and
    // Cancelled arrives through Deliver like any other answer; a cancel before Start makes the
    // first call abort.
    if (data)
        data->cancelled->store(true);
}

size_t WebRequest::ActiveCount() {
    // Counts requests that have started and not yet been given a final state.
    return Active().size();
}

void WebRequest::ShutDown() {
    std::unique_lock<std::mutex> lock(sessionMutex);
    if (closed)
        return;
    // `closed` stops new transfers and posts, and `closing` makes every running transfer's
    // progress callback abort.
    closed = true;
    closing.store(true);
    // libcurl asks the progress callback at least once a second, so the threads stop soon.
    sessionIdle.wait_for(lock, std::chrono::seconds(3), [] { return runningTransfers == 0; });
    lock.unlock();
    // Once Active is cleared, any call already queued finds no request and Deliver drops it.
    Active().clear();
}
