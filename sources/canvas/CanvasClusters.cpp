// Grouping shapes into clusters, arranging them, membership changes, dissolving, deleting,
// collapsing and expanding.

#include "canvas/PlexaraCanvas.h"

#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Line.h"
#include "model/Shape.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <algorithm>

namespace {

// Kinds that the grouping command gathers into a cluster.
bool IsGroupable(const Shape* s) {
    return s->ObjName == "RECTANGLE" || s->ObjName == "HEX" || s->ObjName == "FLATHEX" ||
           s->ObjName == "CIRCLE";
}

void MoveTo(Shape* s, int x, int y) {
    s->Move(wxPoint(x - s->rect.x, y - s->rect.y));
}

wxRect UnionOf(const std::vector<Shape*>& group) {
    wxRect r;
    bool any = false;
    for (const Shape* s : group) {
        r = any ? r.Union(s->rect) : s->rect;
        any = true;
    }
    return r;
}

template <typename T>
void Erase(std::vector<T*>& list, const Shape* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// A place of a honeycomb: a columns of W, h half widths H and r rows of V from object 0.
struct HexSlot {
    int columns, halves, rows;
};

// Places of objects 1, 2, ... for 2 to 14 pointy hexagons.
const std::vector<HexSlot>& HexLayout(size_t count) {
    // clang-format off
    static const std::vector<HexSlot> layouts[15] = {
        {},
        {},
        {{1, 0, 0}},
        {{0, 1, -1}, {0, 2, 0}},
        {{0, 1, -1}, {0, 2, 0}, {0, 1, 1}},
        {{1, 0, 0}, {2, 0, 0}, {1, -1, 1}, {2, -1, 1}},
        {{1, 0, 0}, {2, 0, 0}, {1, -1, 1}, {2, -1, 1}, {2, -2, 2}},
        {{1, 0, 0}, {0, -1, 1}, {1, -1, 1}, {2, -1, 1}, {1, -2, 2}, {2, -2, 2}},
        {{1, 0, 0}, {0, -1, 1}, {1, -1, 1}, {2, -1, 1}, {1, -2, 2}, {2, -2, 2}, {2, -3, 3}},
        {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, -1, 1}, {2, -1, 1}, {3, -1, 1}, {2, -2, 2}, {3, -2, 2}},
        {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, -1, 1}, {2, -1, 1}, {3, -1, 1}, {2, -2, 2}, {3, -2, 2},
         {3, -3, 3}},
        {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, -1, 1}, {2, -1, 1}, {3, -1, 1}, {1, -2, 2}, {2, -2, 2},
         {3, -2, 2}, {4, -2, 2}},
        {{1, 0, 0}, {0, -1, 1}, {1, -1, 1}, {2, -1, 1}, {0, -2, 2}, {1, -2, 2}, {2, -2, 2}, {3, -2, 2},
         {1, -3, 3}, {2, -3, 3}, {3, -3, 3}},
        {{1, 0, 0}, {2, 0, 0}, {0, -1, 1}, {1, -1, 1}, {2, -1, 1}, {3, -1, 1}, {1, -2, 2}, {2, -2, 2},
         {3, -2, 2}, {2, -3, 3}, {3, -3, 3}, {4, -3, 3}},
        {{1, 0, 0}, {0, -1, 1}, {1, -1, 1}, {2, -1, 1}, {0, -2, 2}, {1, -2, 2}, {2, -2, 2}, {3, -2, 2},
         {1, -3, 3}, {2, -3, 3}, {3, -3, 3}, {2, -4, 4}, {3, -4, 4}},
    };
    // clang-format on
    return layouts[std::min<size_t>(count, 14)];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Selection rectangle and arrangements

wxRect PlexaraCanvas::GetSelectionRect() {
    std::vector<Shape*> group = selection;
    const wxRect r = ArrangeGroup(group);
    // A title never joins a cluster this way: it leaves the selection.
    for (Shape* s : std::vector<Shape*>(selection))
        if (std::find(group.begin(), group.end(), s) == group.end())
            Deselect(s);
    return r;
}

