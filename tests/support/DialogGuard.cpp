/*
 * Decides the answer for each modal dialog that reaches the hook. Under kAnswerBoxes a message box
 * is recorded; with two answers queued, the first box gets answers[0], the second answers[1], and
 * every later box wxID_OK. Anything else is reported and cancelled.
 */
#include "support/DialogGuard.h"

#include "support/Faults.h"

#include <wx/msgdlg.h>

DialogGuard::DialogGuard(Policy policy) : policy(policy) {
    Register();
}

DialogGuard::~DialogGuard() {
    Unregister();
}

int DialogGuard::Enter(wxDialog* dialog) {
    const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
    if (box && policy == kAnswerBoxes) {
        boxes.push_back({box->GetMessage(), box->GetCaption(), box->GetMessageDialogStyle()});
        return boxes.size() <= answers.size() ? answers[boxes.size() - 1] : wxID_OK;
    }
    ReportFault("unexpected dialog: " +
                (box ? box->GetMessage() : dialog->GetTitle()).utf8_string());
    return wxID_CANCEL;
}
