// OPML 2.0: an "opml" root with a "head" (its "title") and a "body" of nested "outline"
// elements, each with its "text", a "_note", and for a link the "url" of a link outline (feeds
// give "htmlUrl" or "xmlUrl").

#include "model/Outline.h"
#include "model/XmlStream.h"

#include <cstring>
#include <vector>

namespace {

// Builds the outline tree from the parse callbacks. `open` holds the outline nodes now open,
// innermost last, and new nodes go into the children of the last one. `keptAt` records, for every
// open element, whether it added to `open`, so that OnEnd pops only what OnStart pushed.
class OpmlReader : public XmlStream {
public:
    explicit OpmlReader(Outline& outline) : outline(outline) {}
    bool sawRoot = false;

protected:
    void OnStart(const char* name, const char** atts) override {
        // Whether this element is an outline node that was kept.
        bool kept = false;
        if (Depth() == 1) {
            if (std::strcmp(name, "opml") != 0) {
                Stop("It is not an OPML file.");
                return;
            }
            sawRoot = true;
        } else if (Depth() == 2) {
            inBody = std::strcmp(name, "body") == 0;
            inHead = std::strcmp(name, "head") == 0;
        } else if (Depth() == 3 && inHead && std::strcmp(name, "title") == 0) {
            inTitle = true;
        } else if (inBody && std::strcmp(name, "outline") == 0 &&
                   open.size() == static_cast<size_t>(Depth() - 3)) {
            // Counted before the depth check, so refused nodes count towards the limit too.
            if (++nodes > kMaxOutlineNodes) {
                Stop("It holds too many outlines.");
                return;
            }
            if (open.size() >= static_cast<size_t>(kMaxOutlineDepth)) {
                Stop("It is nested too deeply.");
                return;
            }
            // Top-level outlines become roots of the model; deeper ones join their parent's
            // children.
            std::vector<OutlineNode>& siblings =
                open.empty() ? outline.roots : open.back()->children;
            siblings.emplace_back();
            OutlineNode& node = siblings.back();
            if (const char* v = XmlAttribute(atts, "text"))
                node.text = FromXml(v);
            if (const char* v = XmlAttribute(atts, "_note"))
                node.note = FromXml(v);
            // The first of url, htmlUrl and xmlUrl present becomes the link.
            const char* link = XmlAttribute(atts, "url");
            if (!link)
                link = XmlAttribute(atts, "htmlUrl");
            if (!link)
                link = XmlAttribute(atts, "xmlUrl");
            if (link)
                node.link = FromXml(link);
            // Outlines nested inside this element are added to this node's children until its end
            // tag pops it.
            open.push_back(&node);
            kept = true;
        }
        // Pushed for every element, kept or not, so it stays in step with OnEnd.
        keptAt.push_back(kept);
    }

    void OnEnd(const char*) override {
        if (Depth() == 2)
            inBody = inHead = false;
        if (Depth() == 3)
            inTitle = false;
        // Pops the entry its start tag pushed, and drops the node from `open` only if that start
        // tag added one.
        if (!keptAt.empty()) {
            if (keptAt.back())
                open.pop_back();
            keptAt.pop_back();
        }
    }

    void OnText(const char* s, int length) override {
        // Whole chunks are appended while below the cap, so the title can end up slightly longer
        // than 4096 bytes.
        if (inTitle && title.size() < 4096)
            title.append(s, static_cast<size_t>(length));
    }

public:
    std::string title;

private:
    Outline& outline;
    std::vector<OutlineNode*> open;
    std::vector<bool> keptAt;
    size_t nodes = 0;
    bool inBody = false, inHead = false, inTitle = false;
};

// Every node writes its text attribute, even an empty one. Note and link are left out when empty.
// A node without children closes itself, and each level adds two spaces of indent.
void WriteNodes(std::string& out, const std::vector<OutlineNode>& nodes, int indent) {
    for (const OutlineNode& node : nodes) {
        out.append(static_cast<size_t>(indent), ' ');
        out += "<outline text=\"";
        XmlStream::AppendEscaped(out, node.text, true);
        out += '"';
        if (!node.note.empty()) {
            out += " _note=\"";
            XmlStream::AppendEscaped(out, node.note, true);
            out += '"';
        }
        if (!node.link.empty()) {
            out += " type=\"link\" url=\"";
            XmlStream::AppendEscaped(out, node.link, true);
            out += '"';
        }
        if (node.children.empty()) {
            out += "/>\n";
            continue;
        }
        out += ">\n";
        WriteNodes(out, node.children, indent + 2);
        out.append(static_cast<size_t>(indent), ' ');
        out += "</outline>\n";
    }
}

}  // namespace

bool ReadOpml(const std::string& bytes, Outline& outline, wxString& error) {
    OpmlReader reader(outline);
    XmlStream::Limits limits;
    // Outlines reach `open` at element depth 3 and deeper, so this parser limit lies above the
    // depth where the reader stops with its own message.
    limits.maxDepth = kMaxOutlineDepth + 8;
    if (!reader.Parse(bytes.data(), bytes.size(), limits, error)) {
        // Not XML at all is just as much not OPML.
        if (!reader.sawRoot && !reader.Stopped())
            error = "It is not an OPML file.";
        // Any failure discards the partly built tree.
        outline = Outline();
        return false;
    }
    // Surrounding whitespace from the title element is stripped.
    outline.title = wxString::FromUTF8(reader.title).Strip(wxString::both);
    return true;
}

std::string WriteOpml(const Outline& outline) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<opml version=\"2.0\">\n";
    out += "  <head>\n    <title>";
    XmlStream::AppendEscaped(out, outline.title, false);
    out += "</title>\n  </head>\n  <body>\n";
    // Four spaces place the top-level outlines one level inside body.
    WriteNodes(out, outline.roots, 4);
    out += "  </body>\n</opml>\n";
    return out;
}
