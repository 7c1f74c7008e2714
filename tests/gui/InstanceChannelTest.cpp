// The channel a second start hands its file through: a user-only Unix socket served from the
// event loop of the running program.

#include "services/InstanceChannel.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Runtime : ScratchFolder {
    wxString Socket() const { return File("plexarapro.socket"); }
};

// Sends from another thread, as a second program would, while this one runs its event loop.
bool SendWhileServing(const wxString& socket, const wxString& message) {
    std::atomic<bool> done{false}, ok{false};
    std::thread client([&] {
        ok = InstanceChannel::Send(socket, message, 3000);
        done = true;
    });
    const wxLongLong until = wxGetLocalTimeMillis() + 5000;
    while (!done && wxGetLocalTimeMillis() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    client.join();
    return ok;
}

}  // namespace

TEST(InstanceChannel, AFileHandedOverArrivesThroughAUserOnlySocket) {
    Runtime runtime;
    std::vector<wxString> received;
    auto server = std::make_unique<InstanceServer>(
        [&](const wxString& message) { received.push_back(message); });
    // A socket left behind by a program that was killed is replaced.
    {
        const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        strncpy(address.sun_path, runtime.Socket().fn_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(stale);
    }
    wxString error;
    ASSERT_TRUE(server->Listen(runtime.Socket(), &error)) << error;

    struct stat info {};
    ASSERT_EQ(lstat(runtime.Socket().fn_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(SendWhileServing(runtime.Socket(), wxString::FromUTF8("open /tmp/idées.pxm")));
    EXPECT_TRUE(SendWhileServing(runtime.Socket(), "raise"));
    EXPECT_EQ(received,
              (std::vector<wxString>{wxString::FromUTF8("open /tmp/idées.pxm"), "raise"}));

    // The program that ends takes its socket with it; nobody answers there any more.
    server.reset();
    EXPECT_FALSE(wxFileName::Exists(runtime.Socket(), wxFILE_EXISTS_ANY));
    const wxLongLong start = wxGetLocalTimeMillis();
    EXPECT_FALSE(InstanceChannel::Send(runtime.Socket(), "raise", 3000));
    EXPECT_LT((wxGetLocalTimeMillis() - start).ToLong(), 1000);
}

TEST(InstanceChannel, TheSocketLivesInTheRuntimeFolderOrNowhere) {
    wxString saved;
    const bool had = wxGetEnv("XDG_RUNTIME_DIR", &saved);
    wxSetEnv("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(InstanceChannel::SocketPath(), "/run/user/4242/plexarapro.socket");
    wxUnsetEnv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceChannel::SocketPath(), "");
    wxSetEnv("XDG_RUNTIME_DIR", "/" + wxString('x', 200));
    EXPECT_EQ(InstanceChannel::SocketPath(), "");
    if (had)
        wxSetEnv("XDG_RUNTIME_DIR", saved);
}
