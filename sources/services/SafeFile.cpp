#include "services/SafeFile.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// The path a save really writes: `path` converted for the system, its links followed.
bool TargetOf(const wxString& path, std::string& target, wxString& err) {
    if (path.empty()) {
        err = "no file name given";
        return false;
    }
    const wxScopedCharBuffer converted = path.fn_str();
    if (converted.length() == 0) {
        err = wxString::Format("cannot use the file name %s", path);
        return false;
    }
    target.assign(converted.data(), converted.length());
    return ResolveLinks(target, &err);
}

bool InGroup(gid_t gid) {
    if (gid == ::getegid())
        return true;
    const int n = ::getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = ::getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<size_t>(i)] == gid)
            return true;
    return false;
}

// The start of every temporary name for a target called `base`: ".<base>." with the name cut
// to 200 bytes; six letters or digits follow.
std::string TemporaryPrefix(const std::string& base) {
    return "." + base.substr(0, 200) + ".";
}

constexpr size_t kUniqueLength = 6;

bool IsUniquePart(const char* s) {
    size_t n = 0;
    for (; s[n]; ++n)
        if (n >= kUniqueLength || !std::isalnum(static_cast<unsigned char>(s[n])))
            return false;
    return n == kUniqueLength;
}

// Removes the temporary files an interrupted save of the same target left in `dir`: regular
// files named `prefix` + six letters or digits that no save holds locked. Nothing else is
// touched; a failure here is no reason to stop the save.
void RemoveStaleTemporaries(const std::string& dir, const std::string& prefix) {
    DIR* folder = ::opendir(dir.c_str());
    if (!folder)
        return;
    const int dirFd = ::dirfd(folder);
    while (const struct dirent* entry = ::readdir(folder)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0 ||
            !IsUniquePart(name + prefix.size()))
            continue;
        const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened, named;
        // Still the same file under that name, a plain file, and nobody writing it.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlinkat(dirFd, name, 0);
        ::close(fd);
    }
    ::closedir(folder);
}

// Gives the unnamed file `fd` a temporary name in `dir` (returned in `temp`); 0 or an errno.
int LinkUnnamed(int fd, const std::string& dir, const std::string& prefix, std::string& temp) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir + "/" + prefix;
        for (size_t i = 0; i < kUniqueLength; ++i)
            temp += letters[random() % (sizeof letters - 1)];
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        const int e = errno;
        if (e != EEXIST) {
            temp.clear();
            return e;
        }
    }
    temp.clear();
    return EEXIST;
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
    std::string target;
    if (!TargetOf(path, target, err))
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
    const std::string prefix = TemporaryPrefix(BaseName(target));
    RemoveStaleTemporaries(dir, prefix);

    // Unnamed while it is written where the file system can; a kill then leaves nothing.
    std::string temp;
    bool unnamed = false;
    int fd = -1;
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        unnamed = fd >= 0;
    }
    if (fd < 0) {
        temp = dir + "/" + prefix + "XXXXXX";
        fd = ::mkostemp(&temp[0], O_CLOEXEC);
        if (fd < 0) {
            err = Describe("cannot create a temporary file in", dir, errno);
            return false;
        }
    }
    // Held until the file has its final name: a save of the same target elsewhere recognises
    // a temporary file still being written and leaves it alone.
    ::flock(fd, LOCK_EX);

    auto fail = [&](const wxString& what, const std::string& where, int e) {
        err = Describe(what, where, e);
        ::close(fd);
        if (!temp.empty())
            ::unlink(temp.c_str());
        return false;
    };

    FdOutputStream out(fd);
    const bool produced = produce(out);
    if (out.Errno() != 0)
        return fail("cannot write", target, out.Errno());
    if (!produced) {
        fail("", target, 0);
        // Not a system error: say what happened instead.
        err = wxString::Format("cannot produce the content of %s", path);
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
    if (unnamed) {
        const int e = LinkUnnamed(fd, dir, prefix, temp);
        if (e != 0)
            return fail("cannot create a temporary file in", dir, e);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0)
        return fail("cannot replace", target, errno);
    // Closed only now, so that the lock covers the temporary name until it is gone. The content
    // is already synced: a late error here cannot mean lost data.
    ::close(fd);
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

bool IsReadOnly(const wxString& path) {
    wxString ignored;
    std::string target;
    if (!TargetOf(path, target, ignored))
        return false;
    struct stat st;
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    mode_t bit = S_IWOTH;
    if (st.st_uid == ::geteuid())
        bit = S_IWUSR;
    else if (InGroup(st.st_gid))
        bit = S_IWGRP;
    return (st.st_mode & bit) == 0;
}

}  // namespace SafeFile
