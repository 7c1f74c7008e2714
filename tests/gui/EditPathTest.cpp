// The one way into the model, seen from the mouse and the keys: each state a person saw is one
// step back, gestures that make nothing leave no trace, the selection and the objects' marks
// agree, and objects that go leave no pointer behind.

#include "support/CanvasFixture.h"
#include "support/FrameFixture.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Line.h"

#include <gtest/gtest.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

#include <algorithm>

namespace {

// Compares pointers only, so a shape with the same rect but a different address does not count; an
// empty list gives false.
bool Holds(const std::vector<Shape*>& list, const Shape* s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Uses integer halves, so a rect at (100, 200) sized 50 by 31 gives (125, 215).
wxPoint Centre(const Shape* s) {
    return wxPoint(s->rect.x + s->rect.width / 2, s->rect.y + s->rect.height / 2);
}

}  // namespace

class EditPathTest : public CanvasWindowTest {
protected:
    // A cluster of the hexagons placed at `points`, grouped as the Cluster button groups them.
    Cluster* Group(std::initializer_list<wxPoint> points, const wxString& title) {
        // The hexagons are kept in placement order, and that is the order in which they are
        // selected below.
        std::vector<Shape*> made;
        for (const wxPoint& p : points)
            made.push_back(Place(ID_HEXAGON, p));
        // Without this, anything still selected from an earlier step would be grouped along with
        // the new hexagons.
        canvas->ClearSelection();
        for (Shape* s : made)
            canvas->Select(s);
        // CreateCluster opens a title prompt, and wxTEST_DIALOG answers it with `title` so the
        // test never waits for input; 2 is the outline style passed in.
        wxTEST_DIALOG(canvas->CreateCluster(2), AnswerTitle(title));
        ExpectSoundModel();
        // The newest cluster is taken to be the last one in the list; nullptr when none was made,
        // so callers can ASSERT on it.
        return canvas->Clusters().empty() ? nullptr : canvas->Clusters().back();
    }
};

TEST_F(EditPathTest, EveryStateAPersonSawIsOneStepBack) {
    // Something drawn, then a shape moved: two steps back, the drawing outliving the first.
    for (int tool : {ID_STRAIGHT_ARROW, ID_LINE}) {
        SCOPED_TRACE(tool);
        // Model and history are emptied for each tool, so the two Undo calls below reach exactly
        // back to the two placed hexagons.
        canvas->ClearModel();
        canvas->ForgetHistory();
        Shape* a = Place(ID_HEXAGON, wxPoint(200, 200));
        Place(ID_HEXAGON, wxPoint(600, 200));
        // Kept so the state before the move can be recognised by its rect after Undo.
        const wxRect placed = a->rect;
        canvas->SetMode(tool);
        // The line is dragged across empty space below the hexagons, while each arrow runs from
        // one hexagon's position to the other's.
        if (tool == ID_LINE)
            Drag(wxPoint(200, 500), wxPoint(600, 600));
        else
            Drag(wxPoint(200, 200), wxPoint(600, 200));
        canvas->SetMode(ID_SELECTION);
        const size_t arrows = canvas->Arrows().size(), shapes = canvas->Shapes().size();
        // Two hexagons plus the one drawn object, whichever list it went into: 2 + 1 = 3.
        ASSERT_EQ(arrows + shapes, 3u);
        // Drags the first hexagon from (200, 200) to (260, 350); the assertion confirms that some
        // shape now sits at the drop point.
        Drag(wxPoint(200, 200), wxPoint(260, 350));
        ASSERT_NE(canvas->FindShapeAt(wxPoint(260, 350)), nullptr);

        // The first step back must undo only the move: the counts stay the same and a shape has
        // the recorded rect again.
        canvas->Undo();
        ExpectSoundModel();
        EXPECT_EQ(canvas->Arrows().size(), arrows);
        EXPECT_EQ(canvas->Shapes().size(), shapes);
        EXPECT_TRUE(std::any_of(canvas->Shapes().begin(), canvas->Shapes().end(), [&](const Shape* s) {
            return s->rect == placed;
        })) << "the move alone is taken back";
        // The second step removes the arrow or line: 3 objects become 2.
        canvas->Undo();
        ExpectSoundModel();
        EXPECT_EQ(canvas->Arrows().size() + canvas->Shapes().size(), 2u);
    }

    // A run of arrow-key moves is one step, and it is a change.
    canvas->ClearModel();
    canvas->ForgetHistory();
    Shape* s = Place(ID_RECTANGLE, wxPoint(300, 300));
    const wxRect before = s->rect;
    Click(Centre(s));
    // Cleared after the click that selects, so the IsModified check below reflects only the arrow
    // keys.
    canvas->SetModified(false);
    // Five presses and a single Undo: the test passes only if the whole run was recorded as one
    // step.
    for (int i = 0; i < 5; ++i)
        Key(WXK_RIGHT);
    EXPECT_NE(canvas->Shapes()[0]->rect, before);
    EXPECT_TRUE(canvas->IsModified());
    canvas->Undo();
    ExpectSoundModel();
    EXPECT_EQ(canvas->Shapes()[0]->rect, before);
}

TEST_F(EditPathTest, GesturesThatMakeNothingLeaveNoTrace) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    // The baseline history length; after each gesture below it must be unchanged.
    const size_t steps = canvas->UndoStates().size();
    canvas->SetModified(false);
    struct Case {
        const char* name;
        int tool;
        wxPoint from, to;
    } cases[] = {
        {"click in the line tool", ID_LINE, {500, 500}, {500, 500}},
        {"arrow within one shape", ID_CURVED_ARROW, Centre(a), Centre(a) + wxPoint(5, 5)},
        {"arrow into nothing", ID_STAIRS_ARROW, Centre(a), {800, 600}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        canvas->SetMode(k.tool);
        Drag(k.from, k.to, k.from == k.to ? 0 : 4);
        // Each case ends with only the rectangle and no arrow, whether the drag was a click,
        // stayed inside the rectangle, or ended on empty canvas.
        EXPECT_EQ(canvas->Shapes().size(), 1u);
        EXPECT_TRUE(canvas->Arrows().empty());
        EXPECT_EQ(canvas->UndoStates().size(), steps);
        EXPECT_FALSE(canvas->IsModified());
    }
    // Escape puts the tool down; Delete with nothing selected deletes nothing.
    EXPECT_FALSE(Key(WXK_ESCAPE));
    // The last case left the stairs-arrow tool active, and Escape is expected to return to
    // selection.
    EXPECT_EQ(canvas->Mode(), ID_SELECTION);
    canvas->ClearSelection();
    Key(WXK_DELETE);
    // The rectangle survives and the model stays unmodified, because Delete had nothing to act on.
    EXPECT_EQ(canvas->Shapes().size(), 1u);
    EXPECT_FALSE(canvas->IsModified());
}

TEST_F(EditPathTest, ClustersKeepTheirOtherMembersThroughDeleteAndReorganise) {
    // Three hexagons in a row, 200 apart, grouped under one title.
    Cluster* k = Group({{200, 200}, {400, 200}, {600, 200}}, "Ideas");
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->members.size(), 3u);

