// Decoding imported text, splitting it into lines, and writing a model as an outline.

#include "model/TextFiles.h"

#include "model/Cluster.h"
#include "model/Shape.h"

#include <algorithm>

namespace {

// U+FFFD, which is stored in place of any value that is not a Unicode scalar value.
constexpr char32_t replacement = 0xFFFD;

// A Unicode scalar value: at most U+10FFFF and outside the surrogate range D800–DFFF, so it can be
// stored or encoded as one character.
bool IsScalar(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The UTF-16 and UTF-32 decoders do not check their units as they read them, so an unpaired
// surrogate or a UTF-32 unit such as 0x110000 arrives here and is stored as U+FFFD.
void Append(std::wstring& out, char32_t c) {
    out.push_back(static_cast<wchar_t>(IsScalar(c) ? c : replacement));
}

// The byte tests below compare against 0x80..0xFF; a plain char may be signed, and then it would
// never match them.
const unsigned char* Bytes(const char* data) {
    return reinterpret_cast<const unsigned char*>(data);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. False at the first
// fault, leaving `out` incomplete.
bool DecodeUtf8(const unsigned char* p, size_t size, std::wstring& out) {
    size_t i = 0;
    while (i < size) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The lead byte fixes the sequence length, the payload bits it contributes and the
        // smallest code point that length may carry. 0xC0 and 0xC1 are left out because every
        // two-byte form they start is overlong, and leads above 0xF4 would only start values
        // beyond U+10FFFF.
        size_t length;
        char32_t c, least;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2, c = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, c = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, c = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the data fails rather than reading past `size`.
        if (size - i < length)
            return false;
        // Example: C3 A9 starts with c = 0x03, then gives (0x03 << 6) | 0x29 = 0xE9, "é".
        for (size_t k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // The `least` test refuses overlong forms such as E0 80 80 for U+0000. IsScalar refuses
        // encoded surrogates (ED A0 80) and F4 90 80 80 and above.
        if (c < least || !IsScalar(c))
            return false;
        out.push_back(static_cast<wchar_t>(c));
        i += length;
    }
    return true;
}

std::wstring DecodeLatin1(const unsigned char* p, size_t size) {
    // Every byte maps to the code point of the same value, so this cannot fail; it is DecodeText's
    // last resort.
    std::wstring out(size, L'\0');
    for (size_t i = 0; i < size; ++i)
        out[i] = p[i];
    return out;
}

std::wstring DecodeUtf16(const unsigned char* p, size_t size, bool bigEndian) {
    std::wstring out;
    out.reserve(size / 2);
    // A unit is two bytes, high byte first when big-endian and low byte first otherwise; the
    // caller keeps i + 1 below `size`.
    auto unit = [&](size_t i) -> char32_t {
        return bigEndian ? (p[i] << 8 | p[i + 1]) : (p[i + 1] << 8 | p[i]);
    };
    size_t i = 0;
    while (i + 1 < size) {
        const char32_t u = unit(i);
        i += 2;
        // A high surrogate pairs only with a low one directly after it. Example: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Followed by anything else, it falls through
        // alone, and the next unit is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < size) {
            const char32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                Append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        Append(out, u);  // a lone surrogate becomes the replacement character
    }
    // An odd final byte cannot form a unit and becomes one U+FFFD.
    if (i < size)
        Append(out, replacement);
    return out;
}

std::wstring DecodeUtf32(const unsigned char* p, size_t size, bool bigEndian) {
    std::wstring out;
    out.reserve(size / 4);
    size_t i = 0;
    // Four bytes per unit; the 1 to 3 bytes a shorter tail leaves give one U+FFFD.
    for (; i + 3 < size; i += 4) {
        const char32_t c =
            bigEndian ? char32_t(p[i]) << 24 | char32_t(p[i + 1]) << 16 | p[i + 2] << 8 | p[i + 3]
                      : char32_t(p[i + 3]) << 24 | char32_t(p[i + 2]) << 16 | p[i + 1] << 8 | p[i];
        Append(out, c);
    }
    if (i < size)
        Append(out, replacement);
    return out;
}

bool StartsWith(const unsigned char* p, size_t size, std::initializer_list<unsigned char> mark) {
    // Shorter data cannot hold the mark, and this check also keeps the loop inside the buffer.
    if (size < mark.size())
        return false;
    size_t i = 0;
    for (unsigned char b : mark)
        if (p[i++] != b)
            return false;
    return true;
}

// The byte order of UTF-16 written without a mark, told by its zero bytes: text in any Latin
// script has a zero in the high byte of most of its characters, and UTF-8 or Latin-1 text has
// none. 1 big-endian, -1 little-endian, 0 when it does not look like UTF-16.
int Utf16Order(const unsigned char* p, size_t size) {
    // Only the first 4096 byte pairs (8 KiB) are counted, so a large file costs no more to
    // classify than a small one.
    const size_t pairs = std::min<size_t>(size / 2, 4096);
    if (pairs == 0)
        return 0;
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i < pairs; ++i) {
        evenZeros += p[2 * i] == 0;
        oddZeros += p[2 * i + 1] == 0;
    }
    // A verdict needs zeros in at least 30% of the pairs at one position and in under 10% at the
    // other. Example: "Hi" little-endian, 48 00 69 00, gives pairs 2, oddZeros 2, evenZeros 0; 20
    // >= 6 and 0 < 2, so -1.
    if (oddZeros * 10 >= pairs * 3 && evenZeros * 10 < pairs)
        return -1;
    if (evenZeros * 10 >= pairs * 3 && oddZeros * 10 < pairs)
        return 1;
    return 0;
}

}  // namespace

wxString DecodeText(const char* data, size_t size) {
    const unsigned char* p = Bytes(data);
    // Marks are tried before the zero-byte guess, and the guess before UTF-8: unmarked UTF-16 of
    // Latin text is also valid UTF-8 (48 00 69 00 is H, NUL, i, NUL), so it would otherwise read
    // as text full of NULs.
    std::wstring text;
    // UTF-32 first: its little-endian mark begins with the UTF-16 one.
    if (StartsWith(p, size, {0xFF, 0xFE, 0x00, 0x00}))
        text = DecodeUtf32(p + 4, size - 4, false);
    else if (StartsWith(p, size, {0x00, 0x00, 0xFE, 0xFF}))
        text = DecodeUtf32(p + 4, size - 4, true);
    else if (StartsWith(p, size, {0xFF, 0xFE}))
        text = DecodeUtf16(p + 2, size - 2, false);
    else if (StartsWith(p, size, {0xFE, 0xFF}))
        text = DecodeUtf16(p + 2, size - 2, true);
    else if (const int order = Utf16Order(p, size); order != 0)
        text = DecodeUtf16(p, size, order > 0);
    else {
        // The UTF-8 mark is dropped even when the rest turns out not to be UTF-8, so it never
        // reaches the Latin-1 text either.
        const size_t skip = StartsWith(p, size, {0xEF, 0xBB, 0xBF}) ? 3 : 0;
        // UTF-8 never gives more wide characters than it has bytes, so the text does not grow past
        // this.
        text.reserve(size - skip);
        // On failure `text` holds a partial decoding; the assignment replaces it entirely.
        if (!DecodeUtf8(p + skip, size - skip, text))
            text = DecodeLatin1(p + skip, size - skip);
    }
    return wxString(text.data(), text.size());
}

wxArrayString SplitLines(const wxString& text) {
    wxArrayString lines;
    const std::wstring& s = text.ToStdWstring();
    size_t start = 0;
    const size_t n = s.size();
    // Example: "a\r\nb\n" ends "a" at the CR, skips the LF, ends "b" at the last LF, and then adds
    // nothing.
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = s[i];
        if (c != L'\r' && c != L'\n')
            continue;
        lines.push_back(wxString(s.data() + start, i - start));
        // A CR directly followed by LF is one line end; without the skip the LF would end an extra
        // empty line.
        if (c == L'\r' && i + 1 < n && s[i + 1] == L'\n')
            ++i;
        start = i + 1;
    }
    // When the text ends with a line end, `start` equals `n` here and no empty line is added.
    if (start < n)
        lines.push_back(wxString(s.data() + start, n - start));
    return lines;
}

