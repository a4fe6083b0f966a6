/*
 * Supplies the bitmaps and icons that resource ids stand for. Id 128 is rendered from the embedded
 * SVG at the requested size. Other ids are looked up in a fixed table of stock art ids or theme
 * icon names and fetched from wxArtProvider. Ids missing from the table give an invalid bitmap or
 * icon.
 */
#include "ui/wx/WxArt.h"

#include <wx/artprov.h>
#include <wx/bmpbndl.h>

#include <map>

#include "ProgramIconSvg.h"

namespace corvana::ui {
namespace {

// The program's own icon; every other picture comes from the theme.
constexpr int kProgramIconId = 128;

// Rendering from SVG gives a sharp picture at any requested size.
wxBitmap ProgramIcon(const wxSize& size) {
    return wxBitmapBundle::FromSVG(kProgramIconSvg, size).GetBitmap(size);
}

// Stock art ids of the toolkit, or icon names of the desktop's theme.
const std::map<int, wxArtID>& ArtIds() {
    // Several ids share a picture; a string entry is a theme icon name that the art provider
    // resolves against the desktop's theme.
    static const std::map<int, wxArtID> ids = {
        // The tab images.
        {131, wxART_EDIT},
        {132, "preferences-system"},
        {133, wxART_FIND},
        {134, wxART_REPORT_VIEW},
        {135, wxART_LIST_VIEW},
        // Menu bar and context menu images.
        {144, wxART_LIST_VIEW},
        {145, "help-about"},
        {146, wxART_EDIT},
        {149, wxART_QUIT},
        {151, wxART_HELP_BOOK},
        {152, "web-browser"},
        {153, "preferences-desktop-locale"},
        {154, "preferences-system"},
        {155, wxART_FIND},
        {156, wxART_REPORT_VIEW},
        {158, wxART_PRINT},
        {159, wxART_FILE_SAVE_AS},
        {160, wxART_PRINT},
        {161, "x-office-address-book"},
        {162, "text-x-generic"},
        {163, "x-office-spreadsheet"},
        {164, wxART_FILE_OPEN},
        {166, wxART_DELETE},
        {167, wxART_NEW},
        {168, wxART_EDIT},
        {170, wxART_COPY},
        {171, "contact-new"},
    };
    return ids;
}

// Picks the art client by width: a 16×16 request asks for menu-sized art, while 24×24 or larger
// asks for general art.
wxArtClient ClientFor(const wxSize& size) {
    return size.GetWidth() <= 16 ? wxART_MENU : wxART_OTHER;
}

}  // namespace

wxBitmap ArtForResource(int resourceId, const wxSize& size) {
    if (resourceId == kProgramIconId)
        return ProgramIcon(size);
    const auto found = ArtIds().find(resourceId);
    if (found == ArtIds().end())
        return wxBitmap();
    return wxArtProvider::GetBitmap(found->second, ClientFor(size), size);
}

wxIcon IconForResource(int resourceId, const wxSize& size) {
    if (resourceId == kProgramIconId) {
        wxIcon icon;
        const wxBitmap bitmap = ProgramIcon(size);
        // A failed render leaves an empty wxIcon instead of copying an invalid bitmap.
        if (bitmap.IsOk())
            icon.CopyFromBitmap(bitmap);
        return icon;
    }
    const auto found = ArtIds().find(resourceId);
    if (found == ArtIds().end())
        return wxIcon();
    return wxArtProvider::GetIcon(found->second, ClientFor(size), size);
}

}  // namespace corvana::ui
