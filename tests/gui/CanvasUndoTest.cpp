// Undo and redo of whole models, the clipboard shared by all models, and deleting.

#include "support/CanvasFixture.h"

#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"

#include <map>

namespace {

// How many times each number appears among the free shapes and the cluster members.
std::map<int, int> NumberCounts(const PlexaraCanvas* c) {
    // Counts each shape number over the free shapes and over every cluster's members. A shape that
    // is both free and a member, or two copies left behind by an undo, show up as a count of 2.
    std::map<int, int> counts;
    for (const Shape* s : c->Shapes())
        ++counts[s->number];
    for (const Cluster* k : c->Clusters())
        for (const Shape* m : k->members)
            ++counts[m->number];
    return counts;
}

// Searches the free shapes first, then the cluster members, and returns the first shape with that
// number, or nullptr. The arrow checks compare its result by pointer, so an arrow end counts as
// joined to the model only when it is the very object the model holds, not a stale copy with the
// same number.
Shape* ByNumber(const PlexaraCanvas* c, int number) {
    for (Shape* s : c->Shapes())
        if (s->number == number)
            return s;
    for (const Cluster* k : c->Clusters())
        for (Shape* m : k->members)
            if (m->number == number)
                return m;
    return nullptr;
}

// Groups free shapes into a new cluster the way the canvas's grouping does.
Cluster* GroupByHand(PlexaraCanvas* c, const std::vector<Shape*>& shapes) {
    // The shapes must not be empty, because the frame starts from the first one's rect. Each shape
    // is marked as clustered, linked to the cluster and taken out of the model's free shapes.
    // Nothing here is wrapped in an edit, so the tests call PushUndo before grouping when they
    // mean to undo it.
    Cluster* k = new Cluster(wxPoint(0, 0), 3);
    k->canvas = c;
    wxRect frame = shapes.front()->rect;
    for (Shape* s : shapes) {
        frame.Union(s->rect);
        k->members.push_back(s);
        s->IsClustered = true;
        s->cluster = k;
        c->GetModel().TakeOut(s);
    }
    // Inflate(50, 70) grows each side, so the frame gains 100 in width and 140 in height around
    // the union of the members.
    k->rect = frame.Inflate(50, 70);
    c->GetModel().AddCluster(k);
    return k;
}

Arrow* Join(PlexaraCanvas* c, Shape* tail, Shape* head) {
    // Like GroupByHand, this changes the model outside any edit. The caller records a state first
    // if the join is to be undone.
    Arrow* a = new Arrow(tail, head, 1);
    a->canvas = c;
    c->GetModel().AddArrow(a);  // the arrow has listed itself with both its shapes
    return a;
}

}  // namespace

// Each of the 11 placements is one undoable step, but the history keeps only ten. After n undos, n
// shapes are gone and the last one left is numbered 11 - n. For example, the first undo leaves 10
// shapes, the last numbered 10.
TEST_F(CanvasWindowTest, UndoAndRedoWalkTenStatesBackAndForth) {
    // A history ten states deep (a person may choose it; the default is deeper).
    canvas->SetUndoDepth(10);
    // Lays the shapes out on a 4-column grid with 250 between neighbours. For example, i = 5 goes
    // to (400, 400).
    for (int i = 0; i < 11; ++i)
        Place(ID_HEXAGON, wxPoint(150 + 250 * (i % 4), 150 + 250 * (i / 4)));
    ASSERT_EQ(canvas->Shapes().size(), 11u);
    canvas->SetModified(false);
    for (int undone = 1; undone <= 10; ++undone) {
        canvas->Undo();
        ASSERT_EQ(canvas->Shapes().size(), 11u - undone);
        EXPECT_EQ(canvas->Shapes().back()->number, 11 - undone);
    }
    EXPECT_TRUE(canvas->IsModified());
    // The history is used up here, so this undo changes nothing and one shape stays.
    canvas->Undo();  // the state before the first shape is beyond the ten kept
    EXPECT_EQ(canvas->Shapes().size(), 1u);
    for (int redone = 1; redone <= 10; ++redone) {
        canvas->Redo();
        ASSERT_EQ(canvas->Shapes().size(), 1u + redone);
    }
    // There is nothing left to redo, so the count stays at 11.
    canvas->Redo();
    EXPECT_EQ(canvas->Shapes().size(), 11u);
    EXPECT_TRUE(canvas->Selection().empty());
}

