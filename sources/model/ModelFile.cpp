// The model file: a model written as XML and read back.
//
// Writing builds one element per object through the object's own Save and appends its text to
// the file's content as it goes. Reading parses the file with expat as a stream, turns each
// top-level element into its object as soon as the element is complete, and fills the model only
// once the whole file has been read: a file that cannot be read leaves the model untouched.

#include "model/ModelFile.h"

#include "model/Arrow.h"
#include "model/Circle.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Line.h"
#include "model/Model.h"
#include "model/Shape.h"
#include "model/ShapeXml.h"
#include "model/Title.h"
#include "model/XmlStream.h"

#include <wx/xml/xml.h>

#include <expat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ShapeXml;

namespace {

// ---------------------------------------------------------------------------------------------
// Limits of what a file may ask of the reader. A real model stays far below all of them (a model
// of 10,000 shapes with texts is about 4 MiB, 50,000 elements and 4 levels deep); a damaged or
// hostile file beyond any of them is refused before it can exhaust memory or time. The reader is
// streamed and linear, so the limits sit well above what a model held in memory on a desktop can
// reach (a 1 GiB file takes some seconds to read); the writer refuses to make a file beyond
// them, since the program could never open it again.

constexpr int kMaxDepth = 16;
constexpr int kMaxAttributes = 64;
constexpr size_t kMaxPointsKept = 7;  // enough to tell a hexagon of six corners from others
constexpr double kMinZoom = 0.01, kMaxZoom = 100.0;
constexpr int kMaxScroll = 1000000;
constexpr int kMaxLastNumber = 1000000000;

const wchar_t* const kModelVersion = wxS("1.6.10");

// ---------------------------------------------------------------------------------------------
// Writing
//
// The text is exactly what the toolkit's XML writer makes of the same elements with an
// indentation of 2: the declaration, one element per line, attributes in the order they were
// added, '<', '>', '&', '"', tab, line feed and carriage return escaped in attribute values.
// Characters that XML 1.0 cannot carry at all (most control characters) are left out, since a
// file holding one could never be read back.

void AppendText(std::string& out, const wxString& s, bool escape) {
    const wchar_t* p = s.wc_str();
    const size_t n = s.length();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = p[i];
        // Plain printable ASCII, the bulk of any model, goes straight through.
        if (c >= 0x20 && c < 0x7F && c != L'<' && c != L'>' && c != L'&' && c != L'"') {
            out += static_cast<char>(c);
            continue;
        }
        if (escape) {
            switch (c) {
                case L'<': out += "&lt;"; continue;
                case L'>': out += "&gt;"; continue;
                case L'&': out += "&amp;"; continue;
                case L'"': out += "&quot;"; continue;
                case L'\t': out += "&#x9;"; continue;
                case L'\n': out += "&#xA;"; continue;
                case L'\r': out += "&#xD;"; continue;
                default: break;
            }
        }
        if (IsXmlChar(static_cast<unsigned long>(c)))
            AppendUtf8(out, static_cast<unsigned long>(c));
    }
}

void AppendStartTag(std::string& out, const wxXmlNode& node) {
    out += '<';
    AppendText(out, node.GetName(), false);
    for (const wxXmlAttribute* a = node.GetAttributes(); a; a = a->GetNext()) {
        out += ' ';
        AppendText(out, a->GetName(), false);
        out += "=\"";
        AppendText(out, a->GetValue(), true);
        out += '"';
    }
}

void AppendEndTag(std::string& out, const wxXmlNode& node, int indent) {
    out += '\n';
    out.append(static_cast<size_t>(indent), ' ');
    out += "</";
    AppendText(out, node.GetName(), false);
    out += '>';
}

// An element and its element children, starting at the current position, its children one
// level of 2 spaces deeper than `indent`.
void AppendElement(std::string& out, const wxXmlNode& node, int indent) {
    AppendStartTag(out, node);
    if (!node.GetChildren()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const wxXmlNode* child = node.GetChildren(); child; child = child->GetNext()) {
        out += '\n';
        out.append(static_cast<size_t>(indent + 2), ' ');
        AppendElement(out, *child, indent + 2);
    }
    AppendEndTag(out, node, indent);
}

