#pragma once
// Pictures for the program's icon and bitmap resources (window icon, tab images, menu item
// images). The program's icon is its own picture; the others are the toolkit's stock art, so
// that they match the desktop's icon theme.

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/icon.h>

namespace corvana::ui {

// The stock picture standing for a resource id at the given size; an invalid bitmap when the
// id has no picture or the theme has none.
wxBitmap ArtForResource(int resourceId, const wxSize& size);
wxIcon IconForResource(int resourceId, const wxSize& size);

}  // namespace corvana::ui