// Checks that the empty starting model is a state of its own, which the first placement can be
// undone back to.
TEST_F(CanvasWindowTest, TheFirstShapeOnAnEmptyModelCanBeUndone) {
    Place(ID_CIRCLE, wxPoint(300, 300));
    canvas->Undo();
    EXPECT_TRUE(canvas->Shapes().empty());
    canvas->Redo();
    ASSERT_EQ(canvas->Shapes().size(), 1u);
    EXPECT_EQ(canvas->Shapes()[0]->ObjName, "CIRCLE");
}

// The twelve clicks only select and reorder shapes, so they add no undo state. The one undo
// therefore removes the second rectangle and leaves a.
TEST_F(CanvasWindowTest, OneUndoAfterADozenPlainClicksTakesBackTheLastEdit) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    Place(ID_RECTANGLE, wxPoint(600, 200));
    for (int i = 0; i < 4; ++i) {
        Click(wxPoint(900, 700));  // empty canvas
        Click(wxPoint(200, 200));  // selects a and brings it to the front
        Click(wxPoint(600, 200));
    }
    ASSERT_FALSE(canvas->Selection().empty());
    canvas->Undo();
    ASSERT_EQ(canvas->Shapes().size(), 1u);
    EXPECT_EQ(canvas->Shapes()[0]->number, a->number);
    EXPECT_FALSE(canvas->IsSelected(canvas->Shapes()[0])) << "a restored state has no selection";

    // A click that changes nothing keeps what can be redone.
    Click(wxPoint(900, 700));
    canvas->Redo();
    EXPECT_EQ(canvas->Shapes().size(), 2u);
}

// ModelKey leaves out selection and drawing order but includes notes, position and fill colour.
// The note and the move are each undone before the next change, so that each inequality tests one
// property alone.
TEST_F(CanvasWindowTest, SelectionIsNoChangeAndAnEditIsOne) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    Place(ID_RECTANGLE, wxPoint(600, 200));
    const std::string before = canvas->ModelKey();
    canvas->Select(a);
    canvas->BringToFront(a);
    EXPECT_EQ(canvas->ModelKey(), before) << "selection and drawing order are not recorded";
    a->note = "a note";
    EXPECT_NE(canvas->ModelKey(), before);
    a->note.clear();
    a->Move(wxPoint(1, 0));
    EXPECT_NE(canvas->ModelKey(), before);
    a->Move(wxPoint(-1, 0));
    a->fillColor = *wxRED;
    EXPECT_NE(canvas->ModelKey(), before);

    // Redo with nothing to go forward to only empties the selection.
    PlexaraCanvas* fresh = MakeCanvas(window);
    fresh->AddRectangle(100, 100, 0);
    fresh->Select(nullptr);
    fresh->Redo();
    EXPECT_TRUE(fresh->Selection().empty());
    EXPECT_FALSE(fresh->IsSelected(fresh->Shapes()[0]));
    EXPECT_EQ(fresh->Shapes().size(), 1u);
}

