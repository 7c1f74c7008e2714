// Outlines and mind maps turned into shapes on the canvas, and the model turned back into one.

#include "canvas/MapFiles.h"

#include "model/FreeSpot.h"
#include "canvas/PlexaraCanvas.h"
#include "services/BoundedRead.h"
#include "services/SafeFile.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"
#include "model/Shape.h"
#include "model/Title.h"

#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

constexpr int kStraightArrow = 1;
// Room kept free around what an import places, so that nothing it adds touches its neighbours.
constexpr int kGap = 20;

bool IsWebAddress(const wxString& link) {
    return link.find("://") != wxString::npos || link.StartsWith("mailto:");
}

// ---------------------------------------------------------------------------------------------
// Model to outline

OutlineNode NodeOf(const Shape* s) {
    OutlineNode node;
    node.text = s->text;
    node.note = s->note;
    node.link = !s->URL.empty() ? s->URL : s->fileName;
    return node;
}

// Free shapes an outline keeps: every one but a line that says nothing.
bool Kept(const Shape* s) {
    return s && !(s->ObjName == "LINE" && s->text.empty());
}

}  // namespace

Outline ModelToOutline(const PlexaraCanvas& canvas, MapFormat format, const wxString& name) {
    Outline outline;
    outline.title = name;
    std::map<const Shape*, wxString> ids;
    auto idOf = [&ids](const Shape* s, OutlineNode& node) {
        node.id = wxString::Format("ID_%lu", static_cast<unsigned long>(ids.size() + 1));
        ids[s] = node.id;
    };
    std::vector<OutlineNode> top;
    const Shape* root = nullptr;
    if (format == MapFormat::MindMap)
        for (const Shape* s : canvas.Shapes())
            if (s && s->ObjName == "TITLE") {
                root = s;
                break;
            }
    for (const Cluster* c : canvas.Clusters()) {
        if (!c)
            continue;
        OutlineNode node = NodeOf(c);
        idOf(c, node);
        for (const Shape* m : c->members)
            if (m) {
                OutlineNode member = NodeOf(m);
                idOf(m, member);
                node.children.push_back(std::move(member));
            }
        top.push_back(std::move(node));
    }
    std::set<const Shape*> topLevel;
    for (const Cluster* c : canvas.Clusters())
        topLevel.insert(c);
    for (const Shape* s : canvas.Shapes())
        if (Kept(s) && s != root) {
            OutlineNode node = NodeOf(s);
            idOf(s, node);
            top.push_back(std::move(node));
            topLevel.insert(s);
        }
    if (format != MapFormat::MindMap) {
        outline.roots = std::move(top);
        return outline;
    }
    // A mind map: one root holding everything, the model's arrows as arrow links.
    OutlineNode rootNode;
    if (root) {
        rootNode = NodeOf(root);
        idOf(root, rootNode);
    } else {
        rootNode.text = name;
        rootNode.id = "ID_0";
    }
    rootNode.children = std::move(top);
    for (const Arrow* a : canvas.Arrows()) {
        if (!a)
            continue;
        auto tail = ids.find(a->tailShape), head = ids.find(a->headShape);
        if (tail == ids.end() || head == ids.end() || tail == head)
            continue;
        // The root's arrows to its children are the map's own branches.
        if (a->tailShape == root && topLevel.count(a->headShape))
            continue;
        outline.arrows.emplace_back(tail->second, head->second);
    }
    outline.roots.push_back(std::move(rootNode));
    return outline;
}

// ---------------------------------------------------------------------------------------------
// Outline to model

namespace {

class Importer {
public:
    explicit Importer(PlexaraCanvas& canvas)
        : canvas(canvas), occupied(OccupiedArea(canvas.GetModel(), canvas.FreeSpotArea(), nullptr)) {}

    void Add(const Outline& outline, MapFormat format) {
        for (const OutlineNode& node : outline.roots) {
            if (format == MapFormat::MindMap)
                AddMindMap(node);
            else if (node.children.empty())
                Place({MakeHexagon(node)});
            else
                Place({MakeCluster(node)});
        }
        AddArrows(outline);
    }

