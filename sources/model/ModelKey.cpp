// Model keys: each object writes what a model file stores of it into a byte string; sets of
// objects are written sorted, so that two lists holding the same objects in any order write the
// same.

#include "model/ModelKey.h"

#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"

#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const wxString kRectangle(wxS("RECTANGLE")), kHex(wxS("HEX")), kFlatHex(wxS("FLATHEX")),
    kCircle(wxS("CIRCLE")), kTitle(wxS("TITLE")), kCluster(wxS("CLUSTER")), kArrow(wxS("ARROW"));

class KeyWriter {
public:
    explicit KeyWriter(std::string& buffer) : out(buffer) {}

    void Int(std::int64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void Text(const wxString& s) {
        Int(static_cast<std::int64_t>(s.length()));
        out.append(reinterpret_cast<const char*>(s.wx_str()),
                   s.length() * sizeof(wxStringCharType));
    }
    void Bytes(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        out += s;
    }
    void Colour(const wxColour& c) { Int(c.IsOk() ? static_cast<std::int64_t>(c.GetRGBA()) : -1); }

private:
    std::string& out;
};

void WriteXml(KeyWriter& w, const wxXmlNode* node) {
    w.Text(node->GetName());
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
        w.Text(a->GetName());
        w.Text(a->GetValue());
    }
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        WriteXml(w, child);
    w.Int(-2);
}

// Writes the keys of a set of objects: each is written into `scratch`, then they are copied
// into `out` sorted, so that two lists holding the same objects in any order write the same.
class SetWriter {
public:
    explicit SetWriter(std::string& result) : out(result) {}

    template <typename T>
    void Objects(const std::vector<T*>& objects, bool withMembers) {
        Begin(objects.size());
        for (const T* o : objects)
            if (o)
                Add([&](KeyWriter& w) { WriteObject(w, o, withMembers); });
        End();
    }
    void Arrows(const std::vector<Arrow*>& arrows) {
        Begin(arrows.size());
        for (const Arrow* a : arrows)
            if (a)
                Add([&](KeyWriter& w) { WriteArrow(w, a); });
        End();
    }

private:
    struct Span {
        size_t begin, size;
    };
    std::string& out;
    std::string scratch;
    std::vector<Span> spans;

    void Begin(size_t count) {
        scratch.clear();
        scratch.reserve(count * 160);
        spans.clear();
        spans.reserve(count);
    }
    template <typename F>
    void Add(F write) {
        KeyWriter w(scratch);
        const size_t begin = scratch.size();
        write(w);
        spans.push_back({begin, scratch.size() - begin});
    }
    void End() {
        const char* base = scratch.data();
        std::sort(spans.begin(), spans.end(), [base](const Span& a, const Span& b) {
            const int c = std::memcmp(base + a.begin, base + b.begin, std::min(a.size, b.size));
            return c != 0 ? c < 0 : a.size < b.size;
        });
        KeyWriter w(out);
        w.Int(static_cast<std::int64_t>(spans.size()));
        out.reserve(out.size() + scratch.size() + spans.size() * sizeof(std::int64_t));
        for (const Span& s : spans) {
            w.Int(static_cast<std::int64_t>(s.size));
            out.append(base + s.begin, s.size);
        }
    }

public:
    static void WriteObject(KeyWriter& w, const Shape* s, bool withMembers);
    static void WriteArrow(KeyWriter& w, const Arrow* a);
};

void SetWriter::WriteObject(KeyWriter& w, const Shape* s, bool withMembers) {
    const wxString& kind = s->ObjName;
    const bool hex = kind == kHex || kind == kFlatHex;
    const bool cluster = kind == kCluster;
    const bool title = kind == kTitle;
    if (!hex && !cluster && !title && kind != kRectangle && kind != kCircle) {
        // Any other kind is told apart by what it writes to a model file.
        w.Int(-4);
        wxXmlNode node(wxXML_ELEMENT_NODE, "Shape");
        s->Save(&node);
        WriteXml(w, &node);
        return;
    }
    // The number first: it tells most objects apart at once when the keys are sorted.
    w.Int(-5);
    w.Int(s->number);
    w.Text(kind);
    w.Int(s->style);
    w.Int(s->rect.x);
    w.Int(s->rect.y);
    // A title's box is measured again from its text at every drawing.
    if (!title) {
        w.Int(s->rect.width);
        w.Int(s->rect.height);
    }
    w.Text(s->text);
    w.Text(s->note);
    w.Colour(s->penColor);
    w.Colour(s->fillColor);
    w.Colour(s->textColor);
    w.Int(s->IsClustered);
    w.Int(s->IsVisible);
    w.Text(s->fileName);
    w.Text(s->URL);
    w.Int(s->fontsize);
    w.Int(s->numberfontsize);
    if (hex) {
        const Hex* h = static_cast<const Hex*>(s);
        w.Int(static_cast<std::int64_t>(h->vertices.size()));
        for (const wxPoint& v : h->vertices) {
            w.Int(v.x);
            w.Int(v.y);
        }
    }
    if (cluster) {
        const Cluster* c = static_cast<const Cluster*>(s);
        w.Int(c->IsExpanded);
        if (withMembers) {
            std::string members;
            SetWriter(members).Objects(c->members, true);
            w.Bytes(members);
        }
    }
}

void SetWriter::WriteArrow(KeyWriter& w, const Arrow* a) {
    w.Int(a->style);
    w.Text(a->text);
    // What the properties dialog changes on an arrow is part of the model like its text.
    w.Text(a->note);
    w.Colour(a->fillColor);
    w.Colour(a->textColor);
    w.Text(a->fileName);
    w.Text(a->URL);
    w.Int(a->fontsize);
    w.Int(a->numberfontsize);
    for (const Shape* end : {a->tailShape, a->headShape}) {
        if (end)
            WriteObject(w, end, false);
        else
            w.Int(-1);
    }
}

}  // namespace

std::string ModelKeyOf(const std::vector<Shape*>& shapes, const std::vector<Cluster*>& clusters,
                       const std::vector<Arrow*>& arrows) {
    std::string key;
    SetWriter set(key);
    set.Objects(clusters, true);
    set.Objects(shapes, true);
    set.Arrows(arrows);
    return key;
}

std::string ObjectKey(const Shape* s) {
    std::string key;
    KeyWriter w(key);
    SetWriter::WriteObject(w, s, true);
    return key;
}

std::string ArrowKey(const Arrow* a) {
    std::string key;
    KeyWriter w(key);
    SetWriter::WriteArrow(w, a);
    return key;
}