// Place numbers the shapes 1, 2 and 3. After grouping, and after each undo or redo, each number
// must appear exactly once across the free shapes and the members.
TEST_F(CanvasWindowTest, UndoingAGroupingLeavesEachShapeOnce) {
    Shape* a = Place(ID_HEXAGON, wxPoint(200, 200));
    Shape* b = Place(ID_HEXAGON, wxPoint(500, 200));
    Place(ID_HEXAGON, wxPoint(800, 200));
    canvas->PushUndo();
    GroupByHand(canvas, {a, b});
    const std::map<int, int> once{{1, 1}, {2, 1}, {3, 1}};
    EXPECT_EQ(NumberCounts(canvas), once);

    canvas->Undo();
    EXPECT_EQ(NumberCounts(canvas), once);
    EXPECT_TRUE(canvas->Clusters().empty());
    EXPECT_EQ(canvas->Shapes().size(), 3u);
    for (const Shape* s : canvas->Shapes())
        EXPECT_FALSE(s->IsClustered);

    // Redo must rebuild the back links as well: each member's cluster pointer must point to the
    // restored cluster, and its IsClustered flag must be set.
    canvas->Redo();
    EXPECT_EQ(NumberCounts(canvas), once);
    ASSERT_EQ(canvas->Clusters().size(), 1u);
    const Cluster* k = canvas->Clusters()[0];
    ASSERT_EQ(k->members.size(), 2u);
    for (const Shape* m : k->members) {
        EXPECT_EQ(m->cluster, k);
        EXPECT_TRUE(m->IsClustered);
    }
    EXPECT_EQ(canvas->Shapes().size(), 1u);

    // Ungrouping by hand is undone as well.
    canvas->PushUndo();
    // Ungroups by hand: the members go back to the free shapes, and the cluster is taken out and
    // deleted. The undo below must rebuild the cluster from the recorded state, because this
    // object no longer exists.
    Cluster* group = canvas->Clusters()[0];
    for (Shape* m : group->members) {
        m->IsClustered = false;
        m->cluster = nullptr;
        canvas->GetModel().AddShape(m);
    }
    group->members.clear();
    canvas->GetModel().TakeOut(group);
    delete group;
    canvas->Undo();
    EXPECT_EQ(NumberCounts(canvas), once);
    EXPECT_EQ(canvas->Clusters().size(), 1u);
}

// Shapes 1 to 4 are numbered in placement order. The arrow "leads to" goes from 1 to 2, and an
// unnamed arrow goes from member d to free shape a.
TEST_F(CanvasWindowTest, ArrowsSurviveUndoJoinedToTheRestoredShapes) {
    Shape* a = Place(ID_RECTANGLE, wxPoint(200, 200));
    Shape* b = Place(ID_RECTANGLE, wxPoint(600, 200));
    Shape* c = Place(ID_RECTANGLE, wxPoint(600, 600));
    Shape* d = Place(ID_RECTANGLE, wxPoint(200, 600));
    GroupByHand(canvas, {c, d});
    Join(canvas, a, b)->text = "leads to";
    Join(canvas, d, a);  // from a cluster member to a free shape
    canvas->PushUndo();
    Drag(wxPoint(200, 200), wxPoint(250, 220));  // an edit to undo

    // Each arrow end must be non-null, must be the model's own shape with that number, and must
    // list the arrow exactly once. The named arrow must still run from shape 1 to shape 2.
    auto checkJoins = [this]() {
        ASSERT_EQ(canvas->Arrows().size(), 2u);
        for (const Arrow* arrow : canvas->Arrows()) {
            for (Shape* end : {arrow->tailShape, arrow->headShape}) {
                ASSERT_NE(end, nullptr);
                EXPECT_EQ(end, ByNumber(canvas, end->number)) << "joined to a shape of the model";
                EXPECT_EQ(std::count(end->arrows.begin(), end->arrows.end(), arrow), 1);
            }
        }
        const Arrow* first =
            canvas->Arrows()[0]->text == "leads to" ? canvas->Arrows()[0] : canvas->Arrows()[1];
        EXPECT_EQ(first->tailShape->number, 1);
        EXPECT_EQ(first->headShape->number, 2);
    };
    canvas->Undo();
    checkJoins();
    // A rectangle placed at (200, 200) is 180 by 135 and centred on the click, so its top-left
    // corner is (110, 133). The drag of (50, 20) moves it to (160, 153).
    EXPECT_EQ(ByNumber(canvas, 1)->rect.GetTopLeft(), wxPoint(110, 133));
    canvas->Redo();
    checkJoins();
    EXPECT_EQ(ByNumber(canvas, 1)->rect.GetTopLeft(), wxPoint(160, 153));

    // Deleting a shape takes its arrow; undo brings both back.
    canvas->DeleteShape(ByNumber(canvas, 2));
    EXPECT_EQ(canvas->Arrows().size(), 1u);
    canvas->Undo();
    checkJoins();
}

