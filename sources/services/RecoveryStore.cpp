#include "services/RecoveryStore.h"

#include "services/SafeFile.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const wchar_t* const RecoveryStore::kFileAttribute = L"recoveryFile";
const wchar_t* const RecoveryStore::kCaptionAttribute = L"recoveryCaption";
const wchar_t* const RecoveryStore::kTimeAttribute = L"recoveryTime";

namespace {

const char* const kLockSuffix = ".lock";
const char* const kCopySuffix = ".pxm";

bool EndsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Creates `path` and its missing parents, private to the person.
void MakeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos)
            break;
    }
}

// Why the folder `dir` cannot hold copies ("" when it can): it must be a folder of this person,
// which nobody else may enter. A folder the person owns but shares is made private.
std::string CheckFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return dir + ": " + std::strerror(errno);
    struct stat st;
    std::string error;
    if (::fstat(fd, &st) != 0)
        error = dir + ": " + std::strerror(errno);
    else if (st.st_uid != ::geteuid())
        error = dir + ": the folder belongs to another user";
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        error = dir + ": cannot make the folder private: " + std::strerror(errno);
    ::close(fd);
    return error;
}

// The copy an interrupted write left under its temporary name (".<copy>.XXXXXX", as SafeFile
// names it): the copy's name, or "" when `name` is no such leftover.
std::string CopyOfLeftover(const std::string& name) {
    const size_t unique = 6;
    if (name.size() < unique + 3 || name[0] != '.' || name[name.size() - unique - 1] != '.')
        return std::string();
    for (size_t i = name.size() - unique; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return std::string();
    return name.substr(1, name.size() - unique - 2);
}

// The instance a copy or lock file name belongs to: "<pid>-<random>" before the suffix, for a
// copy before its last '-'. Empty when the name is not one of ours.
std::string InstanceOfLock(const std::string& name) {
    if (!EndsWith(name, kLockSuffix) || name[0] == '.')
        return std::string();
    return name.substr(0, name.size() - std::strlen(kLockSuffix));
}
std::string InstanceOfCopy(const std::string& name) {
    if (!EndsWith(name, kCopySuffix) || name[0] == '.')
        return std::string();
    const size_t dash = name.rfind('-');
    return dash == std::string::npos || dash == 0 ? std::string() : name.substr(0, dash);
}

// The root element's name and attributes, and whether the whole file is well-formed XML.
struct CopyParse {
    bool rootSeen = false;
    bool refused = false;
    std::string rootName;
    std::map<std::string, std::string> attributes;
    XML_Parser parser = nullptr;

    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** atts) {
        auto* p = static_cast<CopyParse*>(self);
        if (p->rootSeen)
            return;
        p->rootSeen = true;
        p->rootName = name;
        for (const XML_Char** a = atts; a[0]; a += 2)
            p->attributes[a[0]] = a[1];
    }
    static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                  int) {
        auto* p = static_cast<CopyParse*>(self);
        p->refused = true;
        XML_StopParser(p->parser, XML_FALSE);
    }
};

}  // namespace

RecoveryStore::RecoveryStore(const wxString& where)
    : folder(where.empty() ? DefaultFolder() : where) {
    const std::string dir = Fs(folder);
    MakeFolders(dir);
    folderError = CheckFolder(dir);
    std::random_device random;
    char unique[16];
    std::snprintf(unique, sizeof unique, "%08x", static_cast<unsigned>(random()));
    instance = std::to_string(::getpid()) + "-" + unique;
    // Locked before it has its name: a program looking for orphans never sees this lock free.
    std::string temp = dir + "/.lock-XXXXXX";
    const int fd = folderError.empty() ? ::mkostemp(&temp[0], O_CLOEXEC) : -1;
    if (fd >= 0) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::rename(temp.c_str(), (dir + "/" + instance + kLockSuffix).c_str()) == 0) {
            lockFd = fd;
        } else {
            ::unlink(temp.c_str());
            ::close(fd);
        }
    }
    worker = std::thread([this] { Work(); });
}

RecoveryStore::~RecoveryStore() {
    {
        std::unique_lock<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
    ReleaseOrphans();
    // This program's own copies: whatever is left of them is no longer needed.
    const std::string dir = Fs(folder);
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const struct dirent* e = ::readdir(d))
            if (InstanceOfCopy(e->d_name) == instance)
                ::unlinkat(::dirfd(d), e->d_name, 0);
        ::closedir(d);
    }
    if (lockFd >= 0) {
        ::unlink((dir + "/" + instance + kLockSuffix).c_str());
        ::close(lockFd);
    }
}

wxString RecoveryStore::DefaultFolder() {
    wxString state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        state = wxString(xdg, *wxConvFileName);
    else if (const char* home = std::getenv("HOME"))
        state = wxString(home, *wxConvFileName) + "/.local/state";
    else
        state = "/tmp";
    return state + "/PlexaraPro/recovery";
}

