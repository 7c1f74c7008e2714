#pragma once
// What the window's paints keep from one paint to the next. The index holds where each object of
// the model draws, so that a repaint finds what reaches into the window without asking every
// object for its bounds; far zoomed out, the picture holds the window's objects as last drawn and
// is redrawn only where something changed.

#include "model/DrawContext.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/geometry.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

struct _cairo_surface;
class PlexaraCanvas;
class Shape;
class wxDC;
class wxGraphicsContext;

class PaintIndex {
public:
    struct Entry {
        Shape* shape = nullptr;
        wxRect bounds;           // everything it draws (logical units)
        std::uint64_t look = 0;  // where it is and how it shows: checked at every paint
        // The same, kept as it is for plain shapes (the bulk of a model): comparing is cheaper
        // than hashing.
        wxRect rect;
        std::size_t textLength = 0;
        int fontsize = 0;
        unsigned flags = 0;
        std::uint64_t content = 0;  // what it holds: checked when the model's revision changes
        unsigned char kind = 0;
        const std::type_info* type = nullptr;  // a new object may reuse a deleted one's address
    };

    // Brings the entries in line with the canvas's model, in drawing order, for drawing on `dc`
    // (prepared). `changed` receives the logical areas drawn differently since the last update
    // (where objects were and where they are now); `everything` is set when the whole window must
    // be taken as changed (another scale, other objects, the first update).
    void Update(PlexaraCanvas& canvas, wxDC& dc, std::vector<wxRect>& changed, bool& everything);
    const std::vector<Entry>& Entries() const { return entries; }
    void Clear();

private:
    struct Key {
        unsigned long revision = 0;
        double zoom = 0, scale = 0;
        const void* dcKind = nullptr;
        bool showNumbers = false, showIcons = false, clustersBelow = false, solidColor = false;
        bool valid = false;
    };
    Key key;
    std::vector<Entry> entries;
    std::vector<Shape*> order;  // scratch: the objects in drawing order
};

// The window's objects far zoomed out, as a bitmap of the window's size.
class PaintPicture {
public:
    // Draws `canvas`'s objects onto `dc` (prepared for the window) from the picture, after
    // redrawing what changed into it.
    void Paint(PlexaraCanvas& canvas, wxDC& dc);
    // When only the view changed since the picture was drawn (a zoom or a scroll step) and the
    // model is large, draws the picture moved and scaled to the new view onto `dc` (prepared),
    // at once, and answers true: the caller then asks for the full paint that follows.
    bool PaintPreview(PlexaraCanvas& canvas, wxDC& dc);
    void Clear();

    // Below this many objects a full paint is quick enough to need no preview.
    static constexpr size_t kPreviewObjects = 1000;

private:
    wxBitmap bitmap;
    PaintIndex index;
    // The view the picture shows, and the model's revision it was drawn from.
    wxPoint deviceOrigin, logicalOrigin;
    double scale = 0;
    unsigned long revision = 0;
    bool valid = false;
    // The view last shown as a preview: the paint after it draws the picture in full.
    wxPoint previewDevice, previewLogical;
    double previewScale = 0;
};

// During a drag at 100 % and near it: a picture of what does not move (every object drawn below
// the moving ones), so that a drag step draws only the moving objects and the arrows over it.
class DragPicture {
public:
    // Paints `canvas`'s objects onto `dc` (prepared for the window, cleared); false when the
    // moving objects are not the last ones drawn before the arrows, and the caller paints.
    bool Paint(PlexaraCanvas& canvas, wxDC& dc);

private:
    wxBitmap bitmap;
    std::vector<const Shape*> moving;
    wxPoint deviceOrigin, logicalOrigin;
    double scale = 0;
    unsigned long revision = 0;
    unsigned flags = 0;
    bool valid = false;
};

