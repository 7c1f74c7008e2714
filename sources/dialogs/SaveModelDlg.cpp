/*
 * Asks where to save a model, adding ".pxm" when the typed name has no extension.
 */
#include "dialogs/SaveModelDlg.h"

#include "dialogs/SaveFileDlg.h"

wxString AskModelSavePath(wxWindow* parent, const wxString& folder) {
    return AskSavePath(parent, "Save the current model", folder, "Plexara Model (*.pxm)|*.pxm",
                       "pxm");
}