    wxRect added;

private:
    void Describe(Shape* s, const OutlineNode& node) {
        s->text = node.text;
        s->note = node.note;
        // Only stored: nothing is opened while importing.
        if (IsWebAddress(node.link))
            s->URL = node.link;
        else
            s->fileName = node.link;
        // A title's size and a cluster's heading follow their text; a hexagon's text is laid
        // out when it is first drawn, as for any idea added from text.
        if (s->ObjName == "TITLE" || s->ObjName == "CLUSTER")
            s->ComputeTextRect(canvas.Zoom());
        if (!node.id.empty())
            byId.emplace(node.id, s);
    }

    // A free hexagon, not yet placed.
    Shape* MakeHexagon(const OutlineNode& node) {
        Shape* s = canvas.AddHexagon(0, 0);
        Describe(s, node);
        return s;
    }

    // A cluster titled by `node` holding its descendants, in order, arranged as hexagons.
    Cluster* MakeCluster(const OutlineNode& node) {
        std::vector<Shape*> members;
        Flatten(node.children, members);
        wxRect r = Arrange(members);
        r.x -= 50;
        r.width += 100;
        r.y -= 90;
        r.height += 160;
        auto* cluster = new Cluster(r.GetPosition(), 2);
        cluster->rect = r;
        cluster->canvas = &canvas;
        cluster->fontsize = canvas.NewObjects().clusterFontSize;
        cluster->SetDefaults();
        canvas.GetModel().AddCluster(cluster);
        for (Shape* m : members) {
            cluster->members.push_back(m);
            m->IsClustered = true;
            m->cluster = cluster;
            m->IsVisible = true;
        }
        Describe(cluster, node);
        return cluster;
    }

    void Flatten(const std::vector<OutlineNode>& nodes, std::vector<Shape*>& out) {
        for (const OutlineNode& n : nodes) {
            // Members are made outside the free shapes, so that none has to be taken out again.
            Shape* s = new Hex(wxPoint(0, 0), 0, &canvas);
            s->number = canvas.GetModel().TakeNumber();
            s->fontsize = canvas.NewObjects().fontSize;
            s->canvas = &canvas;
            Describe(s, n);
            out.push_back(s);
            Flatten(n.children, out);
        }
    }

    // Up to 14 hexagons as the cluster commands arrange them; more in a honeycomb about as wide
    // as it is high.
    wxRect Arrange(std::vector<Shape*>& members) {
        // New hexagons inside the import's own edit: arranged without an edit of their own.
        if (members.size() >= 2 && members.size() < 15)
            return canvas.ArrangeHexagons(members);
        if (members.size() == 1)
            return members.front()->Footprint();
        const wxRect first = members.front()->rect;
        const int W = first.width, V = (3 * first.height) / 4;
        const int columns = static_cast<int>(std::ceil(std::sqrt(members.size() * 1.3)));
        wxRect box;
        for (size_t i = 0; i < members.size(); ++i) {
            const int row = static_cast<int>(i) / columns, column = static_cast<int>(i) % columns;
            const wxPoint at(first.x + column * W + (row % 2 ? W / 2 : 0), first.y + row * V);
            Shape* s = members[i];
            s->Move(at - s->rect.GetTopLeft());
            box = i == 0 ? s->Footprint() : box.Union(s->Footprint());
        }
        return box;
    }

    static wxRect BoxOf(const std::vector<Shape*>& objects) {
        wxRect box;
        for (const Shape* s : objects)
            box = box.IsEmpty() ? s->Footprint() : box.Union(s->Footprint());
        return box;
    }

    // Moves the objects together onto the first free place that holds them all with a margin.
    void Place(const std::vector<Shape*>& objects) {
        const wxRect box = BoxOf(objects);
        wxPoint spot = occupied.FindFreeSpot(box.GetSize() + wxSize(2 * kGap, 2 * kGap));
        if (spot == wxPoint(-1, -1)) {
            // No room left in the searched area: below everything.
            const wxRect all = canvas.ModelBounds().Union(added);
            spot = wxPoint(0, all.GetBottom() + 1);
        }
        const wxPoint delta = spot + wxPoint(kGap, kGap) - box.GetTopLeft();
        for (Shape* s : objects)
            s->Move(delta);
        const wxRect placed(box.GetTopLeft() + delta, box.GetSize());
        occupied.Insert(wxRect(placed).Inflate(kGap));
        added = added.IsEmpty() ? placed : added.Union(placed);
    }