wxRect PlexaraCanvas::ArrangeGroup(std::vector<Shape*>& group) {
    if (group.empty()) {
        wxMessageBox("No shapes selected !", "Information", wxOK | wxICON_INFORMATION);
        return wxRect();
    }
    if (group.size() == 1) {
        const Shape* s = group.front();
        // Clusters never nest and arrows belong to the canvas alone.
        if (s->ObjName == "CLUSTER" || s->ObjName == "ARROW")
            return wxRect();
        return s->Footprint();
    }
    group.erase(std::remove_if(group.begin(), group.end(),
                               [](const Shape* s) { return s->ObjName == "TITLE"; }),
                group.end());
    if (group.empty())
        return wxRect();
    const wxString kind = group.front()->ObjName;
    const bool sameKind =
        std::all_of(group.begin(), group.end(), [&](const Shape* s) { return s->ObjName == kind; });
    if (!sameKind) {
        wxMessageBox(_("Objects should have the same shape to allow grouping!"), _("Error"),
                     wxOK | wxCENTRE);
        return wxRect();
    }
    if (kind != "HEX" && kind != "FLATHEX" && kind != "RECTANGLE" && kind != "CIRCLE") {
        Refresh();
        return wxRect();
    }
    wxRect r;
    Edit([&] {
        if (kind == "HEX") {
            r = ArrangeHexagons(group);
        } else if (kind == "FLATHEX") {
            r = ArrangeFlatHexagons(group);
            r.y -= 50;
            r.height += 100;
        } else {
            r = ArrangeRectangles(group);
        }
    });
    return r;
}

wxRect PlexaraCanvas::ArrangeRectangles(const std::vector<Shape*>& selection) {
    if (selection.empty())
        return wxRect();
    const wxRect first = selection.front()->rect;
    const int x0 = first.x, y0 = first.y, W = first.width, h = first.height;
    for (size_t i = 1; i < selection.size(); ++i) {
        int x, y;
        if (selection.size() <= 4) {
            x = x0 + (i == 2 ? 0 : W);
            y = y0 + (i == 1 ? 0 : h);
        } else if (i <= 3) {
            x = x0 + static_cast<int>(i) * W;
            y = y0;
        } else {
            const int k = static_cast<int>(i - 4) / 3 + 1;
            x = x0 + (static_cast<int>(i - 4) % 3 + 1) * W;
            y = y0 + k * h;
        }
        Shape* s = selection[i];
        s->rect = wxRect(x, y, W, h);
        // The box was set, not moved: the arrows follow by hand.
        for (Arrow* arrow : s->arrows)
            arrow->Reroute();
    }
    return UnionOf(selection);
}

wxRect PlexaraCanvas::ArrangeHexagons(const std::vector<Shape*>& selection) {
    const size_t n = selection.size();
    if (n == 0)
        return wxRect();
    const wxRect first = selection.front()->rect;
    const int x0 = first.x, y0 = first.y, W = first.width, h = first.height;
    const int V = (3 * h) / 4, H = W / 2;
    if (n >= 15) {
        // A band three wide, rows alternately half a hexagon right of and below object 0.
        MoveTo(selection[1], x0 + W, y0);
        MoveTo(selection[2], x0 + 2 * W, y0);
        int x = x0 + 2 * W - (2 * W + H), y = y0 + V, row = 1, inRow = 0;
        for (size_t i = 3; i < n; ++i) {
            x += W;
            MoveTo(selection[i], x, y);
            if (++inRow == 3) {
                x -= (row % 2 ? 3 * W : 2 * W) + H;
                y += V;
                ++row;
                inRow = 0;
            }
        }
        return UnionOf(selection);
    }
    const std::vector<HexSlot>& layout = HexLayout(n);
    // From 9 to 13 hexagons, each one after the first of its row steps by its own width.
    const bool ownWidth = n >= 9 && n <= 13;
    int previousX = x0, previousRow = 0;
    for (size_t i = 1; i < n && i - 1 < layout.size(); ++i) {
        const HexSlot& slot = layout[i - 1];
        Shape* s = selection[i];
        int x = x0 + slot.columns * W + slot.halves * H;
        if (ownWidth && slot.rows == previousRow)
            x = previousX + s->rect.width;
        MoveTo(s, x, y0 + slot.rows * V);
        previousX = x;
        previousRow = slot.rows;
    }
    return UnionOf(selection);
}

