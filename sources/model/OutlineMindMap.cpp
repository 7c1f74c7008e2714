// Mind maps in the open XML map format (.mm): a "map" root holding nested "node" elements, each
// with its "TEXT", "ID", "LINK", a note as a "richcontent" of TYPE "NOTE" (a small HTML page),
// and arrows to other nodes as "arrowlink" elements naming their "DESTINATION". Elements of any
// other kind (fonts, icons, clouds, edges, attributes) are passed over.

#include "model/Outline.h"
#include "model/XmlStream.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

// The HTML elements that end the note line being gathered, both at their start and at their end.
bool IsBlock(const char* name) {
    static const char* const blocks[] = {"p",  "div", "li", "h1", "h2",
                                         "h3", "h4",  "h5", "h6", "tr"};
    for (const char* b : blocks)
        if (std::strcmp(name, b) == 0)
            return true;
    return false;
}

// HTML's rule for white space: every run of it is one blank, none at either end.
wxString Collapse(const wxString& s) {
    // A blank is added only before the next non-blank character, and only once output has begun.
    // So "  a \n b " gives "a b", with the runs at both ends dropped.
    wxString out;
    bool blank = false;
    for (wxUniChar c : s) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// A streaming handler. `kinds` holds one Kind for each element whose start ran to its end, and
// OnEnd pops it. `open` points at the nodes now open inside the outline's own vectors, and `note`,
// `line` and `lines` gather a note's page until its richcontent ends.
class MindMapReader : public XmlStream {
public:
    explicit MindMapReader(Outline& outline) : outline(outline) {}
    bool sawRoot = false;

protected:
    void OnStart(const char* name, const char** atts) override {
        Kind kind = Kind::Other;
        // At depth 1 the element is the document's root, and only "map" is accepted there.
        if (Depth() == 1) {
            if (std::strcmp(name, "map") != 0) {
                Stop("It is not a mind map file.");
                return;
            }
            sawRoot = true;
            kind = Kind::Map;
        } else if (note) {
            // Inside a note's page: only the shape of its text matters.
            if (std::strcmp(name, "br") == 0) {
                FlushLine(true);
            } else if (IsBlock(name)) {
                FlushLine(false);
                kind = Kind::Block;
            } else if (std::strcmp(name, "head") == 0 || std::strcmp(name, "style") == 0 ||
                       std::strcmp(name, "script") == 0) {
                // A counter rather than a flag, so head, style and script elements nested in one
                // another keep text out until the outermost closes.
                ++skipText;
                kind = Kind::Skip;
            }
        } else if (std::strcmp(name, "node") == 0 && parentKind() == Kind::Node) {
            if (!AddNode(atts))
                return;
            kind = Kind::Node;
        } else if (std::strcmp(name, "node") == 0 && parentKind() == Kind::Map) {
            if (!AddNode(atts))
                return;
            kind = Kind::Node;
        } else if (parentKind() == Kind::Node && std::strcmp(name, "richcontent") == 0) {
            // TYPE NODE holds the node's own text as HTML and NOTE holds its note. Any other type
            // is pushed as Other and its content is ignored.
            const char* type = XmlAttribute(atts, "TYPE");
            if (type && (std::strcmp(type, "NOTE") == 0 || std::strcmp(type, "NODE") == 0)) {
                note = true;
                noteIsText = std::strcmp(type, "NODE") == 0;
                lines.clear();
                line.clear();
                kind = Kind::Note;
            }
        } else if (parentKind() == Kind::Node && std::strcmp(name, "arrowlink") == 0) {
            const char* to = XmlAttribute(atts, "DESTINATION");
            // Arrows are capped at the node limit. A source node without an ID gets one built from
            // the running node count, which the arrow then names.
            if (to && *to && outline.arrows.size() < kMaxOutlineNodes) {
                OutlineNode& from = *open.back();
                if (from.id.empty())
                    from.id = wxString::Format("\x01node%lu", static_cast<unsigned long>(nodes));
                outline.arrows.emplace_back(from.id, FromXml(to));
            }
        }
        kinds.push_back(kind);
    }

    // An element whose start called Stop and returned pushed no kind, so a stack that is already
    // empty is left alone.
    void OnEnd(const char*) override {
        if (kinds.empty())
            return;
        const Kind kind = kinds.back();
        kinds.pop_back();
        switch (kind) {
            case Kind::Node: open.pop_back(); break;
            case Kind::Block: FlushLine(true); break;
            case Kind::Skip: --skipText; break;
            case Kind::Note: EndNote(); break;
            default: break;
        }
    }

    // Text is kept only inside a note and outside skipped elements. The cap is checked before
    // appending, so a line can pass kMaxOutlineBytes by at most one chunk.
    void OnText(const char* s, int length) override {
        if (note && skipText == 0 && line.size() < kMaxOutlineBytes)
            line.append(s, static_cast<size_t>(length));
    }

private:
    enum class Kind { Other, Map, Node, Note, Block, Skip };

    Kind parentKind() const { return kinds.empty() ? Kind::Other : kinds.back(); }

    // Both limits are checked before anything is added, so a refused node leaves the outline as it
    // was. A new node goes under the innermost open node, or among the roots when none is open.
    bool AddNode(const char** atts) {
        if (++nodes > kMaxOutlineNodes) {
            Stop("It holds too many nodes.");
            return false;
        }
        if (open.size() >= static_cast<size_t>(kMaxOutlineDepth)) {
            Stop("It is nested too deeply.");
            return false;
        }
        std::vector<OutlineNode>& siblings = open.empty() ? outline.roots : open.back()->children;
        siblings.emplace_back();
        OutlineNode& node = siblings.back();
        if (const char* v = XmlAttribute(atts, "TEXT"))
            node.text = FromXml(v);
        if (const char* v = XmlAttribute(atts, "ID"))
            node.id = FromXml(v);
        if (const char* v = XmlAttribute(atts, "LINK"))
            node.link = FromXml(v);
        open.push_back(&node);
        return true;
    }

    // Ends the line being gathered; an empty one counts only when `keepEmpty` (an empty
    // paragraph, a line break).
    void FlushLine(bool keepEmpty) {
        // Whitespace is collapsed for each line, after the bytes gathered from the parser are
        // turned into text.
        const wxString text = Collapse(wxString::FromUTF8Unchecked(line));
        line.clear();
        if (!text.empty() || keepEmpty)
            lines.push_back(text);
    }

    // Leading and trailing empty lines are dropped and the rest are joined by newlines: ["", "a",
    // "", "b", ""] gives "a\n\nb". A NODE page fills the text only when the TEXT attribute left it
    // empty.
    void EndNote() {
        FlushLine(false);
        note = false;
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        size_t first = 0;
        while (first < lines.size() && lines[first].empty())
            ++first;
        wxString text;
        for (size_t i = first; i < lines.size(); ++i) {
            if (i > first)
                text += '\n';
            text += lines[i];
        }
        lines.clear();
        if (open.empty())
            return;
        if (noteIsText) {
            if (open.back()->text.empty())
                open.back()->text = text;
        } else {
            open.back()->note = text;
        }
    }

    Outline& outline;
    std::vector<OutlineNode*> open;
    std::vector<Kind> kinds;
    size_t nodes = 0;
    bool note = false, noteIsText = false;
    int skipText = 0;
    std::string line;
    std::vector<wxString> lines;
};

// Groups the arrows' targets by their source id once, so each node finds its own arrows with one
// lookup. `out` gathers the whole file.
struct MindMapWriter {
    explicit MindMapWriter(const Outline& outline) {
        for (const auto& arrow : outline.arrows)
            arrowsFrom[arrow.first].push_back(arrow.second);
    }
    std::map<wxString, std::vector<wxString>> arrowsFrom;
    std::string out;
    size_t nextId = 0;

    // `nextId` advances for every node, those with their own id included, so the third node
    // written gets "ID_3" when it has none.
    wxString IdOf(const OutlineNode& node) {
        ++nextId;
        return node.id.empty() ? wxString::Format("ID_%lu", static_cast<unsigned long>(nextId))
                               : node.id;
    }

    void Attribute(const char* name, const wxString& value) {
        out += ' ';
        out += name;
        out += "=\"";
        XmlStream::AppendEscaped(out, value, true);
        out += '"';
    }

    // `depth` is both the indentation in spaces and the test for which nodes are the root's
    // children.
    void Node(const OutlineNode& node, int depth, const char* position) {
        out.append(static_cast<size_t>(depth), ' ');
        out += "<node";
        Attribute("TEXT", node.text);
        Attribute("ID", IdOf(node));
        if (position)
            Attribute("POSITION", position);
        if (!node.link.empty())
            Attribute("LINK", node.link);
        out += ">\n";
        // Each note line becomes one paragraph, an empty line an empty paragraph. The reader keeps
        // that paragraph as an empty line, so blank lines inside a note are written back and read
        // again.
        if (!node.note.empty()) {
            out.append(static_cast<size_t>(depth + 1), ' ');
            out += "<richcontent TYPE=\"NOTE\"><html><head></head><body>";
            size_t start = 0;
            const wxString& note = node.note;
            for (;;) {
                const size_t end = note.find('\n', start);
                out += "<p>";
                XmlStream::AppendEscaped(out, note.substr(start, end - start), false);
                out += "</p>";
                if (end == wxString::npos)
                    break;
                start = end + 1;
            }
            out += "</body></html></richcontent>\n";
        }
        // Arrows are stored by id, so only a node with its own id can be their source. A generated
        // id never matches one.
        if (auto it = arrowsFrom.find(node.id); !node.id.empty() && it != arrowsFrom.end())
            for (const wxString& to : it->second) {
                out.append(static_cast<size_t>(depth + 1), ' ');
                out += "<arrowlink";
                Attribute("DESTINATION", to);
                out += "/>\n";
            }
        // The root's children go right and left in turn, as mind maps spread them.
        for (size_t i = 0; i < node.children.size(); ++i)
            Node(node.children[i], depth + 1, depth == 1 ? (i % 2 ? "left" : "right") : nullptr);
        out.append(static_cast<size_t>(depth), ' ');
        out += "</node>\n";
    }
};

}  // namespace

