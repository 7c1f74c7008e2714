#pragma once
// The question "where to save this?", for every kind of file the program writes: the typed name
// gets the kind's extension when it has none, and a file already there under the final name is
// replaced only once the person agrees.

#include <wx/string.h>

class wxWindow;

// Shows a save dialog titled `message` in `folder` with `wildcard`. Returns the chosen path, with
// "." + `extension` added when the typed name has no extension, or empty when the person cancels.
// An empty `extension` stands for the extension of the filter chosen in the dialog.
wxString AskSavePath(wxWindow* parent, const wxString& message, const wxString& folder,
                     const wxString& wildcard, const wxString& extension);

// The extension of the `index`-th filter of `wildcard` ("svg" for "SVG (*.svg)|*.svg"); empty
// when it names no single one.
wxString FilterExtension(const wxString& wildcard, int index);

// `path` with "." + `extension` added when its file name has none.
wxString WithExtension(const wxString& path, const wxString& extension);
