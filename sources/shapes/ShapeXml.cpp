// How each shape writes itself into, and reads itself from, a model file element.

#include "shapes/Hex.h"
#include "shapes/Shape.h"

#include <wx/xml/xml.h>

#include <cstdlib>

namespace {

// Every number is written as a decimal int, the form ReadInt reads back.
wxString Int(long v) { return wxString::Format("%d", static_cast<int>(v)); }

// An invalid colour is written as an empty string, which ReadColour turns back into an invalid
// colour; a valid one is written as a name where one exists, otherwise in CSS syntax.
wxString ColourText(const wxColour& c) { return c.IsOk() ? c.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX) : wxString(); }

int ReadInt(const wxXmlNode* node, const char* name, const char* def)
{
    // The default applies only when the attribute is missing; text that atoi cannot read gives 0,
    // and "12px" gives 12.
    return std::atoi(node->GetAttribute(name, def).utf8_str());
}

wxColour ReadColour(const wxXmlNode* node, const char* name)
{
    const wxString s = node->GetAttribute(name, wxString());
    wxColour c;
    // Set is called only when text is present, so a missing attribute leaves the colour invalid.
    if (!s.empty())
        c.Set(s);
    return c;
}

}  // namespace

void Shape::Save(wxXmlNode* node) const
{
    // Every field goes into attributes of the given element, leaving its children free for
    // subclasses such as Cluster and Hex.
    node->AddAttribute("ObjName", ObjName);
    node->AddAttribute("style", Int(style));
    node->AddAttribute("x", Int(rect.x));
    node->AddAttribute("y", Int(rect.y));
    node->AddAttribute("width", Int(rect.width));
    node->AddAttribute("height", Int(rect.height));
    node->AddAttribute("text", text);
    node->AddAttribute("note", note);
    node->AddAttribute("penColor", ColourText(penColor));
    node->AddAttribute("fillColor", ColourText(fillColor));
    node->AddAttribute("textColor", ColourText(textColor));
    node->AddAttribute("penWidth", Int(static_cast<int>(penWidth)));
    node->AddAttribute("IsClustered", Int(IsClustered));
    node->AddAttribute("IsVisible", Int(IsVisible));
    node->AddAttribute("fileName", fileName);
    node->AddAttribute("URL", URL);
    node->AddAttribute("fontsize", Int(fontsize));
    node->AddAttribute("numberfontsize", Int(numberfontsize));
    node->AddAttribute("number", Int(number));
}

void Shape::Load(wxXmlNode* node)
{
    ObjName = node->GetAttribute("ObjName", wxString());
    style = ReadInt(node, "style", "0");
    rect.x = ReadInt(node, "x", "0");
    rect.y = ReadInt(node, "y", "0");
    rect.width = ReadInt(node, "width", "0");
    rect.height = ReadInt(node, "height", "0");
    text = node->GetAttribute("text", wxString());
    note = node->GetAttribute("note", wxString());
    penColor = ReadColour(node, "penColor");
    fillColor = ReadColour(node, "fillColor");
    textColor = ReadColour(node, "textColor");
    penWidth = static_cast<unsigned int>(ReadInt(node, "penWidth", "0"));
    // A missing flag reads as 0, so a shape saved without IsVisible loads hidden.
    IsClustered = ReadInt(node, "IsClustered", "0") != 0;
    IsVisible = ReadInt(node, "IsVisible", "0") != 0;
    fileName = node->GetAttribute("fileName", wxString());
    URL = node->GetAttribute("URL", wxString());
    // Font sizes default to 12 rather than 0 when absent.
    fontsize = ReadInt(node, "fontsize", "12");
    numberfontsize = ReadInt(node, "numberfontsize", "12");
    number = ReadInt(node, "number", "0");
}

void Hex::Save(wxXmlNode* node) const
{
    Shape::Save(node);
    for (const wxPoint& v : vertices) {
        // Appended: the constructor that takes a parent would put each point first.
        wxXmlNode* point = new wxXmlNode(wxXML_ELEMENT_NODE, "Point");
        node->AddChild(point);
        point->AddAttribute("x", wxString::Format("%g", static_cast<double>(v.x)));
        point->AddAttribute("y", wxString::Format("%g", static_cast<double>(v.y)));
    }
}

void Hex::Load(wxXmlNode* node)
{
    Shape::Load(node);
    // Old vertices are dropped first, so loading twice does not add points.
    vertices.clear();
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        // Only Point elements count; text and other children are skipped, and the order of the
        // Point elements becomes the vertex order.
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "Point")
            continue;
        // Each vertex is read with ReadInt, so a missing coordinate defaults to 0.
        vertices.emplace_back(ReadInt(child, "x", "0"), ReadInt(child, "y", "0"));
    }
}
