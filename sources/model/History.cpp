// Undo states: each object's record of itself brought up to date, the runs of records a state
// is made of, and a model brought back to a state from the records.

#include "model/History.h"

#include "model/ModelKey.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

std::function<void(const std::string&)> ModelRecorder::checkMarks;

Shape* CopyObject(const Shape* s) {
    if (s->ObjName == "CLUSTER")
        return new Cluster(*static_cast<const Cluster*>(s));
    return s->Clone();
}

void ChangeMarks::Mark(Shape* s) {
    if (!known || !s)
        return;
    if (s->IsClustered && s->cluster)
        s = s->cluster;
    // A drag marks what it moves at every step: the same objects over and over.
    if (!objects.empty() && objects.back() == s)
        return;
    objects.push_back(s);
    const size_t n = objects.size();
    if (n >= 1024 && (n & (n - 1)) == 0) {
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    }
}

namespace {

using Item = ModelSnapshot::Item;
using Run = ModelSnapshot::Run;
using Runs = ModelSnapshot::Runs;

const wxString kRectangle(wxS("RECTANGLE")), kHex(wxS("HEX")), kFlatHex(wxS("FLATHEX")),
    kCircle(wxS("CIRCLE")), kTitle(wxS("TITLE")), kCluster(wxS("CLUSTER"));

// Objects per run: small enough that one change copies little, large enough that a state of a
// big model is a short list.
const size_t kRunLength = 256;

std::uint64_t HashOf(const std::string& key) {
    return std::hash<std::string>{}(key);
}

// Whether two texts are the same, their lengths compared first: most kinds' names differ in
// length, and the toolkit's own comparison is a call that compares characters first.
inline bool SameText(const wxString& a, const wxString& b) {
    const size_t n = a.length();
    return n == b.length() && (n == 0 || std::wmemcmp(a.wx_str(), b.wx_str(), n) == 0);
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
    if (typeid(live) != typeid(frozen) || !SameText(kind, frozen.ObjName))
        return false;
    // A title's box is measured again from its text at every drawing.
    if (!SameText(kind, kTitle) &&
        (live.rect.width != frozen.rect.width || live.rect.height != frozen.rect.height))
        return false;
    if (!SameText(live.text, frozen.text) || !SameText(live.note, frozen.note) ||
        !SameText(live.fileName, frozen.fileName) || !SameText(live.URL, frozen.URL))
        return false;
    if (!SameColour(live.penColor, frozen.penColor) ||
        !SameColour(live.fillColor, frozen.fillColor) ||
        !SameColour(live.textColor, frozen.textColor))
        return false;
    if (SameText(kind, kHex) || SameText(kind, kFlatHex))
        return static_cast<const Hex&>(live).vertices == static_cast<const Hex&>(frozen).vertices;
    if (SameText(kind, kCluster)) {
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
    if (SameText(kind, kRectangle) || SameText(kind, kCircle) || SameText(kind, kTitle))
        return true;
    // Any other kind (lines) is compared by what it writes to a model file.
    return ObjectKey(&live) == ObjectKey(&frozen);
}

// A frozen copy belongs to no window.
void Unattached(Shape* s) {
    s->canvas = nullptr;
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
    const bool cluster = SameText(s->ObjName, kCluster);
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

// Whether the arrow's record still holds it: what it stores, and the records of its ends.
bool ArrowStillRecorded(const Arrow* a) {
    const Shape* tail = a->tailShape ? a->tailShape->recorded.frozen.get() : nullptr;
    const Shape* head = a->headShape ? a->headShape->recorded.frozen.get() : nullptr;
    const Arrow* frozen = static_cast<const Arrow*>(a->recorded.frozen.get());
    return frozen && frozen->tailShape == tail && frozen->headShape == head &&
           frozen->style == a->style && SameText(frozen->text, a->text) &&
           SameText(frozen->note, a->note) && frozen->fillColor == a->fillColor &&
           frozen->textColor == a->textColor && SameText(frozen->fileName, a->fileName) &&
           SameText(frozen->URL, a->URL) &&
           frozen->fontsize == a->fontsize && frozen->numberfontsize == a->numberfontsize;
}

// Brings an arrow's record up to date; its ends are recorded first.
void RecordArrow(Arrow* a) {
    const Shape* tail = a->tailShape ? a->tailShape->recorded.frozen.get() : nullptr;
    const Shape* head = a->headShape ? a->headShape->recorded.frozen.get() : nullptr;
    if (ArrowStillRecorded(a))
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

// The run of the records of live[begin, end): the base's run `index` when it holds the same
// records, a new one otherwise.
template <typename List>
std::shared_ptr<const Run> RunOf(const List& live, size_t begin, size_t end, const Runs& base,
                                 size_t index) {
    if (index < base.size()) {
        const Run& old = *base[index];
        bool same = old.items.size() == end - begin;
        for (size_t i = begin; same && i < end; ++i)
            same = old.items[i - begin].frozen.get() == live[i]->recorded.frozen.get();
        if (same)
            return base[index];
    }
    auto run = std::make_shared<Run>();
    run->items.reserve(end - begin);
    for (size_t i = begin; i < end; ++i) {
        run->items.push_back({live[i]->recorded.frozen, live[i]->recorded.hash});
        run->hash += live[i]->recorded.hash;
    }
    return run;
}

template <typename T>
std::vector<T*> Live(const std::vector<T*>& list) {
    std::vector<T*> live;
    live.reserve(list.size());
    for (T* o : list)
        if (o)
            live.push_back(o);
    return live;
}

// The model's objects lie all over memory: a comparison asks for the lines of the objects a
// few places ahead, then for their records' and texts' once the objects are in.
template <typename T>
void AskAhead(const std::vector<T*>& live, size_t i) {
    if (i + 16 < live.size()) {
        const Shape* far = live[i + 16];
        __builtin_prefetch(far);
        __builtin_prefetch(&far->rect);
        __builtin_prefetch(&far->text);
        __builtin_prefetch(&far->recorded);
    }
    if (i + 8 < live.size()) {
        const Shape* near = live[i + 8];
        __builtin_prefetch(near->ObjName.wx_str());
        __builtin_prefetch(near->text.wx_str());
        if (const Shape* frozen = near->recorded.frozen.get()) {
            __builtin_prefetch(frozen);
            __builtin_prefetch(&frozen->rect);
            __builtin_prefetch(&frozen->text);
        }
    }
}

// Every object of `live` recorded by `record` and the runs of the records built, run by run
// while the run's objects are in the cache; runs equal to the base's at the same place are
// shared with it.
template <typename T, typename Record>
Runs RecordRuns(const std::vector<T*>& live, const Runs& base, Record record) {
    Runs runs;
    runs.reserve(live.size() / kRunLength + 1);
    for (size_t begin = 0, index = 0; begin < live.size(); begin += kRunLength, ++index) {
        const size_t end = std::min(live.size(), begin + kRunLength);
        for (size_t i = begin; i < end; ++i) {
            AskAhead(live, i);
            record(live[i]);
        }
        runs.push_back(RunOf(live, begin, end, base, index));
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

std::string KeyOf(const ModelSnapshot& s) {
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

// ---------------------------------------------------------------------------------------------
// Freezing by change marks

// The runs of `live` to build again: where the list no longer holds what `last` (frozen as
// `base`) held.
template <typename T>
std::vector<char> ChangedRuns(const std::vector<T*>& live, const std::vector<T*>& last,
                              const Runs& base) {
    const size_t count = (live.size() + kRunLength - 1) / kRunLength;
    std::vector<char> dirty(count, 0);
    for (size_t r = 0; r < count; ++r) {
        const size_t begin = r * kRunLength, end = std::min(live.size(), begin + kRunLength);
        dirty[r] = r >= base.size() || base[r]->items.size() != end - begin ||
                   end > last.size() ||
                   std::memcmp(&live[begin], &last[begin], (end - begin) * sizeof(T*)) != 0;
    }
    return dirty;
}

// Marks the runs of `live` that hold any of `objects` (which may hold objects no longer in the
// model: they are only compared, never read).
template <typename T, typename U>
void MarkRunsHolding(const std::vector<T*>& live, const std::vector<U*>& objects,
                     std::vector<char>& dirty) {
    if (objects.empty())
        return;
    if (objects.size() <= 16) {
        for (const U* o : objects) {
            auto it = std::find(live.begin(), live.end(), o);
            if (it != live.end())
                dirty[static_cast<size_t>(it - live.begin()) / kRunLength] = 1;
        }
        return;
    }
    const std::unordered_set<const void*> wanted(objects.begin(), objects.end());
    for (size_t i = 0; i < live.size(); ++i)
        if (wanted.count(live[i]))
            dirty[i / kRunLength] = 1;
}

// The runs of `live`: clean ones taken from `base`, the others built from the records (and
// still shared with `base` when they hold the same).
template <typename T>
Runs BuildRuns(const std::vector<T*>& live, const Runs& base, const std::vector<char>& dirty) {
    Runs runs;
    runs.reserve(dirty.size());
    for (size_t r = 0; r < dirty.size(); ++r) {
        if (!dirty[r]) {
            runs.push_back(base[r]);
            continue;
        }
        const size_t begin = r * kRunLength, end = std::min(live.size(), begin + kRunLength);
        runs.push_back(RunOf(live, begin, end, base, r));
    }
    return runs;
}

// Whether a free shape's or a cluster's record still holds it, its members' records included.
bool ObjectStillRecorded(const Shape* s) {
    const Shape* frozen = s->recorded.frozen.get();
    if (!frozen || !SameStored(*s, *frozen))
        return false;
    if (s->ObjName != kCluster)
        return true;
    const Cluster* copy = static_cast<const Cluster*>(frozen);
    const auto& members = static_cast<const Cluster*>(s)->members;
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i] && members[i]->recorded.frozen.get() != copy->members[i])
            return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Freezing

ModelSnapshot ModelRecorder::Freeze(const Model& model, const ChangeMarks& marks) {
    const ModelLists lists = model.Lists();
    const bool solidColor = model.SolidFill();
    if (!marks.Known() || !listsKnown)
        return FreezeAll(lists, solidColor);
    ModelSnapshot now = FreezeMarked(lists, solidColor, marks);
    if (checkMarks) {
        const std::string fault = CheckAgainstFull(lists, now);
        if (!fault.empty()) {
            checkMarks(fault);
            return FreezeAll(lists, solidColor);
        }
    }
    return now;
}

ModelSnapshot ModelRecorder::FreezeAll(const ModelLists& lists, bool solidColor) {
    ModelSnapshot now;
    now.solidColor = solidColor;
    lastShapes = Live(lists.shapes);
    lastClusters = Live(lists.clusters);
    lastArrows = Live(lists.arrows);
    listsKnown = true;
    renewed.clear();
    const auto renewing = [this](auto recordOne) {
        return [this, recordOne](auto* o) {
            const Shape* before = o->recorded.frozen.get();
            recordOne(o);
            if (o->recorded.frozen.get() != before)
                renewed.push_back(o);
        };
    };
    // The ends first: an arrow's record points at its ends' records.
    now.shapes = RecordRuns(lastShapes, lastFrozen.shapes, renewing(RecordObject));
    now.clusters = RecordRuns(lastClusters, lastFrozen.clusters, renewing(RecordObject));
    now.arrows = RecordRuns(lastArrows, lastFrozen.arrows, renewing(RecordArrow));
    now.hash = HashOf(now.shapes) + HashOf(now.clusters) + HashOf(now.arrows);
    lastFrozen = now;
    return now;
}

ModelSnapshot ModelRecorder::FreezeMarked(const ModelLists& lists, bool solidColor,
                                          const ChangeMarks& marks) {
    renewed.clear();
    std::vector<Shape*> shapes = Live(lists.shapes);
    std::vector<Cluster*> clusters = Live(lists.clusters);
    std::vector<Arrow*> arrows = Live(lists.arrows);
    // Runs where the lists changed (objects added, removed or reordered) or a marked object
    // stands are looked at whole; every other object is as it was recorded.
    std::vector<char> dirtyShapes = ChangedRuns(shapes, lastShapes, lastFrozen.shapes);
    std::vector<char> dirtyClusters = ChangedRuns(clusters, lastClusters, lastFrozen.clusters);
    std::vector<char> dirtyArrows = ChangedRuns(arrows, lastArrows, lastFrozen.arrows);
    MarkRunsHolding(shapes, marks.Objects(), dirtyShapes);
    MarkRunsHolding(clusters, marks.Objects(), dirtyClusters);
    MarkRunsHolding(arrows, marks.Objects(), dirtyArrows);

    // The ends first: an arrow whose end was recorded anew is recorded anew too.
    std::vector<Arrow*> endsChanged;
    auto record = [&](auto& live, const std::vector<char>& dirty) {
        for (size_t r = 0; r < dirty.size(); ++r) {
            if (!dirty[r])
                continue;
            const size_t end = std::min(live.size(), (r + 1) * kRunLength);
            for (size_t i = r * kRunLength; i < end; ++i) {
                Shape* s = live[i];
                const Shape* before = s->recorded.frozen.get();
                RecordObject(s);
                if (s->recorded.frozen.get() == before)
                    continue;
                renewed.push_back(s);
                endsChanged.insert(endsChanged.end(), s->arrows.begin(), s->arrows.end());
                if (s->ObjName == kCluster)
                    for (Shape* m : static_cast<Cluster*>(s)->members)
                        if (m)
                            endsChanged.insert(endsChanged.end(), m->arrows.begin(),
                                               m->arrows.end());
            }
        }
    };
    record(shapes, dirtyShapes);
    record(clusters, dirtyClusters);
    MarkRunsHolding(arrows, endsChanged, dirtyArrows);
    for (size_t r = 0; r < dirtyArrows.size(); ++r) {
        if (!dirtyArrows[r])
            continue;
        const size_t end = std::min(arrows.size(), (r + 1) * kRunLength);
        for (size_t i = r * kRunLength; i < end; ++i) {
            const Shape* before = arrows[i]->recorded.frozen.get();
            RecordArrow(arrows[i]);
            if (arrows[i]->recorded.frozen.get() != before)
                renewed.push_back(arrows[i]);
        }
    }

    ModelSnapshot now;
    now.solidColor = solidColor;
    now.shapes = BuildRuns(shapes, lastFrozen.shapes, dirtyShapes);
    now.clusters = BuildRuns(clusters, lastFrozen.clusters, dirtyClusters);
    now.arrows = BuildRuns(arrows, lastFrozen.arrows, dirtyArrows);
    now.hash = HashOf(now.shapes) + HashOf(now.clusters) + HashOf(now.arrows);
    lastFrozen = now;
    lastShapes = std::move(shapes);
    lastClusters = std::move(clusters);
    lastArrows = std::move(arrows);
    return now;
}

void ModelRecorder::RememberLists(const ModelLists& lists) {
    lastShapes = Live(lists.shapes);
    lastClusters = Live(lists.clusters);
    lastArrows = Live(lists.arrows);
    listsKnown = true;
}

std::string ModelRecorder::CheckAgainstFull(const ModelLists& lists, const ModelSnapshot& marked) {
    auto same = [](const auto& list, const Runs& runs, const char* what) -> std::string {
        size_t i = 0;
        for (const auto& run : runs)
            for (const Item& item : run->items) {
                while (i < list.size() && !list[i])
                    ++i;
                if (i == list.size())
                    return std::string("the state holds more ") + what + " than the model";
                const Shape* s = list[i++];
                if (item.frozen.get() != s->recorded.frozen.get() || item.hash != s->recorded.hash)
                    return std::string("the state holds an old record of one of the ") + what;
            }
        while (i < list.size() && !list[i])
            ++i;
        return i == list.size() ? std::string() : std::string("the state misses ") + what;
    };
    for (const Shape* s : lists.shapes)
        if (s && !ObjectStillRecorded(s))
            return (s->ObjName + " " + s->text + " changed without a change mark").ToStdString();
    for (const Cluster* c : lists.clusters)
        if (c && !ObjectStillRecorded(c))
            return ("cluster " + c->text + " changed without a change mark").ToStdString();
    for (const Arrow* a : lists.arrows)
        if (a && !ArrowStillRecorded(a))
            return ("arrow " + a->text + " changed without a change mark").ToStdString();
    for (const std::string& fault : {same(lists.shapes, marked.shapes, "free shapes"),
                                     same(lists.clusters, marked.clusters, "clusters"),
                                     same(lists.arrows, marked.arrows, "arrows")})
        if (!fault.empty())
            return fault;
    return std::string();
}

bool ModelRecorder::HoldsSameObjects(const Model& model, const ModelSnapshot& state) {
    const ModelLists lists = model.Lists();
    const bool solidColor = model.SolidFill();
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
    if (!same(lists.shapes, state.shapes) || !same(lists.clusters, state.clusters) ||
        !same(lists.arrows, state.arrows) || solidColor != state.solidColor)
        return false;
    for (const Cluster* c : lists.clusters) {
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

bool ModelRecorder::SameState(const ModelSnapshot& a, const ModelSnapshot& b) {
    if (a.solidColor != b.solidColor || a.hash != b.hash)
        return false;
    if (a.shapes == b.shapes && a.clusters == b.clusters && a.arrows == b.arrows)
        return true;
    // The same hashes from different copies: most likely a change made and then unmade by
    // hand. The keys decide.
    return KeyOf(a) == KeyOf(b);
}

// ---------------------------------------------------------------------------------------------
// Restoring

std::vector<Shape*> ModelRecorder::Restore(Model& model, const ModelSnapshot& target,
                                           const ModelSnapshot& present) {
    renewed.clear();  // objects may go
    const ModelLists lists = model.Lists();
    std::vector<Shape*> shapeOrder, goneShapes;
    std::vector<Cluster*> clusterOrder, goneClusters;
    std::vector<Arrow*> arrowOrder, goneArrows;
    std::vector<const Item*> shapeItems, clusterItems, arrowItems;
    std::vector<Shape*> comeBack;
    MatchRuns(lists.shapes, present.shapes, target.shapes, shapeOrder, shapeItems, goneShapes);
    MatchRuns(lists.clusters, present.clusters, target.clusters, clusterOrder, clusterItems,
              goneClusters);
    MatchRuns(lists.arrows, present.arrows, target.arrows, arrowOrder, arrowItems, goneArrows);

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
    model.shapes = std::move(shapeOrder);
    model.clusters = std::move(clusterOrder);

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
        for (Shape* s : lists.shapes)
            if (s)
                note(s);
        for (Cluster* c : lists.clusters) {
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
    model.arrows = std::move(arrowOrder);

    lastFrozen = target;
    RememberLists(lists);
    return comeBack;
}