// The frame the window last showed. The toolkit asks for the whole window again at every step
// of its overlay scroll bars' fade (some 50 times in the seconds after a scroll or zoom step);
// while nothing the window shows has changed, those paints copy this frame instead of drawing
// the model again.
class ShownFrame {
public:
    // Something shown changed: the next paint draws the model.
    void Invalidate() { valid = false; }
    // Copies the kept frame onto `dc` when it still shows the window as it is; false otherwise.
    bool Show(const PlexaraCanvas& canvas, wxDC& dc);
    // Draws the window through `paint` into the kept frame, then copies it onto `dc`.
    void Draw(PlexaraCanvas& canvas, wxDC& dc, const std::function<void(wxDC&)>& paint);
    // How many times the model was drawn for the window, and how many paints copied the frame.
    unsigned long drawn = 0, copied = 0;

private:
    // What the frame was drawn for, besides everything a refresh reports.
    struct Key {
        wxPoint viewStart;
        wxSize size;
        double zoom = 0;
        double scale = 0;
        bool operator==(const Key& o) const {
            return viewStart == o.viewStart && size == o.size && zoom == o.zoom &&
                   scale == o.scale;
        }
    };
    static Key KeyOf(const PlexaraCanvas& canvas);
    wxBitmap bitmap;
    Key key;
    bool valid = false;
};

// The gradient fills of the window's shapes at 100 % and closer, each drawn once into a picture
// of its own and copied wherever a shape of the same look starts at the same fraction of a
// device pixel (a model's shapes mostly share a few looks). The picture is drawn by the
// shape's own fill, through the same transformation moved by whole device pixels, and copied
// by whole pixels: the pixels are those the shape's fill draws. Small pictures lie side by side
// on pages kept from one scale to the next: after a zoom step most looks start at new
// fractions of a pixel, and memory taken afresh for each picture cost more than its drawing.
// A large picture has memory of its own.
class FillCache : public FillPictures {
public:
    FillCache() = default;
    FillCache(const FillCache&) = delete;
    FillCache& operator=(const FillCache&) = delete;
    ~FillCache() override { Release(); }

    bool Fill(wxGraphicsContext* gc, const Shape& shape, const DrawContext& ctx) override;
    // Forgets every picture; the pages are kept for the next ones.
    void Clear();
    // Forgets every picture and gives the pages' memory back (the window no longer fills at
    // 100 % and closer).
    void Release();
    // How many fills were drawn into a picture, and how many copied one.
    unsigned long drawn = 0, copied = 0;

private:
    struct Key {
        FillLook look;
        double scaleX = 0, scaleY = 0;  // the transformation's scale
        double phaseX = 0, phaseY = 0;  // where in its device pixel the area starts
        bool offset = false;            // the toolkit's half-pixel offset for odd pens
        bool operator==(const Key& o) const {
            return look == o.look && scaleX == o.scaleX && scaleY == o.scaleY &&
                   phaseX == o.phaseX && phaseY == o.phaseY && offset == o.offset;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Picture {
        _cairo_surface* surface = nullptr;  // a page, or the picture's own
        bool own = false;
        wxPoint at;      // its top left pixel on the surface
        wxPoint origin;  // its top left pixel from the area's first device pixel
        wxSize size;
    };
    // Room for a picture of `picture.size`: its surface and place there; false when the
    // memory allowed is taken.
    bool Place(Picture& picture);
    std::unordered_map<Key, Picture, KeyHash> pictures;
    std::vector<_cairo_surface*> pages;
    std::size_t ownBytes = 0;  // of the pictures with memory of their own
    // Where the next picture goes: on pages[page], along the shelf at `shelfTop`, `shelfHeight`
    // high, from `shelfX`.
    std::size_t page = 0;
    int shelfTop = 0, shelfHeight = 0, shelfX = 0;
    double scale = 0;  // the scale the pictures are drawn at
};

// Far out, the window's plain shapes a few pixels wide (a fill, a 1-wide pen, text bars). Each
// look (outline, fill and pen) is drawn once for every sixteenth of a pixel a shape may start
// at, into a sheet of 16 x 16 cells, and copied into the window's picture pixel by pixel; the
// text bars are written with their edges' coverage. A shape lands within a thirty-second of a
// pixel of where its own drawing puts it, and costs a copy of a few dozen pixels instead of an
// outline the toolkit must build and fill.
class FarStamps {
public:
    FarStamps();
    FarStamps(const FarStamps&) = delete;
    FarStamps& operator=(const FarStamps&) = delete;
    ~FarStamps();

