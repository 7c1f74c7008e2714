#pragma once
// Handing links to the desktop: web pages to the default browser, documents to their default
// application. Links come from model files that people share, so only what is safe to open
// leaves the program.

#include <wx/string.h>

#include <functional>

namespace ExternalOpen {

// Whether `url` is a web address the browser may be given: http or https, with a host.
bool IsWebAddress(const wxString& url);
// The same, https only: for addresses that come from the network.
bool IsSecureWebAddress(const wxString& url);

// Whether `path` is a document its default application may open: an existing regular file
// (links followed) that is neither executable nor a desktop entry.
bool IsOpenableDocument(const wxString& path);

// Opens a web address or a document; false when it is refused or the desktop fails. Tests put
// their own launcher here instead of the desktop's.
bool OpenWebAddress(const wxString& url);
bool OpenSecureWebAddress(const wxString& url);
bool OpenDocument(const wxString& path);
extern std::function<bool(const wxString& target, bool isWebAddress)> launcher;

}  // namespace ExternalOpen
