#pragma once
// What comes back from an AI provider: the generated text taken out of the JSON answer, the
// provider's own reason when it refuses, and the splitting of the text into single ideas.
// Plain functions, no windows.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>

namespace AIAnswer {

struct Extracted {
    bool ok = true;     // false: the body is not JSON, or a member has an unexpected type
    std::string text;   // the generated text, UTF-8; empty when no known shape matched
    std::string error;  // the parser's message when !ok
    // A known shape held the text (which may still be empty): false for `null`, an array, or
    // an object with none of the members below in the expected type.
    bool recognised = false;
};

// Reads a completed answer's body (UTF-8 bytes) by the shapes the providers use, tried in
// this order: "completion", "output_text", "content" (Anthropic), "choices" (OpenAI, Mistral),
// "candidates" (Gemini). Never throws.
Extracted ExtractText(const std::string& body);

// The provider's short explanation in an error answer ("error": {"message": ...}, "error": "...",
// or "message"), on one line and cut to `maxLength` characters; empty when there is none.
wxString ErrorReason(const std::string& body, size_t maxLength = 200);

// The longest idea kept, in characters: a longer one is cut and ends with "…".
constexpr size_t kLongestIdea = 500;
// Keeps the first `most` ideas, each cut to kLongestIdea characters; returns how many there were.
size_t LimitIdeas(wxArrayString& ideas, size_t most);

}  // namespace AIAnswer

// The ideas in a generated text: one per line, bullet, " - " or "; ", and one per sentence; list
// markers ("1. ", "2) ", "-", "*", "•") are dropped. Never holds an empty text.
wxArrayString SplitIdeas(const wxString& text);
