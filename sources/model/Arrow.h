#pragma once
// An arrow joins a tail object to a head object and is routed again whenever either moves:
// straight (style 1), stairs of three orthogonal legs (2) or a curve bulging to one side (3, 4).

#include "model/Line.h"
#include "model/Shape.h"

#include <unordered_map>
#include <vector>

class Arrow : public Shape {
public:
    wxPoint tailPt;
    wxPoint headPt;
    wxPoint stairs[4];
    int direction = 0;
    Shape* tailShape = nullptr;
    Shape* headShape = nullptr;
    double headLength = 10.0;
    double headAngle = 0.5235987755982988;
    bool dangling = false;

    Arrow(Shape* tail, Shape* head, int style);
    // Leaves the arrow lists of both end objects, so that none keeps a pointer to it.
    ~Arrow() override;

    // Whether an object may be the tail or head of an arrow: lines and arrows may not.
    static bool CanJoin(const Shape* s);
    // Drawn and hit: visible, not dangling, and neither end hidden in a collapsed cluster.
    bool IsShown() const;

    wxPoint FindHeadPt();
    wxPoint FindTailPt();
    bool CheckPoints();
    void ComputePoints();
    void ComputeStairs();
    // Routes the arrow again after one of its objects moved; dangling when one is missing.
    void Reroute();

    const wxRect* GetBoundingRect() override;
    bool Contains(const wxPoint& pt) const override;
    void ComputeTextRect(double zoom) override;
    void Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx) override;
    void Print(wxDC& dc) override;
    void Save(wxXmlNode* node) const override;
    wxRect GetDrawBounds(wxDC& dc, const DrawContext& ctx) override;

    // Control point of the curve: the chord's midpoint moved `bulge` units to its left-hand side
    // (as seen on screen); the midpoint itself for a zero-length chord.
    wxPoint2DDouble ControlPoint(double bulge) const;

    // The open arrowhead: strokes from `tip` to `left` and to `right`. Not valid when the last
    // leg has no length or the style draws no arrowhead.
    struct Head {
        bool valid = false;
        wxPoint2DDouble left, tip, right;
    };
    Head ArrowHead() const;

    // One character of a label laid along the curve: drawn at (-width / 2, -20) after a
    // translation to (x, y) and a rotation by `angle`.
    struct PlacedChar {
        wxString ch;
        double x = 0, y = 0, angle = 0, width = 0;
    };
    // Places the characters of `text` (with the given widths) along the curve, centred on it,
    // reading left to right whichever way the arrow points. Characters beyond either end of the
    // curve continue along the straight prolongation of its first or last piece.
    std::vector<PlacedChar> CurvedLabelLayout(const std::vector<double>& widths) const;

private:
    bool IsCurved() const { return style == 3 || style == 4; }
    // Appends the arrow to both objects' arrow lists, once.
    void Attach();
    // The crossing of `seg` with s's outline, or `fallback`.
    static wxPoint Crossing(const Shape* s, const wxPoint& from, const wxPoint& to,
                            const wxPoint& fallback);
    void DrawLabel(wxDC& dc, wxGraphicsContext* gc);
    void PrintCurve(wxDC& dc);

    LabelMetrics labelMetrics;
    // The character layout of the last drawing, reused while route and label stay the same.
    struct {
        wxPoint tail, head;
        int style = -1;
        wxString text;
        double scale = 0;
        std::vector<PlacedChar> chars;
    } curvedLayout;
    const std::vector<PlacedChar>& CachedCurvedLayout();
};

// The object an arrow end stored at `pt` belongs to: the first whose centre (rect.x + width / 2,
// rect.y + height / 2) is exactly `pt`, among visible clusters, then the members of visible
// clusters (hidden or not), then visible free shapes; failing that, the first visible cluster and
// then free shape that contains `pt`. Only objects that may carry arrows count. Null when none.
Shape* FindArrowEnd(const std::vector<Shape*>& shapes, const std::vector<Cluster*>& clusters,
                    const wxPoint& pt);

// The same search for many arrow ends at once (a whole file's arrows): the centres are indexed
// once, so reading a model takes time in proportion to its size.
class ArrowEndIndex {
public:
    // Over a model's free shapes and clusters, which must outlive the index.
    ArrowEndIndex(const std::vector<Shape*>& shapes, const std::vector<Cluster*>& clusters);
    Shape* Find(const wxPoint& pt) const;

private:
    const std::vector<Shape*>& shapes;
    const std::vector<Cluster*>& clusters;
    std::unordered_map<unsigned long long, Shape*> centres;
    // For ends at no centre: the objects that may hold them (clusters, then free shapes, in the
    // order searched), by the cells of a grid their boxes cover; boxes too large for the cells
    // are tried for every point. Made at the first such end.
    void IndexBoxes() const;
    mutable bool boxesIndexed = false;
    mutable std::vector<Shape*> holders;
    mutable std::unordered_map<unsigned long long, std::vector<int>> cells;
    mutable std::vector<int> large;
};
