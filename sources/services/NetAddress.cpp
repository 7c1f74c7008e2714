#include "services/NetAddress.h"

#include <wx/arrstr.h>

#include <curl/curl.h>

namespace NetAddress {

namespace {

// One part of a parsed address, empty when it has none.
wxString Part(CURLU* handle, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || !text)
        return wxString();
    const wxString value = wxString::FromUTF8(text);
    curl_free(text);
    return value;
}

}  // namespace

bool Parse(const wxString& url, Parts& parts) {
    parts = Parts();
    const wxString trimmed = wxString(url).Trim(true).Trim(false);
    if (trimmed.empty())
        return false;
    CURLU* handle = curl_url();
    if (!handle)
        return false;
    // No default scheme is guessed: "127.0.0.1" alone is not an address.
    const bool ok =
        curl_url_set(handle, CURLUPART_URL, trimmed.utf8_string().c_str(), 0) == CURLUE_OK;
    if (ok) {
        parts.scheme = Part(handle, CURLUPART_SCHEME).Lower();
        parts.host = Part(handle, CURLUPART_HOST).Lower();
        long port = 0;
        if (Part(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT).ToLong(&port))
            parts.port = port;
    }
    curl_url_cleanup(handle);
    if (parts.host.StartsWith("[") && parts.host.EndsWith("]"))
        parts.host = parts.host.Mid(1, parts.host.length() - 2);
    return ok && !parts.scheme.empty() && !parts.host.empty();
}

bool IsLoopbackHost(const wxString& host) {
    if (host == "localhost" || host == "::1")
        return true;
    // 127.0.0.0/8 written as four decimal numbers, and nothing after them. The parser has
    // already written other spellings of these numbers ("127.1", "0x7f.1") in this form.
    const wxArrayString parts = wxSplit(host, '.', '\0');
    if (parts.size() != 4 || parts[0] != "127")
        return false;
    for (const wxString& part : parts) {
        unsigned long value = 0;
        if (part.empty() || part.length() > 3 || !part.IsNumber() || !part.ToULong(&value) ||
            value > 255)
            return false;
    }
    return true;
}

bool IsLoopback(const wxString& url) {
    Parts parts;
    return Parse(url, parts) && IsLoopbackHost(parts.host);
}

bool IsSecureOrLoopback(const wxString& url) {
    Parts parts;
    if (!Parse(url, parts))
        return false;
    return parts.scheme == "https" || (parts.scheme == "http" && IsLoopbackHost(parts.host));
}

bool SameOrigin(const wxString& a, const wxString& b) {
    Parts first, second;
    return Parse(a, first) && Parse(b, second) && first.scheme == second.scheme &&
           first.host == second.host && first.port == second.port;
}

}  // namespace NetAddress
