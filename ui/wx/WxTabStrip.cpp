#include "ui/wx/WxTabStrip.h"

#include <dlfcn.h>
#include <wx/panel.h>

#include <algorithm>

namespace corvana::ui {
namespace {

// The window's layout gives the tab row the height of a line of text and a small picture; the
// desktop theme's tabs are taller and would reach under the pages. A style sheet for this one
// notebook takes their extra padding away (looked up where the program runs, as the toolkit
// underneath is GTK only there).
constexpr char kCompactTabs[] =
    "notebook > header > tabs > tab { padding: 1px 8px; min-height: 0; }"
    "notebook > header { padding: 0; }";

void UseCompactTabs(wxWindow* notebook) {
    using NewProvider = void* (*)();
    using LoadData = int (*)(void* provider, const char* data, long length, void** error);
    using StyleContext = void* (*)(void* widget);
    using AddProvider = void (*)(void* context, void* provider, unsigned priority);
    using Unref = void (*)(void* object);
    const auto find = [](const char* name) { return ::dlsym(RTLD_DEFAULT, name); };
    auto newProvider = reinterpret_cast<NewProvider>(find("gtk_css_provider_new"));
    auto loadData = reinterpret_cast<LoadData>(find("gtk_css_provider_load_from_data"));
    auto styleContext = reinterpret_cast<StyleContext>(find("gtk_widget_get_style_context"));
    auto addProvider = reinterpret_cast<AddProvider>(find("gtk_style_context_add_provider"));
    auto unref = reinterpret_cast<Unref>(find("g_object_unref"));
    void* widget = notebook->GetHandle();
    if (!newProvider || !loadData || !styleContext || !addProvider || !unref || !widget)
        return;
    constexpr unsigned kApplicationPriority = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION
    void* provider = newProvider();
    if (loadData(provider, kCompactTabs, -1, nullptr))
        addProvider(styleContext(widget), provider, kApplicationPriority);
    unref(provider);
}

}  // namespace

WxTabStrip::WxTabStrip(wxWindow* parent, std::function<void(int)> chosen)
    : wxNotebook(parent, wxID_ANY), m_chosen(std::move(chosen)) {
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &WxTabStrip::OnChanging, this);
    UseCompactTabs(this);
}

void WxTabStrip::SetTabs(std::vector<Tab> tabs) {
    m_settingTabs = true;
    const int kept = GetSelection();
    DeleteAllPages();
    wxVector<wxBitmapBundle> images;
    for (const Tab& tab : tabs)
        images.push_back(tab.image.IsOk() ? wxBitmapBundle(tab.image) : wxBitmapBundle());
    SetImages(images);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // An empty page: the owner's page window covers the page area.
        auto* page = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(0, 0));
        AddPage(page, tabs[i].text, false,
                tabs[i].image.IsOk() ? static_cast<int>(i) : wxWithImages::NO_IMAGE);
    }
    if (kept >= 0 && kept < static_cast<int>(GetPageCount()))
        ChangeSelection(kept);
    m_settingTabs = false;
}

void WxTabStrip::SetCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(GetPageCount()) && index != GetSelection())
        ChangeSelection(index);
}

wxRect WxTabStrip::TabRect(int index) const {
    if (index < 0 || index >= static_cast<int>(GetPageCount()))
        return wxRect();
    // The toolkit gives no rectangles, only which tab lies under a point: scan the tab row.
    const int width = GetClientSize().GetWidth();
    const int height = std::min(GetClientSize().GetHeight(), 3 * GetCharHeight() + 16);
    for (int y = 2; y < height; y += 2) {
        int left = -1;
        int right = -1;
        for (int x = 0; x < width; ++x) {
            long flags = 0;
            if (const_cast<WxTabStrip*>(this)->HitTest(wxPoint(x, y), &flags) == index) {
                if (left < 0)
                    left = x;
                right = x;
            } else if (left >= 0) {
                break;
            }
        }
        if (left >= 0) {
            int bottom = y;
            while (bottom + 1 < height &&
                   const_cast<WxTabStrip*>(this)->HitTest(wxPoint(left, bottom + 1)) == index)
                ++bottom;
            return wxRect(left, y, right - left + 1, bottom - y + 1);
        }
    }
    return wxRect();
}

void WxTabStrip::OnChanging(wxBookCtrlEvent& event) {
    if (m_settingTabs)
        return;
    // The owner decides; it sets the tab it chose through SetCurrent, after the toolkit has
    // finished with this change.
    event.Veto();
    const int index = event.GetSelection();
    CallAfter([this, index] {
        if (m_chosen && index != GetSelection())
            m_chosen(index);
    });
}

}  // namespace corvana::ui