    // Readies copying onto what `gc` draws on; false when it cannot take copies (not a picture
    // in memory, a turned or skewed drawing, a clip of other than rectangles).
    bool Begin(wxGraphicsContext* gc);
    // Whether `shape` is small enough to be copied at this scale.
    bool Fits(const Shape& shape) const;
    // Copies `shape`, whose far look has `fill` and `pen` (wxColour::GetRGB), with its text
    // bars; false (nothing drawn) when it does not fit.
    bool Draw(const Shape& shape, const DrawContext& ctx, wxUint32 fill, wxUint32 pen);
    // Hands the picture back to the toolkit's drawing, which may draw over what was copied.
    void End();
    void Clear();
    // How many cells were drawn, and how many shapes copied.
    unsigned long drawn = 0, copied = 0;

private:
    struct Sheet;
    struct Key {
        FillLook look;  // the outline, with the fill and pen colours
        bool offset = false;
        bool antialias = true;
        bool operator==(const Key& o) const {
            return look == o.look && offset == o.offset && antialias == o.antialias;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    // Pixels around an outline in its cell.
    int Margin() const;
    // The cell size for an area of `area` (logical), with its margin; empty when too large.
    wxSize CellFor(const wxRect& area) const;
    // The sheet of `shape`'s look; `area` receives the area its outline covers.
    Sheet* SheetFor(const Shape& shape, wxUint32 fill, wxUint32 pen, wxRect& area);
    std::unique_ptr<Sheet> NewSheet(const Shape& shape, wxUint32 fill, wxUint32 pen,
                                    const wxRect& area, const wxSize& cell, const Key& key);
    void DrawCell(Sheet& sheet, int phaseX, int phaseY);
    void Copy(const Sheet& sheet, int cellX, int cellY, const wxPoint& at);
    void WriteBar(double left, double top, double right, double bottom);
    // Calls `row(y, left, width, pixel)` for each row of `area` (the picture's pixels) within
    // the clip, `pixel` pointing at the picture's pixel (left, y).
    template <typename Row>
    void ForEachClippedRow(const wxRect& area, Row&& row);
    std::unordered_map<Key, std::unique_ptr<Sheet>, KeyHash> sheets;
    Sheet* last = nullptr;  // the sheet found last, for `lastKey`
    Key lastKey;
    std::size_t bytes = 0;
    double scaleX = 0, scaleY = 0;  // what the sheets are drawn at

    // The picture being drawn on.
    wxGraphicsContext* gc = nullptr;
    _cairo_surface* target = nullptr;
    unsigned char* pixels = nullptr;
    int stride = 0;
    double matrix[4] = {1, 0, 1, 0};  // device = logical * scale + move: xx, x0, yy, y0
    wxPoint surfaceOffset;            // a device pixel's place in the picture
    std::vector<wxRect> clip;         // in the picture's pixels
    bool writing = false;
    std::vector<wxRect2DDouble> bars;
};

// What only the window's own paints keep and use, never printing or exporting.
class ScreenPaint {
public:
    ScreenPaint() = default;
    ScreenPaint(const ScreenPaint&) = delete;
    ScreenPaint& operator=(const ScreenPaint&) = delete;
    ~ScreenPaint();

    // Made when a drag starts, let go when it ends.
    std::unique_ptr<DragPicture> drag;
    ShownFrame shown;
    FarStamps stamps;
};
