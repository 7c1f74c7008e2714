#include "services/ExternalOpen.h"

#include <wx/filename.h>
#include <wx/uri.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// Whether a file name ends in ".desktop" as the desktop sees it: case aside, and blanks or dots
// after it aside.
bool HasDesktopExtension(std::string name) {
    while (!name.empty() &&
           (std::isspace(static_cast<unsigned char>(name.back())) || name.back() == '.'))
        name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string ext = ".desktop";
    return name.size() >= ext.size() &&
           name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

// Whether the file starts as a desktop entry does (after comments and blank lines): the desktop
// may tell a file's type by its content as well as by its name.
bool LooksLikeDesktopEntry(int fd) {
    char buffer[4096];
    ssize_t n;
    do
        n = ::read(fd, buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return false;
    std::string head(buffer, static_cast<size_t>(n));
    if (head.compare(0, 3, "\xEF\xBB\xBF") == 0)
        head.erase(0, 3);
    size_t start = 0;
    while (start < head.size()) {
        size_t end = head.find('\n', start);
        if (end == std::string::npos)
            end = head.size();
        std::string line = head.substr(start, end - start);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != '#')
            return line.compare(first, std::string::npos, "[Desktop Entry]") == 0;
        start = end + 1;
    }
    return false;
}

}  // namespace

wxString OpenableDocument(const wxString& path, const wxString& folder) {
    if (path.empty())
        return wxString();
    wxString full = path;
    if (!path.StartsWith("/")) {
        // Relative to the model's folder, never to wherever the program was started.
        if (!folder.StartsWith("/"))
            return wxString();
        full = folder + "/" + path;
    }
    const wxScopedCharBuffer name = full.fn_str();
    if (name.length() == 0 || HasDesktopExtension(name.data()))
        return wxString();
    char* real = ::realpath(name.data(), nullptr);
    if (!real)
        return wxString();
    const std::string target = real;
    std::free(real);
    if (HasDesktopExtension(target.substr(target.rfind('/') + 1)))
        return wxString();
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return wxString();
    struct stat info {};
    const bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                       (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0 &&
                       !LooksLikeDesktopEntry(fd);
    ::close(fd);
    return plain ? wxString(target.c_str(), *wxConvFileName) : wxString();
}

bool IsOpenableDocument(const wxString& path, const wxString& folder) {
    return !OpenableDocument(path, folder).empty();
}

bool OpenWebAddress(const wxString& url) {
    if (!IsWebAddress(url))
        return false;
    return launcher && launcher(wxString(url).Trim(true).Trim(false), true);
}

bool OpenSecureWebAddress(const wxString& url) {
    return IsSecureWebAddress(url) && OpenWebAddress(url);
}

bool OpenDocument(const wxString& path, const wxString& folder) {
    // The opener gets the file itself, by an absolute name that no option can be taken for.
    const wxString target = OpenableDocument(path, folder);
    return !target.empty() && launcher && launcher(target, false);
}

}  // namespace ExternalOpen
