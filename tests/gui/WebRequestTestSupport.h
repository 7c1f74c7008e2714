#pragma once
// The loopback web site of tests/tools/web_site.py, started for a test suite, and a wait for the
// answers of web requests, which come back through the toolkit's event queue.

#include "services/WebRequest.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/string.h>
#include <wx/time.h>
#include <wx/utils.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

extern char** environ;

class LoopbackSite {
public:
    LoopbackSite() {
        // Requests to this machine must never go through a proxy of the environment.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        int toServer[2], fromServer[2];
        if (pipe(toServer) != 0 || pipe(fromServer) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
        posix_spawn_file_actions_addclose(&actions, toServer[1]);
        posix_spawn_file_actions_addclose(&actions, fromServer[0]);
        const std::string script = std::string(PLEXARA_TOOLS) + "/web_site.py";
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), nullptr};
        if (posix_spawnp(&pid, "python3", &actions, nullptr, argv, environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(toServer[0]);
        close(fromServer[1]);
        input = toServer[1];
        if (FILE* out = fdopen(fromServer[0], "r")) {
            char line[64] = {};
            if (fgets(line, sizeof line, out))
                sscanf(line, "PORT %d", &port);
            fclose(out);
        }
    }
    ~LoopbackSite() {
        if (input >= 0)
            close(input);  // the server stops when its input closes
        if (pid > 0)
            waitpid(pid, nullptr, 0);
    }
    LoopbackSite(const LoopbackSite&) = delete;
    LoopbackSite& operator=(const LoopbackSite&) = delete;

    bool IsOk() const { return port > 0; }
    wxString Address(const wxString& path = "") const {
        return wxString::Format("http://127.0.0.1:%d", port) + path;
    }

private:
    pid_t pid = 0;
    int input = -1;
    int port = 0;
};

// Lets the event queue run until `done` or `seconds` have passed; true when done.
inline bool WaitUntil(const std::function<bool()>& done, double seconds = 10) {
    const wxLongLong until = wxGetLocalTimeMillis() + static_cast<long>(seconds * 1000);
    while (!done()) {
        if (wxGetLocalTimeMillis() > until)
            return false;
        wxTheApp->ProcessPendingEvents();
        wxMilliSleep(2);
    }
    return true;
}

// Waits until every web request started has reported its final state.
inline bool WaitForRequests(double seconds = 10) {
    return WaitUntil([] { return WebRequest::ActiveCount() == 0; }, seconds);
}
