#pragma once
// The hexagon: style 0 "HEX" has a vertex at the top and bottom, style 1 "FLATHEX" at the left
// and right. The exact vertex geometry is what lets hexagons tile and snap together.

#include "model/Shape.h"

class Hex : public Shape {
public:
    std::vector<wxPoint> vertices;  // six corners, absolute, in the order of HexOffsets

    Hex(const wxPoint& centre, int style, ShapeHost* canvas);
    Hex(const Hex& other) = default;
    ~Hex() override;

    Shape* Clone() const override;
    const wxRect* GetBoundingRect() override;
    bool SetSize(int size) override;
    wxRegion GetRegion() const override;
    bool OutlineContains(const wxPoint& pt) const override;
    wxPoint GetCenter() const override;
    int GetRadius() const override;
    void Save(wxXmlNode* node) const override;
    void Load(wxXmlNode* node) override;
    void ComputeTextRect(double zoom) override;
    bool IntersectBorder(const Segment& seg, wxPoint* pt) const override;
    void Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) override;
    void FillAlong(wxGraphicsContext* gc, const DrawContext& ctx, const wxGraphicsPath& outline,
                   const wxGraphicsPen& pen) const override;
    bool FillLookOf(const DrawContext& ctx, FillLook& look, wxRect& area) const override;
    bool OutlineLook(FillLook& look, wxRect& area) const override;
    bool AddOutline(wxGraphicsPath& path) const override;
    void Print(wxDC& dc) override;
    void Move(const wxPoint& delta) override;
    void SetDefaults() override;

    // True when the hexagon has its six corners; a stored one may not.
    bool HasAllVertices() const { return vertices.size() == 6; }
};

// The six corner offsets from the centre for a circumradius c: style 0 pointy, 1 flat.
std::vector<wxPoint> HexOffsets(int style, double c);
