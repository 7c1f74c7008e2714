// Free places in a model: where a new or moved shape goes when it must not cover another.

#include "model/FreeSpot.h"

#include "model/Cluster.h"
#include "model/Model.h"
#include "model/Shape.h"

RectIndex OccupiedArea(const Model& model, const wxSize& area, const Shape* except) {
    RectIndex index(area);
    for (const Shape* s : model.Shapes())
        if (s && s != except)
            index.Insert(s->Footprint());
    for (const Cluster* c : model.Clusters())
        if (c && c != except)
            index.Insert(c->Footprint());
    return index;
}
