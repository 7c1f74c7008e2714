#pragma once
// One model: its free shapes, its clusters (each owning its members) and its arrows, the last
// number given to a shape, its fill style and what its new objects start with. The model owns its
// objects; the lists change only through the functions below (and the history, which brings whole
// states back). It knows nothing of windows: the view that shows it draws it and says when a
// change begins and ends.

#include "model/Defaults.h"

#include <wx/colour.h>

#include <functional>
#include <unordered_set>
#include <vector>

class Arrow;
class Cluster;
class ModelRecorder;
class Shape;

// The model's lists as the history and the file writer read them.
struct ModelLists {
    const std::vector<Shape*>& shapes;
    const std::vector<Cluster*>& clusters;
    const std::vector<Arrow*>& arrows;
};

class Model {
public:
    Model() = default;
    // Deletes every object.
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // ---- Reading ----
    // In drawing order, the last drawn last. Entries are never null.
    const std::vector<Shape*>& Shapes() const { return shapes; }
    const std::vector<Cluster*>& Clusters() const { return clusters; }
    const std::vector<Arrow*>& Arrows() const { return arrows; }
    ModelLists Lists() const { return {shapes, clusters, arrows}; }
    bool Empty() const { return shapes.empty() && clusters.empty() && arrows.empty(); }
    // The free shapes, clusters and arrows held, members not counted.
    size_t ObjectCount() const { return shapes.size() + clusters.size() + arrows.size(); }
    // The number the last numbered shape took; the next one takes the one after.
    int LastNumber() const { return lastNumber; }
    // Shapes filled with their colour, outlined in black, instead of a gradient.
    bool SolidFill() const { return solidFill; }
    const ModelDefaults& NewObjects() const { return defaults; }

    // ---- Changing ----
    // The model takes each object given; it is drawn in front of those of its kind.
    void AddShape(Shape* s);
    void AddCluster(Cluster* c);
    void AddArrow(Arrow* a);
    // Takes objects out of the model without deleting them: the caller owns them again (a free
    // shape becoming a member, objects about to be deleted). Objects not in the model are
    // passed over.
    void TakeOut(Shape* s);
    void TakeOutShapes(const std::unordered_set<Shape*>& gone);
    void TakeOutArrows(const std::unordered_set<Arrow*>& gone);
    // Draws a free shape or a cluster in front of the others of its kind.
    void BringToFront(Shape* s);
    // Draws the free shapes and the clusters `chosen` picks in front of the others of their
    // kind, each list keeping its order otherwise.
    void BringToFront(const std::function<bool(const Shape*)>& chosen);
    // Deletes every object; numbers, fill style and defaults stay.
    void DeleteAll();
    // The next number for a new shape.
    int TakeNumber() { return ++lastNumber; }
    void SetLastNumber(int n) { lastNumber = n; }
    void SetSolidFill(bool solid) { solidFill = solid; }
    void SetNewObjects(const ModelDefaults& d) { defaults = d; }
    void SetClusterShape(int shape) { defaults.clusterShape = shape; }
    // Takes every object of `other`, its last number, fill style and cluster outline, in place
    // of this model's objects (which must be none); `other` is left empty.
    void TakeContentsOf(Model& other);
    // Room for this many more objects of each kind, for readers adding many.
    void Reserve(size_t moreShapes, size_t moreClusters, size_t moreArrows);

private:
    // Undo and redo put whole lists back at once.
    friend class ModelRecorder;

    std::vector<Shape*> shapes;
    std::vector<Cluster*> clusters;
    std::vector<Arrow*> arrows;
    int lastNumber = 0;
    bool solidFill = false;
    ModelDefaults defaults;
};
