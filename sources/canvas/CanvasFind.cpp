// Finding text in a model: which objects hold it, in what order, and showing one of them.

#include "canvas/PlexaraCanvas.h"

#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace {

// Where an object stands in reading order: arrows by the box of their route, lines by their
// two ends, everything else by its rect.
wxRect PlaceOf(Shape* s) {
    if (s->ObjName == "ARROW") {
        const wxRect* box = s->GetBoundingRect();
        return box ? *box : s->rect;
    }
    return s->Footprint();
}

bool Holds(const wxString& folded, const wxString& foldedQuery) {
    return !folded.empty() && folded.find(foldedQuery) != wxString::npos;
}

}  // namespace

wxString PlexaraCanvas::FoldForFind(const wxString& text) {
    if (text.empty())
        return text;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // Decomposed first, so that an accent becomes a mark of its own that can be left out; the
    // compatibility forms (ligatures, full-width letters) read as their plain letters.
    std::unique_ptr<gchar, decltype(&g_free)> decomposed(
        g_utf8_normalize(utf8.data(), static_cast<gssize>(utf8.length()), G_NORMALIZE_NFKD),
        &g_free);
    if (!decomposed)
        return text.Lower();
    GString* bare = g_string_sized_new(utf8.length());
    for (const gchar* p = decomposed.get(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (!g_unichar_ismark(c))
            g_string_append_unichar(bare, c);
    }
    std::unique_ptr<gchar, decltype(&g_free)> folded(g_utf8_casefold(bare->str, bare->len),
                                                     &g_free);
    g_string_free(bare, TRUE);
    return wxString::FromUTF8(folded.get());
}

std::vector<Shape*> PlexaraCanvas::FindMatches(const wxString& query) {
    std::vector<Shape*> found;
    const wxString q = FoldForFind(query);
    if (q.empty())
        return found;
    // The shape whose text is being typed shows none meanwhile: its text is what is typed.
    Shape* typedInto = editingText && textCtrl ? editedShape : nullptr;
    auto consider = [&](Shape* s) {
        if (!s)
            return;
        const wxString text = s == typedInto ? textCtrl->GetValue() : s->text;
        if (Holds(FoldForFind(text), q) || Holds(FoldForFind(s->note), q))
            found.push_back(s);
    };
    for (Shape* s : Shapes())
        consider(s);
    for (Cluster* c : Clusters()) {
        consider(c);
        if (c)
            for (Shape* m : c->members)
                consider(m);
    }
    for (Arrow* a : Arrows())
        consider(a);
    // Reading order: by rows, then from the left. A cluster's title sits above its members,
    // so the cluster comes before what it holds.
    std::stable_sort(found.begin(), found.end(), [](Shape* a, Shape* b) {
        const wxRect ra = PlaceOf(a), rb = PlaceOf(b);
        return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
    });
    return found;
}

size_t PlexaraCanvas::MatchPosition(const std::vector<Shape*>& matches) const {
    const Shape* last = LastSelected();
    if (!last)
        return 0;
    const auto it = std::find(matches.begin(), matches.end(), last);
    return it == matches.end() ? 0 : static_cast<size_t>(it - matches.begin()) + 1;
}

size_t PlexaraCanvas::FindNext(const wxString& query, bool forward) {
    const std::vector<Shape*> matches = FindMatches(query);
    if (matches.empty())
        return 0;
    const size_t count = matches.size();
    // From the match shown last; from either end when none is selected.
    const size_t at = MatchPosition(matches);
    size_t next;
    if (at == 0)
        next = forward ? 0 : count - 1;
    else
        next = forward ? at % count : (at + count - 2) % count;
    ShowMatch(matches[next]);
    return next + 1;
}

void PlexaraCanvas::ShowMatch(Shape* s) {
    if (!s || !HoldsObject(s))
        return;
    // A member of a collapsed cluster is hidden, and so is an arrow with an end inside one:
    // the clusters open, which a model file keeps, so it is an edit.
    std::vector<Cluster*> closed;
    auto closedClusterOf = [&](const Shape* o) {
        if (o && o->cluster && !o->cluster->IsExpanded &&
            std::find(closed.begin(), closed.end(), o->cluster) == closed.end())
            closed.push_back(o->cluster);
    };
    closedClusterOf(s);
    if (s->ObjName == "ARROW") {
        const Arrow* arrow = static_cast<const Arrow*>(s);
        closedClusterOf(arrow->tailShape);
        closedClusterOf(arrow->headShape);
    }
    if (!closed.empty())
        Edit([&] {
            for (Cluster* c : closed)
                c->Expand();
        });
    ClearSelection();
    SelectLast(s);
    ScrollIntoView(PlaceOf(s));
    Refresh();
}
