/*
 * Reads dotted version strings: LeadingNumber takes a part's leading digits, IsWellFormed checks a
 * whole string, and IsNewer compares the first three parts as numbers.
 */
#include "services/Version.h"

#include <wx/arrstr.h>

#include <climits>

namespace Version {

int LeadingNumber(const wxString& part) {
    int value = 0;
    for (wxUniChar c : part) {
        if (c < '0' || c > '9')
            break;
        const int digit = static_cast<int>(c.GetValue() - '0');
        // A version announced by a server can be any length: saturate rather than overflow.
        if (value > (INT_MAX - digit) / 10)
            return INT_MAX;
        value = value * 10 + digit;
    }
    return value;
}

bool IsWellFormed(const wxString& text) {
    if (text.empty() || text.length() > 32)
        return false;
    bool digitBefore = false;
    for (wxUniChar c : text) {
        if (c >= '0' && c <= '9') {
            // A dot counts only right after a digit, and the text must end on a digit, so "1..2",
            // ".1" and "1." are all rejected.
            digitBefore = true;
        } else if (c == '.' && digitBefore) {
            digitBefore = false;
        } else {
            return false;
        }
    }
    return digitBefore;
}

bool IsNewer(const wxString& running, const wxString& announced) {
    const wxArrayString mine = wxSplit(running, '.', '\\');
    const wxArrayString theirs = wxSplit(announced, '.', '\\');
    for (size_t i = 0; i < 3; ++i) {
        const int a = i < mine.size() ? LeadingNumber(mine[i]) : 0;
        const int b = i < theirs.size() ? LeadingNumber(theirs[i]) : 0;
        if (a != b)
            return b > a;
    }
    return false;
}

}  // namespace Version
