#pragma once
// The question "where to save this model?", shared by Save as and by closing a model that was
// never saved.

#include <wx/string.h>

class wxWindow;

// Shows the save dialog titled "Save the current model" in `folder`. Returns the chosen path,
// with ".pxm" added when the typed name has no extension, or empty when the person cancels. A
// file that already exists under the final name is replaced only once the person agrees.
wxString AskModelSavePath(wxWindow* parent, const wxString& folder);

// `path` with ".pxm" added when its file name has no extension.
wxString WithModelExtension(const wxString& path);
