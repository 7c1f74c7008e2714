#include "ideas/AIAnswer.h"

#include <wx/wxcrt.h>

#include <nlohmann/json.hpp>

#include <vector>

namespace AIAnswer {

namespace {

using Json = nlohmann::json;

// The "text" members of the objects of `blocks`, each followed by a line feed. A "text" that
// is not a string throws the library's type error, which the caller reports.
std::string TextBlocks(const Json& blocks) {
    std::string text;
    for (const Json& block : blocks)
        if (block.is_object() && block.contains("text"))
            text += block.at("text").get<std::string>() + "\n";
    return text;
}

// The member `name` of `parent`; null when `parent` is not an object or has no such member.
const Json* Member(const Json& parent, const char* name) {
    if (!parent.is_object())
        return nullptr;
    const auto found = parent.find(name);
    return found == parent.end() ? nullptr : &*found;
}

// The text of the first known shape that holds one; `recognised` tells whether any known shape
// was there at all, so that an answer of another shape is not taken for an empty one.
std::string FromShapes(const Json& root, bool& recognised) {
    recognised = false;
    if (const Json* completion = Member(root, "completion");
        completion && completion->is_string()) {
        recognised = true;
        return completion->get<std::string>();
    }
    if (const Json* output = Member(root, "output_text"); output && output->is_string()) {
        recognised = true;
        return output->get<std::string>();
    }
    std::string text;
    if (const Json* content = Member(root, "content"); content && content->is_array()) {
        recognised = true;
        text = TextBlocks(*content);
    }
    if (!text.empty())
        return text;
    if (const Json* choices = Member(root, "choices");
        choices && choices->is_array() && !choices->empty()) {
        const Json* message = Member(choices->front(), "message");
        if (const Json* content = message ? Member(*message, "content") : nullptr) {
            if (content->is_string()) {
                recognised = true;
                text = content->get<std::string>();
            } else if (content->is_array()) {
                recognised = true;
                text = TextBlocks(*content);
            } else if (content->is_null()) {
                recognised = true;  // a message with no text: an empty answer
            }
        }
    }
    if (!text.empty())
        return text;
    if (const Json* candidates = Member(root, "candidates");
        candidates && candidates->is_array() && !candidates->empty()) {
        const Json* content = Member(candidates->front(), "content");
        if (const Json* parts = content ? Member(*content, "parts") : nullptr;
            parts && parts->is_array()) {
            recognised = true;
            text = TextBlocks(*parts);
        }
    }
    return text;
}

}  // namespace

Extracted ExtractText(const std::string& body) {
    Extracted result;
    try {
        const Json root = Json::parse(body);
        result.text = FromShapes(root, result.recognised);
    } catch (const Json::exception& e) {
        result.ok = false;
        result.recognised = false;
        result.text.clear();
        result.error = e.what();
    }
    return result;
}

wxString ErrorReason(const std::string& body, size_t maxLength) {
    const Json root = Json::parse(body, nullptr, false);
    if (!root.is_object())
        return wxString();
    std::string reason;
    if (const Json* error = Member(root, "error")) {
        if (error->is_string())
            reason = error->get<std::string>();
        else if (const Json* message = Member(*error, "message"); message && message->is_string())
            reason = message->get<std::string>();
    }
    if (const Json* message = Member(root, "message");
        reason.empty() && message && message->is_string())
        reason = message->get<std::string>();
    wxString text = wxString::FromUTF8(reason.data(), reason.size());
    text = text.BeforeFirst('\n');
    text.Trim(true).Trim(false);
    if (text.length() > maxLength)
        text = text.Left(maxLength) + wxString::FromUTF8("\xE2\x80\xA6");
    return text;
}

size_t LimitIdeas(wxArrayString& ideas, size_t most) {
    const size_t found = ideas.size();
    if (found > most)
        ideas.RemoveAt(most, found - most);
    for (wxString& idea : ideas)
        if (idea.length() > kLongestIdea)
            idea = idea.Left(kLongestIdea - 1) + wxString::FromUTF8("\xE2\x80\xA6");
    return found;
}

}  // namespace AIAnswer

