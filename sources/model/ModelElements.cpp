// Reading the elements of a model file back into objects, each of the kind it names.

#include "model/ModelElements.h"

#include "model/Arrow.h"
#include "model/Circle.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Line.h"
#include "model/Shape.h"
#include "model/ShapeXml.h"
#include "model/Title.h"

#include <wx/xml/xml.h>

#include <cwchar>

using namespace ShapeXml;

namespace {

// ---------------------------------------------------------------------------------------------
// Reading: one builder per kind of "Shape" element, chosen by its "ObjName".

using ShapeReader = std::unique_ptr<Shape> (*)(wxXmlNode* node, ShapeHost* canvas);

// The position stored in the element's "x" and "y" attributes, where each reader below but the
// line's places its shape before Load.
wxPoint StoredPosition(const wxXmlNode* node) {
    return wxPoint(ReadCoordinate(node, wxS("x")), ReadCoordinate(node, wxS("y")));
}

std::unique_ptr<Shape> ReadRectangle(wxXmlNode* node, ShapeHost* canvas) {
    // Made with the host, so that colours the file lacks are the host's defaults.
    std::unique_ptr<Shape> s(new Shape(StoredPosition(node), 0, canvas));
    // Load runs after construction, so what the element holds replaces what the constructor set,
    // and what it lacks keeps the constructor's value.
    s->Load(node);
    return s;
}

std::unique_ptr<Shape> ReadHexagon(wxXmlNode* node, ShapeHost* canvas) {
    // Both "HEX" and "FLATHEX" reach this reader; only "FLATHEX" gives style 1, any other name
    // style 0.
    const int style = ReadText(node, wxS("ObjName")) == wxS("FLATHEX") ? 1 : 0;
    std::unique_ptr<Shape> s(new Hex(StoredPosition(node), style, canvas));
    s->Load(node);
    return s;
}

std::unique_ptr<Shape> ReadCircle(wxXmlNode* node, ShapeHost* canvas) {
    std::unique_ptr<Shape> s(new Circle(StoredPosition(node), canvas));
    s->Load(node);
    return s;
}

std::unique_ptr<Shape> ReadTitle(wxXmlNode* node, ShapeHost* canvas) {
    // Made with empty text, which Load replaces with what the element stores.
    std::unique_ptr<Shape> s(new Title(wxString(), StoredPosition(node), canvas));
    s->Load(node);
    return s;
}

std::unique_ptr<Shape> ReadLine(wxXmlNode* node, ShapeHost* canvas) {
    // Both ends start at the default point; the line's position comes from Load alone, not from
    // StoredPosition.
    std::unique_ptr<Shape> s(new Line(wxPoint(), wxPoint(), canvas));
    s->Load(node);
    return s;
}

struct ShapeKind {
    const wchar_t* objName;
    ShapeReader read;
};

// Looked up in order by exact, case-sensitive comparison; a name matching no entry gives no shape.
const ShapeKind kShapeKinds[] = {
    {wxS("RECTANGLE"), ReadRectangle}, {wxS("HEX"), ReadHexagon}, {wxS("FLATHEX"), ReadHexagon},
    {wxS("CIRCLE"), ReadCircle},       {wxS("TITLE"), ReadTitle}, {wxS("LINE"), ReadLine},
};

}  // namespace

std::unique_ptr<Shape> ReadShapeElement(wxXmlNode* node, ShapeHost* canvas) {
    // An element without "ObjName" is no known kind and yields null, like an unknown name.
    const wxString* objName = FindAttribute(node, wxS("ObjName"));
    if (!objName)
        return nullptr;
    for (const ShapeKind& kind : kShapeKinds)
        if (std::wcscmp(objName->wc_str(), kind.objName) == 0)
            return kind.read(node, canvas);
    return nullptr;
}

std::unique_ptr<Cluster> ReadClusterElement(wxXmlNode* node, ShapeHost* canvas) {
    if (ReadText(node, wxS("ObjName")) != wxS("CLUSTER"))
        return nullptr;
    // The host is set before SetDefaults and Load, so the cluster starts from the host's defaults
    // and the element then overrides what it stores.
    auto cluster = std::make_unique<Cluster>(StoredPosition(node), 0);
    cluster->canvas = canvas;
    cluster->SetDefaults();
    cluster->Load(node);
    return cluster;
}

Arrow* ReadArrowElement(wxXmlNode* node, ShapeHost* canvas, const ArrowEndIndex& ends) {
    if (ReadText(node, wxS("ObjName")) != wxS("ARROW"))
        return nullptr;
    // Each end is found by its stored point alone; a point where `ends` finds nothing makes the
    // arrow null.
    Shape* head =
        ends.Find(wxPoint(ReadCoordinate(node, wxS("headX")), ReadCoordinate(node, wxS("headY"))));
    Shape* tail =
        ends.Find(wxPoint(ReadCoordinate(node, wxS("tailX")), ReadCoordinate(node, wxS("tailY"))));
    // An arrow from an object to itself could never be drawn.
    if (!head || !tail || head == tail)
        return nullptr;
    // The tail goes first and the head second; a missing "style" gives 0.
    Arrow* arrow = new Arrow(tail, head, ReadInt(node, wxS("style"), 0));
    arrow->text = ReadText(node, wxS("text"));
    // What the properties dialog gave the arrow, when the file holds it.
    arrow->note = ReadText(node, wxS("note"));
    // Colours change only when the attribute is present; otherwise the arrow keeps what its
    // constructor gave it.
    if (FindAttribute(node, wxS("fillColor")))
        arrow->fillColor = ReadColour(node, wxS("fillColor"));
    if (FindAttribute(node, wxS("textColor")))
        arrow->textColor = ReadColour(node, wxS("textColor"));
    arrow->fileName = ReadText(node, wxS("fileName"));
    arrow->URL = ReadText(node, wxS("URL"));
    // The current size is the fallback, and the result is held within 0 to kMaxFontSize.
    arrow->fontsize = ReadInt(node, wxS("fontsize"), arrow->fontsize, 0, kMaxFontSize);
    arrow->numberfontsize =
        ReadInt(node, wxS("numberfontsize"), arrow->numberfontsize, 0, kMaxFontSize);
    arrow->canvas = canvas;
    // The caller owns the raw pointer returned.
    return arrow;
}
