// Undo and redo by whole-model snapshots, the clipboard shared by every open model, and deleting.

#include "canvas/PlexaraCanvas.h"

#include "frame/CommandIds.h"
#include "frame/PlexaraFrame.h"
#include "shapes/Arrow.h"
#include "shapes/Cluster.h"
#include "shapes/Hex.h"
#include "shapes/Shape.h"

#include <wx/module.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace {

// ---------------------------------------------------------------------------------------------
// Clipboard

std::vector<Shape*>& ClipboardList() {
    static std::vector<Shape*> list;
    return list;
}

void ClearClipboard() {
    for (Shape* s : ClipboardList())
        delete s;
    ClipboardList().clear();
}

// Empties the clipboard while the toolkit still runs, as its objects hold fonts.
class ClipboardModule : public wxModule {
public:
    bool OnInit() override { return true; }
    void OnExit() override { ClearClipboard(); }

private:
    wxDECLARE_DYNAMIC_CLASS(ClipboardModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(ClipboardModule, wxModule);

// A copy of any object but an arrow; a cluster comes with copies of its members.
Shape* CopyObject(const Shape* s) {
    if (s->ObjName == "CLUSTER")
        return new Cluster(*static_cast<const Cluster*>(s));
    return s->Clone();
}

void EraseFrom(std::vector<Shape*>& list, const Shape* s) {
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

// ---------------------------------------------------------------------------------------------
// Model keys: what a model file stores, in a form that compares cheaply. Selection (flags and
// pen width) and the order of the lists are left out: they are not part of what was made.

const wxString kRectangle(wxS("RECTANGLE")), kHex(wxS("HEX")), kFlatHex(wxS("FLATHEX")),
    kCircle(wxS("CIRCLE")), kTitle(wxS("TITLE")), kCluster(wxS("CLUSTER"));

class KeyWriter {
public:
    explicit KeyWriter(std::string& buffer) : out(buffer) {}

    void Int(std::int64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void Text(const wxString& s) {
        Int(static_cast<std::int64_t>(s.length()));
        out.append(reinterpret_cast<const char*>(s.wx_str()),
                   s.length() * sizeof(wxStringCharType));
    }
    void Bytes(const std::string& s) {
        Int(static_cast<std::int64_t>(s.size()));
        out += s;
    }
    void Colour(const wxColour& c) { Int(c.IsOk() ? static_cast<std::int64_t>(c.GetRGBA()) : -1); }

private:
    std::string& out;
};

void WriteXml(KeyWriter& w, const wxXmlNode* node) {
    w.Text(node->GetName());
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
        w.Text(a->GetName());
        w.Text(a->GetValue());
    }
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        WriteXml(w, child);
    w.Int(-2);
}

// Writes the keys of a set of objects: each is written into `scratch`, then they are copied
// into `out` sorted, so that two lists holding the same objects in any order write the same.
class SetWriter {
public:
    explicit SetWriter(std::string& result) : out(result) {}

    template <typename T>
    void Objects(const std::vector<T*>& objects, bool withMembers) {
        Begin(objects.size());
        for (const T* o : objects)
            if (o)
                Add([&](KeyWriter& w) { WriteObject(w, o, withMembers); });
        End();
    }
    void Arrows(const std::vector<Arrow*>& arrows) {
        Begin(arrows.size());
        for (const Arrow* a : arrows)
            if (a)
                Add([&](KeyWriter& w) { WriteArrow(w, a); });
        End();
    }

private:
    struct Span {
        size_t begin, size;
    };
    std::string& out;
    std::string scratch;
    std::vector<Span> spans;

    void Begin(size_t count) {
        scratch.clear();
        scratch.reserve(count * 160);
        spans.clear();
        spans.reserve(count);
    }
    template <typename F>
    void Add(F write) {
        KeyWriter w(scratch);
        const size_t begin = scratch.size();
        write(w);
        spans.push_back({begin, scratch.size() - begin});
    }
    void End() {
        const char* base = scratch.data();
        std::sort(spans.begin(), spans.end(), [base](const Span& a, const Span& b) {
            const int c = std::memcmp(base + a.begin, base + b.begin, std::min(a.size, b.size));
            return c != 0 ? c < 0 : a.size < b.size;
        });
        KeyWriter w(out);
        w.Int(static_cast<std::int64_t>(spans.size()));
        out.reserve(out.size() + scratch.size() + spans.size() * sizeof(std::int64_t));
        for (const Span& s : spans) {
            w.Int(static_cast<std::int64_t>(s.size));
            out.append(base + s.begin, s.size);
        }
    }

    static void WriteObject(KeyWriter& w, const Shape* s, bool withMembers);
    static void WriteArrow(KeyWriter& w, const Arrow* a);
};

void SetWriter::WriteObject(KeyWriter& w, const Shape* s, bool withMembers) {
    const wxString& kind = s->ObjName;
    const bool hex = kind == kHex || kind == kFlatHex;
    const bool cluster = kind == kCluster;
    const bool title = kind == kTitle;
    if (!hex && !cluster && !title && kind != kRectangle && kind != kCircle) {
        // Any other kind is told apart by what it writes to a model file.
        w.Int(-4);
        wxXmlNode node(wxXML_ELEMENT_NODE, "Shape");
        s->Save(&node);
        WriteXml(w, &node);
        return;
    }
    // The number first: it tells most objects apart at once when the keys are sorted.
    w.Int(-5);
    w.Int(s->number);
    w.Text(kind);
    w.Int(s->style);
    w.Int(s->rect.x);
    w.Int(s->rect.y);
    // A title's box is measured again from its text at every drawing.
    if (!title) {
        w.Int(s->rect.width);
        w.Int(s->rect.height);
    }
    w.Text(s->text);
    w.Text(s->note);
    w.Colour(s->penColor);
    w.Colour(s->fillColor);
    w.Colour(s->textColor);
    w.Int(s->IsClustered);
    w.Int(s->IsVisible);
    w.Text(s->fileName);
    w.Text(s->URL);
    w.Int(s->fontsize);
    w.Int(s->numberfontsize);
    if (hex) {
        const Hex* h = static_cast<const Hex*>(s);
        w.Int(static_cast<std::int64_t>(h->vertices.size()));
        for (const wxPoint& v : h->vertices) {
            w.Int(v.x);
            w.Int(v.y);
        }
    }
    if (cluster) {
        const Cluster* c = static_cast<const Cluster*>(s);
        w.Int(c->IsExpanded);
        if (withMembers) {
            std::string members;
            SetWriter(members).Objects(c->members, true);
            w.Bytes(members);
        }
    }
}

void SetWriter::WriteArrow(KeyWriter& w, const Arrow* a) {
    w.Int(a->style);
    w.Text(a->text);
    for (const Shape* end : {a->tailShape, a->headShape}) {
        if (end)
            WriteObject(w, end, false);
        else
            w.Int(-1);
    }
}

std::string ModelKeyOf(const std::vector<Shape*>& shapes, const std::vector<Cluster*>& clusters,
                       const std::vector<Arrow*>& arrows) {
    std::string key;
    SetWriter set(key);
    set.Objects(clusters, true);
    set.Objects(shapes, true);
    set.Arrows(arrows);
    return key;
}

void Deselected(Shape* s) {
    s->selected = false;
    s->penWidth = 1;
    // No pop-up shows a restored object's note.
    s->noteShown = false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Snapshots

PlexaraCanvas::ModelSnapshot::ModelSnapshot(ModelSnapshot&& other) noexcept
    : shapes(std::move(other.shapes)),
      clusters(std::move(other.clusters)),
      arrows(std::move(other.arrows)),
      key(std::move(other.key)),
      solidColor(other.solidColor) {
    other.shapes.clear();
    other.clusters.clear();
    other.arrows.clear();
}

PlexaraCanvas::ModelSnapshot& PlexaraCanvas::ModelSnapshot::operator=(
    ModelSnapshot&& other) noexcept {
    if (this != &other) {
        Free();
        shapes = std::move(other.shapes);
        clusters = std::move(other.clusters);
        arrows = std::move(other.arrows);
        key = std::move(other.key);
        solidColor = other.solidColor;
        other.shapes.clear();
        other.clusters.clear();
        other.arrows.clear();
    }
    return *this;
}

PlexaraCanvas::ModelSnapshot::~ModelSnapshot() {
    Free();
}

void PlexaraCanvas::ModelSnapshot::Free() {
    // Arrows go first, let go by their ends, so that no shape deletes them a second time.
    for (Arrow* a : arrows) {
        if (!a)
            continue;
        for (Shape* end : {a->tailShape, a->headShape}) {
            if (!end)
                continue;
            auto& list = end->arrows;
            list.erase(std::remove(list.begin(), list.end(), a), list.end());
        }
        a->tailShape = a->headShape = nullptr;
        a->destroyed = true;
        delete a;
    }
    arrows.clear();
    for (Cluster* c : clusters) {
        if (c) {
            c->destroyed = true;
            delete c;
        }
    }
    clusters.clear();
    for (Shape* s : shapes) {
        if (s) {
            s->destroyed = true;
            delete s;
        }
    }
    shapes.clear();
}

PlexaraCanvas::ModelSnapshot PlexaraCanvas::CloneObjects(const std::vector<Shape*>& shapes,
                                                         const std::vector<Cluster*>& clusters,
                                                         const std::vector<Arrow*>& arrows) {
    ModelSnapshot copy;
    // Where each original went, to join the arrow copies to the copies of their ends.
    std::unordered_map<const Shape*, Shape*> copies;
    const bool joins = !arrows.empty();
    if (joins)
        copies.reserve(shapes.size() + clusters.size() * 8);
    copy.shapes.reserve(shapes.size());
    for (const Shape* s : shapes) {
        if (!s)
            continue;
        Shape* c = s->Clone();
        copy.shapes.push_back(c);
        if (joins)
            copies[s] = c;
    }
    copy.clusters.reserve(clusters.size());
    for (const Cluster* k : clusters) {
        if (!k)
            continue;
        Cluster* c = static_cast<Cluster*>(CopyObject(k));
        copy.clusters.push_back(c);
        if (!joins)
            continue;
        copies[k] = c;
        for (size_t i = 0; i < k->members.size() && i < c->members.size(); ++i)
            copies[k->members[i]] = c->members[i];
    }
    copy.arrows.reserve(arrows.size());
    for (const Arrow* a : arrows) {
        if (!a)
            continue;
        Arrow* c = new Arrow(*a);
        c->arrows.clear();
        auto find = [&](const Shape* end) -> Shape* {
            auto it = end ? copies.find(end) : copies.end();
            return it == copies.end() ? nullptr : it->second;
        };
        c->tailShape = find(a->tailShape);
        c->headShape = find(a->headShape);
        if (!c->tailShape || !c->headShape)
            c->dangling = true;
        for (Shape* end : {c->tailShape, c->headShape})
            if (end && std::find(end->arrows.begin(), end->arrows.end(), c) == end->arrows.end())
                end->arrows.push_back(c);
        copy.arrows.push_back(c);
    }
    return copy;
}

PlexaraCanvas::ModelSnapshot PlexaraCanvas::TakeModel() {
    // The pop-up shows an object that is about to leave the model.
    CloseNote();
    ModelSnapshot taken;
    taken.shapes = std::move(shapes);
    taken.clusters = std::move(clusters);
    taken.arrows = std::move(arrows);
    taken.solidColor = solidColor;
    shapes.clear();
    clusters.clear();
    arrows.clear();
    return taken;
}

void PlexaraCanvas::PutModel(ModelSnapshot&& snapshot) {
    shapes = std::move(snapshot.shapes);
    clusters = std::move(snapshot.clusters);
    arrows = std::move(snapshot.arrows);
    // The fill style is stored with the model, and the ribbon shows the shown model's.
    if (solidColor != snapshot.solidColor) {
        solidColor = snapshot.solidColor;
        if (frame && frame->SelectedCanvas() == this)
            frame->SetSolidColor(solidColor);
    }
    snapshot.shapes.clear();
    snapshot.clusters.clear();
    snapshot.arrows.clear();
    // A restored state has no selection: selection is not part of what is recorded.
    for (Shape* s : shapes) {
        if (!s)
            continue;
        s->canvas = this;
        Deselected(s);
    }
    for (Cluster* c : clusters) {
        if (!c)
            continue;
        c->canvas = this;
        Deselected(c);
        for (Shape* m : c->members) {
            m->canvas = this;
            m->cluster = c;
            Deselected(m);
        }
    }
    for (Arrow* a : arrows) {
        if (!a)
            continue;
        a->canvas = this;
        Deselected(a);
    }
}

std::string PlexaraCanvas::ModelKey() const {
    return ModelKeyOf(shapes, clusters, arrows) + (solidColor ? "\nsolid" : "\ngradient");
}

// ---------------------------------------------------------------------------------------------
// Undo and redo

void PlexaraCanvas::PushUndo() {
    // One edit made of several operations is one step back: the edit took its snapshot.
    if (editDepth > 0)
        return;
    // A shape whose text is being typed shows none meanwhile; what is recorded is its text as
    // it was.
    struct KeepEditedText {
        Shape* shape;
        wxString typedMeanwhile;
        KeepEditedText(Shape* s, const wxString& before) : shape(s) {
            if (shape) {
                typedMeanwhile = shape->text;
                shape->text = before;
            }
        }
        ~KeepEditedText() {
            if (shape)
                shape->text = typedMeanwhile;
        }
    } keep(editingText ? editedShape : nullptr, textBeforeEdit);
    std::string key = ModelKey();
    if (!undoQueue.empty() && undoQueue.back().key == key)
        return;
    ModelSnapshot snapshot = CloneObjects(shapes, clusters, arrows);
    snapshot.key = std::move(key);
    snapshot.solidColor = solidColor;
    if (undoQueue.size() >= undoDepth + 1)
        undoQueue.pop_front();
    undoQueue.push_back(std::move(snapshot));
    redoQueue.clear();
}

void PlexaraCanvas::Undo() {
    StepHistory(undoQueue, redoQueue);
}

void PlexaraCanvas::Redo() {
    StepHistory(redoQueue, undoQueue);
}

void PlexaraCanvas::StepHistory(std::deque<ModelSnapshot>& from, std::deque<ModelSnapshot>& to) {
    EndTextEdit();
    dragEdit.reset();
    keyMoveRun = false;
    const std::string now = ModelKey();
    // States the model is already in are no step at all.
    while (!from.empty() && from.back().key == now)
        from.pop_back();
    if (!from.empty()) {
        ClearSelection();
        current = nullptr;
        ModelSnapshot present = TakeModel();
        present.key = now;
        const bool undoing = &from == &undoQueue;
        if (to.empty() || to.back().key != now) {
            if (!undoing && to.size() >= undoDepth + 1)
                to.pop_front();
            to.push_back(std::move(present));
        }
        ModelSnapshot& target = from.back();
        ModelSnapshot restored = CloneObjects(target.shapes, target.clusters, target.arrows);
        restored.key = target.key;
        restored.solidColor = target.solidColor;
        if (!undoing) {
            // After a redo, as after an undo, the newest undo state is the model as it stands,
            // so that a click that changes nothing leaves the rest of the redo history alone.
            if (to.size() >= undoDepth + 1)
                to.pop_front();
            to.push_back(std::move(target));
            from.pop_back();
        }
        PutModel(std::move(restored));
        modified = true;
        ++revision;
        UpdateScrollArea();
    }
    ClearSelection();
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// Clipboard

const std::vector<Shape*>& PlexaraCanvas::Clipboard() {
    return ClipboardList();
}

void PlexaraCanvas::CopySelection() {
    ClearClipboard();
    for (const Shape* s : selection) {
        if (!s || s->ObjName == "ARROW")
            continue;
        Shape* copy = CopyObject(s);
        // The model copied from may close before the copy is pasted, and a copied member
        // belongs to no cluster: it is pasted as a free shape.
        copy->canvas = nullptr;
        if (copy->ObjName != "CLUSTER") {
            copy->IsClustered = false;
            copy->cluster = nullptr;
        }
        if (copy->ObjName == "CLUSTER")
            for (Shape* m : static_cast<Cluster*>(copy)->members)
                m->canvas = nullptr;
        ClipboardList().push_back(copy);
    }
}

void PlexaraCanvas::Paste() {
    if (ClipboardList().empty())
        return;
    wxRect pasted;
    Edit([&] {
        std::vector<Shape*> copies;
        for (const Shape* s : ClipboardList())
            if (s)
                copies.push_back(CopyObject(s));
        // The copies become the selection, and only they.
        ClearSelection();
        for (Shape* s : copies) {
            s->canvas = this;
            s->selected = false;
            s->penWidth = 1;
            const wxRect r = s->rect;
            // Each copy lands on the first free place, clear of its neighbours.
            const wxPoint p = FindFreeSpot(r, s);
            if (p != wxPoint(-1, -1))
                s->Move(wxPoint(p.x - r.x, p.y - r.y));
            const wxString& kind = s->ObjName;
            if (kind == "HEX" || kind == "FLATHEX" || kind == "CIRCLE" || kind == "RECTANGLE" ||
                kind == "TITLE") {
                s->number = ++lastNumber;
                shapes.push_back(s);
            } else if (kind == "CLUSTER") {
                Cluster* c = static_cast<Cluster*>(s);
                // The move above took the members along; they now belong to this model.
                for (Shape* m : c->members) {
                    m->IsClustered = true;
                    m->cluster = c;
                    m->canvas = this;
                    m->selected = false;
                    m->penWidth = 1;
                }
                clusters.push_back(c);
            } else {
                delete s;
                continue;
            }
            Select(s);
            pasted = pasted.IsEmpty() ? s->Footprint() : pasted.Union(s->Footprint());
        }
    });
    SetMode(ID_SELECTION);
    if (!pasted.IsEmpty())
        ScrollIntoView(pasted);
}

// ---------------------------------------------------------------------------------------------
// Deleting

void PlexaraCanvas::DeleteShape(Shape* s) {
    EndTextEdit();
    if (!s && selection.empty())
        return;
    Edit([&] {
        if (s) {
            DeleteObject(s);
            return;
        }
        // Deleting one object can take others of the selection with it (a cluster its members,
        // a shape its arrows): each is deleted only while the model still holds it.
        const std::vector<Shape*> doomed = selection;
        for (Shape* o : doomed)
            if (HoldsObject(o))
                DeleteObject(o);
        ClearSelection();
    });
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
        EraseFrom(shapes, s);
        s->destroyed = true;
        delete s;
    }
}
