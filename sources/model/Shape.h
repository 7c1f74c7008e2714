#pragma once
// Every object of a model derives from Shape; a plain Shape is the rectangle (style 0) and the
// rounded rectangle (style 2).

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/geometry.h>
#include <wx/graphics.h>
#include <wx/object.h>
#include <wx/region.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

class Arrow;
class Cluster;
struct DrawContext;
struct FillLook;
class ShapeHost;
class Shape;
class wxXmlNode;

// A segment from (x1, y1) to (x2, y2), used to find where an arrow meets a shape's outline.
struct Segment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    Segment() = default;
    Segment(double ax1, double ay1, double ax2, double ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2) {}

    // Proper or end-point crossing; collinear segments never cross.
    bool Crosses(const Segment& other) const;
    // Intersection of the two segments' lines when it lies on both segments.
    bool Intersection(const Segment& other, wxPoint2DDouble* pt) const;
    // Within 3 units of the segment.
    bool IsNear(const wxPoint& pt) const;
    double Distance(const wxPoint& pt) const;
};

// Greedy word wrap measured with the DC's current font, of the first 10,000 characters at most;
// a word wider than `breakWidth` (`width` when that is larger) is broken between characters, a
// narrower word too wide for `width` stands alone on its line.
wxString WrapText(wxDC& dc, const wxString& text, int width, int breakWidth = -1);

// The plain sans-serif font objects are written in, before their own size is given. Made from its
// family alone, it needs no display.
wxFont SwissFont();

// The rectangle with a negative width or height turned the right way round.
wxRect Normalised(wxRect r);

// Whether the pixel at `pt` belongs to the region the toolkit fills from `polygon` with the
// even-odd rule: the same answer, on edges and corners too, without building the region.
bool PolygonRegionContains(const std::vector<wxPoint>& polygon, const wxPoint& pt);

// What laying out a label costs is measuring: the wrapped lines and their extents are kept here
// and measured again only when the text, the box size, the font size or the scale change.
struct TextLayout {
    // What the layout was measured for.
    wxString text;
    int boxWidth = -1, boxHeight = -1, pointSize = -1, drawPointSize = -1;
    double zoom = 0, dcScale = 0;
    const void* dcKind = nullptr;
    bool bold = false;
    // The measurements.
    wxSize measured;              // GetTextSize(text, pointSize)
    std::vector<wxString> lines;  // the wrapped text, split at line feeds
    std::vector<int> lineWidths;
    int blockWidth = 0, blockHeight = 0, lineHeight = 0;

    // Measures `lines` (line feeds end lines) with the DC's current font, as wxDC::DrawLabel
    // would before drawing them.
    void Measure(wxDC& dc, const wxString& lines);
    // Top-left corner of the block centred in `box`, as wxDC::DrawLabel centres it.
    wxPoint Origin(const wxRect& box) const;
    // Draws the measured lines, each centred, as wxDC::DrawLabel draws them into `box`.
    void Draw(wxDC& dc, const wxRect& box) const;
};

// What the undo history last recorded of a model object: a frozen copy shared by every state
// that holds it, and a hash of what a model file stores of it. A copy of an object starts
// unrecorded.
struct UndoRecord {
    std::shared_ptr<const Shape> frozen;
    std::uint64_t hash = 0;

    UndoRecord() = default;
    UndoRecord(const UndoRecord&) {}
    UndoRecord& operator=(const UndoRecord&) {
        frozen.reset();
        hash = 0;
        return *this;
    }
};

class Shape : public wxObject {
public:
    std::vector<Arrow*> arrows;
    bool destroyed = false;
    bool IsClustered = false;
    bool IsVisible = true;
    int style = 0;
    wxColour fillColor;
    wxColour penColor;
    wxColour textColor;
    wxString ObjName;
    wxString fileName;
    wxString URL;
    wxRect rect;
    wxRect textRect;
    wxFont font;
    int fontsize = 0;
    int numberfontsize = 0;
    int number = 0;
    ShapeHost* canvas = nullptr;
    Cluster* cluster = nullptr;
    wxPoint origin;
    // The outline's own width, as the model file stores it; selecting never changes it.
    unsigned int penWidth = 0;
    wxString text;
    wxString note;
    UndoRecord recorded;

