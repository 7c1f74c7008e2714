// The one way into the model: edits with their undo snapshot and modified mark, the selection
// kept in step with the objects' marks, and the check that the bookkeeping is sound.

#include "canvas/PlexaraCanvas.h"

#include "canvas/NoteFrame.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

const wxString kClusterKind(wxS("CLUSTER"));

}  // namespace

// ---------------------------------------------------------------------------------------------
// Edits

PlexaraCanvas::EditScope::EditScope(PlexaraCanvas& c, bool snapshot, Kind kind) : canvas(c) {
    const bool marked = kind != Kind::Whole;
    if (canvas.editDepth == 0) {
        canvas.editOnlyAdds = kind == Kind::Adding;
        canvas.editObjectsBefore = canvas.model.ObjectCount();
        canvas.editCancelled = false;
        canvas.editBefore = canvas.Freeze();
        if (snapshot)
            canvas.PushState(canvas.editBefore);
        // The model may now change in place: it is no longer known to be the state restored.
        canvas.restoredRevision = ~0ul;
        // The history now holds the model as it stands: from here the edit's marks tell it
        // what changed.
        if (marked)
            canvas.changeMarks.Start();
        canvas.keyMoveRun = false;
    }
    // An edit that does not say what it changes has the model compared whole.
    if (!marked)
        canvas.changeMarks.Lose();
    if (kind != Kind::Adding)
        canvas.editOnlyAdds = false;
    ++canvas.editDepth;
}

PlexaraCanvas::EditScope::~EditScope() {
    if (--canvas.editDepth > 0 || canvas.dying)
        return;
    PlexaraCanvas& c = canvas;
    if (c.editOnlyAdds && !c.editCancelled) {
        // An edit that only adds changed the model when it added anything. The objects it added
        // are recorded by the next freeze, which looks at every place where the lists changed:
        // its callers may still set up what it returned.
        c.editBefore = ModelSnapshot();
        if (c.model.ObjectCount() != c.editObjectsBefore) {
            c.FinishChange(Finish::Edited);
            c.UpdateScrollArea();
        }
        c.Refresh();
        return;
    }
    // After an edit that marked what it changed, the marks go on from the state frozen here
    // (a run of arrow-key moves); any other is compared whole here.
    const bool whole = !c.changeMarks.Known();
    const ModelSnapshot now = c.Freeze();
    const bool changed = !ModelRecorder::SameState(c.editBefore, now);
    if (c.editCancelled) {
        c.editCancelled = false;
        if (changed) {
            // Objects may go: nothing the canvas keeps points at them.
            if (c.editedShape)
                c.DropTextEdit();
            c.ClearSelection();
            c.current = nullptr;
            c.placedShape = nullptr;
            c.Restore(c.editBefore, now);
            c.changeMarks.Lose();
            c.UpdateScrollArea();
        }
        c.editBefore = ModelSnapshot();
        c.Refresh();
        return;
    }
    c.editBefore = ModelSnapshot();
    // From here the marks tell what changes (after a whole comparison too), so that the next
    // edit opens without comparing everything again. What the edit added or changed may still
    // be set up by its callers (the title of the group it returned): those objects stay marked.
    if (whole)
        c.changeMarks.Start();
    for (Shape* s : c.recorder.Renewed())
        c.changeMarks.Mark(s);
    if (changed) {
        c.FinishChange(Finish::Edited);
        c.UpdateScrollArea();
    }
    c.Refresh();
}

void PlexaraCanvas::EditScope::Cancel() {
    canvas.editCancelled = true;
}

void PlexaraCanvas::FinishChange(Finish how) {
    switch (how) {
        case Finish::Edited:
            modified = true;
            ++revision;
            break;
        case Finish::Opened:
            modified = false;
            ++revision;
            break;
        case Finish::Cleared: ++revision; break;
        case Finish::Recovered: modified = true; break;
        case Finish::Saved: modified = false; break;
    }
}

void PlexaraCanvas::MarkRecovered() {
    FinishChange(Finish::Recovered);
}

void PlexaraCanvas::SetModified(bool unsaved) {
    FinishChange(unsaved ? Finish::Recovered : Finish::Saved);
}

// ---------------------------------------------------------------------------------------------
// Selection and pointers

void PlexaraCanvas::ClearSelection() {
    selection.clear();
    selectedObjects.Clear();
}

void PlexaraCanvas::Forget(const Shape* s) {
    if (!s)
        return;
    auto forgetOne = [this](const Shape* o) {
        Unselect(o);
        if (current == o)
            current = nullptr;
        if (placedShape == o)
            placedShape = nullptr;
        if (notePopup && notePopup->shape == o)
            CloseNote();
        // The text typed into an object that goes, goes with it.
        if (editedShape == o)
            DropTextEdit();
    };
    forgetOne(s);
    for (const Arrow* a : s->arrows)
        forgetOne(a);
    if (s->ObjName == kClusterKind)
        for (const Shape* m : static_cast<const Cluster*>(s)->members) {
            forgetOne(m);
            if (m)
                for (const Arrow* a : m->arrows)
                    forgetOne(a);
        }
}

