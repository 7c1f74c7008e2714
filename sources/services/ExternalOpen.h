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

// The absolute name of the file `path` leads to, when it is a document its default application
// may open; "" otherwise. A relative `path` is taken from `folder` (the model's own), and
// refused without one. Links are followed to the end; the file reached must be a regular file,
// not executable, and neither named nor written as a desktop entry.
wxString OpenableDocument(const wxString& path, const wxString& folder = wxString());
bool IsOpenableDocument(const wxString& path, const wxString& folder = wxString());

// Opens a web address or a document; false when it is refused or the desktop fails. Tests put
// their own launcher here instead of the desktop's.
bool OpenWebAddress(const wxString& url);
bool OpenSecureWebAddress(const wxString& url);
bool OpenDocument(const wxString& path, const wxString& folder = wxString());
extern std::function<bool(const wxString& target, bool isWebAddress)> launcher;

}  // namespace ExternalOpen