// The clipboard is shared by all canvases. Only the two hexagons are copied, and the source canvas
// is destroyed before the paste, so the copies must not depend on it.
TEST_F(CanvasWindowTest, CopyInOneModelPasteInAnotherWithNewNumbersAtFreePlaces) {
    PlexaraCanvas* source = MakeCanvas(window);
    Shape* h1 = source->AddHexagon(700, 700);
    Shape* h2 = source->AddHexagon(1000, 700);
    source->AddHexagon(1300, 700);
    source->Select(h1);
    source->Select(h2);
    Arrow* arrow = new Arrow(h1, h2, 1);
    arrow->canvas = source;
    source->GetModel().AddArrow(arrow);
    source->Select(arrow);
    source->CopySelection();
    ASSERT_EQ(PlexaraCanvas::Clipboard().size(), 2u) << "arrows are not copied";
    source->Destroy();  // the clipboard outlives the model it was copied from

    Place(ID_RECTANGLE, wxPoint(500, 400));  // (410, 333, 180, 135)
    canvas->SetModified(false);
    canvas->SetMode(ID_HEXAGON);
    // Pasting in hexagon mode should hand the new objects numbers from this model (2 and 3, after
    // the rectangle), select them, and switch the mode back to selection.
    canvas->Paste();
    ASSERT_EQ(canvas->Shapes().size(), 3u);
    EXPECT_EQ(canvas->Shapes()[1]->number, 2);
    EXPECT_EQ(canvas->Shapes()[2]->number, 3);
    // Each copy lands on the first free place, clear of its neighbours, and the copies are
    // the selection.
    EXPECT_EQ(canvas->Shapes()[1]->rect, wxRect(0, 0, 173, 201));
    EXPECT_EQ(canvas->Shapes()[2]->rect, wxRect(173, 0, 173, 201));
    EXPECT_EQ(canvas->Selection(), (std::vector<Shape*>{canvas->Shapes()[1], canvas->Shapes()[2]}));
    EXPECT_TRUE(canvas->IsSelected(canvas->Shapes()[1]));
    EXPECT_FALSE(canvas->IsSelected(canvas->Shapes()[0]));
    EXPECT_EQ(canvas->Shapes()[1]->canvas, canvas);
    EXPECT_TRUE(canvas->IsModified());
    EXPECT_EQ(canvas->Mode(), ID_SELECTION);

    // The first free places are now taken, so the second copies get numbers 4 and 5 and land
    // elsewhere. A single undo removes both of them.
    canvas->Paste();
    ASSERT_EQ(canvas->Shapes().size(), 5u);
    EXPECT_EQ(canvas->Shapes()[3]->number, 4);
    EXPECT_EQ(canvas->Shapes()[4]->number, 5);
    EXPECT_NE(canvas->Shapes()[3]->rect.GetTopLeft(), canvas->Shapes()[1]->rect.GetTopLeft());
    canvas->Undo();
    EXPECT_EQ(canvas->Shapes().size(), 3u);
}

TEST_F(CanvasWindowTest, DeletingASelectionDeletesEachObjectOnce) {
    Shape* free1 = Place(ID_RECTANGLE, wxPoint(200, 200));
    Shape* free2 = Place(ID_RECTANGLE, wxPoint(600, 200));
    Shape* free3 = Place(ID_RECTANGLE, wxPoint(1000, 200));
    Shape* m1 = Place(ID_CIRCLE, wxPoint(200, 700));
    Shape* m2 = Place(ID_CIRCLE, wxPoint(500, 700));
    Cluster* k = GroupByHand(canvas, {m1, m2});
    Arrow* between = Join(canvas, free2, free3);
    Arrow* fromFree1 = Join(canvas, free1, free2);
    Join(canvas, m1, free3);
    // A shape with its own arrow, a cluster with one of its members, and an arrow.
    for (Shape* s : std::vector<Shape*>{fromFree1, free1, m2, k, between})
        canvas->Select(s);
    // A null argument deletes the whole selection. Deleting the cluster takes member m1 with it,
    // and m1's arrow to free3 goes too, which leaves no arrows at all.
    canvas->DeleteShape(nullptr);
    EXPECT_EQ(canvas->Shapes(), (std::vector<Shape*>{free2, free3}));
    EXPECT_TRUE(canvas->Clusters().empty());
    EXPECT_TRUE(canvas->Arrows().empty()) << "the member's arrow went with it";
    EXPECT_TRUE(canvas->Selection().empty());
    EXPECT_TRUE(free2->arrows.empty());
    EXPECT_TRUE(free3->arrows.empty());

    canvas->Undo();
    EXPECT_EQ(canvas->Shapes().size(), 3u);
    EXPECT_EQ(canvas->Clusters().size(), 1u);
    EXPECT_EQ(canvas->Arrows().size(), 3u);
}

