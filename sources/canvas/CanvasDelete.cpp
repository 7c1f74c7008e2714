// Deleting objects with what they own and the arrows that join them.

#include "canvas/PlexaraCanvas.h"

#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <algorithm>
#include <unordered_set>

namespace {

const wxString kCluster(wxS("CLUSTER")), kArrow(wxS("ARROW"));

}  // namespace

void PlexaraCanvas::DeleteShape(Shape* s) {
    EndTextEdit();
    if (!s && selection.empty())
        return;
    Edit([&] {
        if (s) {
            DeleteObject(s);
            return;
        }
        const std::vector<Shape*> doomed = selection;
        ClearSelection();
        // Free shapes and arrows go together, however many.
        std::unordered_set<Shape*> freeShapes;
        std::unordered_set<Arrow*> joins;
        for (Shape* o : doomed) {
            if (!o || o->destroyed)
                continue;
            if (o->ObjName == kArrow) {
                joins.insert(static_cast<Arrow*>(o));
            } else if (o->ObjName != kCluster && !o->IsClustered) {
                freeShapes.insert(o);
                joins.insert(o->arrows.begin(), o->arrows.end());
            }
        }
        // Clusters and members one at a time: what one takes with it (a cluster its members,
        // a shape its arrows) is no longer waiting to be deleted when its turn would come.
        std::vector<Shape*> rest;
        std::unordered_set<const Shape*> waiting;
        for (Shape* o : doomed)
            if (o && !o->destroyed && !freeShapes.count(o) && o->ObjName != kArrow &&
                waiting.insert(o).second)
                rest.push_back(o);
        DeleteTogether(freeShapes, joins);
        for (Shape* o : rest) {
            if (!waiting.count(o))
                continue;
            auto leave = [&](const Shape* gone) {
                waiting.erase(gone);
                for (const Arrow* a : gone->arrows)
                    waiting.erase(a);
            };
            leave(o);
            if (o->ObjName == kCluster)
                for (const Shape* m : static_cast<const Cluster*>(o)->members)
                    if (m)
                        leave(m);
            DeleteObject(o);
        }
    });
}

void PlexaraCanvas::DeleteTogether(const std::unordered_set<Shape*>& freeShapes,
                                   const std::unordered_set<Arrow*>& joins) {
    for (Arrow* a : joins) {
        Forget(a);
        for (Shape* end : {a->tailShape, a->headShape}) {
            if (!end)
                continue;
            auto& list = end->arrows;
            list.erase(std::remove(list.begin(), list.end(), a), list.end());
        }
    }
    model.TakeOutArrows(joins);
    for (Arrow* a : joins) {
        a->tailShape = a->headShape = nullptr;
        a->destroyed = true;
        delete a;
    }
    for (Shape* s : freeShapes)
        Forget(s);
    model.TakeOutShapes(freeShapes);
    for (Shape* s : freeShapes) {
        s->destroyed = true;
        delete s;
    }
}

void PlexaraCanvas::DeleteObject(Shape* s) {
    if (!s || s->destroyed)
        return;
    // Nothing the canvas keeps may point at what goes, nor at what goes with it.
    Forget(s);
    if (s->ObjName == "CLUSTER") {
        DeleteCluster(static_cast<Cluster*>(s));
    } else if (s->ObjName == "ARROW") {
        Arrow* a = static_cast<Arrow*>(s);
        for (Shape* end : {a->tailShape, a->headShape}) {
            if (!end)
                continue;
            auto& list = end->arrows;
            list.erase(std::remove(list.begin(), list.end(), a), list.end());
        }
        DeleteArrow(a);
    } else if (s->IsClustered) {
        if (Cluster* c = s->cluster) {
            c->DeleteMember(s);
            ReorganiseCluster(c);
        }
    } else {
        model.TakeOut(s);
        s->destroyed = true;
        delete s;
    }
}

