#pragma once
// The one way this program writes a file: the new content goes to a temporary file next to the
// target and replaces it in one rename, so a failed save never leaves a truncated or half-written
// file behind. Models, text exports and pictures all go through here.

#include <wx/stream.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>

namespace SafeFile {

// Replaces the file at `path` (or, when `path` is a symbolic link, the file it points to) with
// `size` bytes from `data`. A replaced file keeps its permission bits; a new one gets the usual
// ones for this process. On failure the result is false, `error` (when given) says what went
// wrong, and no temporary file is left behind; the target is untouched, except in the one case
// where the folder cannot be synced after the rename (the new content is then in place but may
// not survive a crash).
bool Write(const wxString& path, const void* data, size_t size, wxString* error = nullptr);

// The same, streaming: `produce` writes the content into the stream it is given; returning false
// from it abandons the save.
bool Write(const wxString& path, const std::function<bool(wxOutputStream&)>& produce,
           wxString* error = nullptr);

}  // namespace SafeFile
