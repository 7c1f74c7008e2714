/*
 * Creates a uniquely named folder with mkdtemp, writes and lists files in it through the paths
 * File joins, and removes the whole tree when the object goes, ignoring errors.
 */
#include "support/ScratchFolder.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

wxString MakeFolder(const char* name) {
    std::string templ =
        std::string(wxFileName::GetTempDir().fn_str()) + "/plexara-" + name + "-XXXXXX";
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so templ then holds the name that
    // was made; on failure the path stays empty and IsOk is false.
    return mkdtemp(templ.data()) ? wxString(templ) : wxString();
}

}  // namespace

ScratchFolder::ScratchFolder(const char* name) : path(MakeFolder(name)) {}

ScratchFolder::~ScratchFolder() {
    // Links inside are removed, never followed.
    std::error_code ignored;
    if (IsOk())
        std::filesystem::remove_all(std::string(path.fn_str()), ignored);
}

wxString ScratchFolder::Write(const wxString& name, const std::string& bytes, int mode) const {
    const wxString file = File(name);
    std::ofstream(std::string(file.fn_str()), std::ios::binary | std::ios::trunc) << bytes;
    chmod(file.fn_str(), mode);
    return file;
}

std::vector<wxString> ScratchFolder::Entries() const {
    std::vector<wxString> names;
    wxDir dir(path);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name))
        names.push_back(name);
    return names;
}
