// The left button, motion and the magnet on a real canvas.

#include "support/CanvasFixture.h"
#include "support/RecordingCanvas.h"

#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"

#include <wx/dcmemory.h>

#include <cmath>
#include <cstring>

namespace {

// One row per shape tool: the mode set before the click, and the ObjName, style and rect expected
// of the shape that the click places.
struct ToolCase {
    int mode;
    const char* kind;
    int style;
    wxRect rect;
};

}  // namespace

TEST_F(CanvasWindowTest, ClickInEachShapeToolPlacesItsShapeAtTheCreationPoint) {
    // Each expected rect is centred on the click at (500, 400): a 180 x 135 rectangle starts at
    // 500 - 90 = 410 and 400 - 67 = 333, the 173 x 201 hexagon at 414, 300, and the flat hexagon
    // has width and height swapped, giving 400, 314.
    const ToolCase cases[] = {
        {ID_RECTANGLE, "RECTANGLE", 0, wxRect(410, 333, 180, 135)},
        {ID_ROUNDED_RECTANGLE, "RECTANGLE", 2, wxRect(410, 333, 180, 135)},
        {ID_CIRCLE, "CIRCLE", 0, wxRect(410, 333, 180, 180)},
        {ID_HEXAGON, "HEX", 0, wxRect(414, 300, 173, 201)},
        {ID_FLAT_HEXAGON, "FLATHEX", 1, wxRect(400, 314, 201, 173)},
    };
    int number = 0;
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.kind);
        canvas->Deselect(nullptr);
        // Every earlier shape is moved off (500, 400) first, because a click on an existing shape
        // in a shape tool selects it and places nothing, as the end of this test shows.
        canvas->Edit([&] {
            for (Shape* s : canvas->Shapes())  // keep (500, 400) free for the next tool
                s->Move(wxPoint(0, 600));
        });
        canvas->SetMode(c.mode);
        Click(wxPoint(500, 400));
        // The count is bumped before the compare, so after the k-th tool there are exactly k
        // shapes and the new one carries number k: shapes are numbered in placing order from 1.
        ASSERT_EQ(canvas->Shapes().size(), static_cast<size_t>(++number));
        const Shape* s = canvas->Shapes().back();
        EXPECT_EQ(s->ObjName, c.kind);
        EXPECT_EQ(s->style, c.style);
        EXPECT_EQ(s->rect, c.rect);
        EXPECT_EQ(s->number, number);
        EXPECT_EQ(canvas->Mode(), c.mode) << "a shape tool stays in its mode";
        EXPECT_TRUE(canvas->IsModified());
    }
    // A click on a shape in a shape tool selects it and places nothing.
    canvas->SetMode(ID_HEXAGON);
    Click(wxPoint(500, 1000));
    // Five tools placed five shapes, so a count still at 5 shows the hexagon tool added none.
    EXPECT_EQ(canvas->Shapes().size(), 5u);
    ASSERT_EQ(canvas->Selection().size(), 1u);
}

TEST_F(CanvasWindowTest, PlainClickSelectsOneAltClickAddsAndDragMovesTheSelection) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    Shape* b = Place(ID_RECTANGLE, wxPoint(500, 200));
    Shape* c = Place(ID_RECTANGLE, wxPoint(800, 200));
    Click(wxPoint(200, 200));
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{a});
    // altHeld feeds both the key-state hook installed by the fixture and the event's Alt flag, so
    // it is cleared right after the click or every later press would add to the selection too.
    altHeld = true;
    Click(wxPoint(500, 200));
    altHeld = false;
    EXPECT_EQ(canvas->Selection().size(), 2u);
    EXPECT_TRUE(canvas->IsSelected(a) && canvas->IsSelected(b) && !canvas->IsSelected(c));

    canvas->SetModified(false);
    const wxRect ra = a->rect, rb = b->rect, rc = c->rect;
    // Pressing with ALT held keeps the selection, and the drag moves all of it.
    altHeld = true;
    // With the default four steps the motions go to offsets (7, 12), (15, 25), (22, 37) and (30,
    // 50) by integer division, so the last step brings both selected rects the full (30, 50).
    Drag(wxPoint(200, 200), wxPoint(230, 250));
    altHeld = false;
    EXPECT_EQ(a->rect, Shifted(ra, {30, 50}));
    EXPECT_EQ(b->rect, Shifted(rb, {30, 50}));
    EXPECT_EQ(c->rect, rc);
    EXPECT_TRUE(canvas->IsModified());
    // Release leaves no drag state behind: no dragging flag, no current shape and no mouse
    // capture.
    EXPECT_FALSE(canvas->dragging);
    EXPECT_EQ(canvas->Current(), nullptr);
    EXPECT_FALSE(canvas->HasCapture());

    // A press without ALT on one of them keeps only that one.
    Click(wxPoint(530, 250));
    // (530, 250) is b's old centre plus the (30, 50) shift, so the plain press lands on b and
    // keeps b alone.
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{b});
}