wxRect PlexaraCanvas::ArrangeFlatHexagons(const std::vector<Shape*>& selection) {
    if (selection.empty())
        return wxRect();
    const wxRect first = selection.front()->rect;
    const int x0 = first.x, y0 = first.y, W = first.width, h = first.height;
    const int U = (3 * W) / 4, G = h / 2;
    // Columns U apart, neighbouring columns offset by half a hexagon height.
    // clang-format off
    const wxPoint places[] = {
        {U, -G},        {2 * U, 0},     {U, G},     {0, 2 * G},
        {2 * U, 2 * G}, {U, 3 * G},     {0, 4 * G}, {U, 5 * G},
        {2 * U, 4 * G}, {2 * U - W / 2 - W, 4 * G + h}, {2 * U, 4 * G + h}, {3 * U, 3 * G + h},
        {4 * U, 2 * G + h},
    };
    // clang-format on
    for (size_t i = 1; i < selection.size() && i - 1 < std::size(places); ++i)
        MoveTo(selection[i], x0 + places[i - 1].x, y0 + places[i - 1].y);
    return UnionOf(selection);
}

// ---------------------------------------------------------------------------------------------
// Creating a cluster

void PlexaraCanvas::CreateCluster(int style) {
    Cluster* made = nullptr;
    Edit([&] {
        made = GroupSelection(style);
        if (made) {
            const wxString title = wxGetTextFromUser(
                "Enter a meaningfull title for your newly created cluster :", "Cluster Title",
                wxEmptyString, nullptr, wxDefaultCoord, wxDefaultCoord, true);
            if (!title.empty()) {
                // Room for the title above the members.
                made->text = title;
                made->rect.y -= 20;
            }
        }
        current = nullptr;
    });
    if (made)
        ScrollIntoView(made->rect);
}

Cluster* PlexaraCanvas::GroupSelection(int style) {
    // An outline of no known kind would draw a cluster without a frame.
    if (style < 2 || style > 4)
        style = 2;
    Cluster* made = nullptr;
    Edit([&] {
        const wxRect selected = GetSelectionRect();
        // A lone line, title, arrow or cluster is never grouped.
        const bool groupable = selection.size() != 1 || IsGroupable(selection.front());
        if (groupable && selected.width > 100 && selected.height > 100) {
            wxRect r = selected;
            r.x -= 50;
            r.width += 100;
            r.y -= 70;
            r.height += 140;
            Cluster* cluster = new Cluster(r.GetPosition(), style);
            cluster->rect = r;
            cluster->canvas = this;
            cluster->fontsize = NewObjects().clusterFontSize;
            cluster->SetDefaults();
            const std::vector<Shape*> grouped = selection;
            for (Shape* s : grouped)
                AddToCluster(cluster, s);
            Deselect(nullptr);
            model.AddCluster(cluster);

            const wxPoint p = FindFreeSpot(cluster->rect, cluster);
            if (p != wxPoint(-1, -1))
                cluster->Move(wxPoint(p.x - r.x, p.y - r.y + 20));
            clustersBelow = false;
            Refresh();
            made = cluster;
        }
    });
    return made;
}

// ---------------------------------------------------------------------------------------------
// Membership

void PlexaraCanvas::AddToCluster(Cluster* c, Shape* s) {
    if (!c || !s || s == c)
        return;
    if (std::find(c->members.begin(), c->members.end(), s) != c->members.end())
        return;
    // Clusters never nest, and arrows belong to the canvas alone.
    if (s->ObjName == "CLUSTER" || s->ObjName == "ARROW")
        return;
    Edit([&] {
        // A shape belongs to one place only: a member of another cluster leaves it first.
        if (s->cluster && s->cluster != c)
            Erase(s->cluster->members, s);
        Deselect(s);
        c->members.push_back(s);
        s->IsClustered = true;
        s->cluster = c;
        // Inside a collapsed cluster a member is hidden with the others.
        s->IsVisible = c->IsExpanded;
        model.TakeOut(s);
    });
}

