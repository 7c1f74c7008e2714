#pragma once
// What the benchmark programs share.

#include <wx/modalhook.h>

#include <cstdio>
#include <cstdlib>

// A benchmark must never stop on a message box.
class AnswerDialogs : public wxModalDialogHook {
public:
    AnswerDialogs() { Register(); }
    ~AnswerDialogs() override { Unregister(); }

protected:
    int Enter(wxDialog*) override {
        std::fprintf(stderr, "unexpected dialog\n");
        std::abort();
    }
    void Exit(wxDialog*) override {}
};