TEST_F(CanvasWindowTest, DraggingAHexagonMovesItsVerticesAndDroppingOnAnotherDeselects) {
    Shape* a = Place(ID_HEXAGON, wxPoint(300, 300));
    Shape* b = Place(ID_HEXAGON, wxPoint(700, 300));
    Hex* h = static_cast<Hex*>(a);
    const wxPoint v0 = h->vertices[0];
    // The drag moves the stored vertices as well as the rect: vertex 0 follows by the full (40,
    // 10).
    Drag(wxPoint(300, 300), wxPoint(340, 310));
    EXPECT_EQ(h->vertices[0], v0 + wxPoint(40, 10));
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{a})
        << "dropped on empty canvas: stays selected";

    // The second drag starts at a's new centre (340, 310) and ends on b's centre, so the drop
    // lands on b.
    Drag(wxPoint(340, 310), wxPoint(700, 300));
    EXPECT_TRUE(canvas->Selection().empty()) << "dropped on another shape: all deselected";
    EXPECT_FALSE(canvas->IsSelected(a));
    EXPECT_FALSE(canvas->IsSelected(b));
}

TEST_F(CanvasWindowTest, RubberBandSelectsOnlyWhollyEnclosedObjects) {
    Shape* inside = Place(ID_RECTANGLE, wxPoint(300, 300));  // (210, 233)-(389, 367)
    Shape* partly = Place(ID_RECTANGLE, wxPoint(600, 300));  // (510, 233)-(689, 367)
    Shape* other = Place(ID_CIRCLE, wxPoint(300, 600));      // outside the band
    // The cluster is added like any shape; its rect (220, 450)-(319, 509) lies wholly inside the
    // band below.
    Cluster* group = new Cluster(wxPoint(0, 0), 3);
    group->canvas = canvas;
    group->rect = wxRect(220, 450, 100, 60);
    canvas->GetModel().AddCluster(group);
    // The arrow joins the enclosed shape to the partly enclosed one and is expected to stay
    // unselected.
    Arrow* arrow = new Arrow(inside, partly, 1);
    arrow->canvas = canvas;
    canvas->GetModel().AddArrow(arrow);

    // The band runs (200, 220)-(600, 520): inside fits, partly's right edge at 689 passes 600, and
    // the circle centred at y = 600 lies below 520.
    Drag(wxPoint(200, 220), wxPoint(600, 520));
    EXPECT_FALSE(canvas->rubberBand);
    EXPECT_FALSE(canvas->HasCapture());
    EXPECT_TRUE(IsSelected(inside));
    EXPECT_TRUE(IsSelected(group));
    EXPECT_FALSE(IsSelected(partly));
    EXPECT_FALSE(IsSelected(other));
    EXPECT_FALSE(IsSelected(arrow));
    // Exactly the enclosed rectangle and the cluster are selected.
    EXPECT_EQ(canvas->Selection().size(), 2u);
    EXPECT_EQ(canvas->Shapes().back(), inside) << "selected shapes come to the front";

    // A click on empty canvas is a 1 x 1 band: it selects nothing.
    Click(wxPoint(900, 700));
    EXPECT_TRUE(canvas->Selection().empty());
}

