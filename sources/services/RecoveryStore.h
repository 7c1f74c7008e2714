#pragma once
// The recovery folder: copies of models with unsaved changes, written while the program runs,
// so that a crash or a kill loses at most the last few seconds of work.
//
// Each running program holds one lock file in the folder ("<instance>.lock", locked with flock
// for as long as it runs) and names its copies after it ("<instance>-<n>.pxm"). A copy whose
// lock nobody holds belongs to a program that died: it is offered at the next start. Each copy
// is an ordinary model file; its root element also records the model's own file name (empty
// for a model never saved), the name its page showed and when it was written.
//
// Nothing here shows a window. The files are written on a worker thread, in the order asked, so
// that a slow disk never holds up typing.

#include <wx/string.h>

#include <condition_variable>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class RecoveryStore {
public:
    // The root attributes a copy carries besides the model's own.
    static const wchar_t* const kFileAttribute;     // the model's file, empty when never saved
    static const wchar_t* const kCaptionAttribute;  // the name its page showed
    static const wchar_t* const kTimeAttribute;     // seconds since 1970 (UTC) when written

    // A copy left by a program that is no longer running.
    struct Copy {
        wxString path;      // the copy itself
        wxString fileName;  // the model's own file, empty for a model never saved
        wxString caption;   // the name its page showed
        time_t time = 0;    // when it was written
        // Not a whole model file: it cannot be reopened. What its start records is still read.
        bool damaged = false;
    };

    // `folder` empty: DefaultFolder(). The folder is created private to the person (0700), or
    // made so when it exists; a folder of someone else is refused. This program's lock is taken
    // at once; Ok() says whether all that worked. Copies are private to the person (0600).
    explicit RecoveryStore(const wxString& folder = wxString());
    // Waits for what is still to be written, removes this program's copies and its lock: a
    // program that ends normally leaves nothing behind.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // $XDG_STATE_HOME/PlexaraPro/recovery, $XDG_STATE_HOME defaulting to ~/.local/state.
    static wxString DefaultFolder();
    bool Ok() const { return lockFd >= 0; }
    const wxString& Folder() const { return folder; }

    // The file of this program's copy number `id`.
    wxString CopyPath(unsigned id) const;
    // Writes (replaces) copy `id` with `content` in the background.
    void Write(unsigned id, std::string content);
    // Removes copy `id` in the background, after anything asked before.
    void Remove(unsigned id);
    // Removes a copy found by Orphans, in the background after anything asked before.
    void RemoveFile(const wxString& path);
    // Waits until everything asked so far is done.
    void Flush();
    // The last write that failed since the last call ("" when none).
    wxString TakeError();
    // Whether the last copy written (or the folder itself) failed.
    bool Failing();

    // The copies of programs no longer running, oldest first. Their locks stay held by this
    // program until ReleaseOrphans, so that a second program starting meanwhile does not offer
    // them too.
    std::vector<Copy> Orphans();
    // Lets go of the locks Orphans took, removing those with no copy left.
    void ReleaseOrphans();

    // What a copy records and whether it is a whole model file (pure; the tests call it).
    static Copy ReadCopy(const wxString& path);
    // Whether a recovered model may take back the file name its copy records: an absolute
    // name of a model file, or of no file at all, in a folder this person can write. Anything
    // else (a system file, a folder, a file that is no model) would be replaced by the next
    // save.
    static bool CanKeepFileName(const wxString& fileName);

private:
    struct Job {
        enum Kind { Write, Remove } kind;
        std::string path;
        std::string content;
    };
    void Enqueue(Job job);
    void Work();
    static std::string Fs(const wxString& path);

    wxString folder;
    std::string instance;  // "<pid>-<random>"
    int lockFd = -1;
    std::map<std::string, int> orphanLocks;  // lock file path -> descriptor held

    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> jobs;
    bool busy = false;
    bool stopping = false;
    std::string lastError;  // UTF-8
    std::string folderError;  // why the folder cannot be used, "" when it can (UTF-8)
    bool failing = false;
    std::thread worker;
};
