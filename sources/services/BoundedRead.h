#pragma once
// Reading a whole file that may come from anywhere: only a regular file, opened without
// blocking (a named pipe would otherwise wait forever), and never more than a cap.

#include <wx/string.h>

#include <cstddef>
#include <string>

enum class BoundedRead { Read, CannotOpen, NotAFile, TooLarge };

// The whole content of the regular file at `path` into `out`, which stays empty unless the
// result is Read. A file still growing stops at the cap too.
BoundedRead ReadBoundedFile(const wxString& path, size_t cap, std::string& out);

// The same, false with `error` set to a short sentence when the file cannot be taken.
bool ReadBoundedFile(const wxString& path, size_t cap, std::string& out, wxString& error);

// Reading a file to import, as the model reader reads models: a regular file only, opened
// without waiting on a pipe, at most `maxImportBytes` (tests lower it). `bytes` is empty unless
// the result is Read.
using ImportRead = BoundedRead;
extern size_t maxImportBytes;
ImportRead ReadImportFile(const wxString& path, std::string& bytes);