TEST_F(CanvasWindowTest, PanningScrollsAgainstTheDragAndStopsAtTheLimits) {
    // The test needs the virtual size larger than a 600 x 500 client area, as the check that x
    // ends above 0 confirms.
    canvas->SetClientSize(600, 500);
    canvas->SetMode(ID_PANNING);
    int x = -1, y = -1;
    // Dragging to the right shows what lies further left: already at the origin.
    Drag(wxPoint(300, 300), wxPoint(500, 450));
    // At view start (0, 0) there is nothing further left or up to show, so a drag right and down
    // leaves it at the origin.
    canvas->GetViewStart(&x, &y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(0, 0));
    EXPECT_FALSE(canvas->panning);

    // Dragging far to the left and up stops at the last position.
    MouseAtDevice(wxEVT_LEFT_DOWN, wxPoint(500, 450), true);
    // MouseAtDevice skips LogicalToDevice, so (-9000, -9000) is a device position far beyond any
    // scroll range and the view start is clamped at its maximum.
    MouseAtDevice(wxEVT_MOTION, wxPoint(-9000, -9000), true);
    canvas->GetViewStart(&x, &y);
    int ux = 1, uy = 1;
    canvas->GetScrollPixelsPerUnit(&ux, &uy);
    const wxSize virt = canvas->GetVirtualSize(), client = canvas->GetClientSize();
    // The maximum view start in scroll units is the leftover virtual size divided by the pixels
    // per unit, rounded up: a virtual width of 2010 over a client of 600 at 20 pixels per unit
    // gives ceil(70.5) = 71.
    EXPECT_EQ(x, static_cast<int>(std::ceil((virt.x - client.x) / double(ux))));
    EXPECT_EQ(y, static_cast<int>(std::ceil((virt.y - client.y) / double(uy))));
    EXPECT_GT(x, 0);

    // The button-up with the left button released ends the pan and gives up the capture.
    MouseAtDevice(wxEVT_LEFT_UP, wxPoint(-9000, -9000), false);
    EXPECT_FALSE(canvas->HasCapture());

    // From the last position, a drag of three steps and a bit to the right goes back three.
    MouseAtDevice(wxEVT_LEFT_DOWN, wxPoint(300, 300), true);
    // A motion of three units and one pixel moves the view start back exactly three units, so a
    // part of a unit is dropped: with 20 pixels per unit, 61 pixels give 3.
    MouseAtDevice(wxEVT_MOTION, wxPoint(300 + 3 * ux + 1, 300), true);
    int x2 = -1, y2 = -1;
    canvas->GetViewStart(&x2, &y2);
    EXPECT_EQ(wxPoint(x2, y2), wxPoint(x - 3, y));
    MouseAtDevice(wxEVT_LEFT_UP, wxPoint(300 + 3 * ux + 1, 300), false);
}

TEST_F(CanvasWindowTest, ArrowToolJoinsTheShapePressedToTheShapeReleasedOn) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    Shape* b = Place(ID_RECTANGLE, wxPoint(600, 200));
    struct {
        int mode, style;
    } tools[] = {{ID_STRAIGHT_ARROW, 1}, {ID_STAIRS_ARROW, 2}, {ID_CURVED_ARROW, 4}};
    for (const auto& tool : tools) {
        canvas->SetMode(tool.mode);
        // The drag starts on a's centre and ends inside b, so a becomes the tail shape and b the
        // head shape.
        Drag(wxPoint(200, 200), wxPoint(600, 210));
        // ASSERT ends the test before back() could be read from an empty list.
        ASSERT_FALSE(canvas->Arrows().empty());
        const Arrow* arrow = canvas->Arrows().back();
        EXPECT_EQ(arrow->style, tool.style);
        EXPECT_EQ(arrow->tailShape, a);
        EXPECT_EQ(arrow->headShape, b);
        EXPECT_EQ(arrow->canvas, canvas);
    }
    EXPECT_EQ(canvas->Arrows().size(), 3u);
    // Released on empty canvas, or on the shape it started from: no arrow.
    canvas->SetMode(ID_STRAIGHT_ARROW);
    Drag(wxPoint(200, 200), wxPoint(900, 700));
    // (210, 220) is still inside a, the shape the drag started on.
    Drag(wxPoint(200, 200), wxPoint(210, 220));
    EXPECT_EQ(canvas->Arrows().size(), 3u);
    EXPECT_EQ(canvas->Current(), nullptr);
    EXPECT_FALSE(canvas->HasCapture());
}

