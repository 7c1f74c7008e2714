#pragma once
// Stands between the code under test and every modal dialog while it lives, so that none ever
// waits on a person. Dialogs a test expects by wxTEST_DIALOG (support/DialogExpectations.h) are
// answered there first; whatever reaches the guard is handled by its policy.

#include <wx/modalhook.h>
#include <wx/string.h>

#include <vector>

class DialogGuard : public wxModalDialogHook {
public:
    enum Policy {
        // Every dialog is a fault (support/Faults.h), and cancelled.
        kRefuseAll,
        // Message boxes are kept in `boxes` and answered by `answers` in turn, then OK; any other
        // dialog is a fault, and cancelled.
        kAnswerBoxes,
    };
    struct Box {
        wxString message, caption;
        long style = 0;
    };

    explicit DialogGuard(Policy policy = kRefuseAll);
    ~DialogGuard() override;
    DialogGuard(const DialogGuard&) = delete;
    DialogGuard& operator=(const DialogGuard&) = delete;

    std::vector<Box> boxes;
    std::vector<int> answers;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    Policy policy;
};