namespace {

bool IsDigit(wxUniChar c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(wxUniChar c) {
    return c == ' ' || c == '\t' || c == 0xA0;
}

wxString Trimmed(wxString text) {
    return text.Trim(true).Trim(false);
}

// Drops the list markers a line or a sentence starts with: a number followed by "." or ")"
// (and a blank), or a dash, a star or a bullet. "3D printing" and "24-hour" are not markers.
wxString WithoutListMarker(wxString text) {
    for (;;) {
        text = Trimmed(text);
        if (text.empty())
            return text;
        const wxUniChar first = text[0];
        // "-20% costs": a minus sign before a number belongs to the idea.
        const bool minusSign = first == '-' && text.length() > 1 && IsDigit(text[1]);
        if ((first == '-' && !minusSign) || first == '*' || first == 0x2022) {
            text.Remove(0, 1);
            continue;
        }
        size_t digits = 0;
        while (digits < text.length() && IsDigit(text[digits]))
            ++digits;
        // "2)" needs nothing after it; "2." needs a blank, or "3.5" would lose its "3.".
        if (digits > 0 && digits + 1 < text.length() &&
            (text[digits] == ')' || (text[digits] == '.' && IsBlank(text[digits + 1])))) {
            text.Remove(0, digits + 1);
            continue;
        }
        return text;
    }
}

// A sentence that is nothing but a list number ("1." or "2)"), left when a marker had no blank
// after it or stood alone.
bool IsBareListNumber(const wxString& text) {
    if (text.length() < 2 || (text.Last() != '.' && text.Last() != ')'))
        return false;
    for (size_t i = 0; i + 1 < text.length(); ++i)
        if (!IsDigit(text[i]))
            return false;
    return true;
}

bool IsSentenceEnd(wxUniChar c) {
    return c == '.' || c == '?' || c == '!';
}

bool IsLetter(wxUniChar c) {
    return wxIsalpha(c);
}

// Whether the full stop at `dot` closes a one- or two-letter abbreviation ("e.g.", "U.S.",
// "Dr."): the word before it is one or two letters long and starts the line or follows a
// blank, a full stop or an opening parenthesis.
bool IsAbbreviationStop(const wxString& line, size_t dot) {
    size_t start = dot;
    while (start > 0 && IsLetter(line[start - 1]))
        --start;
    const size_t letters = dot - start;
    if (letters < 1 || letters > 2)
        return false;
    return start == 0 || IsBlank(line[start - 1]) || line[start - 1] == '.' ||
           line[start - 1] == '(';
}

// Cuts a line after each run of ".", "?" and "!", except at a decimal point between two digits
// ("3.5 million") and after a one- or two-letter abbreviation ("e.g.", "U.S."). Terminators
// with nothing before them are dropped.
std::vector<wxString> Sentences(const wxString& line) {
    std::vector<wxString> sentences;
    const size_t n = line.length();
    size_t start = 0, i = 0;
    while (i < n) {
        const wxUniChar c = line[i];
        const bool decimalPoint =
            c == '.' && i > 0 && i + 1 < n && IsDigit(line[i - 1]) && IsDigit(line[i + 1]);
        const bool abbreviation =
            c == '.' && (i + 1 == n || line[i + 1] != '.') && IsAbbreviationStop(line, i);
        if (!IsSentenceEnd(c) || decimalPoint || abbreviation) {
            ++i;
            continue;
        }
        const bool empty = i == start;
        while (i < n && IsSentenceEnd(line[i]))
            ++i;
        if (!empty)
            sentences.push_back(line.Mid(start, i - start));
        start = i;
    }
    if (start < n)
        sentences.push_back(line.Mid(start));
    return sentences;
}

}  // namespace

wxArrayString SplitIdeas(const wxString& text) {
    wxString lines = text;
    lines.Replace(wxString(wxUniChar(0x2022)), "\n");
    lines.Replace(" - ", "\n");
    lines.Replace("; ", "\n");
    wxArrayString ideas;
    for (const wxString& rawLine : wxSplit(lines, '\n', '\\')) {
        const wxString line = WithoutListMarker(rawLine);
        if (line.empty())
            continue;
        for (const wxString& sentence : Sentences(line)) {
            const wxString trimmed = Trimmed(sentence);
            if (IsBareListNumber(trimmed))
                continue;
            const wxString idea = WithoutListMarker(trimmed);
            if (!idea.empty())
                ideas.Add(idea);
        }
    }
    return ideas;
}
