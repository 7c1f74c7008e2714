#pragma once
// The ".pxm" file type on a freedesktop desktop, for the current user: a shared-mime-info package
// that names the type and a desktop entry that opens it with this program, both under
// $XDG_DATA_HOME. Nothing else is touched: not mimeapps.list, not other programs' entries.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>

namespace DesktopIntegration {

// The type given to model files.
extern const char* const mimeType;

// $XDG_DATA_HOME when it is set to an absolute path, else ~/.local/share.
wxString DataHome();

// `path` as one argument of a desktop entry's Exec key: quoted when it holds a character the
// desktop-entry rules reserve (with the characters special inside quotes escaped), "%" doubled,
// and the result escaped as a string value.
wxString ExecArgument(const wxString& path);

// The two files' contents.
wxString DesktopEntryText(const wxString& programPath);
wxString MimePackageText();

// Where they go under `dataHome`.
wxString DesktopEntryPath(const wxString& dataHome);
wxString MimePackagePath(const wxString& dataHome);

// Writes both files for the program at `programPath` under `dataHome` (a file that already holds
// the right content is left alone), then starts the desktop's database updates without waiting
// for them when anything changed or a database is missing. False, with `error` set, when a file
// could not be written.
bool Register(const wxString& programPath, const wxString& dataHome, wxString* error = nullptr);

// Starts a command (program and arguments, no shell) without waiting for it. Tests put their own
// runner here.
extern std::function<void(const wxArrayString& command)> runner;

}  // namespace DesktopIntegration
