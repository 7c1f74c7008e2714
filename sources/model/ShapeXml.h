#pragma once
// The value formats of model file attributes, shared by every kind's Save and Load.

#include <wx/colour.h>
#include <wx/string.h>

class wxXmlNode;

namespace ShapeXml {

// What a file may say is kept within these bounds, so that no sum of coordinates, no zoomed
// coordinate and no font or pen a damaged file asks for can overflow or exhaust anything.
// Below a million, "%g" of a whole number is still its plain decimal form.
constexpr int kMaxCoordinate = 999999;
constexpr int kMaxExtent = 999999;
constexpr int kMaxFontSize = 1000;
constexpr int kMaxPenWidth = 1000;

// "%d" of the value.
wxString IntText(int value);
// The name-or-CSS form ("cyan", "rgb(1, 2, 3)"); empty for the invalid colour.
wxString ColourText(const wxColour& colour);

// Attribute names are wide literals (wxS("x")): a model has hundreds of thousands of attributes,
// and converting a narrow name for each look-up would cost more than the rest of reading.

// The attribute's value; null when the element has no attribute of that name.
const wxString* FindAttribute(const wxXmlNode* node, const wchar_t* name);
// The attribute as text; empty when absent.
wxString ReadText(const wxXmlNode* node, const wchar_t* name);
// ReadText, moving the text out of the element instead of copying it (the attribute is then
// empty): for the long texts of an element that is read once.
wxString TakeText(wxXmlNode* node, const wchar_t* name);
// The attribute read as atoi reads (leading blanks and a sign allowed, stops at the first
// non-digit, nothing gives 0), `def` when absent; values beyond the int range saturate.
int ReadInt(const wxXmlNode* node, const wchar_t* name, int def);
// ReadInt kept within [lo, hi].
int ReadInt(const wxXmlNode* node, const wchar_t* name, int def, int lo, int hi);
// A coordinate: ReadInt within +-kMaxCoordinate, 0 when absent.
int ReadCoordinate(const wxXmlNode* node, const wchar_t* name);
// A number that may carry a fraction or an exponent ("12", "1.5", "1e+06"), as atof reads it
// whatever the locale; 0 when there is no number.
double ParseNumber(const wxString& text);
// A colour as written by ColourText or in any form the toolkit's colour parser reads; the
// invalid colour for an empty or unparsable text.
wxColour ParseColour(const wxString& text);
// ParseColour of the attribute; the invalid colour when it is absent.
wxColour ReadColour(const wxXmlNode* node, const wchar_t* name);

}  // namespace ShapeXml
