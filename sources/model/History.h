#pragma once
// The states of a model the undo history keeps, how they are taken and how a model is brought
// back to one of them. An object keeps a frozen copy of itself as last recorded (Shape::recorded);
// a state is made of those copies, and objects that did not change share theirs between states.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Model.h"

class Arrow;
class Cluster;
class Shape;

// A whole model as it was: frozen copies of the free shapes, of the clusters with their
// members and of the arrows, joined to the frozen copies of their ends. Objects that did not
// change are shared between states, in runs of up to 256, so a state costs little more than
// what changed.
struct ModelSnapshot {
    struct Item {
        std::shared_ptr<const Shape> frozen;
        std::uint64_t hash = 0;
    };
    struct Run {
        std::vector<Item> items;
        std::uint64_t hash = 0;  // the sum of the items' hashes
    };
    using Runs = std::vector<std::shared_ptr<const Run>>;
    Runs shapes, clusters, arrows;
    // The sum of every object's hash: equal for equal models, whatever the lists' order.
    std::uint64_t hash = 0;
    bool solidColor = false;  // the model's fill style
};

// What changed in the model since it was last frozen. While the changes are known, freezing
// looks only at the objects marked and at the places where the lists changed; unknown changes
// are found by comparing every object with its frozen copy.
class ChangeMarks {
public:
    bool Known() const { return known; }
    // From now on every change is marked.
    void Start() {
        known = true;
        objects.clear();
    }
    // Something changed that was not marked: the next freeze compares everything.
    void Lose() {
        known = false;
        objects.clear();
    }
    // `s` changed in place (a member marks its cluster, whose frozen copy holds it). Objects
    // added or removed need no mark: the lists show them.
    void Mark(Shape* s);
    const std::vector<Shape*>& Objects() const { return objects; }

private:
    bool known = false;
    std::vector<Shape*> objects;
};

// Takes the states of one model and brings it back to them.
class ModelRecorder {
public:
    // The model as it stands, frozen: objects unchanged since they were last recorded keep their
    // frozen copies, and runs unchanged since the last state frozen are shared with it. With the
    // changes known, only what they touch is looked at.
    ModelSnapshot Freeze(const Model& model, const ChangeMarks& marks);
    // Makes the model hold the state `target`: objects recorded in both stay as they are, the
    // others go (deleted) or come back from their frozen copies. `present` is the model frozen.
    // The objects that came back, with no canvas yet and no selection.
    std::vector<Shape*> Restore(Model& model, const ModelSnapshot& target,
                                const ModelSnapshot& present);
    // Whether the model holds exactly the objects recorded as the state's, in its order.
    static bool HoldsSameObjects(const Model& model, const ModelSnapshot& state);
    // Whether the two states hold the same model (the lists' order left out).
    static bool SameState(const ModelSnapshot& a, const ModelSnapshot& b);
    // The last state frozen or restored.
    const ModelSnapshot& LastFrozen() const { return lastFrozen; }
    // The free shapes, clusters and arrows whose records the last freeze made anew: what was
    // added or changed since the state frozen before it. Empty after a restore.
    const std::vector<Shape*>& Renewed() const { return renewed; }

    // When set, every freeze by change marks is compared with a full one, and a difference (an
    // object changed without its mark) is reported here. The tests set it.
    static std::function<void(const std::string& fault)> checkMarks;

private:
    ModelSnapshot lastFrozen;  // the last state frozen or restored: runs to share
    // The lists as `lastFrozen` holds them, null entries left out; valid when `listsKnown`.
    std::vector<Shape*> lastShapes;
    std::vector<Cluster*> lastClusters;
    std::vector<Arrow*> lastArrows;
    bool listsKnown = false;
    std::vector<Shape*> renewed;

    ModelSnapshot FreezeAll(const ModelLists& lists, bool solidColor);
    ModelSnapshot FreezeMarked(const ModelLists& lists, bool solidColor, const ChangeMarks& marks);
    void RememberLists(const ModelLists& lists);
    // What a full comparison finds different from `marked`, empty when nothing.
    static std::string CheckAgainstFull(const ModelLists& lists, const ModelSnapshot& marked);
};

// A copy of any object but an arrow; a cluster comes with copies of its members.
Shape* CopyObject(const Shape* s);