std::string RecoveryStore::Fs(const wxString& path) {
    const wxScopedCharBuffer converted = path.fn_str();
    return std::string(converted.data(), converted.length());
}

wxString RecoveryStore::CopyPath(unsigned id) const {
    return folder + "/" + wxString(instance) + "-" + wxString::Format("%u", id) + kCopySuffix;
}

void RecoveryStore::Write(unsigned id, std::string content) {
    if (!folderError.empty()) {
        std::unique_lock<std::mutex> lock(mutex);
        lastError = folderError;
        failing = true;
        return;
    }
    Enqueue(Job{Job::Write, Fs(CopyPath(id)), std::move(content)});
}

void RecoveryStore::Remove(unsigned id) {
    Enqueue(Job{Job::Remove, Fs(CopyPath(id)), std::string()});
}

void RecoveryStore::RemoveFile(const wxString& path) {
    Enqueue(Job{Job::Remove, Fs(path), std::string()});
}

void RecoveryStore::Enqueue(Job job) {
    {
        std::unique_lock<std::mutex> lock(mutex);
        // A newer copy of the same file replaces one still waiting: only the last one counts.
        if (job.kind == Job::Write)
            for (Job& waiting : jobs)
                if (waiting.kind == Job::Write && waiting.path == job.path) {
                    waiting.content = std::move(job.content);
                    return;
                }
        jobs.push_back(std::move(job));
    }
    wake.notify_all();
}

void RecoveryStore::Flush() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
}

bool RecoveryStore::Failing() {
    std::unique_lock<std::mutex> lock(mutex);
    return failing || !folderError.empty();
}

wxString RecoveryStore::TakeError() {
    std::unique_lock<std::mutex> lock(mutex);
    const wxString error = wxString::FromUTF8(lastError);
    lastError.clear();
    return error;
}

void RecoveryStore::Work() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !jobs.empty(); });
        if (jobs.empty()) {
            if (stopping)
                return;
            continue;
        }
        Job job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
        lock.unlock();
        std::string error;
        bool written = false;
        if (job.kind == Job::Write) {
            // Created private before the first write: the writer keeps the permission bits of
            // the file it replaces.
            const int fd = ::open(job.path.c_str(),
                                  O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
            wxString why;
            if (fd < 0 || ::fchmod(fd, 0600) != 0)
                error = job.path + ": " + std::strerror(errno);
            else if (!SafeFile::Write(wxString(job.path.c_str(), *wxConvFileName),
                                      job.content.data(), job.content.size(), &why))
                error = why.utf8_string();
            else
                written = true;
            if (fd >= 0)
                ::close(fd);
        } else if (::unlink(job.path.c_str()) != 0 && errno != ENOENT) {
            error = job.path + ": " + std::strerror(errno);
        }
        lock.lock();
        busy = false;
        if (!error.empty())
            lastError = error;
        if (job.kind == Job::Write)
            failing = !written;
        if (jobs.empty())
            idle.notify_all();
    }
}

RecoveryStore::Copy RecoveryStore::ReadCopy(const wxString& path) {
    Copy copy;
    copy.path = path;
    copy.damaged = true;
    const int fd = ::open(Fs(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return copy;
    struct stat st;
    CopyParse parse;
    parse.parser = XML_ParserCreate(nullptr);
    bool ok = parse.parser && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        copy.time = st.st_mtime;
        XML_SetUserData(parse.parser, &parse);
        XML_SetStartElementHandler(parse.parser, &CopyParse::OnStart);
        XML_SetStartDoctypeDeclHandler(parse.parser, &CopyParse::OnDoctype);
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 ||
                XML_Parse(parse.parser, buffer, static_cast<int>(n), n == 0) != XML_STATUS_OK ||
                parse.refused) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
        }
    }
    if (parse.parser)
        XML_ParserFree(parse.parser);
    ::close(fd);
    if (parse.rootName != "PlexaraModel")
        return copy;
    auto attribute = [&parse](const wchar_t* name) {
        const auto found = parse.attributes.find(wxString(name).utf8_string());
        return found == parse.attributes.end() ? wxString() : wxString::FromUTF8(found->second);
    };
    copy.fileName = attribute(kFileAttribute);
    copy.caption = attribute(kCaptionAttribute);
    long long seconds = 0;
    if (attribute(kTimeAttribute).ToLongLong(&seconds) && seconds > 0)
        copy.time = static_cast<time_t>(seconds);
    copy.damaged = !ok;
    return copy;
}