// Deleting one member leaves the cluster in place with the other member only.
TEST_F(CanvasWindowTest, DeletingAMemberTakesItOutOfItsCluster) {
    Shape* m1 = Place(ID_CIRCLE, wxPoint(200, 700));
    Shape* m2 = Place(ID_CIRCLE, wxPoint(500, 700));
    Cluster* k = GroupByHand(canvas, {m1, m2});
    canvas->DeleteShape(m1);
    EXPECT_EQ(k->members, std::vector<Shape*>{m2});
    EXPECT_EQ(canvas->Clusters().size(), 1u);
}

// The copy of member m1 is pasted as an unlinked free shape numbered 3. Deleting the copy
// afterwards leaves both original members in the cluster.
TEST_F(CanvasWindowTest, ACopiedClusterMemberIsPastedAsAFreeShape) {
    Shape* m1 = Place(ID_CIRCLE, wxPoint(200, 700));
    Shape* m2 = Place(ID_CIRCLE, wxPoint(500, 700));
    GroupByHand(canvas, {m1, m2});
    canvas->Select(m1);
    canvas->CopySelection();
    canvas->Paste();
    ASSERT_EQ(canvas->Shapes().size(), 1u);
    const Shape* pasted = canvas->Shapes()[0];
    EXPECT_FALSE(pasted->IsClustered);
    EXPECT_EQ(pasted->cluster, nullptr);
    EXPECT_EQ(pasted->number, 3);
    EXPECT_EQ(canvas->Clusters()[0]->members.size(), 2u);
    canvas->DeleteShape(canvas->Shapes()[0]);
    EXPECT_TRUE(canvas->Shapes().empty());
    EXPECT_EQ(canvas->Clusters()[0]->members.size(), 2u);
}

