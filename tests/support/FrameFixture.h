#pragma once
// A main window as the program builds it, destroyed after the test; modal dialogs answered only
// when a test expects them (support/DialogExpectations.h), any other one a failed test; and every
// open model's bookkeeping checked after each command the test runs.

#include "canvas/PlexaraCanvas.h"
#include "frame/PlexaraFrame.h"
#include "support/DialogExpectations.h"
#include "support/DialogGuard.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <vector>

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new PlexaraFrame();
        frame->SetOpenUrl([this](const wxString& url) {
            openedUrls.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        if (frame && !Closing()) {
            // Nothing may ask anything while the window goes.
            for (size_t i = 0; i < frame->notebook->GetPageCount(); ++i)
                if (auto* c = dynamic_cast<PlexaraCanvas*>(frame->notebook->GetPage(i)))
                    c->SetModified(false);
            delete frame;
        }
        wxTheApp->ProcessIdle();
    }

    // Runs a command as the ribbon, a menu or a key runs it, then checks every open model.
    void RunCommand(int id) {
        frame->RunCommand(id);
        ExpectSoundModels();
    }
    void ExpectSoundModels() const {
        for (size_t i = 0; i < PageCount(); ++i) {
            if (const PlexaraCanvas* page = Page(i)) {
                EXPECT_EQ(page->ModelFault().utf8_string(), "")
                    << "in tab " << i << " after a command";
            }
        }
    }

    // The window has been told to go and goes at the next idle time.
    bool Closing() const { return wxTheApp->IsScheduledForDestruction(frame); }
    PlexaraCanvas* Canvas() const { return frame->SelectedCanvas(); }
    PlexaraCanvas* Page(size_t i) const {
        return dynamic_cast<PlexaraCanvas*>(frame->notebook->GetPage(i));
    }
    size_t PageCount() const { return frame->notebook->GetPageCount(); }
    wxString Caption(size_t i) const { return frame->notebook->GetPageText(i); }

    PlexaraFrame* frame = nullptr;
    DialogGuard hook;
    std::vector<wxString> openedUrls;
};
