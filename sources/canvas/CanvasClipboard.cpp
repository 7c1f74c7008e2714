// The clipboard shared by every open model: copying the selection and pasting it.

#include "canvas/PlexaraCanvas.h"

#include "commands/CommandIds.h"
#include "model/History.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/module.h>

namespace {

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


}  // namespace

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
            const wxRect r = s->rect;
            // Each copy lands on the first free place, clear of its neighbours.
            const wxPoint p = FindFreeSpot(r, s);
            if (p != wxPoint(-1, -1))
                s->Move(wxPoint(p.x - r.x, p.y - r.y));
            const wxString& kind = s->ObjName;
            if (kind == "HEX" || kind == "FLATHEX" || kind == "CIRCLE" || kind == "RECTANGLE" ||
                kind == "TITLE") {
                s->number = model.TakeNumber();
                model.AddShape(s);
            } else if (kind == "CLUSTER") {
                Cluster* c = static_cast<Cluster*>(s);
                // The move above took the members along; they now belong to this model.
                for (Shape* m : c->members) {
                    m->IsClustered = true;
                    m->cluster = c;
                    m->canvas = this;
                }
                model.AddCluster(c);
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
