// The model's lists and the few ways they change.

#include "model/Model.h"

#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <algorithm>

namespace {

// Removes the first occurrence only; an absent item leaves the list unchanged.
template <typename T>
void EraseOne(std::vector<T*>& list, const Shape* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

// One pass that keeps the order of the objects left; an empty set skips the scan.
template <typename T>
void EraseAll(std::vector<T*>& list, const std::unordered_set<T*>& gone) {
    if (!gone.empty())
        list.erase(std::remove_if(list.begin(), list.end(), [&](T* o) { return gone.count(o) > 0; }),
                   list.end());
}

// Rotating moves the item to the end, which counts as the front, and keeps everyone else's order.
template <typename T>
void ToFront(std::vector<T*>& list, const Shape* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        std::rotate(it, it + 1, list.end());
}

}  // namespace

Model::~Model() {
    DeleteAll();
}

void Model::AddShape(Shape* s) {
    if (s)
        shapes.push_back(s);
}

void Model::AddCluster(Cluster* c) {
    if (c)
        clusters.push_back(c);
}

void Model::AddArrow(Arrow* a) {
    if (a)
        arrows.push_back(a);
}

// The list is chosen by ObjName, and anything that is neither an arrow nor a cluster is looked for
// among the shapes. The object is only taken out, not deleted.
void Model::TakeOut(Shape* s) {
    if (!s)
        return;
    if (s->ObjName == wxS("ARROW"))
        EraseOne(arrows, s);
    else if (s->ObjName == wxS("CLUSTER"))
        EraseOne(clusters, s);
    else
        EraseOne(shapes, s);
}

void Model::TakeOutShapes(const std::unordered_set<Shape*>& gone) {
    EraseAll(shapes, gone);
}

void Model::TakeOutArrows(const std::unordered_set<Arrow*>& gone) {
    EraseAll(arrows, gone);
}

void Model::BringToFront(Shape* s) {
    if (!s)
        return;
    if (s->ObjName == wxS("CLUSTER"))
        ToFront(clusters, s);
    else
        ToFront(shapes, s);
}

// In both shapes and clusters, chosen objects move to the end in their existing order; arrows are
// left as they are.
void Model::BringToFront(const std::function<bool(const Shape*)>& chosen) {
    auto chosenLast = [&](auto& list) {
        std::stable_partition(list.begin(), list.end(), [&](const Shape* s) { return !chosen(s); });
    };
    chosenLast(shapes);
    chosenLast(clusters);
}

void Model::DeleteAll() {
    // Arrows first: each lets go of its ends as it goes, so that no shape deleted after keeps
    // an arrow, and no arrow is left pointing at a shape gone.
    const std::vector<Arrow*> goneArrows = std::move(arrows);
    // A moved-from vector is only valid with unspecified contents, so it is cleared before it is
    // used again.
    arrows.clear();
    for (Arrow* a : goneArrows) {
        a->destroyed = true;
        delete a;
    }
    const std::vector<Shape*> goneShapes = std::move(shapes);
    shapes.clear();
    for (Shape* s : goneShapes)
        delete s;
    const std::vector<Cluster*> goneClusters = std::move(clusters);
    clusters.clear();
    for (Cluster* c : goneClusters)
        delete c;
}

// Deletes this model's own objects first, then takes over the other's. The other is left empty, so
// its destructor deletes nothing it handed over.
void Model::TakeContentsOf(Model& other) {
    DeleteAll();
    shapes = std::move(other.shapes);
    clusters = std::move(other.clusters);
    arrows = std::move(other.arrows);
    other.shapes.clear();
    other.clusters.clear();
    other.arrows.clear();
    lastNumber = other.lastNumber;
    solidFill = other.solidFill;
    defaults.clusterShape = other.defaults.clusterShape;
}

// Capacity is asked for on top of the current sizes, not as totals.
void Model::Reserve(size_t moreShapes, size_t moreClusters, size_t moreArrows) {
    shapes.reserve(shapes.size() + moreShapes);
    clusters.reserve(clusters.size() + moreClusters);
    arrows.reserve(arrows.size() + moreArrows);
}
