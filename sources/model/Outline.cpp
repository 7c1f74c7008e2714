// What the outline formats share: the format of a file name, and one entry to the readers and
// writers.

#include "model/Outline.h"

#include <wx/filename.h>

namespace {

// Counts nodes by recursion: a list's own size plus the counts of every child list. Two roots, one
// with a single child, give 2 + 1 = 3.
size_t Count(const std::vector<OutlineNode>& nodes) {
    size_t n = nodes.size();
    for (const OutlineNode& node : nodes)
        n += Count(node.children);
    return n;
}

}  // namespace

size_t Outline::CountNodes() const {
    return Count(roots);
}

// The extension is lowercased, so "Notes.OPML" is read as OPML. A name with no extension, or any
// other extension, gives None.
MapFormat MapFormatOf(const wxString& path) {
    const wxString ext = wxFileName(path).GetExt().Lower();
    if (ext == "opml")
        return MapFormat::Opml;
    if (ext == "md" || ext == "markdown")
        return MapFormat::Markdown;
    if (ext == "mm")
        return MapFormat::MindMap;
    return MapFormat::None;
}

// The outline is reset first, so a failed read leaves it empty. The size limit is checked before
// any reader sees the bytes, and None falls through to the message.
bool ReadOutline(MapFormat format, const std::string& bytes, Outline& outline, wxString& error) {
    outline = Outline();
    if (bytes.size() > kMaxOutlineBytes) {
        error = "The file is too large.";
        return false;
    }
    switch (format) {
        case MapFormat::Opml: return ReadOpml(bytes, outline, error);
        case MapFormat::Markdown: return ReadMarkdown(bytes, outline, error);
        case MapFormat::MindMap: return ReadMindMap(bytes, outline, error);
        case MapFormat::None: break;
    }
    error = "Only OPML (.opml), Markdown (.md) and mind map (.mm) files can be imported.";
    return false;
}

// None, or any format without a writer, gives an empty string.
std::string WriteOutline(MapFormat format, const Outline& outline) {
    switch (format) {
        case MapFormat::Opml: return WriteOpml(outline);
        case MapFormat::Markdown: return WriteMarkdown(outline);
        case MapFormat::MindMap: return WriteMindMap(outline);
        case MapFormat::None: break;
    }
    return std::string();
}
