// Construction of the canvas and the basic operations on its model: adding shapes, finding a
// free place, hit testing, selection.

#include "canvas/PlexaraCanvas.h"

#include "canvas/CanvasHost.h"
#include "canvas/PaintCache.h"
#include "commands/CommandIds.h"
#include "dialogs/SaveModelDlg.h"
#include "model/Arrow.h"
#include "model/Circle.h"
#include "model/Cluster.h"
#include "model/FreeSpot.h"
#include "model/Hex.h"
#include "model/Shape.h"
#include "services/Resources.h"
#include "services/TextClean.h"

#include <wx/msgdlg.h>

#include <algorithm>

PlexaraCanvas::PlexaraCanvas(wxWindow* parent) {
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
           wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, "panel");
    zoomTimer = new wxTimer(this);
    fillCache.reset(new FillCache);

    SetSize(FromDIP(wxSize(1400, 1000)));
    freeSpotArea = FromDIP(wxSize(2000, 2000));
    SetVirtualSize(freeSpotArea);
    SetScrollRate(FromDIP(16), FromDIP(16));
    SetFocus();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);

    LoadCursors();

    Bind(wxEVT_PAINT, &PlexaraCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &PlexaraCanvas::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &PlexaraCanvas::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &PlexaraCanvas::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &PlexaraCanvas::OnLeftDClick, this);
    Bind(wxEVT_MOTION, &PlexaraCanvas::OnMotion, this);
    Bind(wxEVT_MOUSEWHEEL, &PlexaraCanvas::OnMouseWheel, this);
    Bind(wxEVT_ENTER_WINDOW, [](wxMouseEvent& e) { e.Skip(); });
    Bind(wxEVT_LEAVE_WINDOW, &PlexaraCanvas::OnLeaveWindow, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &PlexaraCanvas::OnCaptureLost, this);
    Bind(wxEVT_KILL_FOCUS, [](wxFocusEvent& e) { e.Skip(); });
    Bind(wxEVT_SET_FOCUS, &PlexaraCanvas::OnSetFocus, this);
    Bind(wxEVT_KEY_DOWN, &PlexaraCanvas::OnKeyDown, this);
    Bind(wxEVT_CHAR, &PlexaraCanvas::OnChar, this);
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    Bind(wxEVT_RIGHT_DOWN, &PlexaraCanvas::OnRightDown, this);
    Bind(wxEVT_TEXT_ENTER, &PlexaraCanvas::OnTextEnter, this);
    Bind(wxEVT_TIMER, &PlexaraCanvas::OnZoomTimer, this, zoomTimer->GetId());
    CreateAnim();
}

PlexaraCanvas::~PlexaraCanvas() {
    // What is left of an edit or of typing goes with the window, untouched.
    dying = true;
    CloseNote();
    dragEdit.reset();
    editedShape = nullptr;
    ClearSelection();
    current = nullptr;
    if (zoomTimer)
        zoomTimer->Stop();
    // The history holds copies of its own, apart from the model.
    undoQueue.clear();
    redoQueue.clear();
    // The objects go while everything they may ask of this canvas still stands.
    model.DeleteAll();
    delete zoomTimer;
}

int PlexaraCanvas::NewLineWidth() const {
    return frame ? frame->Preferences().lineWidth : Defaults::kLineWidth;
}

wxColour PlexaraCanvas::NewLineColour() const {
    return frame ? frame->Preferences().line : Defaults::Line();
}

void PlexaraCanvas::ApplyDefaults() {
    model.SetNewObjects(frame ? frame->Preferences().newObjects : ModelDefaults());
}

void PlexaraCanvas::ClearModel() {
    CloseNote();
    DropTextEdit();
    dragEdit.reset();
    ClearSelection();
    current = nullptr;
    model.DeleteAll();
    // New objects may take the places of those gone: the history compares everything.
    changeMarks.Lose();
    FinishChange(Finish::Cleared);
    freeSpotArea = wxSize(2000, 2000);
    viewOrigin = wxPoint(0, 0);
    fittedView = wxRect();
    SetVirtualSize(freeSpotArea);
    SetScrollRate(20, 20);
    dragging = false;
    rubberBand = false;
    SetZoom(1.0);
    SetMode(ID_SELECTION);
    Refresh();
}

bool PlexaraCanvas::AskToSave() {
    if (!modified)
        return true;
    const int answer = wxMessageBox("Do you want to save your modifications ?", "Model has changed",
                                    wxYES_NO | wxCANCEL | wxICON_QUESTION);
    if (answer == wxNO)
        return true;
    if (answer != wxYES)
        return false;
    wxString path = fileName;
    if (path.empty()) {
        path = AskModelSavePath(this, "");
        if (path.empty())
            return false;
    }
    return SaveModel(path);
}

// ---------------------------------------------------------------------------------------------
// Adding shapes

