// Draws the templates that ship with the program (resources/templates) with the program's own
// parts: each is written as an outline, turned into shapes by the map import, laid out, and
// saved by the model writer. Run by hand under a display when a template changes:
//
//   cmake --build build --target make_templates
//   xvfb-run -a build/make_templates resources/templates

#include "canvas/MapFiles.h"
#include "canvas/PlexaraCanvas.h"
#include "model/Cluster.h"
#include "model/Shape.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <vector>

namespace {

// A bare application object is enough: OnInit opens no window, and main creates the frame itself
// after wxEntryStart.
class TemplateApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Turns UTF-8 literals into wxString and moves the children in; the note defaults to empty.
OutlineNode Node(const char* text, const char* note = "", std::vector<OutlineNode> children = {}) {
    OutlineNode n;
    n.text = wxString::FromUTF8(text);
    n.note = wxString::FromUTF8(note);
    n.children = std::move(children);
    return n;
}

// The clusters (and free shapes) in a grid of `columns`, in model order, under a title.
void Grid(PlexaraCanvas& canvas, const wxString& heading, int columns) {
    // Every move happens inside canvas.Edit, and the title is added there too.
    canvas.Edit([&] {
        // Clusters first, then free shapes, so clusters fill the first cells in model order.
        std::vector<Shape*> items(canvas.clusters.begin(), canvas.clusters.end());
        for (Shape* s : canvas.shapes)
            items.push_back(s);
        // The cell takes the largest width and the largest height separately; footprints 300x200
        // and 400x150 give a 400x200 cell, into which every item fits.
        int cellW = 0, cellH = 0;
        for (Shape* s : items) {
            cellW = std::max(cellW, s->Footprint().width);
            cellH = std::max(cellH, s->Footprint().height);
        }
        const int left = 80, top = 160, gap = 60;
        for (size_t i = 0; i < items.size(); ++i) {
            const wxRect r = items[i]->Footprint();
            const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
            // Each item is centred across its cell and aligned to its top; in column 1 with cellW
            // 400, gap 60 and width 300, x = 80 + 460 + 50 = 590.
            const wxPoint at(left + col * (cellW + gap) + (cellW - r.width) / 2,
                             top + row * (cellH + gap));
            // Move takes an offset, so the current top-left is subtracted from the target point.
            items[i]->Move(at - r.GetTopLeft());
        }
        // The grid's full width: two columns of 400 with a gap of 60 make 860.
        const int width = columns * cellW + (columns - 1) * gap;
        // The title is added only after the items were gathered, so it stays out of the grid, and
        // it is then centred over the grid at y 60, above the first row at 160.
        Shape* title = canvas.AddTitle(heading, wxPoint(0, 0));
        title->Move(wxPoint(left + (width - title->rect.width) / 2, 60) - title->rect.GetTopLeft());
    });
}

// The selection is cleared first so that no shape is selected when the model is written; the path
// goes to stdout on success and to stderr on failure.
bool Save(PlexaraCanvas& canvas, const wxString& folder, const char* name) {
    canvas.ClearSelection();
    const wxString path = folder + "/" + name + ".pxt";
    if (!canvas.SaveModel(path)) {
        std::fprintf(stderr, "cannot write %s\n", static_cast<const char*>(path.utf8_str()));
        return false;
    }
    std::printf("%s\n", static_cast<const char*>(path.utf8_str()));
    return true;
}

// Each template gets a new canvas under the shared frame, with defaults applied and a fixed
// 1600x1200 size matching the frame.
PlexaraCanvas* Fresh(wxFrame* window) {
    auto* canvas = new PlexaraCanvas(window);
    canvas->ApplyDefaults();
    canvas->SetSize(1600, 1200);
    return canvas;
}

}  // namespace

