// Edits as transactions on the model: cancelled, changing nothing, typing dropped with Escape,
// and the undo state after an edit that marks what it changes, checked against the full
// comparison.

#include "support/CanvasFixture.h"

#include "model/History.h"
#include "model/Arrow.h"
#include "model/Cluster.h"
#include "model/Hex.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class TransactionTest : public ::testing::Test {
protected:
    CanvasWindow view;
    PlexaraCanvas* canvas = view.canvas;
    std::vector<std::string> faults;  // what the check of change marks found
    decltype(ModelRecorder::checkMarks) previousCheck = ModelRecorder::checkMarks;

    void SetUp() override {
        ModelRecorder::checkMarks = [this](const std::string& f) { faults.push_back(f); };
        for (int i = 0; i < 6; ++i)
            canvas->AddHexagon(100 + 200 * i, 150);
        canvas->AddCircle(200, 500);
        Arrow* a = new Arrow(canvas->Shapes()[0], canvas->Shapes()[1], 1);
        a->canvas = canvas;
        canvas->Edit([&] { canvas->GetModel().AddArrow(a); });
        canvas->PushUndo();
    }
    void TearDown() override {
        ModelRecorder::checkMarks = previousCheck;
    }
    // The states taken since the model was `start` are all sound: the check of change marks
    // found nothing, and `steps` undos bring `start` back, as many redos the model as it is.
    void ExpectStepsBackTo(const std::string& start, int steps) {
        canvas->PushUndo();
        EXPECT_TRUE(faults.empty()) << faults.front();
        const std::string end = canvas->ModelKey();
        for (int i = 0; i < steps; ++i)
            canvas->Undo();
        EXPECT_EQ(canvas->ModelKey(), start);
        for (int i = 0; i < steps; ++i)
            canvas->Redo();
        EXPECT_EQ(canvas->ModelKey(), end);
    }
};

TEST_F(TransactionTest, AStateByChangeMarksEqualsTheFullComparison) {
    Shape* moved = canvas->Shapes()[0];
    const std::string start = canvas->ModelKey();
    // A move that marks its shape: the arrow joined to it is recorded anew with it.
    canvas->EditMarked([&] {
        moved->Move(wxPoint(40, 10));
        canvas->Changed(moved);
    });
    // Added and removed objects need no mark.
    canvas->EditMarked([&] { canvas->AddHexagon(900, 600); });
    canvas->DeleteShape(canvas->Shapes()[3]);
    canvas->EditMarked([&] {
        canvas->Shapes()[2]->text = "renamed";
        canvas->Changed(canvas->Shapes()[2]);
    });
    // An object an adding edit returns may be set up after the edit, even when the edit also
    // moved something in place: the next state sees it.
    canvas->AddHexagon(300, 700)->text = "set up after";
    Shape* added = nullptr;
    canvas->EditAdding([&] {
        added = canvas->AddCircle(500, 700);
        canvas->EditMarked([&] {
            canvas->Shapes()[0]->Move(wxPoint(0, 5));
            canvas->Changed(canvas->Shapes()[0]);
        });
    });
    added->text = "set up after a mixed edit";
    canvas->EditMarked([&] {
        canvas->Shapes()[1]->text = "and another";
        canvas->Changed(canvas->Shapes()[1]);
    });
    ExpectStepsBackTo(start, 7);
    EXPECT_EQ(canvas->ModelFault(), "");
}

// After an edit that does not say what it changes, the model is compared whole once, as it
// closes; from there the marks go on, holding what the edit added or changed, which its caller
// may still set up (a group's title on the group it returned).
TEST_F(TransactionTest, AWholeEditLeavesTheMarksKnownWithWhatItChanged) {
    const std::string start = canvas->ModelKey();
    Shape* moved = canvas->Shapes()[5];
    Shape* added = nullptr;
    canvas->Edit([&] {
        moved->Move(wxPoint(0, 30));
        added = new Hex(wxPoint(700, 700), 0, canvas);
        canvas->GetModel().AddShape(added);
    });
    moved->text = "set up after a whole edit";
    added->text = "and the one it added";
    canvas->EditMarked([&] {
        canvas->Shapes()[2]->text = "marked";
        canvas->Changed(canvas->Shapes()[2]);
    });
    ExpectStepsBackTo(start, 2);

    // An object the whole edit left alone, changed outside any edit, is not looked at: the
    // marks are known again (the check finds the change).
    canvas->Edit([&] { canvas->Shapes()[3]->Move(wxPoint(3, 0)); });
    canvas->Arrows()[0]->text = "changed outside any edit";
    canvas->EditMarked([] {});
    EXPECT_FALSE(faults.empty());
}

