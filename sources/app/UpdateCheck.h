#pragma once
// Asking the update site whether a newer version exists. PlexaraApp::CheckForUpdates sends the
// request; FetchUpdateInfo reads the answer; PlexaraApp::ProcessUpdateInfo compares and asks.

#include <wx/string.h>

#include <cstddef>
#include <string>

class PlexaraApp;
class WebRequestEvent;

// An update document is a few hundred bytes: anything past this is not one.
constexpr size_t updateDocumentLimit = 64 * 1024;

// The base address of the update site, from the setting "updatesite", without trailing slashes;
// empty when none is set.
wxString UpdateSite();

// Whether the update document may be asked from `site`: https, or plain http on this machine
// only (an answer that travels in the clear could send the person anywhere).
bool IsUsableUpdateSite(const wxString& site);

// What an update document holds.
enum class UpdateDocument { Read, NotXml, NoRoot, NotValid };
// Reads "latest_version" and "download_url" from the children of the root (names in any case,
// the last one winning; blanks around them dropped); an absent element leaves its text empty.
// A version that is not digits and dots makes the document NotValid: the version is shown in
// the program's own sentence, where a server's text must not pass for ours.
UpdateDocument ReadUpdateDocument(const std::string& body, wxString& latest, wxString& url);

// The warning for a document whose version is not digits and dots.
extern const char* const kInvalidUpdateDocument;

// The state handler of one update request.
struct FetchUpdateInfo {
    PlexaraApp* app;
    int requestId;
    bool interactive;

    void operator()(WebRequestEvent& event) const;
};