// The depth limit, kMaxOutlineDepth + 64, leaves room for a note's HTML inside the deepest node. A
// failure before the root, and not caused by Stop, is reported as not a mind map. Any failure
// empties the outline, and the title is the first root's text.
bool ReadMindMap(const std::string& bytes, Outline& outline, wxString& error) {
    MindMapReader reader(outline);
    XmlStream::Limits limits;
    // Nodes, and a note's page inside the deepest of them.
    limits.maxDepth = kMaxOutlineDepth + 64;
    if (!reader.Parse(bytes.data(), bytes.size(), limits, error)) {
        if (!reader.sawRoot && !reader.Stopped())
            error = "It is not a mind map file.";
        outline = Outline();
        return false;
    }
    if (!outline.roots.empty())
        outline.title = outline.roots.front().text;
    return true;
}

// One root is written as it is. Otherwise a made root, named by the title, holds copies of all the
// roots; with no roots it is written with no children.
std::string WriteMindMap(const Outline& outline) {
    MindMapWriter writer(outline);
    writer.out = "<map version=\"1.0.1\">\n";
    if (outline.roots.size() == 1) {
        writer.Node(outline.roots.front(), 1, nullptr);
    } else {
        OutlineNode root;
        root.text = outline.title;
        root.children = outline.roots;
        writer.Node(root, 1, nullptr);
    }
    writer.out += "</map>\n";
    return writer.out;
}