// Exit code 2 for a wrong argument count, 1 if the toolkit fails to start or any template fails to
// save, else 0.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates FOLDER\n");
        return 2;
    }
    // The application instance must be set before wxEntryStart initialises the toolkit.
    wxApp::SetInstance(new TemplateApp());
    if (!wxEntryStart(argc, argv))
        return 1;
    wxTheApp->CallOnInit();
    const wxString folder = wxString::FromUTF8(argv[1]);
    auto* window =
        new wxFrame(nullptr, wxID_ANY, "templates", wxDefaultPosition, wxSize(1600, 1200));
    bool ok = true;

    {
        PlexaraCanvas* c = Fresh(window);
        Outline o;
        o.roots = {
            Node("Strengths", "Inside the project, helping it",
                 {Node("What do we do well?"), Node("What do others see as our strengths?"),
                  Node("Which resources are ours alone?")}),
            Node("Weaknesses", "Inside the project, holding it back",
                 {Node("What could we do better?"), Node("Where do we lack skills or means?"),
                  Node("What do others see as weak?")}),
            Node("Opportunities", "Outside the project, in its favour",
                 {Node("Which trends can we use?"), Node("Which needs are not met?"),
                  Node("Which changes open doors?")}),
            Node("Threats", "Outside the project, against it",
                 {Node("What are others doing?"), Node("Which changes could hurt us?"),
                  Node("Which obstacles lie ahead?")}),
        };
        // The grid templates are imported as Opml and then placed by Grid.
        AddOutlineToModel(*c, o, MapFormat::Opml);
        Grid(*c, "SWOT analysis", 2);
        // Save comes before "&& ok", so a failure does not keep the remaining templates from being
        // written.
        ok = Save(*c, folder, "SWOT") && ok;
    }
    {
        PlexaraCanvas* c = Fresh(window);
        Outline o;
        o.roots = {
            Node("Pros", "Every reason for it, one per hexagon",
                 {Node("Pro 1"), Node("Pro 2"), Node("Pro 3"), Node("Pro 4")}),
            Node("Cons", "Every reason against it, one per hexagon",
                 {Node("Con 1"), Node("Con 2"), Node("Con 3"), Node("Con 4")}),
        };
        AddOutlineToModel(*c, o, MapFormat::Opml);
        Grid(*c, "Pros and cons: the decision to make", 2);
        ok = Save(*c, folder, "Pros and cons") && ok;
    }
    {
        PlexaraCanvas* c = Fresh(window);
        Outline o;
        o.roots = {Node(
            "Project kick-off", "Fill in each branch together; add hexagons as ideas come",
            {
                Node("Goals", "What must be true when we are done?"),
                Node("Scope", "What is in, and what is out?"),
                Node("Team", "Who does what? Who decides?"),
                Node("Timeline", "Milestones and the final date"),
                Node("Risks", "What could go wrong, and what we do then"),
                Node("Budget", "Money, time and people we can spend"),
                Node("Stakeholders", "Who cares about the result? How do we keep them informed?"),
                Node("Next steps", "Who does what by when, starting tomorrow"),
            })};
        // Imported as MindMap and saved without Grid, keeping the layout the import produces.
        AddOutlineToModel(*c, o, MapFormat::MindMap);
        ok = Save(*c, folder, "Project kick-off") && ok;
    }
    {
        PlexaraCanvas* c = Fresh(window);
        Outline o;
        o.roots = {
            Node("What went well", "Keep doing",
                 {Node("Went well 1"), Node("Went well 2"), Node("Went well 3")}),
            Node("What did not go well", "Stop or change",
                 {Node("Problem 1"), Node("Problem 2"), Node("Problem 3")}),
            Node("What we will try", "Experiments for the next period",
                 {Node("Idea 1"), Node("Idea 2"), Node("Idea 3")}),
            Node("Actions", "One owner and one date each",
                 {Node("Action 1"), Node("Action 2"), Node("Action 3")}),
        };
        AddOutlineToModel(*c, o, MapFormat::Opml);
        Grid(*c, "Retrospective", 2);
        ok = Save(*c, folder, "Retrospective") && ok;
    }
    {
        PlexaraCanvas* c = Fresh(window);
        c->Edit([&] {
            // The first hexagon is the theme, and only it receives the note.
            const char* const ideas[] = {"Theme", "Idea", "Idea", "Idea", "Idea", "Idea", "Idea"};
            std::vector<Shape*> group;
            for (const char* text : ideas) {
                Shape* s = c->AddHexagon(400, 420);
                s->text = text;
                group.push_back(s);
            }
            group.front()->note =
                "Write the theme here and one idea in each hexagon. Then move the hexagons so "
                "that related ideas touch, and say why they belong together.";
            // ArrangeGroup is given a copy, so group keeps its own order whatever is done to the
            // argument.
            std::vector<Shape*> arranged = group;
            c->ArrangeGroup(arranged);
            Shape* title = c->AddTitle("Hexagonal thinking", wxPoint(0, 0));
            wxRect all;
            // The footprints are unioned starting from an empty rectangle, giving the bounds the
            // title is centred over, 120 above their top.
            for (Shape* s : group)
                all = all.IsEmpty() ? s->Footprint() : all.Union(s->Footprint());
            title->Move(wxPoint(all.x + (all.width - title->rect.width) / 2, all.y - 120) -
                        title->rect.GetTopLeft());
        });
        ok = Save(*c, folder, "Hexagonal thinking starter") && ok;
    }
    // Destroy only schedules the frame's deletion; ProcessIdle lets it happen before
    // wxEntryCleanup shuts the toolkit down.
    window->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    return ok ? 0 : 1;
}
