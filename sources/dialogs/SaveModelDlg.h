#pragma once
// The question "where to save this model?", shared by Save as and by closing a model that was
// never saved.

#include <wx/string.h>

class wxWindow;

// The save dialog "Save the current model" for models (".pxm"), in `folder`; empty when
// cancelled. See AskSavePath.
wxString AskModelSavePath(wxWindow* parent, const wxString& folder);
