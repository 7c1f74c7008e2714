#pragma once
// How the model's objects are drawn this time: the view fills one in for each of its paints,
// and every picture, drawing or printed page fills in its own. The objects read nothing else
// about the window that shows them. A context left as it is draws at 100 %, everything in
// full, neither numbers nor icons, and nothing selected.

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

#include "model/ObjectSet.h"

#include <array>
#include <cstddef>

class Shape;
class wxGraphicsContext;
struct DrawContext;

// What a shape's fill looks like apart from where it is: two shapes with the same look, whose
// fills start at the same fraction of a device pixel, fill the same pixels with the same colours
// once moved by whole pixels.
struct FillLook {
    std::array<int, 18> values{};
    bool operator==(const FillLook& o) const { return values == o.values; }
};

// Keeps shapes' gradient fills drawn, for the window's paints: a shape whose fill was drawn
// before copies it instead of filling its outline again.
class FillPictures {
public:
    virtual ~FillPictures() = default;
    // Draws `shape`'s fill on `gc` from the picture kept for its look, drawing the picture first
    // when none is kept; false when the fill is not kept, and the caller fills.
    virtual bool Fill(wxGraphicsContext* gc, const Shape& shape, const DrawContext& ctx) = 0;
};

struct DrawContext {
    // The pictogram `name` ("pictograms/link.svg") drawn at `size` pixels.
    using PictogramSource = wxBitmap (*)(const wxString& name, const wxSize& size);

    // What texts are measured for: the view's zoom, or a picture's scale.
    double zoom = 1.0;
    // What is too small to read at this zoom is drawn simplified (bars for text, one colour
    // for a gradient): the window's own paints below 100 %, never a picture or a page.
    bool simplified = false;
    bool icons = false;
    bool numbers = false;
    // Shapes filled with their colour, outlined in black, instead of a gradient.
    bool solidFill = false;
    // The window whose pixel density the drawing follows; the screen's without one.
    const wxWindow* window = nullptr;
    PictogramSource pictograms = nullptr;
    // The objects drawn selected; none without a set.
    const ObjectSet* selection = nullptr;
    // Where gradient fills are kept between paints; each fill is drawn afresh without.
    FillPictures* fills = nullptr;

    bool IsSelected(const Shape* s) const { return selection && selection->Contains(s); }
    // `d` device-independent pixels in the drawing's pixels.
    int FromDIP(int d) const { return wxWindow::FromDIP(d, window); }
    wxBitmap Pictogram(const wxString& name, const wxSize& size) const {
        return pictograms ? pictograms(name, size) : wxBitmap();
    }
};