namespace {

// Each line of the outline in order, with its tabs: one for a cluster's title or a free idea,
// two for a cluster's member.
template <typename Line>
void ForEachOutlineLine(const std::vector<Shape*>& shapes, const std::vector<Cluster*>& clusters,
                        Line&& line) {
    // Shapes whose ObjName is "ARROW" are left out; the name is built once rather than for each
    // comparison.
    static const wxString arrow(wxS("ARROW"));
    for (const Cluster* c : clusters) {
        if (!c)
            continue;
        line(1, c->text);
        for (const Shape* m : c->members)
            if (m)
                line(2, m->text);
    }
    // Free ideas follow all the clusters, in the order of `shapes`.
    for (const Shape* s : shapes)
        if (s && s->ObjName != arrow)
            line(1, s->text);
}

}  // namespace

wxString ModelOutline(const std::vector<Shape*>& shapes, const std::vector<Cluster*>& clusters,
                      const wxString& lineEnd) {
    // Measured first, so that the text is made in one piece rather than copied as it grows.
    size_t length = 0;
    // Both passes visit the same lines in the same order, so the reserved length is exact.
    // Example: cluster "A" with member "b" and "\n" line ends needs 1+1+1 plus 2+1+1 = 7
    // characters.
    ForEachOutlineLine(shapes, clusters, [&](size_t tabs, const wxString& text) {
        length += tabs + text.length() + lineEnd.length();
    });
    wxString out;
    out.reserve(length);
    ForEachOutlineLine(shapes, clusters, [&](size_t tabs, const wxString& text) {
        out.append(tabs, '\t');
        out << text << lineEnd;
    });
    return out;
}