// A cluster: the common attributes, whether it is expanded, and one "Shape" child per member
// written by the member itself.
std::string ModelText(const Model& model, const StoredView& view,
                      const std::vector<std::pair<wxString, wxString>>& extraHeader) {
    const int viewX = view.start.x, viewY = view.start.y;
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("PlexaraModel"));
    root.AddAttribute(wxS("version"), kModelVersion);
    root.AddAttribute(wxS("zoom"), wxString::FromCDouble(view.zoom, 6));
    root.AddAttribute(wxS("scrollposV"), IntText(viewY));
    root.AddAttribute(wxS("scrollposH"), IntText(viewX));
    root.AddAttribute(wxS("solidColor"), IntText(model.SolidFill()));
    root.AddAttribute(wxS("defaultClusterShape"), IntText(model.NewObjects().clusterShape));
    root.AddAttribute(wxS("lastnumber"), IntText(model.LastNumber()));
    for (const auto& attribute : extraHeader)
        root.AddAttribute(attribute.first, attribute.second);

    std::string out;
    // About what an object with a short text takes, so that the text is rarely copied.
    out.reserve(512 * (model.Shapes().size() + model.Clusters().size() + model.Arrows().size() + 1));
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // Each object's element is made, written out and dropped in turn.
    bool any = false;
    auto append = [&](const wchar_t* name, auto fill) {
        out += any ? "\n  " : ">\n  ";
        any = true;
        wxXmlNode node(wxXML_ELEMENT_NODE, name);
        fill(&node);
        AppendElement(out, node, 2);
    };
    AppendStartTag(out, root);
    for (const Cluster* c : model.Clusters())
        if (c)
            append(wxS("Cluster"), [c](wxXmlNode* n) { c->Save(n); });
    for (const Shape* s : model.Shapes())
        if (s)
            append(wxS("Shape"), [s](wxXmlNode* n) { s->Save(n); });
    for (const Arrow* a : model.Arrows())
        if (a)
            append(wxS("Arrow"), [a](wxXmlNode* n) { a->Save(n); });
    if (any)
        AppendEndTag(out, root, 0);
    else
        out += "/>";
    out += '\n';
    return out;
}


// ---------------------------------------------------------------------------------------------
// Reading: the file, as a stream of elements.

// Everything a file holds, before it fills the model.
struct ParsedModel {
    std::unique_ptr<wxXmlNode> header;  // the root element's attributes
    std::vector<std::unique_ptr<Cluster>> clusters;
    std::vector<std::unique_ptr<Shape>> shapes;
    // Arrows are joined to their objects once the model holds them.
    std::vector<std::unique_ptr<wxXmlNode>> arrows;
};

// Text from expat, which hands over well-formed UTF-8 only, decoded directly: the toolkit's
// general conversion costs more than the whole parse. Decoded a piece at a time into the result,
// so that a huge text is not held twice.
wxString FromXml(const char* s) {
    constexpr size_t kPiece = 4096;
    wchar_t piece[kPiece];
    size_t used = 0;
    wxString text;
    const size_t length = std::strlen(s);
    if (length > kPiece)
        text.reserve(length);
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (unsigned long c = *p++) {
        if (c >= 0xF0) {
            c = ((c & 0x07) << 18) | ((p[0] & 0x3Ful) << 12) | ((p[1] & 0x3Ful) << 6) |
                (p[2] & 0x3Ful);
            p += 3;
        } else if (c >= 0xE0) {
            c = ((c & 0x0F) << 12) | ((p[0] & 0x3Ful) << 6) | (p[1] & 0x3Ful);
            p += 2;
        } else if (c >= 0xC0) {
            c = ((c & 0x1F) << 6) | (p[0] & 0x3Ful);
            p += 1;
        }
        piece[used++] = static_cast<wchar_t>(c);
        if (used == kPiece) {
            text.append(piece, used);
            used = 0;
        }
    }
    if (text.empty())
        return wxString(piece, used);
    text.append(piece, used);
    return text;
}

