#pragma once
// Text that comes from outside (an imported file, an AI answer, ideas typed elsewhere) made into
// text a model can keep: what a model file cannot hold is taken out where the text enters, so
// that what a shape shows is what a save keeps and a reload brings back.

#include <wx/string.h>

// `text` without NULs and the other control characters (tab, line feed and carriage return
// stay) and without the two non-characters U+FFFE and U+FFFF; a lone surrogate or a value
// beyond Unicode becomes U+FFFD.
wxString CleanText(const wxString& text);