    Shape(const wxPoint& pos, int style, ShapeHost* canvas);
    Shape(const Shape& other);
    Shape& operator=(const Shape&) = delete;
    ~Shape() override;

    virtual Shape* Clone() const;
    virtual const wxRect* GetBoundingRect();
    virtual bool SetSize(int size);
    virtual wxRegion GetRegion() const;
    // Whether GetRegion's region holds `pt` (true when it gives none), without building it.
    virtual bool OutlineContains(const wxPoint& pt) const;
    virtual wxPoint GetCenter() const;
    virtual int GetRadius() const;
    virtual void Save(wxXmlNode* node) const;
    virtual void Load(wxXmlNode* node);
    // Lays the text box out for texts measured at `zoom`.
    virtual void ComputeTextRect(double zoom);
    virtual bool Contains(const wxPoint& pt) const;
    virtual bool IntersectBorder(const Segment& seg, wxPoint* pt) const;
    virtual void Draw(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx);
    virtual void Print(wxDC& dc);
    virtual void DrawText(wxDC& dc, const DrawContext& ctx);
    virtual void DrawNumber(wxDC& dc, const DrawContext& ctx);
    virtual void PrintText(wxDC& dc);
    virtual void DrawLinkIcon(wxDC& dc, const DrawContext& ctx);
    virtual void DrawNoteIcon(wxDC& dc, const DrawContext& ctx);
    virtual void Move(const wxPoint& delta);
    virtual void SetDefaults();
    // The area the object covers in the model: its rect, or for a line the box of its two ends.
    virtual wxRect Footprint() const { return rect; }

    // Everything Draw may touch, for skipping objects outside the visible area. Kinds that
    // draw beyond their rect (labels, bulges, wide pens) widen it.
    virtual wxRect GetDrawBounds(wxDC& dc, const DrawContext& ctx);

    // Whether `pt` is on the link icon, when the view shows the icons.
    bool IsOnLinkIcon(const wxPoint& pt, bool iconsShown) const;
    wxSize GetTextSize(const wxString& text, int pointSize) const;

    // Fills and outlines the shape's body (gradient or plain fill, its pen) along AddOutline, as
    // Draw does: the fill from the context's kept fills when it keeps them.
    void DrawBody(wxGraphicsContext* gc, const DrawContext& ctx);
    // The body's fill alone, as DrawBody fills it.
    void FillBody(wxGraphicsContext* gc, const DrawContext& ctx) const;
    // The look of the body's gradient fill and the area it covers (logical); false when the fill
    // is not worth keeping (plain fills, kinds drawn otherwise).
    virtual bool FillLookOf(const DrawContext& ctx, FillLook& look, wxRect& area) const;
    // The body's outline as a look, wherever it lies: its kind, style and size (values 0 to 3)
    // and a kind's own corners (from value 6 on), with the area it covers (logical); values 4
    // and 5 are left for what it is drawn with. False for kinds with no single outline.
    virtual bool OutlineLook(FillLook& look, wxRect& area) const;

    // ---- The window's own paints (PaintCache.cpp): never printing or exporting ----
    // Adds the outline the body is filled and stroked along to `path` (absolute, logical), for
    // the kinds whose body is one closed outline (rectangles, rounded rectangles, hexagons,
    // circles); false for every other kind.
    virtual bool AddOutline(wxGraphicsPath& path) const;
    // Far out: whether the window's paint shows the whole shape as its outline in one plain fill
    // and one 1-wide pen (no gradient, no readable text, no number, icon or selection); `fill`
    // and `pen` then receive their colours (wxColour::GetRGB).
    bool FarLook(const DrawContext& ctx, wxUint32& fill, wxUint32& pen) const;
    // The grey bars standing for a text too small to read (logical units), as Draw draws them.
    void TextBars(const DrawContext& ctx, std::vector<wxRect2DDouble>& bars) const;
    // ---- end of the window's own paints ----