// A random walk of edits of every kind over free shapes, clusters, members and arrows; then
// all the way back and forth again: each step gives back exactly the model it was.
TEST_F(CanvasWindowTest, UndoAndRedoGiveBackEveryStateOfARandomWalk) {
    // A depth of 60 is more than the 40 steps plus the start, so every state stays reachable. The
    // last three of the 12 hexagons become the cluster.
    canvas->SetUndoDepth(60);
    for (int i = 0; i < 12; ++i)
        canvas->AddHexagon(150 + 200 * (i % 4), 150 + 200 * (i / 4));
    Cluster* group =
        GroupByHand(canvas, {canvas->Shapes()[9], canvas->Shapes()[10], canvas->Shapes()[11]});
    Join(canvas, canvas->Shapes()[0], canvas->Shapes()[1]);
    Join(canvas, canvas->Shapes()[2], group->members[1]);
    // The history is cleared and the prepared model pushed, so the first recorded state is exactly
    // states[0].
    canvas->ForgetHistory();
    canvas->PushUndo();

    std::vector<std::string> states{canvas->ModelKey()};
    unsigned seed = 12345;
    // A fixed-seed linear congruential generator, wrapping in unsigned arithmetic, so every run
    // takes the same walk. The low 8 bits are dropped before taking the value modulo n.
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 40; ++step) {
        canvas->Edit([&] {
            std::vector<Shape*> all(canvas->Shapes().begin(), canvas->Shapes().end());
            for (Cluster* c : canvas->Clusters())
                all.insert(all.end(), c->members.begin(), c->members.end());
            Shape* s = all.empty() ? nullptr : all[next(all.size())];
            // next(7) gives 0 to 6: moving, renaming and recolouring a shape, adding a hexagon,
            // joining, toggling the first cluster, and 6 (default) deleting. Shapes are deleted
            // only while more than four are free, so the free list never empties for case 4.
            switch (next(7)) {
                case 0:
                    if (s)
                        s->Move(wxPoint(5, 3));
                    break;
                case 1:
                    if (s)
                        s->text += "x";
                    break;
                case 2:
                    if (s)
                        s->fillColor = wxColour(next(256), 40, 90);
                    break;
                case 3: canvas->AddHexagon(100 + 37 * step, 900); break;
                case 4:
                    if (Shape* t = canvas->Shapes()[next(canvas->Shapes().size())]; s && t != s)
                        Join(canvas, t, s);
                    break;
                case 5:
                    if (!canvas->Clusters().empty())
                        canvas->Clusters()[0]->IsExpanded ? canvas->Clusters()[0]->Collapse()
                                                        : canvas->Clusters()[0]->Expand();
                    break;
                default:
                    if (s && canvas->Shapes().size() > 4)
                        canvas->DeleteShape(s);
                    break;
            }
        });
        ASSERT_EQ(canvas->ModelFault(), "");
        // A state is recorded only when the key changed, because an edit that leaves the model as
        // it was is expected to add no undo state.
        if (canvas->ModelKey() != states.back())
            states.push_back(canvas->ModelKey());
    }
    canvas->PushUndo();
    // At least 30 distinct states are required, so the walk cannot pass while mostly idle.
    ASSERT_GT(states.size(), 30u);
    // Counts down from size - 2 to 0. The post-decrement in k-- > 0 tests the old value, so with 5
    // states the loop visits 3, 2, 1, 0.
    for (size_t k = states.size() - 1; k-- > 0;) {
        canvas->Undo();
        ASSERT_EQ(canvas->ModelKey(), states[k]) << "undo to state " << k;
        ASSERT_EQ(canvas->ModelFault(), "");
    }
    for (size_t k = 1; k < states.size(); ++k) {
        canvas->Redo();
        ASSERT_EQ(canvas->ModelKey(), states[k]) << "redo to state " << k;
        ASSERT_EQ(canvas->ModelFault(), "");
    }
}

// A state shares with the one before all the objects an edit did not touch: undoing one move in
// a large model gives back the moved shape and leaves every other object as it was.
TEST_F(CanvasWindowTest, AStepBackReplacesOnlyWhatChanged) {
    // Builds 2000 hexagons on a 50-column grid, numbered and added directly, outside any edit.
    // Shape 1234 sits in column 34, row 24, at (6220, 4900).
    for (int i = 0; i < 2000; ++i) {
        Shape* s = new Hex(wxPoint(100 + 180 * (i % 50), 100 + 200 * (i / 50)), 0, canvas);
        s->number = canvas->GetModel().TakeNumber();
        canvas->GetModel().AddShape(s);
    }
    const std::vector<Shape*> before = canvas->Shapes();
    Shape* moved = canvas->Shapes()[1234];
    const int x = moved->rect.x;
    canvas->Edit([&] { moved->Move(wxPoint(40, 0)); });
    const auto older = canvas->UndoStates().back();
    canvas->PushUndo();
    const auto newer = canvas->UndoStates().back();
    size_t sharedRuns = 0;
    // The states hold their shapes in runs that are compared with ==. All runs but the one holding
    // the moved shape must be equal between the two states.
    for (size_t r = 0; r < newer.shapes.size() && r < older.shapes.size(); ++r)
        sharedRuns += newer.shapes[r] == older.shapes[r];
    EXPECT_EQ(sharedRuns + 1, newer.shapes.size()) << "only the run of the moved shape is new";

    // Undo must put back a new object only at index 1234, with the old x, and keep every other
    // shape pointer unchanged.
    canvas->Undo();
    ASSERT_EQ(canvas->Shapes().size(), before.size());
    size_t same = 0;
    for (size_t i = 0; i < before.size(); ++i)
        same += canvas->Shapes()[i] == before[i];
    EXPECT_EQ(same, before.size() - 1);
    EXPECT_NE(canvas->Shapes()[1234], moved);
    EXPECT_EQ(canvas->Shapes()[1234]->rect.x, x);
}