    // The root as a title, its children on a ring around it.
    void AddMindMap(const OutlineNode& node) {
        Shape* title = canvas.AddTitle(node.text, wxPoint(0, 0));
        Describe(title, node);
        std::vector<Shape*> ring;
        for (const OutlineNode& child : node.children)
            ring.push_back(child.children.empty() ? static_cast<Shape*>(MakeHexagon(child))
                                                  : MakeCluster(child));
        // Each object takes an arc as long as its diagonal, the ring at least clear of the title.
        std::vector<double> reach;
        double circumference = 0, widest = 0;
        for (Shape* s : ring) {
            const wxRect r = s->Footprint();
            reach.push_back(std::hypot(r.width, r.height) + 2 * kGap);
            circumference += reach.back();
            widest = std::max(widest, reach.back());
        }
        const wxRect t = title->rect;
        const double radius = std::max(
            {circumference / (2 * M_PI), (std::hypot(t.width, t.height) + widest) / 2, 200.0});
        const wxPoint centre(t.x + t.width / 2, t.y + t.height / 2);
        // A ring larger than its objects need spreads them all the way round.
        const double spread = circumference > 0 ? 2 * M_PI * radius / circumference : 1;
        double angle = -M_PI / 2;
        for (size_t i = 0; i < ring.size(); ++i) {
            const double half = reach[i] * spread / radius / 2;
            angle += half;
            const wxRect r = ring[i]->Footprint();
            const wxPoint at(centre.x + static_cast<int>(radius * std::cos(angle)) - r.width / 2,
                             centre.y + static_cast<int>(radius * std::sin(angle)) - r.height / 2);
            ring[i]->Move(at - r.GetTopLeft());
            angle += half;
        }
        for (Shape* s : ring)
            Join(title, s);
        std::vector<Shape*> all = ring;
        all.push_back(title);
        Place(all);
    }

    void Join(Shape* tail, Shape* head) {
        if (!tail || !head || tail == head || !Arrow::CanJoin(tail) || !Arrow::CanJoin(head))
            return;
        if (!joined.insert({tail, head}).second)
            return;
        auto* arrow = new Arrow(tail, head, kStraightArrow);
        arrow->canvas = &canvas;
        canvas.GetModel().AddArrow(arrow);
    }

    void AddArrows(const Outline& outline) {
        for (const auto& [from, to] : outline.arrows) {
            auto tail = byId.find(from), head = byId.find(to);
            if (tail != byId.end() && head != byId.end())
                Join(tail->second, head->second);
        }
    }

    PlexaraCanvas& canvas;
    RectIndex occupied;
    // The first object made for each id; later ones of the same id are not arrow ends.
    std::map<wxString, Shape*> byId;
    std::set<std::pair<Shape*, Shape*>> joined;
};

}  // namespace

bool AddOutlineToModel(PlexaraCanvas& canvas, const Outline& outline, MapFormat format) {
    if (outline.roots.empty())
        return false;
    Importer importer(canvas);
    canvas.EditAdding([&] { importer.Add(outline, format); });
    if (!importer.added.IsEmpty())
        canvas.ScrollIntoView(importer.added);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Files

bool ReadMapFile(const wxString& path, Outline& outline, MapFormat& format, wxString& error) {
    format = MapFormatOf(path);
    if (format == MapFormat::None) {
        error = "Only OPML (.opml), Markdown (.md) and mind map (.mm) files can be imported.";
        return false;
    }
    std::string bytes;
    if (!ReadBoundedFile(path, kMaxOutlineBytes, bytes, error))
        return false;
    if (!ReadOutline(format, bytes, outline, error))
        return false;
    if (outline.roots.empty()) {
        error = "It holds no ideas.";
        return false;
    }
    return true;
}

bool ImportMapFile(const wxString& path, PlexaraCanvas& canvas, wxString& error) {
    Outline outline;
    MapFormat format;
    if (!ReadMapFile(path, outline, format, error))
        return false;
    return AddOutlineToModel(canvas, outline, format);
}

bool ExportMapFile(const PlexaraCanvas& canvas, const wxString& path, wxString& error) {
    const MapFormat format = MapFormatOf(path);
    if (format == MapFormat::None) {
        error = "Maps can be exported as OPML (.opml), Markdown (.md) or mind maps (.mm).";
        return false;
    }
    wxString name = wxFileName(canvas.FileName()).GetName();
    if (name.empty())
        name = wxFileName(path).GetName();
    const std::string bytes = WriteOutline(format, ModelToOutline(canvas, format, name));
    return SafeFile::Write(path, bytes.data(), bytes.size(), &error);
}
