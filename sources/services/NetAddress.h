#pragma once
// What a web address names, read with the same parser the transfers use (libcurl's), so that the
// host a decision is made on is the host the request goes to. Plain functions, no windows; safe
// on any thread.

#include <wx/string.h>

namespace NetAddress {

struct Parts {
    wxString scheme;  // lower case
    wxString host;    // lower case; an IPv6 address without its brackets
    long port = 0;    // the scheme's default when the address names none
};

// False when `url` is not an absolute address with a scheme and a host. Blanks around it are
// ignored.
bool Parse(const wxString& url, Parts& parts);

// Whether `host` (as Parse gives it) is this computer: "localhost", 127.0.0.0/8 or ::1.
bool IsLoopbackHost(const wxString& host);
// Whether the address names this computer.
bool IsLoopback(const wxString& url);
// https to anywhere, or plain http to this computer only: where a key or an answer that
// decides what the program does may travel.
bool IsSecureOrLoopback(const wxString& url);
// Same scheme, host and port.
bool SameOrigin(const wxString& a, const wxString& b);

}  // namespace NetAddress
