#pragma once
// A plain outline: the tree of ideas that outliners, Markdown lists and mind maps hold, with the
// arrows a mind map draws between its nodes. Each format has one reader and one writer here;
// turning an outline into shapes on a canvas, and back, is the canvas's business.
//
// Readers take hostile input: they never expand entities, refuse what is too large or too deep,
// and say in one short sentence why a file is not of their format.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct OutlineNode {
    wxString text;
    wxString note;
    wxString link;
    // Names this node for the arrows; only mind maps carry them.
    wxString id;
    std::vector<OutlineNode> children;
};

struct Outline {
    wxString title;
    std::vector<OutlineNode> roots;
    // Arrows between nodes, by their ids: (from, to).
    std::vector<std::pair<wxString, wxString>> arrows;

    // Every node, the roots' descendants included.
    size_t CountNodes() const;
};

enum class MapFormat { None, Opml, Markdown, MindMap };

// The format a file name's extension stands for: .opml, .md / .markdown, .mm.
MapFormat MapFormatOf(const wxString& path);

// Limits a file may not pass: far above what any real outline holds.
constexpr size_t kMaxOutlineBytes = 64u << 20;
constexpr size_t kMaxOutlineNodes = 250000;
constexpr int kMaxOutlineDepth = 200;

// Each reads a whole file's bytes; false with `error` set when they are not of the format.
bool ReadOpml(const std::string& bytes, Outline& outline, wxString& error);
bool ReadMarkdown(const std::string& bytes, Outline& outline, wxString& error);
bool ReadMindMap(const std::string& bytes, Outline& outline, wxString& error);
bool ReadOutline(MapFormat format, const std::string& bytes, Outline& outline, wxString& error);

// Each gives the file's bytes, UTF-8.
std::string WriteOpml(const Outline& outline);
std::string WriteMarkdown(const Outline& outline);
// A mind map has one root: an outline of several roots is written under one node named by its
// title.
std::string WriteMindMap(const Outline& outline);
std::string WriteOutline(MapFormat format, const Outline& outline);
