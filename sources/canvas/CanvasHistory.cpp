// Undo and redo: the model frozen before every edit into the states of its history, and brought
// back to them.

#include "canvas/PlexaraCanvas.h"

#include "canvas/NoteFrame.h"
#include "canvas/CanvasHost.h"
#include "model/Cluster.h"
#include "model/Shape.h"

// ---------------------------------------------------------------------------------------------
// Snapshots

PlexaraCanvas::ModelSnapshot PlexaraCanvas::Freeze() {
    // Right after a step through the history the model is the state restored, until an edit
    // changes it.
    if (restoredRevision == revision &&
        ModelRecorder::HoldsSameObjects(model, recorder.LastFrozen()))
        return recorder.LastFrozen();
    ModelSnapshot now = recorder.Freeze(model, changeMarks);
    if (changeMarks.Known())
        changeMarks.Start();
    return now;
}

void PlexaraCanvas::Restore(const ModelSnapshot& target, const ModelSnapshot& present) {
    // The pop-up may show an object about to go.
    CloseNote();
    const std::vector<Shape*> comeBack =
        recorder.Restore(model, target, present);
    // The fill style is stored with the model, and the ribbon shows the shown model's.
    if (model.SolidFill() != target.solidColor) {
        model.SetSolidFill(target.solidColor);
        if (frame && frame->SelectedCanvas() == this)
            frame->SetSolidColor(target.solidColor);
    }
    // What came back from frozen copies joins this model. A restored state has no selection:
    // selection is not part of what is recorded, and it was emptied before.
    for (Shape* s : comeBack) {
        s->canvas = this;
        if (s->ObjName == "CLUSTER")
            for (Shape* m : static_cast<Cluster*>(s)->members) {
                m->canvas = this;
                m->cluster = static_cast<Cluster*>(s);
            }
    }
}

std::string PlexaraCanvas::ModelKey() const {
    return ModelKeyOf(Shapes(), Clusters(), Arrows()) + (model.SolidFill() ? "\nsolid" : "\ngradient");
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

void PlexaraCanvas::PushUndo() {
    // One edit made of several operations is one step back: the edit took its snapshot.
    if (editDepth > 0)
        return;
    // Called from outside the edit path, the model may have been changed by hand: every object
    // is compared.
    changeMarks.Lose();
    PushState(Freeze());
}

void PlexaraCanvas::PushState(const ModelSnapshot& now) {
    // From here until the next change the newest state is the model as it stands.
    pushedRevision = revision;
    if (!undoQueue.empty() && ModelRecorder::SameState(undoQueue.back(), now))
        return;
    while (undoQueue.size() >= undoDepth + 1)
        undoQueue.pop_front();
    undoQueue.push_back(now);
    redoQueue.clear();
}

void PlexaraCanvas::Undo() {
    StepHistory(undoQueue, redoQueue);
}

void PlexaraCanvas::Redo() {
    StepHistory(redoQueue, undoQueue);
}

void PlexaraCanvas::ForgetHistory() {
    undoQueue.clear();
    redoQueue.clear();
}

void PlexaraCanvas::StepHistory(std::deque<ModelSnapshot>& from, std::deque<ModelSnapshot>& to) {
    EndTextEdit();
    dragEdit.reset();
    keyMoveRun = false;
    changeMarks.Lose();
    const ModelSnapshot now = Freeze();
    // States the model is already in are no step at all.
    while (!from.empty() && ModelRecorder::SameState(from.back(), now))
        from.pop_back();
    if (!from.empty()) {
        ClearSelection();
        current = nullptr;
        placedShape = nullptr;
        const bool undoing = &from == &undoQueue;
        if (to.empty() || !ModelRecorder::SameState(to.back(), now)) {
            while (!undoing && to.size() >= undoDepth + 1)
                to.pop_front();
            to.push_back(now);
        }
        const ModelSnapshot target = from.back();
        if (!undoing) {
            // After a redo, as after an undo, the newest undo state is the model as it stands,
            // so that a click that changes nothing leaves the rest of the redo history alone.
            while (to.size() >= undoDepth + 1)
                to.pop_front();
            to.push_back(target);
            from.pop_back();
        }
        Restore(target, now);
        FinishChange(Finish::Edited);
        restoredRevision = pushedRevision = revision;
        UpdateScrollArea();
    }
    ClearSelection();
    Refresh();
}
