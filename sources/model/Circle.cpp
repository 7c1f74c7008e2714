/*
 * Implements the ellipse shape. EllipsePolygon turns the rect into a 32-corner polygon, and region
 * building, hit testing and border crossing all use that same polygon. Drawing goes through the
 * shared Shape helpers.
 */
#include "model/Circle.h"

#include "model/DrawContext.h"

#include <cmath>

std::vector<wxPoint> EllipsePolygon(const wxRect& box) {
    wxRect r = Normalised(box);
    r.Inflate(1, 1);
    std::vector<wxPoint> points(32);
    for (int i = 0; i < 32; ++i) {
        // 0.03125 is 1/32, so the corners sit at equal steps of 2π/32 around the centre; integer
        // half-sizes make odd widths lose a pixel.
        const double t = i * 6.283185307179586 * 0.03125;
        points[i] = wxPoint(r.x + r.width / 2 + static_cast<int>(std::cos(t) * (r.width / 2)),
                            r.y + r.height / 2 + static_cast<int>(std::sin(t) * (r.height / 2)));
    }
    return points;
}

Circle::Circle(const wxPoint& pos, ShapeHost* c) : Shape(pos, 0, c) {
    rect = wxRect(origin.x, origin.y, 180, 180);
    Shape::SetDefaults();
    ObjName = "CIRCLE";
}

Shape* Circle::Clone() const {
    Circle* copy = new Circle(*this);
    // The copy starts with no arrows, so it never lists arrows that join the original.
    copy->arrows.clear();
    return copy;
}

bool Circle::SetSize(int size) {
    // The rect stays square: size 100 gives a 120 by 120 box at origin.
    const int s = static_cast<int>(size * 1.2);
    rect = wxRect(origin.x, origin.y, s, s);
    return true;
}

wxRegion Circle::GetRegion() const {
    const std::vector<wxPoint> points = EllipsePolygon(rect);
    return wxRegion(points.size(), points.data(), wxODDEVEN_RULE);
}

bool Circle::OutlineContains(const wxPoint& pt) const {
    return PolygonRegionContains(EllipsePolygon(rect), pt);
}

// Half the smaller side: a 180 by 120 box gives 60.
int Circle::GetRadius() const {
    return std::min(rect.width, rect.height) / 2;
}

bool Circle::IntersectBorder(const Segment& seg, wxPoint* pt) const {
    const std::vector<wxPoint> outline = EllipsePolygon(rect);
    const int sx = static_cast<int>(seg.x1), sy = static_cast<int>(seg.y1);
    const int ex = static_cast<int>(seg.x2), ey = static_cast<int>(seg.y2);
    wxPoint found(sx, sy);
    // Whether any sample lay inside: a crossing may well lie on an axis (x or y = 0).
    bool inside = false;
    // Binary search over the fractions mid/50 (0 to 0.98) of the segment, keeping the furthest
    // sample found inside. With an inside start the first probe is 25/50; an inside hit moves lo
    // to 26.
    int lo = 0, hi = 50;
    do {
        const int mid = (lo + hi) / 2;
        const wxPoint sample(static_cast<int>((ex - sx) * (mid / 50.0) + sx),
                             static_cast<int>((ey - sy) * (mid / 50.0) + sy));
        if (PolygonRegionContains(outline, sample)) {
            found = sample;
            inside = true;
            lo = mid + 1;
        } else {
            hi = mid;
        }
    } while (lo < hi);
    // No sample was inside, so there is no crossing and *pt is left untouched.
    if (!inside)
        return false;
    *pt = found;
    return true;
}

bool Circle::OutlineLook(FillLook& look, wxRect& area) const {
    look = SizeLook(3);
    area = rect;
    return true;
}

bool Circle::AddOutline(wxGraphicsPath& path) const {
    path.AddEllipse(rect.x, rect.y, rect.width, rect.height);
    return true;
}

void Circle::Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) {
    if (!IsVisible)
        return;
    DrawBody(gc, ctx);
    DrawTextOrBars(dc, gc, ctx);
    DrawDecorations(dc, ctx);
    // Clears the pens and brushes on both contexts, so the next drawing does not inherit this
    // circle's.
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(wxNullGraphicsBrush);
    dc.SetPen(wxNullPen);
    dc.SetBrush(wxNullBrush);
}

void Circle::Print(wxDC& dc) {
    dc.SetBrush(wxBrush(fillColor, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.DrawEllipse(rect);
    if (!text.empty())
        PrintText(dc);
}