class ModelParser {
public:
    ModelParser(ShapeHost* host, ParsedModel& model) : host(host), model(model) {
        parser = XML_ParserCreate(nullptr);
        if (!parser)
            return;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &ModelParser::OnStart, &ModelParser::OnEnd);
        // A model file has no document type. Refusing one refuses every entity definition with
        // it, and with them every way of making a small file expand into a huge one.
        XML_SetStartDoctypeDeclHandler(parser, &ModelParser::OnDoctype);
    }
    ~ModelParser() {
        if (parser)
            XML_ParserFree(parser);
    }
    ModelParser(const ModelParser&) = delete;
    ModelParser& operator=(const ModelParser&) = delete;

    // Reads the whole file, `size` bytes long when it was opened; false when it is not a model
    // this reader accepts.
    bool ReadFrom(int fd, off_t size) {
        if (!parser)
            return false;
        // All of it at once: expat reads a token cut by a chunk boundary again from its start at
        // every chunk, which makes a huge text quadratic to read. What follows the first read is
        // only what a file still being written gained since.
        size_t chunk = static_cast<size_t>(size) + 1;
        off_t total = 0;
        for (;;) {
            void* buffer = XML_GetBuffer(parser, static_cast<int>(chunk));
            if (!buffer)
                return false;
            ssize_t n;
            do
                n = ::read(fd, buffer, chunk);
            while (n < 0 && errno == EINTR);
            if (n < 0)
                return false;
            total += n;
            if (static_cast<size_t>(total) > ModelLimits().maxFileBytes)
                return false;
            if (XML_ParseBuffer(parser, static_cast<int>(n), n == 0) != XML_STATUS_OK || refused)
                return false;
            if (n == 0)
                return model.header != nullptr;
            chunk = 1 << 20;
        }
    }

private:
    // The elements the reader keeps; everything else is passed over.
    enum class Kind { Other, Shape, Cluster, Arrow, Point };

    static Kind KindOf(const char* name) {
        if (std::strcmp(name, "Shape") == 0)
            return Kind::Shape;
        if (std::strcmp(name, "Point") == 0)
            return Kind::Point;
        if (std::strcmp(name, "Cluster") == 0)
            return Kind::Cluster;
        if (std::strcmp(name, "Arrow") == 0)
            return Kind::Arrow;
        return Kind::Other;
    }

    static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** atts) {
        static_cast<ModelParser*>(self)->Start(name, atts);
    }
    static void XMLCALL OnEnd(void* self, const XML_Char*) {
        static_cast<ModelParser*>(self)->End();
    }
    static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*,
                                  int) {
        static_cast<ModelParser*>(self)->Refuse();
    }

    void Refuse() {
        refused = true;
        XML_StopParser(parser, XML_FALSE);
    }

    static std::unique_ptr<wxXmlNode> MakeNode(const char* name, const char** atts) {
        auto node = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, FromXml(name));
        wxXmlAttribute* first = nullptr;
        wxXmlAttribute* last = nullptr;
        for (const char** a = atts; a[0]; a += 2) {
            auto* attr = new wxXmlAttribute(FromXml(a[0]), FromXml(a[1]), nullptr);
            if (last)
                last->SetNext(attr);
            else
                first = attr;
            last = attr;
        }
        node->SetAttributes(first);
        return node;
    }

    void Start(const char* name, const char** atts) {
        ++depth;
        int attributes = 0;
        for (const char** a = atts; a[0]; a += 2)
            ++attributes;
        if (depth > kMaxDepth || ++elements > ModelLimits().maxElements ||
            attributes > kMaxAttributes) {
            Refuse();
            return;
        }
        open[depth] = nullptr;
        openKind[depth] = Kind::Other;
        lastChild[depth] = nullptr;
        kept[depth] = 0;
        if (depth == 1) {
            // Well-formed XML of another kind is no model: opening it would show nothing, and
            // saving would then overwrite it.
            if (std::strcmp(name, "PlexaraModel") != 0) {
                Refuse();
                return;
            }
            model.header = MakeNode(name, atts);
            return;
        }
        const Kind kind = KindOf(name);
        if (depth == 2) {
            if (kind == Kind::Shape || kind == Kind::Cluster || kind == Kind::Arrow) {
                object = MakeNode(name, atts);
                open[depth] = object.get();
                openKind[depth] = kind;
            }
            return;
        }
        // Below an object: the members of a cluster, and the corners of a hexagon.
        wxXmlNode* parent = depth < kKeptDepth ? open[depth - 1] : nullptr;
        const Kind parentKind = openKind[depth - 1];
        if (!parent || !((parentKind == Kind::Cluster && kind == Kind::Shape) ||
                         (parentKind == Kind::Shape && kind == Kind::Point)))
            return;
        if (kind == Kind::Point && kept[depth - 1] >= kMaxPointsKept)
            return;
        if (kind == Kind::Shape && ++objects > ModelLimits().maxObjects) {
            Refuse();
            return;
        }
        ++kept[depth - 1];
        wxXmlNode* node = MakeNode(name, atts).release();
        parent->InsertChildAfter(node, lastChild[depth - 1]);
        lastChild[depth - 1] = node;
        open[depth] = node;
        openKind[depth] = kind;
    }

    void End() {
        if (depth-- != 2 || !object)
            return;
        std::unique_ptr<wxXmlNode> node = std::move(object);
        if (++objects > ModelLimits().maxObjects) {
            Refuse();
            return;
        }
        switch (openKind[2]) {
            case Kind::Shape:
                if (std::unique_ptr<Shape> s = ReadShapeElement(node.get(), host)) {
                    s->IsClustered = false;
                    s->cluster = nullptr;
                    // A free shape that cannot be seen could never be reached again.
                    if (!FindAttribute(node.get(), wxS("IsVisible")))
                        s->IsVisible = true;
                    model.shapes.push_back(std::move(s));
                }
                break;
            case Kind::Cluster:
                if (std::unique_ptr<Cluster> c = ReadClusterElement(node.get(), host)) {
                    // Clusters are never members themselves, whatever the file says.
                    c->IsClustered = false;
                    c->cluster = nullptr;
                    model.clusters.push_back(std::move(c));
                }
                break;
            case Kind::Arrow:
                if (ReadText(node.get(), wxS("ObjName")) == wxS("ARROW"))
                    model.arrows.push_back(std::move(node));
                break;
            default: break;
        }
    }

    static constexpr int kKeptDepth = 5;  // root, object, member or corner, member's corner

    ShapeHost* host;
    ParsedModel& model;
    XML_Parser parser = nullptr;
    bool refused = false;
    int depth = 0;
    size_t elements = 0, objects = 0;
    std::unique_ptr<wxXmlNode> object;  // the top-level element being read
    wxXmlNode* open[kMaxDepth + 2] = {};
    Kind openKind[kMaxDepth + 2] = {};
    wxXmlNode* lastChild[kMaxDepth + 2] = {};
    size_t kept[kMaxDepth + 2] = {};
};