TEST_F(CanvasWindowTest, DeleteToolDeletesTheClickedShape) {
    Shape* a = Place(ID_HEXAGON, wxPoint(200, 200));
    Place(ID_CIRCLE, wxPoint(600, 200));
    canvas->SetMode(ID_DELETE);
    Click(wxPoint(200, 200));
    ASSERT_EQ(canvas->Shapes().size(), 1u);
    // The remaining shape is not a, so the click removed the hexagon and kept the circle.
    EXPECT_NE(canvas->Shapes()[0], a);
    Click(wxPoint(900, 700));  // nothing there
    EXPECT_EQ(canvas->Shapes().size(), 1u);
}

TEST_F(CanvasWindowTest, ColourToolsPaintTheClickedShapeAndMarkTheModelChanged) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    // The defaults come back as a copy, which is changed and written back with SetNewObjects.
    ModelDefaults defaults = canvas->GetModel().NewObjects();
    defaults.fill = wxColour(10, 20, 30);
    defaults.text = wxColour(200, 0, 0);
    canvas->GetModel().SetNewObjects(defaults);
    canvas->SetModified(false);
    canvas->SetMode(ID_SHAPE_COLOUR);
    // The shape colour tool takes the fill from the new-object defaults; the text colour tool
    // below takes the text colour.
    Click(wxPoint(200, 200));
    EXPECT_EQ(a->fillColor, wxColour(10, 20, 30));
    EXPECT_TRUE(canvas->IsModified());
    canvas->SetMode(ID_TEXT_COLOUR);
    Click(wxPoint(200, 200));
    EXPECT_EQ(a->textColor, wxColour(200, 0, 0));
    // One undo takes back only the text colour while the fill stays, so each colour click is its
    // own undo step; the shape is read through Shapes() rather than the pointer a.
    canvas->Undo();
    EXPECT_EQ(canvas->Shapes()[0]->textColor, wxColour(0, 0, 0));
    EXPECT_EQ(canvas->Shapes()[0]->fillColor, wxColour(10, 20, 30));
}

TEST_F(CanvasWindowTest, LeavingTheWindowAbandonsADragAndTheShapeStaysClickable) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    Press(wxPoint(200, 200));
    DragTo(wxPoint(220, 200));
    // Leaving the window with the button still down abandons the drag and frees the capture before
    // any button-up arrives.
    Mouse(wxEVT_LEAVE_WINDOW, wxPoint(220, 200), true);
    EXPECT_FALSE(canvas->dragging);
    EXPECT_FALSE(canvas->HasCapture());
    // The release after leaving completes the sequence and must leave the model sound.
    Release(wxPoint(220, 200));
    // The abandoned shape is still found by a click, and can be deleted.
    canvas->SetMode(ID_DELETE);
    // The click is at the point the shape was dragged to, so the shape is still hit there and the
    // delete tool removes it.
    Click(wxPoint(220, 200));
    EXPECT_TRUE(canvas->Shapes().empty());
    (void)a;
}

TEST_F(CanvasWindowTest, HoverShowsTheMoveCursorOverAShape) {
    Place(ID_RECTANGLE, wxPoint(200, 200));
    // Motion without the button over a shape sets cursors[10]; a motion over empty canvas sets a
    // different one.
    Mouse(wxEVT_MOTION, wxPoint(200, 200), false);
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(canvas->cursors[10]));
    Mouse(wxEVT_MOTION, wxPoint(900, 700), false);
    EXPECT_FALSE(canvas->GetCursor().IsSameAs(canvas->cursors[10]));
}

// ---------------------------------------------------------------------------------------------
// Magnet

namespace {

// Centre at which a hexagon of `style` lies with side `i` on side i + 3 of one centred on
// `q`, pushed `gap` units further out.
wxPoint NeighbourCentre(int style, const wxPoint& q, int i, int gap) {
    // Six vertex offsets of a hexagon of this style, with index j naming vertex j.
    const std::vector<wxPoint> off = HexOffsets(style, 100);
    // Places the neighbour so that its vertex i + 1 falls on q's vertex i + 3, which is the
    // touching pose the magnet test checks.
    const wxPoint fit = q + off[(i + 3) % 6] - off[(i + 1) % 6];
    const double dx = fit.x - q.x, dy = fit.y - q.y, len = std::hypot(dx, dy);
    // Pushes that centre gap units further along the line from q's centre, each axis truncated to
    // an int.
    return fit + wxPoint(static_cast<int>(dx / len * gap), static_cast<int>(dy / len * gap));
}

}  // namespace

