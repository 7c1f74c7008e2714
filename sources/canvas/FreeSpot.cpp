// Free places on the canvas: where a new or moved shape goes when it must not cover another.

#include "canvas/FreeSpot.h"

#include "canvas/PlexaraCanvas.h"
#include "model/Cluster.h"
#include "model/Shape.h"

RectIndex OccupiedArea(const PlexaraCanvas& canvas, const Shape* except) {
    // A fixed area, not the scrollable one: free places must not move as the model grows.
    RectIndex index(canvas.FreeSpotArea());
    for (const Shape* s : canvas.shapes)
        if (s && s != except)
            index.Insert(s->Footprint());
    for (const Cluster* c : canvas.clusters)
        if (c && c != except)
            index.Insert(c->Footprint());
    return index;
}

wxPoint PlexaraCanvas::FindFreeSpot(const wxRect& rect, const Shape* except) const {
    return OccupiedArea(*this, except).FindFreeSpot(rect.GetSize());
}
