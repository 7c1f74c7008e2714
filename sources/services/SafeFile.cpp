#include "services/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

wxString FromFs(const std::string& s) {
    return wxString(s.c_str(), *wxConvFileName);
}

wxString Describe(const wxString& what, const std::string& path, int err) {
    return wxString::Format("%s %s: %s", what, FromFs(path), wxString(std::strerror(err)));
}

std::string DirName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a chain of symbolic links from `path` to the file that is really written. A link to a
// file that does not exist yet resolves to that (new) file.
bool ResolveLinks(std::string& path, wxString* error) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::string target(4096, '\0');
        const ssize_t n = readlink(path.c_str(), &target[0], target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            *error = Describe("cannot follow the link", path, n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        target.resize(static_cast<size_t>(n));
        path = (!target.empty() && target[0] == '/') ? target : DirName(path) + "/" + target;
    }
    *error = Describe("cannot follow the link", path, ELOOP);
    return false;
}

// The permission bits a newly created file gets in this process (0666 less the umask), read
// without changing the umask, which other threads may rely on.
mode_t NewFileMode() {
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned int m = 0;
            if (std::sscanf(line, "Umask: %o", &m) == 1) {
                mask = static_cast<mode_t>(m);
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

// Writes into the temporary file's descriptor, remembering the first failure.
class FdOutputStream : public wxOutputStream {
public:
    explicit FdOutputStream(int fd) : fd(fd) {}
    int Errno() const { return savedErrno; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        const char* p = static_cast<const char*>(buffer);
        size_t left = size;
        while (left > 0 && savedErrno == 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                savedErrno = errno;
                break;
            }
            p += n;
            left -= static_cast<size_t>(n);
        }
        if (savedErrno != 0)
            m_lasterror = wxSTREAM_WRITE_ERROR;
        return size - left;
    }

private:
    int fd;
    int savedErrno = 0;
};

}  // namespace

namespace SafeFile {

bool Write(const wxString& path, const void* data, size_t size, wxString* error) {
    return Write(
        path,
        [data, size](wxOutputStream& out) {
            out.Write(data, size);
            return out.LastWrite() == size;
        },
        error);
}

bool Write(const wxString& path, const std::function<bool(wxOutputStream&)>& produce,
           wxString* error) {
    wxString ignored;
    wxString& err = error ? *error : ignored;
    err.clear();
    if (path.empty()) {
        err = "no file name given";
        return false;
    }
    const wxScopedCharBuffer converted = path.fn_str();
    if (converted.length() == 0) {
        err = wxString::Format("cannot use the file name %s", path);
        return false;
    }
    std::string target(converted.data(), converted.length());
    if (!ResolveLinks(target, &err))
        return false;

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        err = Describe("cannot reach", target, errno);
        return false;
    }
    // Renaming over a folder, a device or a pipe would replace something that is not a file.
    if (exists && !S_ISREG(old.st_mode)) {
        err = Describe("cannot replace", target, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        return false;
    }

    const std::string dir = DirName(target);
    // Hidden, next to the target; shortened so that a long name still leaves room for the
    // unique part.
    std::string temp = dir + "/." + BaseName(target).substr(0, 200) + ".XXXXXX";
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0) {
        err = Describe("cannot create a temporary file in", dir, errno);
        return false;
    }

    auto fail = [&](const wxString& what, const std::string& where, int e) {
        err = Describe(what, where, e);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };

    FdOutputStream out(fd);
    const bool produced = produce(out);
    if (out.Errno() != 0)
        return fail("cannot write", target, out.Errno());
    if (!produced) {
        err = wxString::Format("cannot produce the content of %s", path);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::fsync(fd) != 0)
        return fail("cannot write", target, errno);
    if (exists) {
        // Keep the owner where the process may (as root it may; others keep their own, which
        // is no reason to fail), then the permission bits, after the owner as a change of owner
        // clears set-id bits.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            const int ownerKept = ::fchown(fd, old.st_uid, old.st_gid);
            static_cast<void>(ownerKept);
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            return fail("cannot set the permissions of", target, errno);
    } else if (::fchmod(fd, NewFileMode()) != 0) {
        return fail("cannot set the permissions of", target, errno);
    }
    if (::close(fd) != 0) {
        err = Describe("cannot write", target, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = Describe("cannot replace", target, errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable. Some file systems cannot sync a folder; that is no reason
    // to call a completed save a failure.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL || errno == ENOTSUP;
        const int e = errno;
        ::close(dirFd);
        if (!synced) {
            err = Describe("cannot flush the folder", dir, e);
            return false;
        }
    }
    return true;
}

}  // namespace SafeFile
