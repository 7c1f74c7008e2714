#pragma once
// The question "where to save this?", for every kind of file the program writes: the typed name
// gets the kind's extension when it has none, and a file already there under the final name is
// replaced only once the person agrees.

#include <wx/string.h>

class wxWindow;

// Shows a save dialog titled `message` in `folder` with `wildcard`. Returns the chosen path, with
// "." + `extension` added when the typed name has no extension, or empty when the person cancels.
wxString AskSavePath(wxWindow* parent, const wxString& message, const wxString& folder,
                     const wxString& wildcard, const wxString& extension);

// `path` with "." + `extension` added when its file name has none.
wxString WithExtension(const wxString& path, const wxString& extension);