void PlexaraCanvas::RemoveShapeFromCluster(Shape* s) {
    if (!s || !s->cluster)
        return;
    Cluster* p = s->cluster;
    if (p->rect.Contains(s->Footprint()))
        return;
    Edit([&] {
        Erase(p->members, s);
        s->IsClustered = false;
        s->cluster = nullptr;
        s->IsVisible = true;
        model.AddShape(s);
        ReorganiseCluster(p);
    });
}

void PlexaraCanvas::ReorganiseCluster(Cluster* c) {
    // Arranges k's members and fits k's frame around them; false when there was nothing to fit.
    // The selection is left as it is.
    auto fit = [this](Cluster* k, bool titleOffset) {
        // A cluster left without members keeps its frame: there is nothing to arrange.
        if (k->members.empty())
            return false;
        std::vector<Shape*> group(k->members.begin(), k->members.end());
        wxRect r = ArrangeGroup(group);
        if (r.width < 1 || r.height < 1)
            return false;
        // A collapsed cluster is fitted as if expanded, then collapsed again.
        const bool collapsed = !k->IsExpanded;
        if (collapsed)
            k->Expand();
        const int m = k->style == 4 ? 100 : 60;
        r.Inflate(m, m);
        k->rect = r;
        if (titleOffset && !k->text.empty())
            k->rect.y -= 20;
        if (collapsed)
            k->Collapse();
        return true;
    };
    std::vector<Cluster*> chosen;
    if (c) {
        chosen.push_back(c);
    } else {
        for (Shape* s : selection)
            if (s && s->ObjName == "CLUSTER")
                chosen.push_back(static_cast<Cluster*>(s));
    }
    if (chosen.empty())
        return;
    Edit([&] {
        bool any = false;
        for (Cluster* k : chosen)
            any = fit(k, c != nullptr) || any;
        if (c && !any)
            return;
        RerouteAllArrows();
    });
}

void PlexaraCanvas::RerouteAllArrows() {
    for (Arrow* arrow : Arrows())
        if (arrow)
            arrow->Reroute();
}

// ---------------------------------------------------------------------------------------------
// Dissolving and deleting

void PlexaraCanvas::Uncluster() {
    std::vector<Cluster*> chosen;
    for (Shape* s : selection)
        if (s && s->ObjName == "CLUSTER" && HoldsObject(s))
            chosen.push_back(static_cast<Cluster*>(s));
    if (chosen.empty())
        return;
    Edit([&] {
        for (Cluster* c : chosen) {
            Deselect(c);
            Forget(c);
            for (Shape* m : c->members) {
                model.AddShape(m);
                m->IsClustered = false;
                m->cluster = nullptr;
                // Members of a collapsed cluster were hidden with it; free shapes never are.
                m->IsVisible = true;
            }
            c->members.clear();
            model.TakeOut(c);
            c->destroyed = true;
            delete c;
        }
        current = nullptr;
    });
}

void PlexaraCanvas::DeleteCluster(Cluster* c) {
    if (!c)
        return;
    Edit([&] {
        // Nothing may keep pointing at what is deleted.
        Forget(c);
        c->DeleteMember(nullptr);
        model.TakeOut(c);
        c->destroyed = true;
        delete c;
    });
}

// ---------------------------------------------------------------------------------------------
// Collapsing and expanding

void PlexaraCanvas::CollapseAll() {
    Edit([&] {
        for (Cluster* c : Clusters()) {
            if (!c || !c->IsExpanded)
                continue;
            // Hidden members cannot stay selected.
            for (Shape* m : c->members)
                Deselect(m);
            c->Collapse();
        }
    });
}

void PlexaraCanvas::ExpandAll() {
    Edit([&] {
        for (Cluster* c : Clusters())
            if (c && !c->IsExpanded)
                c->Expand();
    });
}