TEST_F(TransactionTest, AChangeLeftUnmarkedIsFound) {
    struct Case {
        const char* what;
        std::function<void(PlexaraCanvas*)> change;
    };
    const Case cases[] = {
        {"a moved shape", [](PlexaraCanvas* c) { c->Shapes()[4]->Move(wxPoint(5, 0)); }},
        {"a renamed arrow", [](PlexaraCanvas* c) { c->Arrows()[0]->text = "why"; }},
        {"a recoloured circle",
         [](PlexaraCanvas* c) { c->Shapes()[6]->fillColor = wxColour(1, 2, 3); }},
    };
    for (const Case& k : cases) {
        faults.clear();
        canvas->EditMarked([&] { k.change(canvas); });
        canvas->EditMarked([] {});
        EXPECT_FALSE(faults.empty()) << k.what;
    }
}

// What a transaction leaves behind.
struct Trace {
    std::string key;
    size_t undo, redo;
    bool modified;
    unsigned long revision;
    bool operator==(const Trace& o) const {
        return key == o.key && undo == o.undo && redo == o.redo && modified == o.modified &&
               revision == o.revision;
    }
};

Trace TraceOf(const PlexaraCanvas* c) {
    return {c->ModelKey(), c->UndoStates().size(), c->RedoStates().size(), c->IsModified(),
            c->Revision()};
}

TEST_F(TransactionTest, ACancelledOrIdleEditLeavesNoTrace) {
    // One step undone, so that a redo state is there to be kept too.
    canvas->Edit([&] { canvas->Shapes()[5]->Move(wxPoint(30, 0)); });
    canvas->Undo();
    canvas->SetModified(false);
    const Trace before = TraceOf(canvas);
    ASSERT_EQ(before.redo, 1u);
    Shape* kept = canvas->Shapes()[1];
    {
        PlexaraCanvas::EditScope edit(*canvas);
        kept->Move(wxPoint(100, 100));
        kept->text = "changed";
        canvas->DeleteShape(canvas->Shapes()[0]);  // with its arrow
        canvas->AddCircle(700, 700);
        edit.Cancel();
    }
    EXPECT_TRUE(TraceOf(canvas) == before) << "cancelled";
    EXPECT_EQ(canvas->ModelFault(), "");
    // Edits that change nothing, marked or not, plain or nested.
    canvas->Edit([] {});
    canvas->EditMarked([&] { canvas->Changed(canvas->Shapes()[2]); });
    canvas->Edit([&] {
        canvas->Edit([&] { canvas->Shapes()[2]->Move(wxPoint(5, 0)); });
        canvas->Shapes()[2]->Move(wxPoint(-5, 0));
    });
    canvas->Select(canvas->Shapes()[3]);
    EXPECT_TRUE(TraceOf(canvas) == before) << "nothing changed";
    EXPECT_TRUE(faults.empty());
}

TEST_F(TransactionTest, TypingThenEscapeLeavesTheModelAsItWas) {
    Shape* hex = canvas->Shapes()[2];
    canvas->Edit([&] { hex->text = "idea"; });
    canvas->Select(canvas->Shapes()[3]);
    canvas->Select(canvas->Shapes()[4]);
    Cluster* cluster = canvas->GroupSelection(3);
    ASSERT_NE(cluster, nullptr);
    canvas->ClearSelection();
    canvas->SetModified(false);
    for (Shape* s : {hex, static_cast<Shape*>(cluster)}) {
        canvas->PushUndo();  // the grouping's state recorded: what follows adds none
        const Trace before = TraceOf(canvas);
        canvas->EditShapeText(s);
        ASSERT_NE(canvas->textCtrl, nullptr);
        canvas->textCtrl->ChangeValue("something else");
        wxKeyEvent escape(wxEVT_KEY_DOWN);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(canvas->textCtrl);
        canvas->textCtrl->ProcessWindowEvent(escape);
        EXPECT_EQ(canvas->textCtrl, nullptr);
        EXPECT_TRUE(TraceOf(canvas) == before) << s->ObjName;
        EXPECT_EQ(canvas->ModelFault(), "");
    }
    EXPECT_EQ(hex->text, "idea");
    EXPECT_EQ(cluster->text, "");
}

}  // namespace
