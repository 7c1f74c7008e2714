#pragma once
// What a shape asks of the view that holds its model: how it is drawn now (zoom, the simplified
// far look, icons, numbers, solid fill, the screen's pixel density, the pictograms), what new
// shapes start with, and the model's list of arrows. The canvas implements it; a shape without a
// host uses the built-in defaults (Defaults.h) and draws neither numbers nor icons.

#include "model/Defaults.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class Arrow;

class ShapeHost {
public:
    // ---- Drawing ----
    virtual double Zoom() const = 0;
    // Whether what is too small to read at this zoom is drawn simplified (bars for text, one
    // colour for a gradient).
    virtual bool PaintsSimplified() const = 0;
    virtual bool ShowsIcons() const = 0;
    virtual bool ShowsNumbers() const = 0;
    // Shapes filled with their colour, outlined in black, instead of a gradient.
    virtual bool SolidFill() const = 0;
    // `d` device-independent pixels in the view's pixels.
    virtual int PixelsFromDIP(int d) const = 0;
    // The pictogram `name` ("pictograms/link.svg") drawn at `size`.
    virtual wxBitmap Pictogram(const wxString& name, const wxSize& size) const = 0;

    // ---- What new shapes start with ----
    virtual const ModelDefaults& NewObjects() const = 0;
    virtual int NewLineWidth() const = 0;
    virtual wxColour NewLineColour() const = 0;

    // ---- The model ----
    // Removes the arrow from the model and deletes it: a shape that goes takes its arrows along.
    virtual void DeleteArrow(Arrow* arrow) = 0;

protected:
    ShapeHost() = default;
    ShapeHost(const ShapeHost&) = default;
    ShapeHost& operator=(const ShapeHost&) = default;
    virtual ~ShapeHost() = default;
};
