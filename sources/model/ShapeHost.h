#pragma once
// What a shape asks of the view that holds its model: what new shapes start with, and the
// model's list of arrows. The canvas implements it; a shape without a host uses the built-in
// defaults (Defaults.h). How a shape is drawn comes from the drawing context (DrawContext.h).

#include "model/Defaults.h"

#include <wx/colour.h>
#include <wx/string.h>

class Arrow;

class ShapeHost {
public:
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
