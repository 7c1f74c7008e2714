#pragma once
// An ellipse inscribed in its rect; new circles are round.

#include "model/Shape.h"

class Circle : public Shape {
public:
    Circle(const wxPoint& pos, ShapeHost* canvas);
    Circle(const Circle& other) = default;

    Shape* Clone() const override;
    bool SetSize(int size) override;
    wxRegion GetRegion() const override;
    bool OutlineContains(const wxPoint& pt) const override;
    int GetRadius() const override;
    bool IntersectBorder(const Segment& seg, wxPoint* pt) const override;
    void Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) override;
    bool OutlineLook(FillLook& look, wxRect& area) const override;
    bool AddOutline(wxGraphicsPath& path) const override;
    void Print(wxDC& dc) override;
};

// The 32 corners of the polygon that stands for the ellipse in `box` (grown by 1 on every side).
std::vector<wxPoint> EllipsePolygon(const wxRect& box);
