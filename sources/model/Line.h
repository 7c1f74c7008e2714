#pragma once
// A free straight segment drawn with the line tool, optionally labelled along its length.

#include "model/Shape.h"

#include <vector>

class wxXmlNode;

// Angle of the direction (dx, dy) turned by half a turn when it points leftwards, so that text
// written along it never reads upside down.
double UprightAngle(double dx, double dy);

// Text extents of a label measured by a graphics context, kept until the text, the font size or
// the drawing scale change. Lines and arrows measure their labels through it once per change.
struct LabelMetrics {
    wxString text;
    int pointSize = -1;
    double scale = 0;
    bool perCharacter = false;
    double width = 0, height = 0;
    std::vector<double> charWidths, charHeights;  // when measured per character

    bool Matches(const wxString& t, int size, double s, bool perChar) const {
        return pointSize == size && scale == s && perCharacter == perChar && text == t;
    }
    // Measures `t` with gc's current font (whole, or character by character) unless already done.
    void Measure(wxGraphicsContext* gc, const wxString& t, int size, double s, bool perChar);
    // The whole label's size for drawing bounds: the measured one when it matches, otherwise
    // the DC's measure in `font` with `slack` set to the room the two may differ by.
    wxRealPoint SizeForBounds(wxDC& dc, const wxString& t, const wxFont& font, double s,
                              double* slack) const;
};

// The user scale of a DC (the zoom of the canvas that prepared it).
double DcScale(wxDC& dc);

// A margin in logical units that covers anti-aliasing of one device pixel at the DC's scale.
int AntiAliasMargin(wxDC& dc);

class Line : public Shape {
public:
    wxPoint start;
    wxPoint end;
    int lineWidth = 1;

    Line(const wxPoint& start, const wxPoint& end, ShapeHost* canvas);
    Line(const Line& other) = default;

    Shape* Clone() const override;
    const wxRect* GetBoundingRect() override;
    wxRegion GetRegion() const override;
    bool Contains(const wxPoint& pt) const override;
    void ComputeTextRect(double zoom) override;
    void Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) override;
    void Print(wxDC& dc) override;
    void Move(const wxPoint& delta) override;
    void Save(wxXmlNode* node) const override;
    // Reads the end points, width, colour and label a line element stores (a line element has
    // none of the common shape attributes).
    void Load(wxXmlNode* node) override;
    wxRect GetDrawBounds(wxDC& dc, const DrawContext& ctx) override;

    // The box spanned by the two end points (both included).
    wxRect Extent() const;
    wxRect Footprint() const override { return Extent(); }
    // Side of the square grips drawn on the ends of a selected line.
    int GripSize() const;

private:
    LabelMetrics labelMetrics;
};