std::string EncodeUtf8(const wxString& text) {
    std::string out;
    // A quarter more than the character count leaves room for some multi-byte characters before
    // the string must grow.
    out.reserve(text.length() + text.length() / 4);
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        char32_t c = static_cast<char32_t>((*it).GetValue());
        if (!IsScalar(c))
            c = replacement;
        // Example: é (0xE9) is below 0x800, giving 0xC0 | 0x03 = C3, then 0x80 | 0x29 = A9.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | c >> 18));
            out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::vector<OutlineEntry> ReadOutline(const wxArrayString& lines) {
    struct Line {
        size_t indent;
        wxString text;
    };
    std::vector<Line> kept;
    for (const wxString& line : lines) {
        // The indent is the count of leading blanks and tabs, so a tab and a blank each count as
        // one.
        const size_t first = line.find_first_not_of(" \t");
        if (first == wxString::npos)
            continue;
        const size_t last = line.find_last_not_of(" \t");
        kept.push_back({first, line.substr(first, last - first + 1)});
    }
    std::vector<OutlineEntry> outline;
    // Example: "A", "\tb", "\t\tc", "D" have indents 0, 1, 2, 0. Entry A holds b and c, since both
    // are deeper than A, and D is an entry without members.
    for (size_t i = 0; i < kept.size();) {
        OutlineEntry entry;
        entry.text = kept[i].text;
        size_t j = i + 1;
        // Clusters hold shapes only: whatever lies deeper below a title is one more member.
        for (; j < kept.size() && kept[j].indent > kept[i].indent; ++j)
            entry.members.Add(kept[j].text);
        outline.push_back(std::move(entry));
        // Scanning resumes at the first line not deeper than the title, so each line belongs to
        // exactly one entry.
        i = j;
    }
    return outline;
}