    // Reorganise: a change, and the cluster stays the only thing selected.
    canvas->ClearSelection();
    canvas->Select(k);
    canvas->SetModified(false);
    // Called with the cluster as the only selection; the test expects the model to be modified and
    // the selection to still be exactly that cluster.
    canvas->ReorganiseCluster(nullptr);
    ExpectSoundModel();
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{k});

    // The Delete tool on one member, then the Delete key: the other members stay.
    canvas->ClearSelection();
    canvas->SetMode(ID_DELETE);
    // Clicks the middle hexagon with the Delete tool: that member goes, and 3 members become 2.
    Click(Centre(k->members[1]));
    EXPECT_EQ(k->members.size(), 2u);
    canvas->SetMode(ID_SELECTION);
    // The selection was cleared before the Delete tool was used, so the cluster must still hold
    // both remaining members after the key.
    Key(WXK_DELETE);
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_EQ(k->members.size(), 2u);
}

TEST_F(EditPathTest, PastedCopiesAreTheSelectionAndLandOnTheFreeSpot) {
    Shape* original = Place(ID_HEXAGON, wxPoint(150, 150));
    Click(Centre(original));
    Key('C', true);
    // Computed from the original's rect before pasting, so it is the spot the copy is expected to
    // occupy.
    const wxPoint spot = canvas->FindFreeSpot(original->rect, nullptr);
    Key('V', true);
    ASSERT_EQ(canvas->Shapes().size(), 2u);
    // The copy is taken to be the last shape appended.
    Shape* copy = canvas->Shapes().back();
    EXPECT_EQ(copy->rect.GetPosition(), spot);
    EXPECT_EQ(canvas->Selection(), std::vector<Shape*>{copy});
    EXPECT_FALSE(canvas->IsSelected(original));
    // The copy is the only selection, so Delete removes it and leaves the original as the only
    // shape.
    Key(WXK_DELETE);
    EXPECT_EQ(canvas->Shapes(), std::vector<Shape*>{original});
}

