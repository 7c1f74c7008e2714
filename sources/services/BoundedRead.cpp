/*
 * Reads a whole file into a string without trusting what the path leads to, refusing anything
 * above a byte cap. The anonymous Read opens the path, checks with fstat that it is a regular file
 * no larger than the cap, then reads 64 KiB chunks and checks the cap again against the bytes
 * actually read. Both ReadBoundedFile overloads call Read: one returns the enum as it is, the
 * other turns it into a short sentence. ReadImportFile applies the adjustable maxImportBytes cap.
 */
#include "services/BoundedRead.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// `failure`: the error of a failed open (or of a failed read, then `reading` is set).
BoundedRead Read(const wxString& path, size_t cap, std::string& out, int& failure,
                 bool& reading) {
    // Clearing first keeps `out` empty on every early return, not only on the failures that reach
    // the end.
    out.clear();
    failure = 0;
    reading = false;
    const wxScopedCharBuffer name = path.fn_str();
    // An empty path, or one with no usable file-name form, gives CannotOpen with `failure` still
    // 0.
    if (path.empty() || name.length() == 0)
        return BoundedRead::CannotOpen;
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of started programs.
    const int fd = ::open(name.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failure = errno;
        return BoundedRead::CannotOpen;
    }
    struct stat st;
    BoundedRead result = BoundedRead::Read;
    if (::fstat(fd, &st) != 0) {
        failure = errno;
        result = BoundedRead::CannotOpen;
    } else if (!S_ISREG(st.st_mode)) {
        result = BoundedRead::NotAFile;
    } else if (static_cast<unsigned long long>(st.st_size) > cap) {
        result = BoundedRead::TooLarge;
    } else {
        out.reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[64 * 1024];
    while (result == BoundedRead::Read) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = errno;
            reading = true;
            result = BoundedRead::CannotOpen;
        } else if (n == 0) {
            break;
        } else if (out.size() + static_cast<size_t>(n) > cap) {
            result = BoundedRead::TooLarge;
        } else {
            out.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (result != BoundedRead::Read)
        out.clear();
    return result;
}

}  // namespace

BoundedRead ReadBoundedFile(const wxString& path, size_t cap, std::string& out) {
    int failure;
    bool reading;
    return Read(path, cap, out, failure, reading);
}

bool ReadBoundedFile(const wxString& path, size_t cap, std::string& out, wxString& error) {
    int failure;
    bool reading;
    switch (Read(path, cap, out, failure, reading)) {
        case BoundedRead::Read: return true;
        case BoundedRead::CannotOpen:
            // Only the empty-name case leaves `failure` at 0, because the open, fstat and read
            // failures all store errno.
            if (!failure)
                error = "No file name.";
            else
                error = wxString::Format(reading ? "It cannot be read (%s)."
                                                 : "It cannot be opened (%s).",
                                         std::strerror(failure));
            return false;
        case BoundedRead::NotAFile: error = "It is not a regular file."; return false;
        case BoundedRead::TooLarge: error = "It is too large."; return false;
    }
    return false;
}

// 64 << 20 is 67,108,864 bytes, 64 MiB.
size_t maxImportBytes = size_t{64} << 20;

ImportRead ReadImportFile(const wxString& path, std::string& bytes) {
    return ReadBoundedFile(path, maxImportBytes, bytes);
}
