// One program per user session: a later start hands its model file to the running program,
// which opens it (or shows its tab) and comes to the front; the later start then ends at once.

#include "app/PlexaraApp.h"

#include "canvas/PlexaraCanvas.h"
#include "frame/PlexaraFrame.h"
#include "services/FileIdentity.h"
#include "services/InstanceChannel.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/snglinst.h>
#include <wx/time.h>
#include <wx/utils.h>

bool PlexaraApp::HandOverToRunningProgram() {
    const wxString socket = InstanceChannel::SocketPath();
    if (socket.empty())
        return false;
    instanceChecker = std::make_unique<wxSingleInstanceChecker>();
    if (!instanceChecker->Create("plexarapro.lock", wxFileName(socket).GetPath())) {
        instanceChecker.reset();
        return false;
    }
    if (!instanceChecker->IsAnotherRunning()) {
        instanceServer = std::make_unique<InstanceServer>([this](const wxString& message) {
            CallAfter([this, message] { TakeHandOver(message); });
        });
        wxString error;
        if (!instanceServer->Listen(socket, &error)) {
            wxLogDebug("No single-instance channel: %s", error);
            instanceServer.reset();
        }
        return false;
    }
    instanceChecker.reset();
    // The path as this start sees it: the running program may have another working folder.
    const wxString message =
        fileToOpen.empty() ? wxString("raise") : "open " + FileIdentity::CanonicalPath(fileToOpen);
    // The running program may be starting too: its channel opens a moment after its lock.
    const wxLongLong until = wxGetLocalTimeMillis() + 5000;
    do {
        if (InstanceChannel::Send(socket, message, 3000)) {
            handedOver = true;
            return true;
        }
        wxMilliSleep(100);
    } while (wxGetLocalTimeMillis() < until);
    // Nobody answers: better a second window than a file that never opens.
    return false;
}

PlexaraApp::PlexaraApp() = default;
PlexaraApp::~PlexaraApp() = default;

void PlexaraApp::TakeHandOver(const wxString& message) {
    // A program that is closing takes nothing in.
    if (!frame || !wxTopLevelWindows.Find(frame) || frame->IsBeingDeleted())
        return;
    wxString path;
    if (message.StartsWith("open ", &path) && !path.empty()) {
        // As at a start with a file: that model is the one asked for, no empty one beside it.
        if (PlexaraCanvas* opened = frame->OpenFile(path))
            frame->CloseUntouchedNewModels(opened);
    } else if (message != "raise") {
        return;
    }
    if (frame->IsIconized())
        frame->Iconize(false);
    frame->Show(true);
    frame->Raise();
}
