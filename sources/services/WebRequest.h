#pragma once
// Asynchronous HTTP(S) requests on libcurl, shaped like the toolkit's web requests (which
// Debian's wxWidgets is built without). The transfer runs on a thread of its own; its progress
// comes back to the handler as a WebRequestEvent on the GUI thread, so no command ever waits for
// the network.
//
// Requests carry API keys in their headers and bodies: neither is ever logged.

#include <wx/event.h>
#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <string>

// What the server answered. Empty (IsOk() false) when no answer arrived.
class WebResponse {
public:
    bool IsOk() const { return status != 0; }
    int GetStatus() const { return status; }
    // The reason phrase of the status line ("Not Found"); empty when the server gave none.
    const wxString& GetStatusText() const { return statusText; }
    // The body exactly as received (after any content encoding is undone).
    const std::string& GetBody() const { return body; }
    // The body read as UTF-8 text.
    wxString AsString() const { return wxString::FromUTF8(body.data(), body.size()); }

    int status = 0;
    wxString statusText;
    std::string body;
};

class WebRequestEvent : public wxEvent {
public:
    enum State {
        State_Idle,
        State_Active,
        State_Completed,
        State_Failed,
        State_Cancelled,
        State_Unauthorized
    };

    WebRequestEvent(wxEventType type, int id, State state, const WebResponse& response,
                    const wxString& errorDescription);

    State GetState() const { return state; }
    const WebResponse& GetResponse() const { return response; }
    const wxString& GetErrorDescription() const { return errorDescription; }
    // The address a redirect pointed to when the request failed because it was not followed;
    // empty otherwise. It comes from the server: cut to a few hundred characters.
    const wxString& GetRefusedRedirect() const { return refusedRedirect; }
    void SetRefusedRedirect(const wxString& address) { refusedRedirect = address; }
    wxEvent* Clone() const override { return new WebRequestEvent(*this); }

private:
    State state;
    WebResponse response;
    wxString errorDescription;
    wxString refusedRedirect;
};

wxDECLARE_EVENT(EVT_WEBREQUEST_STATE, WebRequestEvent);

class WebRequest {
public:
    using State = WebRequestEvent::State;

    // Where a redirect may lead; a redirect anywhere else ends the request as failed, with the
    // address it pointed to (GetRefusedRedirect). Every hop is checked before anything is sent
    // to it, and only http and https are ever followed.
    enum class Redirects {
        NoDowngrade,       // anywhere, but never from https back to plain http (the default)
        SameOrigin,        // the same scheme, host and port only: for requests carrying a key
        SecureOrLoopback,  // https, or plain http to this computer, at every hop
    };

    // An invalid request (IsOk() false): no address.
    WebRequest() = default;
    // A request for `url` (http or https), reporting to `handler` with `id` as the event's
    // identifier. Invalid when the address or the handler is not usable.
    WebRequest(const wxString& url, wxEvtHandler* handler, int id = wxID_ANY);

    bool IsOk() const { return data != nullptr; }
    int GetId() const;
    State GetState() const;

    // Before Start(). The method defaults to GET, or POST once a body is given.
    void SetMethod(const wxString& method);
    void SetHeader(const wxString& name, const wxString& value);
    void SetData(const wxString& text, const wxString& contentType);
    // An answer whose body is larger than this fails instead of filling memory.
    void SetMaxBodySize(size_t bytes);
    void SetRedirects(Redirects rule);
    // In seconds: to connect, and for the whole transfer.
    void SetTimeouts(long connectSeconds, long totalSeconds);

    // Sends the request; a State_Active event follows, then one final state. Starting twice, or
    // starting an invalid request, does nothing.
    void Start();
    // Stops the transfer; the handler then receives State_Cancelled, unless the answer was
    // already complete.
    void Cancel();

    // Requests started and not yet reported in their final state.
    static size_t ActiveCount();
    // Cancels every transfer and stops reporting: for the end of the program.
    static void ShutDown();

    struct Data;

private:
    std::shared_ptr<Data> data;
};