ModelFileRead ReadElements(const wxString& path, ShapeHost* host, ParsedModel& model) {
    const wxScopedCharBuffer name = path.fn_str();
    if (path.empty() || name.length() == 0)
        return ModelFileRead::CannotOpen;
    // Not blocking: a named pipe would otherwise wait for a writer forever.
    const int fd = ::open(name.data(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return ModelFileRead::CannotOpen;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return ModelFileRead::CannotOpen;
    }
    bool ok = static_cast<unsigned long long>(st.st_size) <= ModelLimits().maxFileBytes;
    if (ok) {
        ModelParser parser(host, model);
        ok = parser.ReadFrom(fd, st.st_size);
    }
    ::close(fd);
    return ok ? ModelFileRead::Read : ModelFileRead::Unreadable;
}

// The stored zoom, or 1.0 when it is missing, not a number or not positive.
double StoredZoom(const wxXmlNode* header) {
    const wxString* text = FindAttribute(header, wxS("zoom"));
    if (!text)
        return 1.0;
    const double z = ParseNumber(*text);
    if (!std::isfinite(z) || z <= 0)
        return 1.0;
    return std::clamp(z, kMinZoom, kMaxZoom);
}

int StoredScroll(const wxXmlNode* header, const wchar_t* name) {
    const wxString* text = FindAttribute(header, name);
    const double v = text ? ParseNumber(*text) : 0;
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, 1.0 * kMaxScroll)) : 0;
}

}  // namespace

ModelFileLimits& ModelLimits() {
    static ModelFileLimits limits;
    return limits;
}

