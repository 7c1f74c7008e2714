#pragma once
// Reading a whole file that may come from anywhere: only a regular file, opened without
// blocking (a named pipe would otherwise wait forever), and never more than a cap.

#include <wx/string.h>

#include <cstddef>
#include <string>

// The whole content of the regular file at `path` into `out`. False, with `error` set to a short
// sentence, when it cannot be opened, is no regular file, is larger than `cap` bytes or cannot
// be read.
bool ReadBoundedFile(const wxString& path, size_t cap, std::string& out, wxString& error);
