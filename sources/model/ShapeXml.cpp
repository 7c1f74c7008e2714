// How each shape writes itself into, and reads itself from, a model file element.

#include "model/ShapeXml.h"

#include "model/Hex.h"
#include "model/Shape.h"

#include <wx/gdicmn.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace ShapeXml {

wxString IntText(int value) {
    // Widened by hand: the toolkit's conversion costs many times the formatting.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    wchar_t wide[16];
    size_t n = 0;
    for (const char* p = digits; p != end; ++p)
        wide[n++] = static_cast<wchar_t>(*p);
    return wxString(wide, n);
}

namespace {

// The last few conversions of one kind. A model holds a handful of colours, and converting a
// colour either way searches the toolkit's colour database.
template <typename Key, typename Value>
class RecentConversions {
public:
    template <typename Same, typename Convert>
    Value Get(const Key& key, Same same, Convert convert) {
        for (const Slot& slot : slots)
            if (slot.used && same(slot.key, key))
                return slot.value;
        Slot& slot = slots[next++ % 4];
        slot = Slot{true, key, convert(key)};
        return slot.value;
    }

private:
    struct Slot {
        bool used = false;
        Key key;
        Value value;
    };
    Slot slots[4];
    unsigned next = 0;
};

}  // namespace

wxString ColourText(const wxColour& colour) {
    if (!colour.IsOk())
        return wxString();
    static RecentConversions<wxColour, wxString> recent;
    return recent.Get(
        colour,
        [](const wxColour& a, const wxColour& b) { return a == b && a.Alpha() == b.Alpha(); },
        [](const wxColour& c) { return c.GetAsString(wxC2S_NAME | wxC2S_CSS_SYNTAX); });
}

