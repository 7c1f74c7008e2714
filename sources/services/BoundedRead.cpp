#include "services/BoundedRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool ReadBoundedFile(const wxString& path, size_t cap, std::string& out, wxString& error) {
    out.clear();
    const wxScopedCharBuffer name = path.fn_str();
    if (path.empty() || name.length() == 0) {
        error = "No file name.";
        return false;
    }
    const int fd = ::open(name.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = wxString::Format("It cannot be opened (%s).", std::strerror(errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = "It is not a regular file.";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > cap) {
        ::close(fd);
        error = "It is too large.";
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = wxString::Format("It cannot be read (%s).", std::strerror(errno));
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0)
            break;
        // A file still growing is cut off at the cap, not read without end.
        if (out.size() + static_cast<size_t>(n) > cap) {
            error = "It is too large.";
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}
