/*
 * Builds a hexagon from a centre and a size and answers geometry, drawing and printing from its
 * six absolute corners. The constructor keeps the centre in origin, SetSize turns the size into
 * corners through HexOffsets, and GetBoundingRect derives rect from them. Methods that need the
 * outline first check HasAllVertices and back out with fewer than six corners. Move shifts rect
 * and the corners by the same amount and then reroutes the arrows.
 */
#include "model/Hex.h"

#include "model/DrawContext.h"
#include "model/ShapeHost.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const double kPi6 = 0.5235987755982988;
const double kPi3 = 1.0471975511965976;

// Truncate the magnitude so that the figure stays symmetric about its centre.
int Trunc(double v) {
    return v < 0 ? -static_cast<int>(-v) : static_cast<int>(v);
}

}  // namespace

// Worked numbers for c = 100: style 1 gives (-100,0), (-50,-86), (50,-86), (100,0), (50,86),
// (-50,86); any other style gives the pointy layout (-86,-50), (0,-100), (86,-50), (86,50),
// (0,100), (-86,50).
std::vector<wxPoint> HexOffsets(int style, double c) {
    if (style == 1) {
        const double a = c * std::cos(kPi3), b = c * std::sin(kPi3);
        return {{Trunc(-c), 0}, {Trunc(-a), Trunc(-b)}, {Trunc(a), Trunc(-b)},
                {Trunc(c), 0},  {Trunc(a), Trunc(b)},   {Trunc(-a), Trunc(b)}};
    }
    const double a = c * std::cos(kPi6), b = c * std::sin(kPi6);
    return {{Trunc(-a), Trunc(-b)}, {0, Trunc(-c)}, {Trunc(a), Trunc(-b)},
            {Trunc(a), Trunc(b)},   {0, Trunc(c)},  {Trunc(-a), Trunc(b)}};
}

// Only styles 0 and 1 get corners, a rect and defaults; any other style leaves vertices empty, so
// Draw skips the shape.
Hex::Hex(const wxPoint& centre, int s, ShapeHost* c) : Shape(centre, s, c) {
    vertices.clear();
    origin = centre;
    style = s;
    // A size of 150 gives a circumradius of 100 device-independent pixels, since SetSize divides
    // by 1.5.
    if (SetSize(FromDIP(150))) {
        GetBoundingRect();
        Hex::SetDefaults();
    }
}

Hex::~Hex() = default;

Shape* Hex::Clone() const {
    Hex* copy = new Hex(*this);
    copy->arrows.clear();
    return copy;
}

// The bounds count pixels inclusively. A flat hexagon with c = 100 spans x from -100 to 100, so
// its width is 201 and its height is 173. With fewer than six corners, rect is left as it was.
const wxRect* Hex::GetBoundingRect() {
    if (vertices.size() < 6)
        return nullptr;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const wxPoint& v : vertices) {
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    rect = wxRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
    return &rect;
}

bool Hex::SetSize(int size) {
    if (style != 0 && style != 1)
        return false;
    const double c = size / 1.5;
    vertices = HexOffsets(style, c);
    for (wxPoint& v : vertices)
        v += origin;
    return true;
}

wxRegion Hex::GetRegion() const {
    if (!HasAllVertices())
        return wxRegion();
    return wxRegion(vertices.size(), vertices.data(), wxODDEVEN_RULE);
}

bool Hex::OutlineContains(const wxPoint& pt) const {
    return !HasAllVertices() || PolygonRegionContains(vertices, pt);
}

// The integer mean of the corners. Because the offsets cancel out in pairs, this stays at origin
// after any whole-pixel Move.
wxPoint Hex::GetCenter() const {
    if (vertices.empty())
        return Shape::GetCenter();
    long sx = 0, sy = 0;
    for (const wxPoint& v : vertices) {
        sx += v.x;
        sy += v.y;
    }
    const long n = static_cast<long>(vertices.size());
    return wxPoint(static_cast<int>(sx / n), static_cast<int>(sy / n));
}

// Rounded distance to the first corner: 100 for a flat hexagon with c = 100, and 99 for a pointy
// one, since hypot(86,50) is about 99.5.
int Hex::GetRadius() const {
    if (vertices.empty())
        return 0;
    const wxPoint c = GetCenter();
    return static_cast<int>(std::lround(std::hypot(vertices[0].x - c.x, vertices[0].y - c.y)));
}

