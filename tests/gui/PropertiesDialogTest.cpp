// The note, link and properties dialogs as a person meets them: typed into as they open, and
// what OK gives back to the model (a link that opens what was typed, values left alone kept,
// arrows like any object, nothing at all when nothing changed).

#include "support/FrameFixture.h"

#include "model/ModelFile.h"
#include "dialogs/LinkDlg.h"
#include "dialogs/NoteDlg.h"
#include "dialogs/PropertyDlg.h"
#include "commands/CommandIds.h"
#include "services/ExternalOpen.h"
#include "model/Arrow.h"
#include "model/Shape.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <vector>

namespace {

// Drives a dialog that really shows: once it is on screen `act` runs with it (typing with the
// real keyboard), then OK is pressed as a click on the button does, or the dialog is cancelled
// when it never came. Runs inside the dialog's own modal loop.
class Driver : public wxTimer {
public:
    explicit Driver(std::function<void(wxDialog*)> act) : act(std::move(act)) {
        started = wxGetLocalTimeMillis();
        Start(50);
    }
    bool acted = false;

    void Notify() override {
        wxDialog* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal() && d->IsShownOnScreen())
                dialog = d;
        const bool late = wxGetLocalTimeMillis() - started > 10000;
        if (!dialog) {
            if (late)
                Stop();
            return;
        }
        Stop();
        if (late) {
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        // The window system needs a moment to map the window before keys reach it; the pointer
        // rests on the dialog's top-left corner, on no control.
        wxYield();
        wxMilliSleep(200);
        wxYield();
        wxUIActionSimulator().MouseMove(dialog->GetScreenPosition() + wxPoint(3, 3));
        wxYield();
        acted = true;
        act(dialog);
        if (dialog->IsModal()) {
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            dialog->ProcessWindowEvent(ok);
        }
    }

private:
    std::function<void(wxDialog*)> act;
    wxLongLong started;
};

// Types `text` with the real keyboard and waits until `ctrl` shows `expected`.
void Type(const wxString& text, wxTextCtrl* ctrl, const wxString& expected) {
    wxUIActionSimulator keys;
    for (wxUniChar c : text) {
        if (c == '\n')
            keys.Char(WXK_RETURN);
        else
            keys.Text(wxString(c).utf8_str());
        wxYield();
    }
    for (int i = 0; i < 100 && ctrl->GetValue() != expected; ++i) {
        wxMilliSleep(20);
        wxYield();
    }
}

}  // namespace

class PropertiesDialogTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame->Show();
        frame->Raise();
        wxYield();
    }
    // A dialog that really shows, outside the hook that refuses unexpected ones.
    template <typename Work>
    void ShownForReal(Work&& work) {
        hook.Unregister();
        work();
        hook.Register();
    }
};

TEST_F(PropertiesDialogTest, TypingAsTheDialogsOpenWritesIntoTheFirstField) {
    PlexaraCanvas* canvas = Canvas();
    Shape* s = canvas->AddHexagon(300, 300);
    wxString focusedIn, typedIdea, typedNote, typedLink;

    canvas->SelectLast(s);
    ShownForReal([&] {
        Driver driver([&](wxDialog* d) {
            auto* dialog = dynamic_cast<PropertyDlg*>(d);
            ASSERT_NE(dialog, nullptr);
            focusedIn = wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "nothing";
            EXPECT_EQ(wxWindow::FindFocus(), dialog->ideaCtrl);
            // A space would press a focused OK button; Return in the idea makes a new line.
            Type("a b\nc", dialog->ideaCtrl, "a b\nc");
            typedIdea = dialog->ideaCtrl->GetValue();
        });
        RunCommand(ID_PROPERTIES);
        EXPECT_TRUE(driver.acted);
    });
    EXPECT_EQ(typedIdea, "a b\nc") << "focus was in " << focusedIn;
    EXPECT_EQ(s->text, "a b\nc");

    canvas->SelectLast(s);
    ShownForReal([&] {
        Driver driver([&](wxDialog* d) {
            auto* dialog = dynamic_cast<NoteDlg*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(wxWindow::FindFocus(), dialog->textCtrl);
            Type("R&D budget & costs\nsecond line", dialog->textCtrl,
                 "R&D budget & costs\nsecond line");
            typedNote = dialog->textCtrl->GetValue();
        });
        RunCommand(ID_ADD_NOTE);
        EXPECT_TRUE(driver.acted);
    });
    EXPECT_EQ(typedNote, "R&D budget & costs\nsecond line");
    EXPECT_EQ(s->note, "R&D budget & costs\nsecond line");

    canvas->SelectLast(s);
    ShownForReal([&] {
        Driver driver([&](wxDialog* d) {
            auto* dialog = dynamic_cast<LinkDlg*>(d);
            ASSERT_NE(dialog, nullptr);
            wxTextCtrl* path = dialog->filePicker->GetTextCtrl();
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(wxWindow::FindFocus(), path);
            // The field shows a path of 60 characters whole.
            const wxString sixty("/home/someone/Documents/Workshops/2026/ideas-for-springs.pxm");
            ASSERT_EQ(sixty.length(), 60u);
            EXPECT_GE(path->GetSize().x, path->GetTextExtent(sixty).x);
            Type("/tmp", path, "/tmp");
            typedLink = path->GetValue();
            dialog->EndModal(wxID_CANCEL);
        });
        RunCommand(ID_LINK);
        EXPECT_TRUE(driver.acted);
    });
    EXPECT_EQ(typedLink, "/tmp");
}

