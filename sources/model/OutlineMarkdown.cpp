// Markdown outlines: headings ("#" to "######") and list items ("-", "*", "+", "1." or "1)"),
// lists nesting by their indentation under the heading before them. A link "[text](url)" in an
// item or heading becomes the node's link; quoted lines ("> ") and plain paragraphs after a node
// become its note. Written back as nested "-" lists, notes as quotes under their item.

#include "model/Outline.h"

#include <wx/strconv.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

bool IsPunctuation(wxUniChar c) {
    return c < 128 && std::strchr("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", static_cast<char>(c));
}

bool IsBlank(wxUniChar c) {
    return c == ' ' || c == '\t';
}

// The text of an item or heading, its backslash escapes, line breaks ("<br>") and links
// resolved: the link found first goes to `link`, its text stays in place. Brackets, parentheses
// and angle brackets are matched once beforehand, so that no line costs more than a few passes
// whatever it holds.
wxString Inline(const wxString& s, wxString& link, int depth = 0) {
    const size_t n = s.length();
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<size_t> closing(n, kNone);        // for '[' its ']', for '(' its ')'
    std::vector<size_t> nextAngle(n + 1, kNone);  // the first unescaped '>' at or after i
    {
        std::vector<size_t> brackets, parens;
        std::vector<bool> escaped(n, false);
        for (size_t i = 0; i < n; ++i) {
            if (s[i] == '\\' && i + 1 < n && IsPunctuation(s[i + 1])) {
                escaped[++i] = true;
                continue;
            }
            if (s[i] == '[')
                brackets.push_back(i);
            else if (s[i] == ']' && !brackets.empty()) {
                closing[brackets.back()] = i;
                brackets.pop_back();
            } else if (s[i] == '(')
                parens.push_back(i);
            else if (s[i] == ')' && !parens.empty()) {
                closing[parens.back()] = i;
                parens.pop_back();
            }
        }
        for (size_t i = n; i-- > 0;)
            nextAngle[i] = s[i] == '>' && !escaped[i] ? i : nextAngle[i + 1];
    }
    wxString out;
    for (size_t i = 0; i < n; ++i) {
        const wxUniChar c = s[i];
        if (c == '\\' && i + 1 < n && IsPunctuation(s[i + 1])) {
            out += s[++i];
            continue;
        }
        if (c == '<' && nextAngle[i] != kNone) {
            const size_t close = nextAngle[i];
            const wxString inside = s.substr(i + 1, close - i - 1);
            const wxString tag = inside.Lower().Strip(wxString::both);
            if (tag == "br" || tag == "br/" || tag == "br /") {
                out += '\n';
                i = close;
                continue;
            }
            // An automatic link: <https://example.com>
            if (inside.find(':') != wxString::npos && inside.find(' ') == wxString::npos) {
                if (link.empty())
                    link = inside;
                out += inside;
                i = close;
                continue;
            }
        }
        const bool image = c == '!' && i + 1 < n && s[i + 1] == '[';
        const size_t open = image ? i + 1 : i;
        if ((c == '[' || image) && depth < 4 && closing[open] != kNone) {
            // [text](url) or [text](<url>)
            const size_t j = closing[open];
            if (j + 1 < n && s[j + 1] == '(' && closing[j + 1] != kNone) {
                size_t k = j + 2;
                wxString url;
                bool found = false;
                if (k < n && s[k] == '<' && nextAngle[k + 1] != kNone && nextAngle[k + 1] + 1 < n &&
                    s[nextAngle[k + 1] + 1] == ')') {
                    const size_t close = nextAngle[k + 1];
                    for (++k; k < close; ++k) {
                        if (s[k] == '\\' && k + 1 < close && IsPunctuation(s[k + 1]))
                            ++k;
                        url += s[k];
                    }
                    k = close + 1;
                    found = true;
                } else if (k >= n || s[k] != '<') {
                    k = closing[j + 1];
                    url = s.substr(j + 2, k - j - 2);
                    // A title after the address: [text](url "title")
                    const size_t blank = url.find(' ');
                    if (blank != wxString::npos)
                        url.Truncate(blank);
                    found = true;
                }
                if (found) {
                    wxString inner;
                    const wxString text =
                        Inline(s.substr(open + 1, j - open - 1), inner, depth + 1);
                    if (link.empty())
                        link = url;
                    out += text;
                    i = k;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

// Text as an item or heading holds it: escapes for what would read as syntax, "<br>" for a line
// break.
wxString EscapeInline(const wxString& s) {
    wxString out;
    for (wxUniChar c : s) {
        if (c == '\n') {
            out += "<br>";
            continue;
        }
        if (c == '\r')
            continue;
        if (c == '\\' || c == '[' || c == ']' || c == '<' || c == '*' || c == '_' || c == '`')
            out += '\\';
        out += c;
    }
    return out;
}

wxString Decode(const std::string& bytes, wxString& error) {
    std::string body = bytes;
    if (body.compare(0, 3, "\xEF\xBB\xBF") == 0)
        body.erase(0, 3);
    if (body.find('\0') != std::string::npos) {
        error = "It is not a text file.";
        return wxString();
    }
    wxString text = wxString::FromUTF8(body.data(), body.size());
    // Not UTF-8: read as Latin-1, as text files of that age are.
    if (text.empty() && !body.empty())
        text = wxString(body.data(), wxConvISO8859_1, body.size());
    return text;
}

std::vector<wxString> Lines(const wxString& text) {
    std::vector<wxString> lines;
    const size_t n = text.length();
    size_t start = 0;
    while (start < n) {
        size_t end = text.find_first_of(wxS("\r\n"), start);
        if (end == wxString::npos)
            end = n;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (end + 1 < n && text[end] == '\r' && text[end + 1] == '\n')
            ++start;
    }
    return lines;
}

// A line of three or more "-", "*" or "_" (blanks between allowed): a rule, not a list item.
bool IsRule(const wxString& s) {
    wxUniChar mark = 0;
    int count = 0;
    for (wxUniChar c : s) {
        if (IsBlank(c))
            continue;
        if (c != '-' && c != '*' && c != '_')
            return false;
        if (mark != 0 && c != mark)
            return false;
        mark = c;
        ++count;
    }
    return count >= 3;
}

// The list item's text after its marker, when `s` (indentation removed) is a list item.
bool ListItem(const wxString& s, wxString& rest) {
    size_t i = 0;
    const size_t n = s.length();
    if (n == 0)
        return false;
    if (s[0] == '-' || s[0] == '*' || s[0] == '+') {
        i = 1;
    } else {
        while (i < n && i < 9 && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == 0 || i >= n || (s[i] != '.' && s[i] != ')'))
            return false;
        ++i;
    }
    if (i < n && !IsBlank(s[i]))
        return false;
    rest = s.substr(i).Strip(wxString::both);
    // A task: "- [ ] text", "- [x] text"
    if (rest.length() >= 3 && rest[0] == '[' && rest[2] == ']' &&
        (rest[1] == ' ' || rest[1] == 'x' || rest[1] == 'X') &&
        (rest.length() == 3 || IsBlank(rest[3])))
        rest = rest.substr(3).Strip(wxString::leading);
    return true;
}

bool Heading(const wxString& s, int& level, wxString& rest) {
    level = 0;
    while (level < static_cast<int>(s.length()) && s[level] == '#')
        ++level;
    if (level == 0 || level > 6)
        return false;
    if (level < static_cast<int>(s.length()) && !IsBlank(s[level]))
        return false;
    rest = s.substr(level).Strip(wxString::both);
    // A closing run of "#" goes.
    size_t end = rest.length();
    while (end > 0 && rest[end - 1] == '#')
        --end;
    if (end < rest.length() && (end == 0 || IsBlank(rest[end - 1])))
        rest = rest.substr(0, end).Strip(wxString::trailing);
    return true;
}

void WriteNodes(std::string& out, const std::vector<OutlineNode>& nodes, size_t indent) {
    for (const OutlineNode& node : nodes) {
        std::string line(indent, ' ');
        line += "- ";
        wxString item;
        if (!node.link.empty()) {
            const bool plain = node.link.find_first_of(" ()<>\\") == wxString::npos;
            wxString angled;
            for (wxUniChar c : node.link) {
                if (c == '<' || c == '>' || c == '\\')
                    angled += '\\';
                angled += c;
            }
            item = "[" + EscapeInline(node.text) + "](" + (plain ? node.link : "<" + angled + ">") +
                   ")";
        } else {
            item = EscapeInline(node.text);
            // A text that starts like a rule, a heading, a quote or another marker keeps its
            // first character as text: "- --" would read as a rule.
            if (!item.empty() && wxString("-+#>").find(item[0]) != wxString::npos)
                item = "\\" + item;
        }
        line += item.utf8_string();
        out += line;
        out += '\n';
        if (!node.note.empty()) {
            size_t start = 0;
            for (;;) {
                const size_t end = node.note.find('\n', start);
                wxString part = node.note.substr(start, end - start);
                part.Replace("\r", "");
                out.append(indent + 2, ' ');
                out += part.empty() ? ">" : "> " + part.utf8_string();
                out += '\n';
                if (end == wxString::npos)
                    break;
                start = end + 1;
            }
        }
        WriteNodes(out, node.children, indent + 2);
    }
}

}  // namespace

bool ReadMarkdown(const std::string& bytes, Outline& outline, wxString& error) {
    const wxString text = Decode(bytes, error);
    if (!error.empty())
        return false;
    // The open nodes, each with the rank that decides what nests under it: a heading's level,
    // a list item's indentation after every heading.
    std::vector<std::pair<int, OutlineNode*>> open;
    size_t nodes = 0;
    bool fence = false;
    bool blankBefore = false;
    for (const wxString& raw : Lines(text)) {
        int indent = 0;
        size_t i = 0;
        for (; i < raw.length() && IsBlank(raw[i]); ++i)
            indent = raw[i] == '\t' ? (indent / 4 + 1) * 4 : indent + 1;
        const wxString line = raw.substr(i);
        OutlineNode* last = open.empty() ? nullptr : open.back().second;
        auto addNote = [&](const wxString& part) {
            if (!last)
                return;
            if (last->note.empty())
                last->note = part;
            else
                last->note += (blankBefore ? "\n\n" : "\n") + part;
            blankBefore = false;
        };
        if (line.StartsWith("```") || line.StartsWith("~~~")) {
            fence = !fence;
            continue;
        }
        if (fence) {
            addNote(raw);
            continue;
        }
        if (line.empty()) {
            blankBefore = last && !last->note.empty();
            continue;
        }
        if (line[0] == '>') {
            wxString part = line.substr(1);
            if (!part.empty() && part[0] == ' ')
                part = part.substr(1);
            addNote(part);
            continue;
        }
        int level = 0;
        wxString rest;
        int rank;
        if (Heading(line, level, rest))
            rank = level;
        else if (!IsRule(line) && ListItem(line, rest))
            rank = 100 + indent;
        else {
            if (!IsRule(line))
                addNote(line.Strip(wxString::trailing));
            continue;
        }
        if (++nodes > kMaxOutlineNodes) {
            error = "It holds too many items.";
            outline = Outline();
            return false;
        }
        while (!open.empty() && open.back().first >= rank)
            open.pop_back();
        // Deeper than any outline goes: a sibling of the deepest.
        if (open.size() >= static_cast<size_t>(kMaxOutlineDepth))
            open.pop_back();
        std::vector<OutlineNode>& siblings =
            open.empty() ? outline.roots : open.back().second->children;
        siblings.emplace_back();
        OutlineNode& node = siblings.back();
        node.text = Inline(rest, node.link);
        open.emplace_back(rank, &node);
        blankBefore = false;
    }
    if (outline.roots.empty()) {
        error = "It holds no headings or list items.";
        return false;
    }
    return true;
}

std::string WriteMarkdown(const Outline& outline) {
    std::string out;
    WriteNodes(out, outline.roots, 0);
    return out;
}