TEST_F(CanvasWindowTest, MagnetLaysEachSideOntoTheFacingSideOfTheNeighbour) {
    // Style 0 is the pointed hexagon from AddHexagon, style 1 the flat one from AddFlatHexagon;
    // each of the six sides is tried for both.
    for (int style : {0, 1}) {
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "style " << style << " side " << i);
            Hex* q = static_cast<Hex*>(style ? canvas->AddFlatHexagon(700, 700)
                                             : canvas->AddHexagon(700, 700));
            // A gap of 12 lies within the snap distance of 50 passed below, so every side is
            // expected to snap.
            const wxPoint c = NeighbourCentre(style, wxPoint(700, 700), i, 12);
            Hex* h = static_cast<Hex*>(style ? canvas->AddFlatHexagon(c.x, c.y)
                                             : canvas->AddHexagon(c.x, c.y));
            const bool snapped =
                style ? canvas->SnapFlatHexagon(h, i, 50) : canvas->SnapHexagon(h, i, 50);
            EXPECT_TRUE(snapped);
            const int k = (i + 3) % 6;
            // h's side i lies reversed on q's side k = i + 3: for i = 0, h's vertex 1 sits on q's
            // vertex 3 and h's vertex 0 on q's vertex 4.
            EXPECT_EQ(h->vertices[(i + 1) % 6], q->vertices[k]);
            EXPECT_EQ(h->vertices[i], q->vertices[(k + 1) % 6]);
            // Already touching: nothing more to do.
            EXPECT_FALSE(style ? canvas->SnapFlatHexagon(h, i, 50) : canvas->SnapHexagon(h, i, 50));
            canvas->ClearSelection();
            // Both hexagons go so that each of the twelve passes starts with no other hexagon near
            // (700, 700).
            canvas->DeleteShape(h);
            canvas->DeleteShape(q);
        }
    }
}

TEST_F(CanvasWindowTest, MagnetSnapsWhileDraggingAndKeepsOutOfMixedModels) {
    canvas->SetMagnet(true);
    Hex* q = static_cast<Hex*>(Place(ID_HEXAGON, wxPoint(500, 400)));
    // Below right of q, 30 units off; a drag down-right (0 to 60 degrees) tests side 0.
    const wxPoint c = NeighbourCentre(0, wxPoint(500, 400), 0, 30);
    Hex* h = static_cast<Hex*>(Place(ID_HEXAGON, c));
    // One motion step of (4, 2), about 27 degrees down to the right, makes the magnet test side 0,
    // which snaps h onto q's side 3.
    Drag(c, c + wxPoint(4, 2), 1);
    EXPECT_EQ(h->vertices[1], q->vertices[3]);
    EXPECT_EQ(h->vertices[0], q->vertices[4]);

    // With a flat hexagon anywhere on the canvas the magnet does nothing.
    Place(ID_FLAT_HEXAGON, wxPoint(1500, 1500));
    // With a flat hexagon present, h moves by exactly the (20, 10) dragged from its snapped place,
    // so its vertex 1 ends at q's vertex 3 plus (20, 10).
    const wxPoint away = h->GetCenter() + wxPoint(20, 10);
    Drag(h->GetCenter(), away, 1);
    EXPECT_NE(h->vertices[1], q->vertices[3]);
    EXPECT_EQ(h->vertices[1], q->vertices[3] + wxPoint(20, 10));
}

TEST(SegmentDistance, ClosestPointsOfTwoSegments) {
    using C = PlexaraCanvas;
    EXPECT_DOUBLE_EQ(C::SegmentDistance({0, 0}, {10, 0}, {0, 5}, {10, 5}), 5.0);    // parallel
    EXPECT_DOUBLE_EQ(C::SegmentDistance({0, 0}, {10, 10}, {0, 10}, {10, 0}), 0.0);  // crossing
    // The nearest points are (10, 0) and (13, 4), three across and four up, so 5.
    EXPECT_DOUBLE_EQ(C::SegmentDistance({0, 0}, {10, 0}, {13, 4}, {20, 4}), 5.0);   // end to end
    // Two points: the distance from (3, 4) to the origin, 5.
    EXPECT_DOUBLE_EQ(C::SegmentDistance({3, 4}, {3, 4}, {0, 0}, {0, 0}), 5.0);      // two points
    // The point (5, 3) lies three above the segment on the x axis.
    EXPECT_DOUBLE_EQ(C::SegmentDistance({5, 3}, {5, 3}, {0, 0}, {10, 0}), 3.0);  // point, segment
    // The closest points are rounded first: (0, 0.4) becomes (0, 0).
    EXPECT_DOUBLE_EQ(C::SegmentDistance({0, 0}, {0, 10}, {1, 2}, {5, -2}), 1.0);
}