TEST_F(PropertiesDialogTest, OkGivesBackWhatWasTypedAndKeepsWhatWasNot) {
    PlexaraCanvas* canvas = Canvas();
    Shape* s = canvas->AddRectangle(200, 200, 0);
    canvas->Edit([&] {
        s->URL = "https://old.example.org";
        s->fontsize = 400;  // files hold up to 1000
        s->numberfontsize = 250;
        s->fillColor = wxColour(10, 20, 30, 128);  // a picker gives back no opacity
    });
    const std::string before = canvas->ModelKey();
    canvas->SetModified(false);
    const unsigned long revision = canvas->Revision();

    // OK on what was left as it was: the model is as it was, and not marked modified.
    canvas->SelectLast(s);
    wxTEST_DIALOG(RunCommand(ID_PROPERTIES), Confirm<PropertyDlg>([](PropertyDlg* d) {
                      EXPECT_EQ(d->fontSpin->GetValue(), 400);
                      EXPECT_EQ(d->numberSpin->GetValue(), 250);
                      EXPECT_GE(d->fontSpin->GetMax(), 1000);
                  }));
    EXPECT_EQ(canvas->ModelKey(), before);
    EXPECT_FALSE(canvas->IsModified());
    EXPECT_EQ(canvas->Revision(), revision);
    EXPECT_EQ(s->fontsize, 400);
    EXPECT_EQ(s->fillColor.Alpha(), 128);

    // An edited link is what a double click opens: a web address in the browser...
    const wxString document = wxFileName::CreateTempFileName("plexara-link");
    struct Case {
        wxString typed, url, fileName;
    } cases[] = {
        {"https://new.example.org/page", "https://new.example.org/page", ""},
        {document, "", document},
        {"http://again.example.org", "http://again.example.org", ""},
    };
    std::vector<std::pair<wxString, bool>> opened;
    auto launcher = ExternalOpen::launcher;
    ExternalOpen::launcher = [&](const wxString& target, bool web) {
        opened.emplace_back(target, web);
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.utf8_string());
        canvas->SelectLast(s);
        wxTEST_DIALOG(RunCommand(ID_PROPERTIES), Confirm<PropertyDlg>([&](PropertyDlg* d) {
                          d->linkCtrl->SetValue(c.typed);
                      }));
        EXPECT_EQ(s->URL, c.url);
        EXPECT_EQ(s->fileName, c.fileName);
        EXPECT_EQ(s->fontsize, 400) << "an untouched size is kept";
        opened.clear();
        canvas->OpenLink(s);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, c.typed);
        EXPECT_EQ(opened[0].second, !c.url.empty());
    }
    wxRemoveFile(document);
    ExternalOpen::launcher = launcher;
}

TEST_F(PropertiesDialogTest, AnArrowsPropertiesAreSavedReadBackAndUndoneAsOneStep) {
    PlexaraCanvas* canvas = Canvas();
    Shape* a = canvas->AddHexagon(200, 200);
    Shape* b = canvas->AddHexagon(700, 200);
    canvas->Edit([&] { canvas->GetModel().AddArrow(new Arrow(a, b, 1)); });
    Arrow* arrow = canvas->Arrows().back();
    arrow->canvas = canvas;

    canvas->SelectLast(arrow);
    wxTEST_DIALOG(RunCommand(ID_PROPERTIES), Confirm<PropertyDlg>([](PropertyDlg* d) {
                      d->fillPicker->SetColour(wxColour(200, 30, 40));
                      d->textPicker->SetColour(wxColour(0, 90, 0));
                      d->noteCtrl->SetValue("why these two belong together");
                      d->ideaCtrl->SetValue("leads to");
                  }));
    EXPECT_EQ(arrow->note, "why these two belong together");
    EXPECT_TRUE(canvas->IsModified());

    // Saved and read back.
    const wxString path = wxFileName::CreateTempFileName("plexara-arrow") + ".pxm";
    ASSERT_TRUE(canvas->SaveModel(path));
    PlexaraCanvas* other = frame->CreateCanvas();
    frame->AddModelPage(other, "other");
    ASSERT_TRUE(other->LoadModel(path, false));
    wxRemoveFile(path);
    ASSERT_EQ(other->Arrows().size(), 1u);
    const Arrow* read = other->Arrows().front();
    EXPECT_EQ(read->note, "why these two belong together");
    EXPECT_EQ(read->fillColor, wxColour(200, 30, 40));
    EXPECT_EQ(read->textColor, wxColour(0, 90, 0));
    EXPECT_EQ(read->text, "leads to");

    // One undo takes the change back, and only the change.
    canvas->Undo();
    ASSERT_EQ(canvas->Arrows().size(), 1u) << "the arrow itself stays";
    const Arrow* back = canvas->Arrows().front();
    EXPECT_TRUE(back->note.empty());
    EXPECT_TRUE(back->text.empty());
    EXPECT_NE(back->fillColor, wxColour(200, 30, 40));
}
