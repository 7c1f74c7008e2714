#pragma once
// The one way this program writes a file: the new content goes to a temporary file next to the
// target and replaces it in one rename, so a failed save never leaves a truncated or half-written
// file behind. Models, text exports and pictures all go through here.
//
// The temporary file has no name while it is written (O_TMPFILE) where the file system allows
// it, and gets one just before the rename; a save killed half way then leaves nothing. Where it
// must be named from the start, or when a kill lands between the two steps, the next save of the
// same target removes what was left: hidden siblings named ".<target name>.XXXXXX" (six letters
// or digits) that no running save holds locked.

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

// Whether the file at `path` (a link followed) exists and its permission bits deny this process
// writing it: the owner's, the group's or the others' write bit, whichever applies. The bits
// count even for root, so that "read-only" means what the file says.
bool IsReadOnly(const wxString& path);

}  // namespace SafeFile