// ---------------------------------------------------------------------------------------------
// Repainting only what a drag step changed

namespace {

wxImage Paint(PlexaraCanvas* canvas, wxBitmap& bitmap, const wxRect* clip) {
    // The DC draws into the bitmap it is given; a bitmap that already holds a picture keeps its
    // pixels outside the clip.
    wxMemoryDC dc(bitmap);
    if (clip)
        dc.SetDeviceClippingRegion(*clip);
    canvas->PaintModel(dc);
    // The bitmap is taken out of the DC before ConvertToImage, because the DC is still alive at
    // that point.
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

}  // namespace

TEST_F(CanvasWindowTest, ADragStepRepaintsOnlyWhatChangedAndTheResultIsTheFullPicture) {
    // The fixture's canvas is replaced by a RecordingCanvas, whose damage rect and everything flag
    // the test resets before each step and reads after it; canvas points at the new one so the
    // fixture's helpers drive it.
    canvas->Destroy();
    RecordingCanvas* recording = new RecordingCanvas(window);
    recording->ApplyDefaults();
    recording->SetMode(ID_SELECTION);
    // Sized to the client area as SetUp does for the fixture's canvas.
    recording->SetSize(window->GetClientSize());
    canvas = recording;
    // Six hexagons 120 apart, alternately 40 lower, overlapping each other and carrying long
    // texts.
    for (int i = 0; i < 6; ++i) {
        Shape* s = canvas->AddHexagon(150 + 120 * i, 200 + 40 * (i % 2));
        s->text = wxString::Format("Overlapping idea %d with a longer text", i);
    }
    canvas->AddTitle("A heading over them", wxPoint(100, 60));
    canvas->AddRectangle(400, 450, 2)->text = "Rounded";

    const wxSize size = canvas->GetClientSize();
    wxBitmap partial(size, 24), full(size, 24);
    Press(wxPoint(150, 200));
    ASSERT_TRUE(canvas->dragging);
    // partial gets one full paint before any step; after that it is only repainted inside each
    // step's damage, so it builds up the picture from old and new pixels.
    Paint(canvas, partial, nullptr);
    const wxPoint path[] = {{170, 210}, {260, 230}, {380, 260}, {420, 470}, {300, 120}};
    for (const wxPoint& p : path) {
        // Reset before every step so the damage holds that step alone.
        recording->damage = wxRect();
        recording->everything = false;
        DragTo(p);
        EXPECT_FALSE(recording->everything);
        ASSERT_FALSE(recording->damage.IsEmpty());
        // A step must ask for less than half of the client area.
        EXPECT_LT(recording->damage.width * recording->damage.height, size.x * size.y / 2);
        const wxImage updated = Paint(canvas, partial, &recording->damage);
        const wxImage whole = Paint(canvas, full, nullptr);
        ASSERT_EQ(updated.GetSize(), whole.GetSize());
        // Both are the full picture: the toolkit rounds a few anti-aliased edge pixels a
        // little differently under a clip, but nothing is missing or left behind (a missing
        // edge or letter differs by far more).
        int differing = 0, largest = 0;
        const unsigned char* a = updated.GetData();
        const unsigned char* b = whole.GetData();
        // The image holds three bytes per pixel; for each pixel the largest difference over its
        // three channels is taken.
        for (size_t i = 0; i < static_cast<size_t>(size.x) * size.y * 3; i += 3) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
            differing += d > 0;
            largest = std::max(largest, d);
        }
        EXPECT_LE(largest, 24) << "after the step to " << p.x << "," << p.y;
        EXPECT_LT(differing, 100) << "after the step to " << p.x << "," << p.y;
    }
    // The release at the last point ends the drag.
    Release(path[4]);
}
