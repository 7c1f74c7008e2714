/*
 * Decides which file a path names and whether it changed. CanonicalPath resolves links and dots,
 * falling back to the resolved folder or to the cleaned absolute path. StampOf records stat data.
 * SameFile compares canonical paths first, then device and inode.
 */
#include "services/FileIdentity.h"

#include <wx/filename.h>

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace FileIdentity {

wxString CanonicalPath(const wxString& path) {
    if (path.empty())
        return path;
    wxFileName name(path);
    name.MakeAbsolute();
    // This order makes the path absolute against the current folder, then removes "." and ".." and
    // expands a leading ~.
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    const wxString absolute = name.GetFullPath();
    // realpath with a null buffer allocates its result, which the unique_ptr frees.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(absolute.fn_str(), nullptr),
                                                         &std::free);
    if (resolved)
        return wxString(resolved.get(), *wxConvFileName);
    // Not there yet: resolve the folder, which may well exist, and keep the name.
    std::unique_ptr<char, decltype(&std::free)> folder(realpath(name.GetPath().fn_str(), nullptr),
                                                       &std::free);
    if (folder)
        return wxString(folder.get(), *wxConvFileName) + wxFILE_SEP_PATH + name.GetFullName();
    return absolute;
}

Stamp StampOf(const wxString& path) {
    Stamp stamp;
    struct stat info {};
    // A missing file gives an all-zero stamp with `exists` false.
    if (path.empty() || stat(path.fn_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<long long>(info.st_size);
    // Seconds and nanoseconds are combined, so 1.5 s becomes 1,500,000,000.
    stamp.modifiedNs =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    stamp.device = static_cast<unsigned long long>(info.st_dev);
    stamp.inode = static_cast<unsigned long long>(info.st_ino);
    return stamp;
}

bool SameFile(const wxString& a, const wxString& b) {
    if (a.empty() || b.empty())
        return false;
    if (CanonicalPath(a) == CanonicalPath(b))
        return true;
    const Stamp first = StampOf(a), second = StampOf(b);
    return first.exists && second.exists && first.device == second.device &&
           first.inode == second.inode;
}

}  // namespace FileIdentity