wxString TooLargeToRead(const std::string& text) {
    const ModelFileLimits& limits = ModelLimits();
    if (text.size() > limits.maxFileBytes)
        return wxString::Format(
            "the file would take %llu MiB; a model file can take %llu MiB",
            static_cast<unsigned long long>((text.size() + (1 << 20) - 1) >> 20),
            static_cast<unsigned long long>(limits.maxFileBytes >> 20));
    // Counted as the reader counts: every '<' of the text starts a tag, since values escape it.
    size_t elements = 0, objects = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while ((p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p))))) {
        ++p;
        if (p == end || *p == '/' || *p == '?')
            continue;
        ++elements;
        for (const char* name : {"Shape", "Cluster", "Arrow"}) {
            const size_t n = std::strlen(name);
            if (static_cast<size_t>(end - p) > n && std::memcmp(p, name, n) == 0 &&
                (p[n] == ' ' || p[n] == '/' || p[n] == '>'))
                ++objects;
        }
    }
    if (objects > limits.maxObjects)
        return wxString::Format("it holds %zu objects; a model file can hold %zu", objects,
                                limits.maxObjects);
    if (elements > limits.maxElements)
        return wxString::Format("it holds %zu elements; a model file can hold %zu", elements,
                                limits.maxElements);
    return wxString();
}

std::string ModelFileText(const Model& model, const StoredView& view,
                          const std::vector<std::pair<wxString, wxString>>& extraHeader) {
    return ModelText(model, view, extraHeader);
}

ModelFileRead ReadModelFile(const wxString& path, ShapeHost* host, Model& into,
                            StoredView& view) {
    ParsedModel parsed;
    const ModelFileRead result = ReadElements(path, host, parsed);
    if (result != ModelFileRead::Read)
        return result;
    const wxXmlNode* header = parsed.header.get();
    view.zoom = StoredZoom(header);
    view.start = wxPoint(StoredScroll(header, wxS("scrollposH")),
                         StoredScroll(header, wxS("scrollposV")));
    into.SetSolidFill(ReadInt(header, wxS("solidColor"), 0) != 0);
    // Only the styles that draw an outline: a cluster of any other style has no frame. The
    // model's own default is this model's, not the preference.
    const int shape = ReadInt(header, wxS("defaultClusterShape"), 0);
    into.SetClusterShape(shape >= 2 && shape <= 4 ? shape : Defaults::kClusterShape);
    into.SetLastNumber(ReadInt(header, wxS("lastnumber"), 0, 0, kMaxLastNumber));

    into.Reserve(parsed.shapes.size(), parsed.clusters.size(), parsed.arrows.size());
    for (auto& c : parsed.clusters)
        into.AddCluster(c.release());
    for (auto& s : parsed.shapes)
        into.AddShape(s.release());
    const ArrowEndIndex ends(into.Shapes(), into.Clusters());
    for (auto& node : parsed.arrows)
        into.AddArrow(ReadArrowElement(node.get(), host, ends));
    return ModelFileRead::Read;
}

namespace {

// The least move that brings `box` within the coordinates a file can hold, on one axis.
int MoveInside(int low, int high) {
    if (low < -kMaxCoordinate)
        return -kMaxCoordinate - low;
    if (high > kMaxCoordinate)
        return std::max(kMaxCoordinate - high, -kMaxCoordinate - low);
    return 0;
}

// Everything of `s` a file stores as coordinates: its box, a hexagon's corners, a line's ends,
// a cluster's members.
wxRect StoredBox(const Shape* s) {
    wxRect box = s->Footprint();
    if (const auto* hex = dynamic_cast<const Hex*>(s))
        for (const wxPoint& v : hex->vertices)
            box.Union(wxRect(v, wxSize(1, 1)));
    if (const auto* cluster = dynamic_cast<const Cluster*>(s))
        for (const Shape* m : cluster->members)
            if (m)
                box.Union(StoredBox(m));
    return box;
}

wxPoint MoveInside(const Shape* s) {
    const wxRect box = StoredBox(s);
    // The right and bottom edges as the box's far coordinates (x + width), which a hexagon's
    // corner or a line's end can reach.
    return wxPoint(MoveInside(box.x, box.x + box.width), MoveInside(box.y, box.y + box.height));
}

}  // namespace

std::vector<std::pair<Shape*, wxPoint>> MovesInsideCoordinateLimit(const Model& model) {
    std::vector<std::pair<Shape*, wxPoint>> moves;
    for (Cluster* c : model.Clusters())
        if (c)
            if (const wxPoint d = MoveInside(c); d != wxPoint())
                moves.emplace_back(c, d);
    for (Shape* s : model.Shapes())
        if (s)
            if (const wxPoint d = MoveInside(s); d != wxPoint())
                moves.emplace_back(s, d);
    return moves;
}

