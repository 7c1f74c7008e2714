/*
 * Scans the text once and returns it unchanged when every character is allowed. Otherwise it
 * copies the clean prefix and rebuilds the rest character by character.
 */
#include "services/TextClean.h"

wxString CleanText(const wxString& text) {
    const wchar_t* p = text.wc_str();
    const size_t n = text.length();
    // Nearly all text is clean: it goes back as it came, without a copy.
    size_t i = 0;
    auto clean = [](wchar_t c) {
        const unsigned long u = static_cast<unsigned long>(c);
        if (u < 0x20)
            return u == 0x9 || u == 0xA || u == 0xD;
        return u != 0x7F && (u < 0xD800 || u > 0xDFFF) && u != 0xFFFE && u != 0xFFFF &&
               u <= 0x10FFFF;
    };
    while (i < n && clean(p[i]))
        ++i;
    if (i == n)
        return text;
    std::wstring out(p, i);
    out.reserve(n);
    for (; i < n; ++i) {
        const wchar_t c = p[i];
        const unsigned long u = static_cast<unsigned long>(c);
        // Rejected values other than surrogates and out-of-range ones, such as control characters,
        // are dropped without a replacement.
        if (clean(c))
            out.push_back(c);
        else if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF)
            out.push_back(static_cast<wchar_t>(0xFFFD));
    }
    return wxString(out.data(), out.size());
}
