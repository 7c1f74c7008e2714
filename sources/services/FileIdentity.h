#pragma once
// Which file a path names, and whether that file changed since a moment: what lets the program
// keep one tab per model file and notice a save made behind its back.

#include <wx/string.h>

namespace FileIdentity {

// The absolute path of `path` with symbolic links, "." and ".." resolved. A path that does not
// exist (yet) is made absolute and cleaned of "." and ".." as far as it can be.
wxString CanonicalPath(const wxString& path);

// Whether `a` and `b` name the same file: the same canonical path, or the same file on disk
// reached by another name (a hard link, a folder mounted twice).
bool SameFile(const wxString& a, const wxString& b);

// What a file looked like at one moment: enough to tell that it was replaced or rewritten since.
// A save by rename (this program's, most editors', sync tools') gives the file a new inode, so a
// change within the same second is seen too.
struct Stamp {
    bool exists = false;
    long long size = 0;
    long long modifiedNs = 0;  // modification time, nanoseconds
    unsigned long long device = 0, inode = 0;

    bool operator==(const Stamp& other) const {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs &&
               device == other.device && inode == other.inode;
    }
    bool operator!=(const Stamp& other) const { return !(*this == other); }
};

// The stamp of the file at `path` now (a link followed); `exists` false when there is none.
Stamp StampOf(const wxString& path);

}  // namespace FileIdentity
