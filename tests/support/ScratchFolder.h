#pragma once
// A folder of a test's or a benchmark's own, made under the temporary folder (mode 0700) and
// removed with everything in it when the object goes.

#include <wx/string.h>

#include <string>
#include <vector>

class ScratchFolder {
public:
    // Named /…/plexara-<name>-XXXXXX; `path` stays empty when it could not be made.
    explicit ScratchFolder(const char* name = "scratch");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool IsOk() const { return !path.empty(); }
    // The path of `name` in the folder.
    wxString File(const wxString& name) const { return path + "/" + name; }
    // Writes `bytes` as the file `name` with the permissions `mode`; returns its path.
    wxString Write(const wxString& name, const std::string& bytes, int mode = 0644) const;
    wxString Write(const wxString& name, const char* text, int mode = 0644) const {
        return Write(name, std::string(text), mode);
    }
    // The names of the folder's entries, hidden ones included.
    std::vector<wxString> Entries() const;

    const wxString path;
};
