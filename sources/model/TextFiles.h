#pragma once
// Plain text in and out of models: a text file read as a list of ideas, one per line, and a
// model written as an outline indented with tabs.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

class Cluster;
class Shape;

// The text of a file's bytes. A byte-order mark (UTF-8, UTF-16 or UTF-32, either byte order)
// says how it is encoded; without one, bytes with zeros in every other place are read as UTF-16
// in the order they show, others as UTF-8 when they are valid UTF-8 and as ISO-8859-1
// otherwise, so that no file reads as nothing. Broken UTF-16 or UTF-32 units
// become U+FFFD.
wxString DecodeText(const char* data, size_t size);

// The lines of `text`; CR, LF and CR LF each end a line. A line end at the very end starts no
// further line. Lines are kept as they are, empty ones included.
wxArrayString SplitLines(const wxString& text);

// The outline of a model: every cluster after a tab, each of its members after two tabs, then
// every free shape after a tab, each followed by `lineEnd`. Null entries are skipped.
wxString ModelOutline(const std::vector<Shape*>& shapes, const std::vector<Cluster*>& clusters,
                      const wxString& lineEnd = "\n");

// One entry of an imported outline: a line followed by lines indented deeper is a cluster
// titled by it and holding them; any other line is a free shape.
struct OutlineEntry {
    wxString text;
    wxArrayString members;
};
// The outline of `lines`: each line trimmed of blanks and tabs, blank lines skipped, the
// indentation told by the blanks and tabs a line starts with.
std::vector<OutlineEntry> ReadOutline(const wxArrayString& lines);

// `text` as UTF-8, without a byte-order mark; a character that cannot be encoded (a lone
// surrogate) is written as U+FFFD rather than losing the whole text.
std::string EncodeUtf8(const wxString& text);