namespace {

// atoi over the characters of `s`, saturating instead of overflowing.
int AtoI(const wxString& s) {
    auto it = s.begin();
    const auto end = s.end();
    while (it != end &&
           (*it == ' ' || *it == '\t' || *it == '\n' || *it == '\r' || *it == '\f' || *it == '\v'))
        ++it;
    bool negative = false;
    if (it != end && (*it == '+' || *it == '-')) {
        negative = *it == '-';
        ++it;
    }
    long long v = 0;
    for (; it != end && *it >= '0' && *it <= '9'; ++it) {
        v = v * 10 + (static_cast<wxChar>(*it) - '0');
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        v = -v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

const wxString* FindAttribute(const wxXmlNode* node, const wchar_t* name) {
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
        if (std::wcscmp(a->GetName().wc_str(), name) == 0)
            return &a->GetValue();
    return nullptr;
}

wxString ReadText(const wxXmlNode* node, const wchar_t* name) {
    const wxString* value = FindAttribute(node, name);
    return value ? *value : wxString();
}

wxString TakeText(wxXmlNode* node, const wchar_t* name) {
    wxString text;
    if (const wxString* value = FindAttribute(node, name))
        // The attribute belongs to the (non-const) element; it only hands out a const view.
        text.swap(const_cast<wxString&>(*value));
    return text;
}

int ReadInt(const wxXmlNode* node, const wchar_t* name, int def) {
    const wxString* value = FindAttribute(node, name);
    return value ? AtoI(*value) : def;
}

int ReadInt(const wxXmlNode* node, const wchar_t* name, int def, int lo, int hi) {
    return std::clamp(ReadInt(node, name, def), lo, hi);
}

int ReadCoordinate(const wxXmlNode* node, const wchar_t* name) {
    return ReadInt(node, name, 0, -kMaxCoordinate, kMaxCoordinate);
}

double ParseNumber(const wxString& text) {
    // atof in the "C" locale, so that the decimal point is a dot whatever the user's locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t());
    char buffer[80];
    size_t n = 0;
    for (wxUniChar c : text) {
        if (!c.IsAscii() || n + 1 >= sizeof buffer)
            break;
        buffer[n++] = static_cast<char>(c.GetValue());
    }
    buffer[n] = '\0';
    return strtod_l(buffer, nullptr, cLocale);
}

wxColour ParseColour(const wxString& text) {
    if (text.empty())
        return wxColour();
    // A name is the toolkit's colour database's name for the colour that was written. The
    // system's parser knows names of its own, some with other values ("medium orchid"), so the
    // database is asked first.
    wxColour c = wxTheColourDatabase->Find(text);
    if (!c.IsOk())
        c.Set(text);
    return c;
}

wxColour ReadColour(const wxXmlNode* node, const wchar_t* name) {
    const wxString* s = FindAttribute(node, name);
    if (!s || s->empty())
        return wxColour();
    if (s->length() > 64)
        return ParseColour(*s);
    static RecentConversions<wxString, wxColour> recent;
    return recent.Get(
        *s, [](const wxString& a, const wxString& b) { return a == b; }, ParseColour);
}

}  // namespace ShapeXml

using namespace ShapeXml;

void Shape::Save(wxXmlNode* node) const {
    node->AddAttribute(wxS("ObjName"), ObjName);
    node->AddAttribute(wxS("style"), IntText(style));
    node->AddAttribute(wxS("x"), IntText(rect.x));
    node->AddAttribute(wxS("y"), IntText(rect.y));
    node->AddAttribute(wxS("width"), IntText(rect.width));
    node->AddAttribute(wxS("height"), IntText(rect.height));
    node->AddAttribute(wxS("text"), text);
    node->AddAttribute(wxS("note"), note);
    node->AddAttribute(wxS("penColor"), ColourText(penColor));
    node->AddAttribute(wxS("fillColor"), ColourText(fillColor));
    node->AddAttribute(wxS("textColor"), ColourText(textColor));
    node->AddAttribute(wxS("penWidth"), IntText(static_cast<int>(penWidth)));
    node->AddAttribute(wxS("IsClustered"), IntText(IsClustered));
    node->AddAttribute(wxS("IsVisible"), IntText(IsVisible));
    node->AddAttribute(wxS("fileName"), fileName);
    node->AddAttribute(wxS("URL"), URL);
    node->AddAttribute(wxS("fontsize"), IntText(fontsize));
    node->AddAttribute(wxS("numberfontsize"), IntText(numberfontsize));
    node->AddAttribute(wxS("number"), IntText(number));
}

void Shape::Load(wxXmlNode* node) {
    ObjName = ReadText(node, wxS("ObjName"));
    style = ReadInt(node, wxS("style"), 0);
    rect.x = ReadCoordinate(node, wxS("x"));
    rect.y = ReadCoordinate(node, wxS("y"));
    rect.width = ReadInt(node, wxS("width"), 0, 0, kMaxExtent);
    rect.height = ReadInt(node, wxS("height"), 0, 0, kMaxExtent);
    text = TakeText(node, wxS("text"));
    note = TakeText(node, wxS("note"));
    penColor = ReadColour(node, wxS("penColor"));
    // Body and text cannot be drawn in the invalid colour: without a colour of its own, a shape
    // keeps the default its kind was given before reading. The outline's invalid colour is its
    // usual one.
    if (const wxColour fill = ReadColour(node, wxS("fillColor")); fill.IsOk())
        fillColor = fill;
    if (const wxColour textColour = ReadColour(node, wxS("textColor")); textColour.IsOk())
        textColor = textColour;
    penWidth = static_cast<unsigned int>(ReadInt(node, wxS("penWidth"), 0, 0, kMaxPenWidth));
    IsClustered = ReadInt(node, wxS("IsClustered"), 0) != 0;
    IsVisible = ReadInt(node, wxS("IsVisible"), 0) != 0;
    fileName = TakeText(node, wxS("fileName"));
    URL = TakeText(node, wxS("URL"));
    fontsize = ReadInt(node, wxS("fontsize"), 12, 0, kMaxFontSize);
    numberfontsize = ReadInt(node, wxS("numberfontsize"), 12, 0, kMaxFontSize);
    number = ReadInt(node, wxS("number"), 0);
}

void Hex::Save(wxXmlNode* node) const {
    Shape::Save(node);
    // Appended after one another: a node made with its parent would go first, not last.
    wxXmlNode* last = nullptr;
    for (const wxPoint& v : vertices) {
        wxXmlNode* point = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("Point"));
        // "%g" of a whole number below a million is its plain decimal; coordinates beyond keep
        // every digit this way instead of turning into an exponent form.
        point->AddAttribute(wxS("x"), IntText(v.x));
        point->AddAttribute(wxS("y"), IntText(v.y));
        node->InsertChildAfter(point, last);
        last = point;
    }
}

void Hex::Load(wxXmlNode* node) {
    Shape::Load(node);
    // The style decides the geometry and must be one of the two a hexagon has.
    if (style != 0 && style != 1)
        style = ObjName == wxS("FLATHEX") ? 1 : 0;
    vertices.clear();
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != wxS("Point"))
            continue;
        // Older files may hold an exponent form ("1e+06"), which atoi would cut short.
        auto read = [child](const wchar_t* name) {
            const wxString* text = FindAttribute(child, name);
            const double v = text ? ParseNumber(*text) : 0;
            if (!std::isfinite(v))
                return 0;
            return static_cast<int>(std::clamp(v, -1.0 * kMaxCoordinate, 1.0 * kMaxCoordinate));
        };
        vertices.emplace_back(read(wxS("x")), read(wxS("y")));
    }
    if (!HasAllVertices()) {
        // Every operation on a hexagon needs its six corners: make the largest regular one of
        // its style that fits the stored box, or one of the usual size at the stored place.
        const int hw = (rect.width - 1) / 2, hh = (rect.height - 1) / 2;
        if (rect.width > 0 && rect.height > 0) {
            // Corner offsets along the short axis are truncated (86 for 86.6), so a box that a
            // regular hexagon once filled gives back that same hexagon.
            const double cos30 = 0.8660254037844387;
            const double c = style == 1 ? std::min(hw * 1.0, (hh + 1) / cos30)
                                        : std::min((hw + 1) / cos30, hh * 1.0);
            origin = wxPoint(rect.x + hw, rect.y + hh);
            SetSize(static_cast<int>(std::lround(c * 1.5)));
        } else {
            origin = rect.GetPosition();
            SetSize(FromDIP(150));
        }
    }
    GetBoundingRect();
}