    bool HasLink() const { return !fileName.empty() || !URL.empty(); }
    // FromDIP for the screen: the sizes and margins of the model's geometry.
    int FromDIP(int d) const;

protected:
    // Fill and text colours and font sizes from the canvas's defaults, or the built-in ones.
    void ApplyCanvasDefaults();
    // Re-route every attached arrow after this shape moved.
    void RerouteArrows();
    // Draws the wrapped text centred in textRect, as wxDC::DrawLabel would, from the layout
    // cache. The DC's font must already be set to the shape's font.
    void DrawWrappedLabel(wxDC& dc, double zoom);
    // The link and note icons and the number, as rectangles, hexagons and circles draw them.
    void DrawDecorations(wxDC& dc, const DrawContext& ctx);
    // Part of the drawing bounds: text block, number and icons, from the layout cache.
    wxRect DecorationBounds(wxDC& dc, const DrawContext& ctx);
    // The light-to-dark diagonal gradient over the bounding box, or the plain fill colour.
    wxGraphicsBrush FillBrush(wxGraphicsContext* gc, const DrawContext& ctx) const;
    wxGraphicsPen OutlinePen(wxGraphicsContext* gc, const DrawContext& ctx) const;
    // The outline's look as far as every kind has it: `kind`, style and the body's size.
    FillLook SizeLook(int kind) const;
    // Fills the body along `outline` under the pen that decides where the toolkit puts the
    // fill's edges: the outline's `pen` (as the toolkit fills a body it also outlines), or none.
    virtual void FillAlong(wxGraphicsContext* gc, const DrawContext& ctx,
                           const wxGraphicsPath& outline, const wxGraphicsPen& pen) const;

    // How wide a word of the text may be before it is broken between characters: the text box,
    // or for kinds whose box is narrower than the body, the body's width.
    virtual int WordBreakWidth() const { return textRect.width; }
    // Measures (or reuses) the wrap of `text` for the DC's current font in a box `width` wide;
    // a negative width lays the text out unwrapped.
    const TextLayout& LayoutFor(wxDC& dc, int width);
    // GetTextSize with the result kept until text, box or point size change.
    wxSize CachedTextSize(int pointSize);

    // Remembers where the label was drawn, relative to rect, for GetDrawBounds.
    void RememberLabelBlock(wxDC& dc, const wxRect& block, double zoom);

    TextLayout layout;
    struct DrawnText {
        wxString text;
        wxSize size;
        int fontsize = -1;
        double zoom = 0, dcScale = 0;
        const void* dcKind = nullptr;
        wxRect block;  // relative to rect's top-left corner
    } drawnText;
    struct {
        wxString text;
        int width = -1, pointSize = -1;
        bool bold = false;
        wxSize size;
    } textSizeCache;
    void SetFontPointSize(int size);
    // Gives the DC the shape's font at `pointSize`, the text colour and the transparent brush.
    void SelectTextStyle(wxDC& dc, int pointSize, const wxColour& colour);

    // ---- Painting far zoomed out ----
    // While the canvas paints its window simplified (below 100 %): text smaller on screen than
    // can be read shows as grey bars, and a gradient spread over a few pixels as its middle
    // colour. Never while printing or exporting.
    bool TextTooSmall(const DrawContext& ctx, int pointSize) const;
    bool GradientInvisible(const DrawContext& ctx) const;
    // The text, or the grey bars standing for it.
    void DrawTextOrBars(wxDC& dc, wxGraphicsContext* gc, const DrawContext& ctx);
    // ---- end of painting far zoomed out ----
};
