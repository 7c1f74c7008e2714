#pragma once
// Where templates are: the ones that ship with the program, and the person's own.

#include <wx/string.h>

class wxFileDialog;

// The folder of the templates shipped with the program: the installed one, or the source tree's
// when the program runs from its build folder.
wxString ShippedTemplatesFolder();

// The folder an "Open a template" dialog starts in: the person's own templates folder when it
// holds a template, else the shipped ones. Both are offered as shortcuts beside it.
wxString TemplateDialogFolder(wxFileDialog& dialog, const wxString& ownFolder);
