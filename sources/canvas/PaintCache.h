#pragma once
// What the window's paints keep from one paint to the next. The index holds where each object of
// the model draws, so that a repaint finds what reaches into the window without asking every
// object for its bounds; far zoomed out, the picture holds the window's objects as last drawn and
// is redrawn only where something changed.

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <typeinfo>
#include <vector>

class PlexaraCanvas;
class Shape;
class wxDC;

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
    void Clear();

private:
    wxBitmap bitmap;
    PaintIndex index;
    // The view the picture shows.
    wxPoint deviceOrigin, logicalOrigin;
    double scale = 0;
    bool valid = false;
};