TEST_F(EditPathTest, AClickedArrowIsDeselectedByAClickElsewhere) {
    Place(ID_RECTANGLE, wxPoint(200, 200));
    Place(ID_RECTANGLE, wxPoint(600, 200));
    canvas->SetMode(ID_STRAIGHT_ARROW);
    // Drawn from one rectangle's position to the other's, so (400, 200) lies on the arrow.
    Drag(wxPoint(200, 200), wxPoint(600, 200));
    canvas->SetMode(ID_SELECTION);
    ASSERT_EQ(canvas->Arrows().size(), 1u);
    Arrow* arrow = canvas->Arrows()[0];
    Click(wxPoint(400, 200));
    ASSERT_TRUE(canvas->IsSelected(arrow));
    // (400, 600) is below both rectangles and the arrow, so this click lands on empty canvas.
    Click(wxPoint(400, 600));
    EXPECT_FALSE(canvas->IsSelected(arrow));
    EXPECT_TRUE(canvas->Selection().empty());
}

TEST_F(EditPathTest, AMemberDroppedOnAnotherClusterJoinsIt) {
    Cluster* left = Group({{200, 200}, {400, 200}}, "Left");
    Cluster* right = Group({{200, 700}, {400, 700}}, "Right");
    ASSERT_TRUE(left && right && left != right);
    Shape* moving = left->members[0];
    // The right cluster's centre; the drop point is 10 below it, still inside that cluster.
    const wxPoint target = Centre(right);
    Drag(Centre(moving), target + wxPoint(0, 10));
    // The member's back-pointer and both member lists must all agree on the move.
    EXPECT_EQ(moving->cluster, right);
    EXPECT_TRUE(Holds(right->members, moving));
    EXPECT_FALSE(Holds(left->members, moving));
    EXPECT_EQ(left->members.size(), 1u);
    // One step back puts it home.
    canvas->Undo();
    ExpectSoundModel();
    ASSERT_EQ(canvas->Clusters().size(), 2u);
    for (Cluster* c : canvas->Clusters())
        EXPECT_EQ(c->members.size(), 2u);
}

TEST_F(EditPathTest, UndoWhileTypingTakesBackTheTypingThenTheShape) {
    Shape* s = Place(ID_HEXAGON, wxPoint(300, 300));
    const wxString text = s->text;
    DoubleClick(Centre(s));
    ASSERT_TRUE(canvas->editingText);
    // ChangeValue changes the editor's text without sending a text event, so the text is changed
    // as though typed but no edit has been committed.
    canvas->textCtrl->ChangeValue("typed");
    // The typing in progress is ended and dropped: the editor closes, no shape stays marked as
    // edited, and the original text is back.
    canvas->Undo();
    EXPECT_FALSE(canvas->editingText);
    EXPECT_EQ(canvas->editedShape, nullptr);
    ASSERT_EQ(canvas->Shapes().size(), 1u);
    EXPECT_EQ(canvas->Shapes()[0]->text, text);
    // The next step takes the shape itself, and nothing points to it afterwards.
    canvas->Undo();
    EXPECT_TRUE(canvas->Shapes().empty());
    // A click and a double-click where the removed shape stood; the test passes if neither reaches
    // the deleted object.
    Click(wxPoint(300, 300));
    DoubleClick(wxPoint(300, 300));
}

TEST_F(EditPathTest, AnOutlineOfNoKnownKindGivesTheFirstOutline) {
    // Every style in this list, including 0 and 9, is expected to end as outline 2.
    for (int style : {0, 1, 5, 9}) {
        SCOPED_TRACE(style);
        canvas->ClearModel();
        Shape* a = Place(ID_HEXAGON, wxPoint(200, 200));
        Shape* b = Place(ID_HEXAGON, wxPoint(400, 200));
        canvas->ClearSelection();
        canvas->Select(a);
        canvas->Select(b);
        wxTEST_DIALOG(canvas->CreateCluster(style), AnswerTitle("T"));
        ASSERT_EQ(canvas->Clusters().size(), 1u);
        EXPECT_EQ(canvas->Clusters()[0]->style, 2);
    }
}
