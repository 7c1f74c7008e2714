#include "services/ExternalOpen.h"

#include <wx/filename.h>
#include <wx/uri.h>
#include <wx/utils.h>

#include <sys/stat.h>

namespace ExternalOpen {

std::function<bool(const wxString&, bool)> launcher = [](const wxString& target, bool web) {
    return web ? wxLaunchDefaultBrowser(target) : wxLaunchDefaultApplication(target);
};

bool IsWebAddress(const wxString& url) {
    const wxString trimmed = wxString(url).Trim(true).Trim(false);
    const wxString lower = trimmed.Lower();
    if (!lower.StartsWith("http://") && !lower.StartsWith("https://"))
        return false;
    // Control characters and blanks could smuggle something else to the launcher.
    for (wxUniChar c : trimmed)
        if (c < 0x20 || c == 0x7f || c == ' ')
            return false;
    wxURI uri(trimmed);
    return !uri.GetServer().empty();
}

bool IsSecureWebAddress(const wxString& url) {
    return IsWebAddress(url) && wxString(url).Trim(false).Lower().StartsWith("https://");
}

bool IsOpenableDocument(const wxString& path) {
    if (path.empty())
        return false;
    struct stat info {};
    if (stat(path.fn_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
        return false;
    // A desktop entry runs whatever its Exec line says.
    return !wxFileName(path).GetExt().IsSameAs("desktop", false);
}

bool OpenWebAddress(const wxString& url) {
    if (!IsWebAddress(url))
        return false;
    return launcher && launcher(wxString(url).Trim(true).Trim(false), true);
}

bool OpenSecureWebAddress(const wxString& url) {
    return IsSecureWebAddress(url) && OpenWebAddress(url);
}

bool OpenDocument(const wxString& path) {
    if (!IsOpenableDocument(path))
        return false;
    return launcher && launcher(path, false);
}

}  // namespace ExternalOpen
