// Undo and redo by states of the whole model that share what did not change, the clipboard
// shared by every open model, and deleting.

#include "canvas/PlexaraCanvas.h"

#include "commands/CommandIds.h"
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
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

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
    kCircle(wxS("CIRCLE")), kTitle(wxS("TITLE")), kCluster(wxS("CLUSTER")), kArrow(wxS("ARROW"));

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

public:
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
    // What the properties dialog changes on an arrow is part of the model like its text.
    w.Text(a->note);
    w.Colour(a->fillColor);
    w.Colour(a->textColor);
    w.Text(a->fileName);
    w.Text(a->URL);
    w.Int(a->fontsize);
    w.Int(a->numberfontsize);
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

}  // namespace

// ---------------------------------------------------------------------------------------------
// Frozen objects

namespace {

using Item = PlexaraCanvas::ModelSnapshot::Item;
using Run = PlexaraCanvas::ModelSnapshot::Run;
using Runs = PlexaraCanvas::ModelSnapshot::Runs;

// Objects per run: small enough that one change copies little, large enough that a state of a
// big model is a short list.
const size_t kRunLength = 256;

std::uint64_t HashOf(const std::string& key) {
    return std::hash<std::string>{}(key);
}

std::string ObjectKey(const Shape* s) {
    std::string key;
    KeyWriter w(key);
    SetWriter::WriteObject(w, s, true);
    return key;
}

std::string ArrowKey(const Arrow* a) {
    std::string key;
    KeyWriter w(key);
    SetWriter::WriteArrow(w, a);
    return key;
}

bool SameColour(const wxColour& a, const wxColour& b) {
    // A copy shares its original's data until one of them is given another colour.
    if (a.GetRefData() == b.GetRefData())
        return true;
    if (a.IsOk() != b.IsOk())
        return false;
    return !a.IsOk() || a.GetRGBA() == b.GetRGBA();
}

// Whether `live` still stores all that `frozen` recorded of it, a cluster's members included.
// It may say no where the model keys agree (a title's measured box), never the other way.
bool SameStored(const Shape& live, const Shape& frozen) {
    if (live.number != frozen.number || live.style != frozen.style ||
        live.rect.x != frozen.rect.x || live.rect.y != frozen.rect.y ||
        live.fontsize != frozen.fontsize || live.numberfontsize != frozen.numberfontsize ||
        live.IsClustered != frozen.IsClustered || live.IsVisible != frozen.IsVisible)
        return false;
    const wxString& kind = live.ObjName;
    if (kind != frozen.ObjName)
        return false;
    // A title's box is measured again from its text at every drawing.
    if (kind != kTitle &&
        (live.rect.width != frozen.rect.width || live.rect.height != frozen.rect.height))
        return false;
    if (live.text != frozen.text || live.note != frozen.note || live.fileName != frozen.fileName ||
        live.URL != frozen.URL)
        return false;
    if (!SameColour(live.penColor, frozen.penColor) ||
        !SameColour(live.fillColor, frozen.fillColor) ||
        !SameColour(live.textColor, frozen.textColor))
        return false;
    if (kind == kHex || kind == kFlatHex)
        return static_cast<const Hex&>(live).vertices == static_cast<const Hex&>(frozen).vertices;
    if (kind == kCluster) {
        const Cluster& a = static_cast<const Cluster&>(live);
        const Cluster& b = static_cast<const Cluster&>(frozen);
        if (a.IsExpanded != b.IsExpanded || !a.SameShrink(b) ||
            a.members.size() != b.members.size())
            return false;
        for (size_t i = 0; i < a.members.size(); ++i)
            if (!a.members[i] || !b.members[i] || !SameStored(*a.members[i], *b.members[i]))
                return false;
        return true;
    }
    if (kind == kRectangle || kind == kCircle || kind == kTitle)
        return true;
    // Any other kind (lines) is compared by what it writes to a model file.
    return ObjectKey(&live) == ObjectKey(&frozen);
}

// A frozen copy belongs to no window and shows no selection.
void Unattached(Shape* s) {
    s->canvas = nullptr;
    s->selected = false;
    s->penWidth = 1;
    s->noteShown = false;
}

// Points each member's record at its frozen copy inside the cluster's.
void RecordMembers(Cluster* c) {
    const auto& frozen = c->recorded.frozen;
    const Cluster* copy = static_cast<const Cluster*>(frozen.get());
    for (size_t i = 0; i < c->members.size() && i < copy->members.size(); ++i) {
        Shape* m = c->members[i];
        if (m && m->recorded.frozen.get() != copy->members[i]) {
            m->recorded.frozen = std::shared_ptr<const Shape>(frozen, copy->members[i]);
            m->recorded.hash = 0;
        }
    }
}

// Brings the record of a free shape or a cluster up to date.
void RecordObject(Shape* s) {
    const Shape* frozen = s->recorded.frozen.get();
    const bool cluster = s->ObjName == kCluster;
    if (!frozen || !SameStored(*s, *frozen)) {
        Shape* copy = CopyObject(s);
        Unattached(copy);
        if (cluster)
            for (Shape* m : static_cast<Cluster*>(copy)->members)
                Unattached(m);
        s->recorded.frozen.reset(copy);
        s->recorded.hash = HashOf(ObjectKey(s));
    }
    if (cluster)
        RecordMembers(static_cast<Cluster*>(s));
}

// Brings an arrow's record up to date; its ends are recorded first.
void RecordArrow(Arrow* a) {
    const Shape* tail = a->tailShape ? a->tailShape->recorded.frozen.get() : nullptr;
    const Shape* head = a->headShape ? a->headShape->recorded.frozen.get() : nullptr;
    const Arrow* frozen = static_cast<const Arrow*>(a->recorded.frozen.get());
    if (frozen && frozen->tailShape == tail && frozen->headShape == head &&
        frozen->style == a->style && frozen->text == a->text && frozen->note == a->note &&
        frozen->fillColor == a->fillColor && frozen->textColor == a->textColor &&
        frozen->fileName == a->fileName && frozen->URL == a->URL &&
        frozen->fontsize == a->fontsize && frozen->numberfontsize == a->numberfontsize)
        return;
    Arrow* copy = new Arrow(*a);
    copy->arrows.clear();
    Unattached(copy);
    copy->tailShape = const_cast<Shape*>(tail);
    copy->headShape = const_cast<Shape*>(head);
    copy->dangling = !tail || !head;
    // The frozen arrow keeps the frozen copies of its ends, which know nothing of it.
    std::shared_ptr<const Shape> keepTail, keepHead;
    if (tail)
        keepTail = a->tailShape->recorded.frozen;
    if (head)
        keepHead = a->headShape->recorded.frozen;
    a->recorded.frozen = std::shared_ptr<const Shape>(copy, [keepTail, keepHead](const Shape* p) {
        Arrow* arrow = const_cast<Arrow*>(static_cast<const Arrow*>(p));
        arrow->tailShape = arrow->headShape = nullptr;
        delete arrow;
    });
    a->recorded.hash = HashOf(ArrowKey(a));
}

// The runs of a list of recorded objects; runs equal to the base's at the same place are
// shared with it.
template <typename T>
Runs FreezeRuns(const std::vector<T*>& list, const Runs& base) {
    std::vector<const T*> live;
    live.reserve(list.size());
    for (const T* o : list)
        if (o)
            live.push_back(o);
    Runs runs;
    runs.reserve(live.size() / kRunLength + 1);
    for (size_t begin = 0, index = 0; begin < live.size(); begin += kRunLength, ++index) {
        const size_t end = std::min(live.size(), begin + kRunLength);
        if (index < base.size()) {
            const Run& old = *base[index];
            bool same = old.items.size() == end - begin;
            for (size_t i = begin; same && i < end; ++i)
                same = old.items[i - begin].frozen.get() == live[i]->recorded.frozen.get();
            if (same) {
                runs.push_back(base[index]);
                continue;
            }
        }
        auto run = std::make_shared<Run>();
        run->items.reserve(end - begin);
        for (size_t i = begin; i < end; ++i) {
            run->items.push_back({live[i]->recorded.frozen, live[i]->recorded.hash});
            run->hash += live[i]->recorded.hash;
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

std::uint64_t HashOf(const Runs& runs) {
    std::uint64_t sum = 0;
    for (const auto& run : runs)
        sum += run->hash;
    return sum;
}

template <typename T>
std::vector<T*> Flatten(const Runs& runs) {
    std::vector<T*> objects;
    for (const auto& run : runs)
        for (const Item& item : run->items)
            objects.push_back(const_cast<T*>(static_cast<const T*>(item.frozen.get())));
    return objects;
}

std::string KeyOf(const PlexaraCanvas::ModelSnapshot& s) {
    return ModelKeyOf(Flatten<Shape>(s.shapes), Flatten<Cluster>(s.clusters),
                      Flatten<Arrow>(s.arrows));
}

// Which live objects of a list a state keeps, in the state's order: `order` holds for each of
// the state's objects the live one recorded as it, or null where it must come back from its
// frozen copy; `gone` the live objects the state does not hold. Runs the state shares with
// the present are taken whole.
template <typename T>
void MatchRuns(const std::vector<T*>& list, const Runs& present, const Runs& target,
               std::vector<T*>& order, std::vector<const Item*>& items, std::vector<T*>& gone) {
    std::vector<T*> live;
    live.reserve(list.size());
    for (T* o : list)
        if (o)
            live.push_back(o);
    std::vector<char> kept(live.size(), 0);
    std::unordered_map<const Shape*, size_t> unshared;  // record → index in `live`
    std::vector<size_t> presentStart(present.size() + 1, 0);
    for (size_t r = 0; r < present.size(); ++r)
        presentStart[r + 1] = presentStart[r] + present[r]->items.size();
    auto shared = [&](size_t r) { return r < present.size() && present[r] == target[r]; };
    for (size_t r = 0; r < present.size(); ++r)
        if (r >= target.size() || present[r] != target[r])
            for (size_t i = presentStart[r]; i < presentStart[r + 1] && i < live.size(); ++i)
                unshared.emplace(live[i]->recorded.frozen.get(), i);
    order.clear();
    items.clear();
    for (size_t r = 0; r < target.size(); ++r) {
        const Run& run = *target[r];
        for (size_t k = 0; k < run.items.size(); ++k) {
            items.push_back(&run.items[k]);
            T* match = nullptr;
            if (shared(r)) {
                const size_t i = presentStart[r] + k;
                if (i < live.size()) {
                    match = live[i];
                    kept[i] = 1;
                }
            } else {
                auto it = unshared.find(run.items[k].frozen.get());
                if (it != unshared.end() && !kept[it->second]) {
                    match = live[it->second];
                    kept[it->second] = 1;
                }
            }
            order.push_back(match);
        }
    }
    gone.clear();
    for (size_t i = 0; i < live.size(); ++i)
        if (!kept[i])
            gone.push_back(live[i]);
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

PlexaraCanvas::ModelSnapshot PlexaraCanvas::Freeze() {
    // Right after a step through the history the model is the state restored, until an edit
    // changes it.
    if (restoredRevision == revision && !editingText && HoldsSameObjects(lastFrozen))
        return lastFrozen;
    ModelSnapshot now;
    now.solidColor = solidColor;
    // The ends first: an arrow's record points at its ends' records.
    for (Shape* s : shapes)
        if (s)
            RecordObject(s);
    for (Cluster* c : clusters)
        if (c)
            RecordObject(c);
    for (Arrow* a : arrows)
        if (a)
            RecordArrow(a);
    now.shapes = FreezeRuns(shapes, lastFrozen.shapes);
    now.clusters = FreezeRuns(clusters, lastFrozen.clusters);
    now.arrows = FreezeRuns(arrows, lastFrozen.arrows);
    now.hash = HashOf(now.shapes) + HashOf(now.clusters) + HashOf(now.arrows);
    lastFrozen = now;
    return now;
}

bool PlexaraCanvas::HoldsSameObjects(const ModelSnapshot& state) const {
    // Each list holds, in order, the objects recorded as the state's, and each cluster the
    // members recorded as its frozen copy's.
    auto same = [](const auto& list, const ModelSnapshot::Runs& runs) {
        size_t i = 0;
        for (const auto& run : runs)
            for (const Item& item : run->items) {
                while (i < list.size() && !list[i])
                    ++i;
                if (i == list.size() || list[i]->recorded.frozen.get() != item.frozen.get())
                    return false;
                ++i;
            }
        while (i < list.size() && !list[i])
            ++i;
        return i == list.size();
    };
    if (!same(shapes, state.shapes) || !same(clusters, state.clusters) ||
        !same(arrows, state.arrows) || solidColor != state.solidColor)
        return false;
    for (const Cluster* c : clusters) {
        if (!c)
            continue;
        const Cluster* frozen = static_cast<const Cluster*>(c->recorded.frozen.get());
        if (frozen->members.size() != c->members.size())
            return false;
        for (size_t m = 0; m < c->members.size(); ++m)
            if (!c->members[m] || c->members[m]->recorded.frozen.get() != frozen->members[m])
                return false;
    }
    return true;
}

bool PlexaraCanvas::SameState(const ModelSnapshot& a, const ModelSnapshot& b) {
    if (a.solidColor != b.solidColor || a.hash != b.hash)
        return false;
    if (a.shapes == b.shapes && a.clusters == b.clusters && a.arrows == b.arrows)
        return true;
    // The same hashes from different copies: most likely a change made and then unmade by
    // hand. The keys decide.
    return KeyOf(a) == KeyOf(b);
}

void PlexaraCanvas::Restore(const ModelSnapshot& target, const ModelSnapshot& present) {
    // The pop-up may show an object about to go.
    CloseNote();
    std::vector<Shape*> shapeOrder, goneShapes;
    std::vector<Cluster*> clusterOrder, goneClusters;
    std::vector<Arrow*> arrowOrder, goneArrows;
    std::vector<const Item*> shapeItems, clusterItems, arrowItems;
    std::vector<Shape*> comeBack;
    MatchRuns(shapes, present.shapes, target.shapes, shapeOrder, shapeItems, goneShapes);
    MatchRuns(clusters, present.clusters, target.clusters, clusterOrder, clusterItems,
              goneClusters);
    MatchRuns(arrows, present.arrows, target.arrows, arrowOrder, arrowItems, goneArrows);

    // What the state does not hold goes, arrows first, let go by their ends.
    for (Arrow* a : goneArrows) {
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
    // An arrow the state keeps never ends on an object it drops; were it to, it would be left
    // dangling rather than deleted with it.
    auto letGoOfArrows = [](Shape* s) {
        for (Arrow* a : s->arrows) {
            if (a->tailShape == s)
                a->tailShape = nullptr;
            if (a->headShape == s)
                a->headShape = nullptr;
            a->dangling = true;
        }
        s->arrows.clear();
    };
    for (Cluster* c : goneClusters) {
        letGoOfArrows(c);
        for (Shape* m : c->members)
            if (m)
                letGoOfArrows(m);
        c->destroyed = true;
        delete c;
    }
    for (Shape* s : goneShapes) {
        letGoOfArrows(s);
        s->destroyed = true;
        delete s;
    }

    // What the state holds and the model no longer does comes back from its frozen copies.
    for (size_t i = 0; i < shapeOrder.size(); ++i) {
        if (shapeOrder[i])
            continue;
        Shape* s = shapeItems[i]->frozen->Clone();
        s->recorded.frozen = shapeItems[i]->frozen;
        s->recorded.hash = shapeItems[i]->hash;
        shapeOrder[i] = s;
        comeBack.push_back(s);
    }
    for (size_t i = 0; i < clusterOrder.size(); ++i) {
        if (clusterOrder[i])
            continue;
        Cluster* c = static_cast<Cluster*>(CopyObject(clusterItems[i]->frozen.get()));
        c->recorded.frozen = clusterItems[i]->frozen;
        c->recorded.hash = clusterItems[i]->hash;
        RecordMembers(c);
        clusterOrder[i] = c;
        comeBack.push_back(c);
    }
    shapes = std::move(shapeOrder);
    clusters = std::move(clusterOrder);

    // Arrows that come back are joined to the objects now recorded as their ends.
    std::unordered_map<const Shape*, Shape*> ends;
    for (size_t i = 0; i < arrowOrder.size(); ++i)
        if (!arrowOrder[i]) {
            const Arrow* frozen = static_cast<const Arrow*>(arrowItems[i]->frozen.get());
            for (const Shape* end : {frozen->tailShape, frozen->headShape})
                if (end)
                    ends.emplace(end, nullptr);
        }
    if (!ends.empty()) {
        auto note = [&](Shape* s) {
            auto it = ends.find(s->recorded.frozen.get());
            if (it != ends.end())
                it->second = s;
        };
        for (Shape* s : shapes)
            if (s)
                note(s);
        for (Cluster* c : clusters) {
            if (!c)
                continue;
            note(c);
            for (Shape* m : c->members)
                if (m)
                    note(m);
        }
    }
    for (size_t i = 0; i < arrowOrder.size(); ++i) {
        if (arrowOrder[i])
            continue;
        const Arrow* frozen = static_cast<const Arrow*>(arrowItems[i]->frozen.get());
        Arrow* a = new Arrow(*frozen);
        a->arrows.clear();
        auto live = [&](const Shape* end) -> Shape* {
            auto it = end ? ends.find(end) : ends.end();
            return it == ends.end() ? nullptr : it->second;
        };
        a->tailShape = live(frozen->tailShape);
        a->headShape = live(frozen->headShape);
        a->dangling = !a->tailShape || !a->headShape;
        for (Shape* end : {a->tailShape, a->headShape})
            if (end && std::find(end->arrows.begin(), end->arrows.end(), a) == end->arrows.end())
                end->arrows.push_back(a);
        a->recorded.frozen = arrowItems[i]->frozen;
        a->recorded.hash = arrowItems[i]->hash;
        arrowOrder[i] = a;
        comeBack.push_back(a);
    }
    arrows = std::move(arrowOrder);

    // The fill style is stored with the model, and the ribbon shows the shown model's.
    if (solidColor != target.solidColor) {
        solidColor = target.solidColor;
        if (frame && frame->SelectedCanvas() == this)
            frame->SetSolidColor(solidColor);
    }
    // What came back from frozen copies joins this model. A restored state has no selection:
    // selection is not part of what is recorded, and what stayed was deselected before.
    for (Shape* s : comeBack) {
        s->canvas = this;
        Deselected(s);
        if (s->ObjName == kCluster)
            for (Shape* m : static_cast<Cluster*>(s)->members) {
                m->canvas = this;
                m->cluster = static_cast<Cluster*>(s);
                Deselected(m);
            }
    }
    lastFrozen = target;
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
    ModelSnapshot now = Freeze();
    // From here until the next change the newest state is the model as it stands.
    if (!editingText)
        pushedRevision = revision;
    if (!undoQueue.empty() && SameState(undoQueue.back(), now))
        return;
    while (undoQueue.size() >= undoDepth + 1)
        undoQueue.pop_front();
    undoQueue.push_back(std::move(now));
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
    const ModelSnapshot now = Freeze();
    // States the model is already in are no step at all.
    while (!from.empty() && SameState(from.back(), now))
        from.pop_back();
    if (!from.empty()) {
        ClearSelection();
        current = nullptr;
        placedShape = nullptr;
        const bool undoing = &from == &undoQueue;
        if (to.empty() || !SameState(to.back(), now)) {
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
        modified = true;
        restoredRevision = pushedRevision = ++revision;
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
    if (!joins.empty())
        arrows.erase(std::remove_if(arrows.begin(), arrows.end(),
                                    [&](Arrow* a) { return joins.count(a) > 0; }),
                     arrows.end());
    for (Arrow* a : joins) {
        a->tailShape = a->headShape = nullptr;
        a->destroyed = true;
        delete a;
    }
    for (Shape* s : freeShapes)
        Forget(s);
    if (!freeShapes.empty())
        shapes.erase(std::remove_if(shapes.begin(), shapes.end(),
                                    [&](Shape* s) { return freeShapes.count(s) > 0; }),
                     shapes.end());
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
        EraseFrom(shapes, s);
        s->destroyed = true;
        delete s;
    }
}
