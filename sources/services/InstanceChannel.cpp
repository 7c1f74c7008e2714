/*
 * Lets a second start of the program hand a one-line message to the instance already running, over
 * a Unix stream socket. Send connects without blocking, writes the message as UTF-8 followed by
 * "\n", and requires "ok" back, all under one deadline. InstanceServer::Listen binds the socket
 * with owner-only access and registers it with the wx event loop through Watch. When the socket is
 * readable, AcceptWaiting drains every pending client, checks that it belongs to the same user,
 * acknowledges its line and then passes the line to onMessage. The destructor removes the socket
 * file only if its inode is still the one that was bound.
 */
#include "services/InstanceChannel.h"

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// A message longer than this is not ours.
constexpr size_t kMaxMessage = 64 * 1024;

bool FillAddress(const wxString& socketPath, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const wxScopedCharBuffer name = socketPath.fn_str();
    // sun_path needs room for a terminating NUL, which the memset already supplies. On Linux's
    // 108-byte field, a 107-byte name fits and a 108-byte name is refused.
    if (name.length() == 0 || name.length() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.data(), name.length());
    return true;
}

// Waits until `fd` is ready for `events` or `deadline` (ms, wxGetLocalTimeMillis) passes.
bool WaitFor(int fd, short events, wxLongLong deadline) {
    for (;;) {
        // The remaining time is recomputed on each pass, so EINTR retries never extend the overall
        // deadline.
        const long left = (deadline - wxGetLocalTimeMillis()).ToLong();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        // A hangup or error also makes poll return ready; the following read or send then reports
        // the failure.
        const int n = poll(&p, 1, static_cast<int>(left));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

// Reads one line (without its end) from `fd` until `deadline`.
bool ReadLine(int fd, std::string& line, wxLongLong deadline) {
    line.clear();
    char buffer[4096];
    for (;;) {
        if (!WaitFor(fd, POLLIN, deadline))
            return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A read may still fail with EAGAIN after poll said ready; it is retried until the
        // deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        line.append(buffer, static_cast<size_t>(n));
        const size_t end = line.find('\n');
        if (end != std::string::npos) {
            // Any bytes after the first newline in the same read are discarded.
            line.resize(end);
            return true;
        }
        // The limit is checked only while no newline has arrived, so a line can exceed it by up to
        // one buffer before being refused.
        if (line.size() > kMaxMessage)
            return false;
    }
}

bool WriteAll(int fd, const std::string& text, wxLongLong deadline) {
    size_t done = 0;
    while (done < text.size()) {
        if (!WaitFor(fd, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL makes a closed peer produce EPIPE instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

namespace InstanceChannel {

wxString SocketPath() {
    wxString runtime;
    if (!wxGetEnv("XDG_RUNTIME_DIR", &runtime) || runtime.empty() || !runtime.StartsWith("/"))
        return wxString();
    const wxString path = runtime + "/plexarapro.socket";
    sockaddr_un address;
    // FillAddress is used here only to check that the path fits in a socket address.
    return FillAddress(path, address) ? path : wxString();
}

bool Send(const wxString& socketPath, const wxString& message, int timeoutMs) {
    sockaddr_un address;
    if (!FillAddress(socketPath, address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A single deadline covers the connect, the write and the wait for the answer.
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ||
              (errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline));
    if (ok) {
        int failure = 0;
        socklen_t length = sizeof failure;
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0;
    }
    std::string answer;
    ok = ok && WriteAll(fd, std::string(message.utf8_str()) + "\n", deadline) &&
         ReadLine(fd, answer, deadline) && answer == "ok";
    close(fd);
    return ok;
}

}  // namespace InstanceChannel

class InstanceServer::Watch : public wxEventLoopSourceHandler {
public:
    explicit Watch(InstanceServer& server) : server(server) {}
    void OnReadWaiting() override { server.AcceptWaiting(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}

private:
    InstanceServer& server;
};

InstanceServer::InstanceServer(std::function<void(const wxString&)> onMessage)
    : onMessage(std::move(onMessage)) {}

InstanceServer::~InstanceServer() {
    // The source is deleted before the descriptor is closed, so the event loop stops watching it
    // first.
    delete source;
    if (fd >= 0) {
        close(fd);
        // Only our own socket goes: a newer program may have taken the name since.
        struct stat info {};
        if (!path.empty() && lstat(path.fn_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
            info.st_ino == inode)
            unlink(path.fn_str());
    }
}

bool InstanceServer::Listen(const wxString& socketPath, wxString* error) {
    // errno is read before close, so the message names the failing call and not close.
    auto fail = [&](const wxString& what) {
        if (error)
            *error = what + ": " + wxString(std::strerror(errno));
        if (fd >= 0)
            close(fd);
        fd = -1;
        return false;
    };
    sockaddr_un address;
    if (!FillAddress(socketPath, address)) {
        if (error)
            *error = "no usable socket path";
        return false;
    }
    fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return fail("socket");
    // A socket file left by a program that ended without removing it; the caller knows, from
    // the single-instance lock, that no program of ours is running.
    struct stat info {};
    // Only a socket is removed; a regular file at the path stays, and bind then fails.
    if (lstat(socketPath.fn_str(), &info) == 0 && S_ISSOCK(info.st_mode))
        unlink(socketPath.fn_str());
    // Created without any access for others from the first moment, then set to exactly 0600.
    const mode_t previous = umask(077);
    const int bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    umask(previous);
    if (bound != 0)
        return fail("bind");
    if (chmod(socketPath.fn_str(), 0600) != 0 || listen(fd, 8) != 0)
        return fail("listen");
    // The recorded inode is what the destructor compares before unlinking.
    if (lstat(socketPath.fn_str(), &info) == 0)
        inode = info.st_ino;
    path = socketPath;
    watch = std::make_unique<Watch>(*this);
    // wxEVENT_SOURCE_INPUT routes readability to Watch::OnReadWaiting, which calls AcceptWaiting.
    source = wxEventLoopBase::AddSourceForFD(fd, watch.get(), wxEVENT_SOURCE_INPUT);
    if (!source) {
        if (error)
            *error = "the event loop cannot watch the socket";
        return false;
    }
    return true;
}

void InstanceServer::AcceptWaiting() {
    for (;;) {
        // The listener is non-blocking, so the loop accepts every waiting client and ends when
        // accept fails, typically with EAGAIN.
        const int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        // Only the same user may hand files over (the folder and the mode say so already).
        ucred peer{};
        socklen_t length = sizeof peer;
        std::string line;
        // SO_PEERCRED gives the uid of the connecting process on Linux.
        const bool sameUser = getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
                              peer.uid == getuid();
        // The second start writes its line at once; a client that does not is dropped soon.
        const wxLongLong deadline = wxGetLocalTimeMillis() + 1000;
        if (sameUser && ReadLine(client, line, deadline)) {
            // The answer is sent and the client closed before the handler runs, so a slow handler
            // never holds up the sender; a failed answer does not stop delivery.
            WriteAll(client, "ok\n", deadline);
            close(client);
            if (onMessage)
                onMessage(wxString::FromUTF8(line.data(), line.size()));
            continue;
        }
        close(client);
    }
}