void PlexaraCanvas::SelectLast(Shape* s) {
    if (!s)
        return;
    // The operations on "the selected shape" take the last one.
    Unselect(s);
    Select(s);
}

bool PlexaraCanvas::HoldsObject(const Shape* o) const {
    if (!o)
        return false;
    auto in = [o](const auto& list) {
        return std::find(list.begin(), list.end(), o) != list.end();
    };
    if (o->ObjName == "ARROW")
        return in(Arrows());
    if (o->ObjName == "CLUSTER")
        return in(Clusters());
    if (!o->IsClustered)
        return in(Shapes());
    Cluster* const c = o->cluster;
    return c && std::find(Clusters().begin(), Clusters().end(), c) != Clusters().end() && in(c->members);
}

// ---------------------------------------------------------------------------------------------
// The check

wxString PlexaraCanvas::ModelFault() const {
    // Where each object lives: 0 free, 1 cluster, 2 member, 3 arrow.
    std::unordered_map<const Shape*, int> place;
    auto own = [&](const Shape* s, int where, const char* list) -> wxString {
        if (!s)
            return wxString::Format("a null entry in %s", list);
        if (!place.emplace(s, where).second)
            return wxString::Format("%s %s is held twice", s->ObjName, s->text);
        if (s->canvas != this)
            return wxString::Format("%s %s belongs to another canvas", s->ObjName, s->text);
        return wxString();
    };
    for (const Shape* s : Shapes()) {
        if (wxString f = own(s, 0, "shapes"); !f.empty())
            return f;
        if (s->IsClustered || s->cluster)
            return wxString::Format("free %s %s says it is clustered", s->ObjName, s->text);
        if (s->ObjName == "CLUSTER" || s->ObjName == "ARROW")
            return wxString::Format("a %s among the free shapes", s->ObjName);
    }
    for (const Cluster* c : Clusters()) {
        if (wxString f = own(c, 1, "clusters"); !f.empty())
            return f;
        if (c->ObjName != "CLUSTER")
            return "a " + c->ObjName + " among the clusters";
        if (c->IsClustered || c->cluster)
            return "cluster " + c->text + " says it is clustered";
        if (c->rect.width <= 0 || c->rect.height <= 0)
            return "cluster " + c->text + " has an empty frame";
        for (const Shape* m : c->members) {
            if (wxString f = own(m, 2, "members"); !f.empty())
                return f;
            if (!m->IsClustered || m->cluster != c)
                return wxString::Format("member %s %s does not point to its cluster", m->ObjName,
                                        m->text);
            if (m->ObjName == "CLUSTER" || m->ObjName == "ARROW")
                return "a " + m->ObjName + " inside cluster " + c->text;
            if (m->IsVisible != c->IsExpanded)
                return wxString::Format("member %s %s is %s in a%s cluster", m->ObjName, m->text,
                                        m->IsVisible ? "shown" : "hidden",
                                        c->IsExpanded ? "n expanded" : " collapsed");
        }
    }
    for (const Arrow* a : Arrows()) {
        if (wxString f = own(a, 3, "arrows"); !f.empty())
            return f;
        for (const Shape* end : {a->tailShape, a->headShape}) {
            if (!end)
                continue;
            auto it = place.find(end);
            if (it == place.end() || it->second == 3)
                return "arrow " + a->text + " joins an object that is not in the model";
            if (std::count(end->arrows.begin(), end->arrows.end(), a) != 1)
                return "arrow " + a->text + " is not listed once by its end";
        }
    }
    // Every arrow an object lists is one of the model's, joined to that object.
    for (const auto& [s, where] : place) {
        if (where == 3)
            continue;
        for (const Arrow* a : s->arrows) {
            auto it = place.find(a);
            if (it == place.end() || it->second != 3)
                return s->ObjName + " " + s->text + " lists an arrow that is not in the model";
            if (a->tailShape != s && a->headShape != s)
                return s->ObjName + " " + s->text + " lists an arrow that does not join it";
        }
    }
    std::unordered_set<const Shape*> chosen;
    for (const Shape* s : selection) {
        if (!s || !place.count(s))
            return "the selection holds an object that is not in the model";
        if (!chosen.insert(s).second)
            return s->ObjName + " " + s->text + " is selected twice";
    }
    if (chosen.size() != selectedObjects.Size())
        return "the set of selected objects and the selection disagree";
    for (const Shape* s : chosen)
        if (!selectedObjects.Contains(s))
            return "the set of selected objects and the selection disagree";
    if (current && !place.count(current))
        return "the pressed object is not in the model";
    if (editedShape && !place.count(editedShape))
        return "the object being typed into is not in the model";
    if (editedShape && !editingText)
        return "an object is being typed into without the text editor";
    if (editingText != (textCtrl != nullptr))
        return "the text editor and the editing mark disagree";
    if (notePopup && !place.count(notePopup->shape))
        return "the note pop-up shows an object that is not in the model";
    return wxString();
}