// The zoom is not used. One text line is centred vertically in rect and inset 5 DIP from the left.
void Hex::ComputeTextRect(double) {
    const wxSize ts = CachedTextSize(fontsize);
    const int m = FromDIP(5);
    textRect = wxRect(rect.x + m, rect.y + rect.height / 2 - ts.y / 2, rect.width - m, ts.y);
}

bool Hex::IntersectBorder(const Segment& seg, wxPoint* pt) const {
    if (!HasAllVertices())
        return false;
    // Edges run from corner i to corner i + 1, with 5 wrapping to 0. The first edge crossed in
    // that order wins, and the point is truncated to whole pixels.
    for (size_t i = 0; i < 6; ++i) {
        const wxPoint& a = vertices[i];
        const wxPoint& b = vertices[(i + 1) % 6];
        const Segment edge(a.x, a.y, b.x, b.y);
        wxPoint2DDouble p;
        if (seg.Crosses(edge) && seg.Intersection(edge, &p)) {
            *pt = wxPoint(static_cast<int>(p.m_x), static_cast<int>(p.m_y));
            return true;
        }
    }
    return false;
}

bool Hex::AddOutline(wxGraphicsPath& path) const {
    if (!HasAllVertices())
        return false;
    path.MoveToPoint(vertices[0].x, vertices[0].y);
    for (size_t i = 1; i < 6; ++i)
        path.AddLineToPoint(vertices[i].x, vertices[i].y);
    path.CloseSubpath();
    return true;
}

void Hex::FillAlong(wxGraphicsContext* gc, const DrawContext& ctx, const wxGraphicsPath& outline,
                    const wxGraphicsPen&) const {
    // With no pen: the fill's edges lie where the corners are.
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(FillBrush(gc, ctx));
    gc->FillPath(outline, wxODDEVEN_RULE);
}

bool Hex::FillLookOf(const DrawContext& ctx, FillLook& look, wxRect& area) const {
    if (!Shape::FillLookOf(ctx, look, area))
        return false;
    look.values[5] = 0;  // filled with no pen
    return true;
}

// Corners are stored relative to rect's top-left in values 6 to 17, so equal hexagons at different
// places get equal looks. The area reaches one pixel past each corner.
bool Hex::OutlineLook(FillLook& look, wxRect& area) const {
    if (!HasAllVertices())
        return false;
    look = SizeLook(2);
    int left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
    for (size_t i = 0; i < 6; ++i) {
        const wxPoint& v = vertices[i];
        look.values[6 + 2 * i] = v.x - rect.x;
        look.values[7 + 2 * i] = v.y - rect.y;
        left = std::min(left, v.x);
        top = std::min(top, v.y);
        right = std::max(right, v.x + 1);
        bottom = std::max(bottom, v.y + 1);
    }
    area = wxRect(left, top, right - left, bottom - top);
    return true;
}

void Hex::Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) {
    if (!IsVisible || !HasAllVertices())
        return;
    DrawBody(gc, ctx);
    DrawTextOrBars(dc, gc, ctx);
    DrawDecorations(dc, ctx);
    // Clears the pen and brush so the next drawing on gc does not inherit them.
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(wxNullGraphicsBrush);
}

// Printing ignores gradients: it uses a solid fill in fillColor with a one-pixel black outline.
void Hex::Print(wxDC& dc) {
    dc.SetBrush(wxBrush(fillColor, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    if (HasAllVertices())
        dc.DrawPolygon(static_cast<int>(vertices.size()), vertices.data(), 0, 0, wxODDEVEN_RULE);
    if (!text.empty())
        PrintText(dc);
}

void Hex::Move(const wxPoint& delta) {
    // rect moves with the corners, so it keeps matching their bounds without being computed again.
    rect.x += delta.x;
    rect.y += delta.y;
    for (wxPoint& v : vertices)
        v += delta;
    RerouteArrows();
}

void Hex::SetDefaults() {
    arrows.clear();
    penWidth = 1;
    ApplyCanvasDefaults();
    // Only styles 0 and 1 set ObjName; any other style keeps the name it had.
    if (style == 1)
        ObjName = "FLATHEX";
    else if (style == 0)
        ObjName = "HEX";
    font = SwissFont();
}
