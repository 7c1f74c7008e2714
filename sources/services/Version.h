#pragma once
// Comparing dotted version numbers such as "1.2.0", the way the update check reads them.

#include <wx/string.h>

namespace Version {

// The value of the leading decimal digits of `part`: 0 when it starts with anything else, and
// INT_MAX when the digits would not fit in an int.
int LeadingNumber(const wxString& part);

// Whether `text` is a version as a site may announce one: decimal numbers separated by single
// dots, nothing else, at most 32 characters ("1.2.0", "2").
bool IsWellFormed(const wxString& text);

// Whether `announced` is newer than `running`. Both are split at "."; the first three parts are
// compared as numbers (a missing part counts as 0) and later parts never count.
bool IsNewer(const wxString& running, const wxString& announced);

}  // namespace Version
