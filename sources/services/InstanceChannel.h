#pragma once
// The local channel through which a second start of the program hands its model file to the one
// already running: a Unix socket in the user's runtime folder, readable and writable by the user
// alone. Nothing here listens on the network.
//
// A message is one line of UTF-8: "open <absolute path>" or "raise". The running program answers
// "ok" once it has taken the message in.

#include <wx/string.h>

#include <functional>
#include <memory>

class wxEventLoopSource;

namespace InstanceChannel {

// "$XDG_RUNTIME_DIR/plexarapro.socket"; empty when the session has no runtime folder (or its
// path is too long for a socket), in which case every start runs on its own.
wxString SocketPath();

// Sends `message` to the program listening at `socketPath` and waits up to `timeoutMs` for its
// answer. False when nobody listens there or no answer came.
bool Send(const wxString& socketPath, const wxString& message, int timeoutMs = 3000);

}  // namespace InstanceChannel

// The running program's end: takes the messages in on the GUI thread, from the event loop, and
// hands each to `onMessage`.
class InstanceServer {
public:
    explicit InstanceServer(std::function<void(const wxString&)> onMessage);
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Listens at `socketPath` (mode 0600), replacing a socket left by a program that is gone.
    // False, with `error` said, when it cannot.
    bool Listen(const wxString& socketPath, wxString* error = nullptr);
    // Takes in the connections waiting now; the event loop calls it when one arrives.
    void AcceptWaiting();

private:
    class Watch;
    std::function<void(const wxString&)> onMessage;
    int fd = -1;
    wxString path;
    unsigned long long inode = 0;  // of the socket file this server made
    std::unique_ptr<Watch> watch;
    wxEventLoopSource* source = nullptr;
};