std::vector<RecoveryStore::Copy> RecoveryStore::Orphans() {
    // Copies in a folder of someone else could say anything.
    if (!folderError.empty())
        return {};
    const std::string dir = Fs(folder);
    std::vector<std::string> copies;
    std::vector<std::string> locks;
    std::vector<std::string> leftovers;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const struct dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (!InstanceOfCopy(name).empty())
                copies.push_back(name);
            else if (name.compare(0, 6, ".lock-") == 0 ||
                     (!InstanceOfLock(name).empty() && InstanceOfLock(name) != instance))
                locks.push_back(name);
            else if (!InstanceOfCopy(CopyOfLeftover(name)).empty())
                leftovers.push_back(name);
        }
        ::closedir(d);
    }
    // Takes the lock of the program `owner`; false while that program still runs.
    auto takeLock = [&](const std::string& owner) {
        const std::string lockPath = dir + "/" + owner + kLockSuffix;
        if (orphanLocks.find(lockPath) != orphanLocks.end())
            return true;
        // Created when missing, so that the lock can be taken at all.
        const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // its program still runs
            return false;
        }
        orphanLocks[lockPath] = fd;
        return true;
    };
    // A dead program killed between naming a new copy and putting it in place left it hidden
    // under its temporary name: complete, it is the newest copy there is and takes its place;
    // otherwise it goes.
    for (const std::string& name : leftovers) {
        const std::string copyName = CopyOfLeftover(name);
        const std::string owner = InstanceOfCopy(copyName);
        if (owner == instance || !takeLock(owner))
            continue;
        const std::string path = dir + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (!ReadCopy(wxString(path.c_str(), *wxConvFileName)).damaged &&
                ::rename(path.c_str(), (dir + "/" + copyName).c_str()) == 0) {
                if (std::find(copies.begin(), copies.end(), copyName) == copies.end())
                    copies.push_back(copyName);
            } else {
                ::unlink(path.c_str());
            }
        }
        ::close(fd);
    }
    // The lock of a program that died without a copy, or that was killed before it could name
    // its lock: nobody needs it.
    for (const std::string& name : locks) {
        const std::string owner = InstanceOfLock(name);
        if (!owner.empty() &&
            std::any_of(copies.begin(), copies.end(),
                        [&owner](const std::string& c) { return InstanceOfCopy(c) == owner; }))
            continue;
        const std::string path = dir + "/" + name;
        if (orphanLocks.count(path))
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        if (fd >= 0)
            ::close(fd);
    }
    std::vector<Copy> found;
    for (const std::string& name : copies) {
        const std::string owner = InstanceOfCopy(name);
        if (owner == instance || !takeLock(owner))
            continue;
        const std::string path = dir + "/" + name;
        // Created empty just before its first write, and killed there: it never held a model.
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
            ::unlink(path.c_str());
            continue;
        }
        found.push_back(ReadCopy(wxString(folder + "/" + wxString(name.c_str(), *wxConvFileName))));
    }
    std::sort(found.begin(), found.end(), [](const Copy& a, const Copy& b) {
        return a.time != b.time ? a.time < b.time : a.path < b.path;
    });
    return found;
}

bool RecoveryStore::CanKeepFileName(const wxString& fileName) {
    const std::string name = Fs(fileName);
    if (name.empty() || name[0] != '/')
        return false;
    // The folder a save would write into: the one of the file a link leads to.
    std::string target = name;
    if (char* real = ::realpath(name.c_str(), nullptr)) {
        target = real;
        std::free(real);
    } else if (errno != ENOENT) {
        return false;
    } else {
        struct stat st;
        // A dangling link would have the save create a file wherever it points.
        if (::lstat(name.c_str(), &st) == 0)
            return false;
    }
    const size_t slash = target.rfind('/');
    const std::string dir = slash == 0 ? std::string("/") : target.substr(0, slash);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(dir.c_str(), W_OK) != 0)
        return false;
    if (::stat(target.c_str(), &st) != 0)
        return errno == ENOENT;
    // A whole model file, as the copy itself is.
    const Copy model = ReadCopy(wxString(target.c_str(), *wxConvFileName));
    return S_ISREG(st.st_mode) && !model.damaged;
}

void RecoveryStore::ReleaseOrphans() {
    Flush();
    const std::string dir = Fs(folder);
    for (const auto& [lockPath, fd] : orphanLocks) {
        const std::string owner = lockPath.substr(
            dir.size() + 1, lockPath.size() - dir.size() - 1 - std::strlen(kLockSuffix));
        bool anyLeft = false;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (const struct dirent* e = ::readdir(d))
                anyLeft = anyLeft || InstanceOfCopy(e->d_name) == owner;
            ::closedir(d);
        }
        if (!anyLeft)
            ::unlink(lockPath.c_str());
        ::close(fd);
    }
    orphanLocks.clear();
}
