/*
 * Builds wx menu bars and popup menus from menu templates, and gives each command a menu id of its
 * own in a table that lasts for the whole process. BuildMenuBar and BuildPopupMenu call BuildMenu,
 * which calls BuildItem for each entry; BuildItem calls BuildMenu again for a submenu and MenuIdOf
 * for a command. MenuIdOf hands out an id the first time a command asks for one, and
 * CommandOfMenuId reads that id back.
 */
#include "ui/wx/WxMenus.h"

#include <wx/menu.h>

#include <map>

#include "ui/wx/WxArt.h"
#include "ui/wx/WxText.h"

namespace corvana::ui {
namespace {

constexpr int kMenuImageSize = 16;
// Menu ids start above the toolkit's own stock ids.
constexpr int kFirstMenuId = wxID_HIGHEST + 1000;

// Two maps kept in step, one the reverse of the other; only MenuIdOf adds to them.
struct MenuIds {
    std::map<int, int> byCommand;
    std::map<int, int> byMenuId;
};

MenuIds& Ids() {
    static MenuIds ids;
    return ids;
}

// Declared here because BuildItem and BuildMenu call each other for nested submenus.
std::unique_ptr<wxMenu> BuildMenu(const std::vector<MenuItem>& items);

// The blanks some entry texts start with leave room for a picture before the text; here
// pictures have a column of their own, so the text starts at the left.
wxString EntryText(std::u16string_view text) {
    // For example, "  Open" becomes "Open", and a text of blanks only becomes empty.
    const size_t start = text.find_first_not_of(u' ');
    return ToWx(start == std::u16string_view::npos ? std::u16string_view() : text.substr(start));
}

wxMenuItem* BuildItem(wxMenu* menu, const MenuItem& item) {
    if (item.separator)
        return new wxMenuItem(menu, wxID_SEPARATOR);
    // The menu item takes ownership of the released submenu; an entry with children gets wxID_ANY,
    // so its own command gets no menu id.
    wxMenu* submenu = item.children.empty() ? nullptr : BuildMenu(item.children).release();
    const int id = submenu ? wxID_ANY : MenuIdOf(item.command);
    wxString label = EntryText(item.text);
    if (!item.accelerator.empty())
        label += "\t" + ToWx(item.accelerator);
    auto* entry = new wxMenuItem(menu, id, label, wxEmptyString, wxITEM_NORMAL, submenu);
    // A bitmap of 0 means no picture; a picture that fails to load leaves the entry plain.
    if (item.bitmap != 0) {
        const wxBitmap picture =
            ArtForResource(item.bitmap, wxSize(kMenuImageSize, kMenuImageSize));
        if (picture.IsOk())
            entry->SetBitmap(picture);
    }
    return entry;
}

std::unique_ptr<wxMenu> BuildMenu(const std::vector<MenuItem>& items) {
    auto menu = std::make_unique<wxMenu>();
    for (const MenuItem& item : items)
        menu->Append(BuildItem(menu.get(), item));
    return menu;
}

}  // namespace

int MenuIdOf(int command) {
    MenuIds& ids = Ids();
    const auto found = ids.byCommand.find(command);
    if (found != ids.byCommand.end())
        return found->second;
    // Ids follow the order of first request: the first command gets kFirstMenuId, the second gets
    // one more. The maps never shrink, so an id is never reused.
    const int menuId = kFirstMenuId + static_cast<int>(ids.byCommand.size());
    ids.byCommand.emplace(command, menuId);
    ids.byMenuId.emplace(menuId, command);
    return menuId;
}

int CommandOfMenuId(int menuId) {
    const auto found = Ids().byMenuId.find(menuId);
    return found == Ids().byMenuId.end() ? 0 : found->second;
}

std::unique_ptr<wxMenuBar> BuildMenuBar(const MenuTemplate& menu) {
    auto bar = std::make_unique<wxMenuBar>();
    for (const MenuItem& item : menu.items)
        bar->Append(BuildMenu(item.children).release(), EntryText(item.text));
    return bar;
}

std::unique_ptr<wxMenu> BuildPopupMenu(const MenuTemplate& menu) {
    if (menu.items.empty())
        return std::make_unique<wxMenu>();
    return BuildMenu(menu.items.front().children);
}

}  // namespace corvana::ui