wxPoint PlexaraCanvas::FindFreeSpot(const wxRect& rect, const Shape* except) const {
    // A fixed area, not the scrollable one: free places must not move as the model grows.
    return OccupiedArea(model, freeSpotArea, except).FindFreeSpot(rect.GetSize());
}

Shape* PlexaraCanvas::Adopt(Shape* shape) {
    EditAdding([&] {
        if (!shape)
            return;
        shape->number = model.TakeNumber();
        shape->fontsize = NewObjects().fontSize;
        shape->canvas = this;
        model.AddShape(shape);
    });
    return shape;
}

Shape* PlexaraCanvas::AddRectangle(int x, int y, int style) {
    return Adopt(new Shape(wxPoint(x, y), style, this));
}

Shape* PlexaraCanvas::AddHexagon(int x, int y) {
    return Adopt(new Hex(wxPoint(x, y), 0, this));
}

Shape* PlexaraCanvas::AddFlatHexagon(int x, int y) {
    return Adopt(new Hex(wxPoint(x, y), 1, this));
}

Shape* PlexaraCanvas::AddCircle(int x, int y) {
    return Adopt(new Circle(wxPoint(x, y), this));
}

void PlexaraCanvas::AddShapesFromTexts(const wxArrayString& texts, int kind, bool select) {
    if (texts.empty())
        return;
    wxRect added;
    // The model's footprints are gathered once; each shape placed joins them, so every search
    // sees the shapes before it, as FindFreeSpot would.
    RectIndex occupied = OccupiedArea(model, freeSpotArea, nullptr);
    EditAdding([&] {
        for (const wxString& given : texts) {
            // Ideas from files, answers and dialogs: the shape keeps only what a save keeps.
            const wxString text = CleanText(given);
            if (text.empty())
                continue;
            Shape* shape = nullptr;
            switch (kind) {
                case 1: shape = AddHexagon(FromDIP(50), FromDIP(150)); break;
                case 2: shape = AddFlatHexagon(FromDIP(50), FromDIP(100)); break;
                case 3: shape = AddRectangle(FromDIP(50), FromDIP(100), 0); break;
                case 4: shape = AddRectangle(FromDIP(50), FromDIP(100), 2); break;
                case 5: shape = AddCircle(FromDIP(50), FromDIP(100)); break;
                default: break;
            }
            if (!shape)
                continue;
            const wxRect r = shape->rect;
            // The shape lands on the free place found, clear of its neighbours.
            const wxPoint spot = occupied.FindFreeSpot(r.GetSize());
            if (spot != wxPoint(-1, -1))
                shape->Move(spot - r.GetTopLeft());
            occupied.Insert(shape->Footprint());
            shape->text = text;
            shape->canvas = this;
            if (select)
                Select(shape);
            added = added.IsEmpty() ? shape->rect : added.Union(shape->rect);
        }
    });
    if (!added.IsEmpty())
        ScrollIntoView(added);
}

// ---------------------------------------------------------------------------------------------
// Hit test and selection

Shape* PlexaraCanvas::FindShapeAt(const wxPoint& p) {
    for (Shape* s : Shapes()) {
        if (!s || (s == current && s->ObjName != "LINE"))
            continue;
        if (s->Contains(p))
            return s;
    }
    for (Cluster* c : Clusters()) {
        Shape* found = c ? c->HitTest(p) : nullptr;
        if (found)
            return found;
    }
    for (Arrow* a : Arrows())
        if (a && a->Contains(p))
            return a;
    return nullptr;
}

void PlexaraCanvas::MarkSelected(Shape* shape) {
    // The set says whether it is in the selection already: no search, however large the
    // selection grows.
    if (selectedObjects.Insert(shape)) {
        selection.push_back(shape);
        clustersBelow = true;
    }
}

void PlexaraCanvas::Unselect(const Shape* s) {
    if (selectedObjects.Erase(s))
        selection.erase(std::remove(selection.begin(), selection.end(), s), selection.end());
}

void PlexaraCanvas::Select(Shape* s) {
    if (s) {
        MarkSelected(s);
    } else {
        for (Shape* shape : Shapes())
            if (shape)
                MarkSelected(shape);
    }
    Refresh();
}

void PlexaraCanvas::Deselect(Shape* s) {
    if (s) {
        Unselect(s);
    } else {
        // Only what is selected carries the mark: arrows and members included.
        ClearSelection();
    }
    Refresh();
}

void PlexaraCanvas::BringToFront(Shape* s) {
    if (!s || s->IsClustered || s->ObjName == "ARROW")
        return;
    model.BringToFront(s);
    clustersBelow = s->ObjName != "CLUSTER";
}

void PlexaraCanvas::DeleteArrow(Arrow* arrow) {
    if (!arrow || arrow->destroyed)
        return;
    model.TakeOut(arrow);
    Forget(arrow);
    arrow->destroyed = true;
    delete arrow;
}
