// Shows the program's dialog templates with sample texts, to look at how they lay out.
//
//   corvana_wx_demo                 the main window with its six pages (tabs switch pages)
//   corvana_wx_demo 139             the main window showing the page of template 139
//   corvana_wx_demo 100|142|157     that modal dialog on its own
//   --close-after <ms>              ends by itself after that time
//   --move <x> <y> <w> <h>          places the main window there after its start

#include <wx/app.h>
#include <wx/init.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/wx/WxHost.h"

namespace corvana::ui {
namespace {

// Timer id that OnTimer checks before ending a dialog by itself.
constexpr int kCloseTimer = 7;
// Set by --close-after; 0 or less means no timer is set.
int closeAfterMs = 0;
// A zero-initialised global, so a width of 0 means --move was not given.
Rect movedTo;  // the main window's place after start, when given

// Fifteen field names; each sample row carries these fifteen values plus an ID as its sixteenth.
const std::array<const char16_t*, 15> kFieldNames = {
    u"First Name", u"Last Name", u"Company",          u"Address 1", u"Address 2",
    u"Town",       u"ZIP",       u"State / Province", u"Country",   u"Phone",
    u"Fax",        u"Mobile",    u"E-Mail",           u"Website",   u"More Info"};

const std::vector<std::vector<std::u16string>> kPeople = {
    {u"Anna", u"Berger", u"Berger & Sons", u"Hauptstra\u00dfe 12", u"", u"M\u00fcnchen", u"80331",
     u"Bavaria", u"Germany", u"+49 89 123456", u"", u"+49 170 555", u"anna@berger.example",
     u"berger.example", u"Met at the fair", u"1"},
    {u"Carlos", u"D\u00edaz", u"", u"Calle Mayor 5", u"2\u00ba", u"Madrid", u"28013", u"", u"Spain",
     u"+34 91 555 01", u"", u"", u"carlos@diaz.example", u"", u"", u"2"},
    {u"Emma", u"Foster", u"Foster Ltd", u"1 High Street", u"", u"Leeds", u"LS1 4AP",
     u"West Yorkshire", u"United Kingdom", u"+44 113 496 0000", u"+44 113 496 0001", u"",
     u"emma@foster.example", u"foster.example", u"", u"3"},
    {u"Jean", u"Martin", u"", u"12 rue de la Paix", u"", u"Paris", u"75002", u"", u"France",
     u"+33 1 23 45 67 89", u"", u"+33 6 12 34 56 78", u"", u"", u"Call after 6 pm", u"4"},
};

// The using of Dialog::On makes it public, so the main window can bind handlers on its pages.
class DemoDialog : public Dialog {
public:
    using Dialog::Dialog;
    using Dialog::On;

protected:
    // Arms the timer only when --close-after gave a positive time; the timer then ends the dialog
    // with kIdOk.
    void CloseLater() {
        if (closeAfterMs > 0)
            SetTimer(kCloseTimer, closeAfterMs);
    }

    void OnTimer(int id) override {
        if (id == kCloseTimer)
            EndDialog(kIdOk);
    }
};

// A page that ignores Enter and Escape, as the program's pages do.
class DemoPage : public DemoDialog {
public:
    using DemoDialog::DemoDialog;

protected:
    void OnOK() override {}
    void OnCancel() override {}
};

// Fills list 1001 with the sample rows under sixteen columns: the fifteen field names, then "ID".
void FillListPage(Dialog& page) {
    ListView& list = page.List(1001);
    // The sixteenth width, 0, gives the ID column no room.
    const std::array<int, 16> widths = {80, 80, 80, 80, 100, 80, 40,  100,
                                        80, 80, 80, 80, 80,  80, 150, 0};
    for (int column = 0; column < 16; ++column) {
        list.InsertColumn(column, column < 15 ? kFieldNames[column] : u"ID");
        list.SetColumnWidth(column, widths[column]);
    }
    list.SetRows(kPeople);
    list.SetExtendedStyle(true, true);
    // Row 2, the third sample row, starts selected and carries the selection mark.
    list.SetSelected(2, true);
    list.SetSelectionMark(2);
    page.Item(1061).SetText(u"Entries:\n4");
    page.Item(1005).SetTooltip(u"Adds a new entry");
}

// Fills an entry page either as the search form or as the edit form, from the first sample row.
void FillEntryPage(Dialog& page, bool search) {
    page.Item(1013).SetText(search ? u"Search for addresses: fill in what you know"
                                   : u"Add or edit an address");
    const std::vector<std::u16string>& person = kPeople[0];
    for (int field = 0; field < 15; ++field) {
        // Control ids skip 1013, which holds the heading: fields 0 to 8 map to 1004 to 1012, and
        // fields 9 to 14 map to 1014 to 1019 (field 9 to 1014, field 14 to 1019).
        const int id = field < 9 ? 1004 + field : 1014 + field - 9;
        // The search form fills in field 5 only.
        if (!search || field == 5)
            page.Item(id).SetText(person[field]);
    }
    // The edit form then overwrites 1019 with a note of several lines.
    if (!search)
        page.Item(1019).SetText(u"Met at the fair.\r\nLikes tea.\r\nBirthday in May.");
    // Controls 1022, 1021, 1020 and 1025 appear only on the edit form, and 1024 only on the search
    // form.
    page.Item(1022).Show(!search);
    page.Item(1021).Show(!search);
    page.Item(1020).Show(!search);
    page.Item(1025).Show(!search);
    page.Item(1024).Show(search);
    // The range and position are set even on the search form, where the spin is hidden. Lower 1 is
    // below upper 4, so the upper arrow raises the number.
    page.Spin(1020).SetRange(1, 4);
    page.Spin(1020).SetPosition(1);
}

void FillDisplayPage(Dialog& page) {
    TreeView& columns = page.Tree(1062);
    for (int field = 0; field < 15; ++field) {
        columns.InsertItem(kFieldNames[field]);
        // Every field starts checked except fields 4 and 14.
        columns.SetCheck(field, field != 4 && field != 14);
    }
    page.Item(1066).SetCheck(true);
    Control& preview = page.Item(1067);
    preview.SetText(u"This is how the lists look");
    preview.SetColours(Rgb(0, 0, 128), Rgb(255, 255, 224), false);
}

void FillOptionsPage(Dialog& page) {
    page.Item(1029).SetText(u"/home/anna/.local/share/Tessalynx/");
    page.Item(1041).SetText(u"14");
    page.Item(1040).SetCheck(true);
    page.Item(1031).SetCheck(true);
    page.Item(1028).SetText(u"secret");
    page.Item(1027).SetText(u"secret");
    // The limit is set after the text, so it does not shorten the text already shown.
    page.Item(1028).LimitText(42);
}

class DemoModal : public DemoDialog {
public:
    explicit DemoModal(int templateId) : DemoDialog(templateId) {}

protected:
    bool OnInitDialog() override {
        // Template 157 gets its combo box filled, with one entry preselected; the other modal
        // templates get no list.
        if (templ().id == 157) {
            ComboBox& languages = Combo(1059);
            for (const char16_t* name : {u"Deutsch", u"English", u"Fran\u00e7ais", u"Espa\u00f1ol",
                                         u"Nederlands", u"Portugu\u00eas (Brasil)"})
                languages.AddString(name);
            languages.SetText(u"English");
        }
        if (templ().id == 142)
            Item(1035).SetText(u"password");
        CloseLater();
        return true;
    }
};

// Prints the rows of a list, one line each, as the program's printing does: a 600 dpi page with
// a fixed-pitch font.
void PrintRows(const ListView& list) {
    Host& host = CurrentHost();
    const auto choice = host.PrintDialog();
    if (!choice)
        return;
    std::unique_ptr<PrintDevice> device = host.CreatePrintDevice(*choice);
    if (!device)
        return;
    PrintFont font;
    font.face = u"Courier New";
    font.height = -50;
    font.fixedPitch = true;
    device->SelectFont(font);
    // The document must be started before its page, and the page ended before the document.
    device->StartDoc(u"Addresses");
    device->StartPage();
    int y = 300;
    // Each row goes 70 units below the last, starting at 300, so the fourth row prints at y = 510.
    for (int row = 0; row < list.ItemCount(); ++row, y += 70) {
        std::u16string line;
        // Only the first three columns are printed, each followed by two spaces.
        for (int column = 0; column < 3; ++column)
            line += list.ItemText(row, column) + u"  ";
        device->TextOut(300, y, line);
    }
    device->EndPage();
    device->EndDoc();
}

// The menu bar with the pictures the program gives its entries.
MenuTemplate MenuWithPictures() {
    // Copies menu template 137 and sets a picture on the entries whose command is in the map.
    MenuTemplate menu = FindMenuTemplate(137);
    const std::map<int, int> pictures = {{32798, 163}, {32799, 161}, {32789, 162}, {32793, 163},
                                         {32796, 161}, {32791, 162}, {32794, 163}, {32787, 160},
                                         {32788, 158}, {32784, 153}, {32772, 149}, {32773, 156},
                                         {32774, 144}, {32775, 155}, {32776, 146}, {32800, 154},
                                         {32777, 154}, {32781, 151}, {32782, 152}, {32783, 145}};
    // A std::function lets the lambda call itself for submenus to any depth.
    std::function<void(std::vector<MenuItem>&)> decorate = [&](std::vector<MenuItem>& items) {
        for (MenuItem& item : items) {
            const auto found = pictures.find(item.command);
            if (found != pictures.end())
                item.bitmap = found->second;
            // The text rules run after the map lookup, so they override a picture the command
            // already got.
            if (item.text.starts_with(u"&Import"))
                item.bitmap = 164;
            if (item.text.starts_with(u"Export"))
                item.bitmap = 159;
            decorate(item.children);
        }
    };
    // Only the children of the top-level entries are decorated; the top-level entries themselves
    // get no picture.
    for (MenuItem& top : menu.items)
        decorate(top.children);
    return menu;
}

class DemoMainWindow : public DemoDialog {
public:
    explicit DemoMainWindow(int firstPage) : DemoDialog(102), m_firstPage(firstPage) {
        // A tab change shows the page at the notification's index.
        On(1000, Event::TabChanged, [this](const Notification& n) { ShowPage(n.index); });
    }

protected:
    bool OnInitDialog() override {
        SetMenu(MenuWithPictures());
        TabControl& tabs = Tabs(1000);
        // Tab i uses image i, and the last two tabs share picture 132.
        tabs.SetImages({134, 135, 133, 131, 132, 132}, Rgb(0x23, 0x23, 0x23));
        const char16_t* texts[] = {u"View all",      u"View filtered",    u"Search",
                                   u"Add/Edit data", u"Display Settings", u"Options"};
        for (int i = 0; i < 6; ++i)
            tabs.InsertItem(i, texts[i], i);
        // The two list tabs share template 138, and the search and edit tabs share template 139;
        // each tab still gets its own page object.
        const int templates[] = {138, 138, 139, 139, 158, 140};
        for (int i = 0; i < 6; ++i) {
            m_pages[i] = std::make_unique<DemoPage>(templates[i]);
            m_pages[i]->SetBackColour(kWhite);
            m_pages[i]->Create(this);
        }
        for (int i = 0; i < 2; ++i) {
            FillListPage(*m_pages[i]);
            // Both list pages open popup menu 165, passing the main window as owner, at the point
            // the notification gives.
            m_pages[i]->On(1001, Event::ContextMenu, [this](const Notification& n) {
                CurrentHost().TrackPopupMenu(FindMenuTemplate(165), *this, n.x, n.y);
            });
        }
        FillEntryPage(*m_pages[2], true);
        FillEntryPage(*m_pages[3], false);
        FillDisplayPage(*m_pages[4]);
        FillOptionsPage(*m_pages[5]);
        // A cancelled colour dialog returns nothing and leaves the preview unchanged; otherwise
        // the preview gets black text on the chosen background.
        m_pages[4]->On(1068, Event::Clicked, [this](const Notification&) {
            if (const auto colour = CurrentHost().ChooseColour())
                m_pages[4]->Item(1067).SetColours(Rgb(0, 0, 0), *colour, false);
        });
        m_pages[5]->On(1030, Event::Clicked, [this](const Notification&) {
            if (const auto folder = CurrentHost().ChooseFolder(u"Choose the data base folder"))
                m_pages[5]->Item(1029).SetText(*folder);
        });
        // The literal is split so that the hex escape ends before the following 'e', which would
        // otherwise be read as one more hex digit.
        m_pages[0]->On(1007, Event::Clicked, [](const Notification&) {
            CurrentHost().SetClipboardText(
                "Anna Berger\r\nHauptstra\xDF"
                "e 12\r\n");
        });
        m_pages[0]->On(1004, Event::Clicked, [](const Notification&) {
            CurrentHost().MessageBox({u"Remove the selected entries?",
                                      u"Tessalynx Corvana Peoplefile", Buttons::YesNo,
                                      Icon::Question});
        });
        // The strip's current tab and the visible page are set separately, as SelectPage does too.
        tabs.SetCurrent(m_firstPage);
        ShowPage(m_firstPage);
        // Only a --move with a positive width moves the window.
        if (movedTo.width > 0)
            Move(movedTo);
        CloseLater();
        return true;
    }

    // Each command is tested on its own, without else.
    void OnCommand(int command) override {
        Host& host = CurrentHost();
        if (command == 32772)
            EndDialog(kIdOk);
        if (command == 32787)
            PrintRows(m_pages[0]->List(1001));
        if (command == 32798)
            host.OpenFile({u"CSV Databases (*.csv)|*.csv", u"/tmp", u""});
        if (command == 32789)
            host.SaveFile({u"txt files (*.txt)|*.txt", u"/tmp", u"addresses.txt"});
        if (command == 32783)
            DemoDialog(100).DoModal(this);
        if (command == 32784)
            DemoModalLanguage();
        // Commands 32773 to 32776 select pages 0 to 3; for example, 32775 selects page 2.
        if (command >= 32773 && command <= 32776)
            SelectPage(command - 32773);
        if (command == 32800)
            SelectPage(4);
        if (command == 32777)
            SelectPage(5);
    }

    // Escape leaves the window open; the close box ends it.
    void OnCancel() override {}
    // kIdCancel makes main return 1, while the close timer's kIdOk makes it return 0.
    void OnClose() override { EndDialog(kIdCancel); }

    void OnContextMenu(int x, int y) override {
        CurrentHost().TrackPopupMenu(FindMenuTemplate(165), *this, x, y);
    }

    // Only the tab control and the two list pages follow the window size; the list pages keep a
    // 142-pixel button column at the right. At width 800 the list is 644 wide and the buttons
    // start at x = 658.
    void OnSize(int width, int height) override {
        Item(1000).Move({7, 7, width - 16, height - 14});
        for (int i = 0; i < 2; ++i) {
            Dialog& page = *m_pages[i];
            page.Move({13, 38, width - 30, height - 54});
            page.Item(1001).Move({9, 10, width - 156, height - 71});
            page.Item(1005).Move({width - 142, 10, 105, 24});
            page.Item(1003).Move({width - 142, 43, 105, 24});
            page.Item(1004).Move({width - 142, 76, 105, 24});
            page.Item(1061).Move({width - 137, 127, 105, 115});
            page.Item(1007).Move({width - 142, height - 118, 105, 24});
            page.Item(1006).Move({width - 142, height - 85, 105, 24});
        }
    }

private:
    void DemoModalLanguage();

    void SelectPage(int index) {
        Tabs(1000).SetCurrent(index);
        ShowPage(index);
    }

    // An index outside 0 to 5 hides every page.
    void ShowPage(int index) {
        for (int i = 0; i < 6; ++i)
            m_pages[i]->Show(i == index);
    }

    int m_firstPage;
    // The pages are created in OnInitDialog; OnSize, ShowPage and the page handlers index them.
    std::array<std::unique_ptr<DemoPage>, 6> m_pages;
};

void DemoMainWindow::DemoModalLanguage() {
    DemoModal(157).DoModal(this);
}

// Maps a template to its starting tab: 139 opens the edit tab (3), not the search tab. Any other
// value, including 0 when no argument is given, opens tab 0.
int PageIndexOf(int templateId) {
    switch (templateId) {
        case 139:
            return 3;
        case 158:
            return 4;
        case 140:
            return 5;
        default:
            return 0;
    }
}

// Templates 100, 142 and 157 run as modal dialogs without an owner; any other id opens the main
// window.
int RunDemo(int templateId) {
    if (templateId == 100 || templateId == 142 || templateId == 157) {
        DemoModal dialog(templateId);
        return dialog.DoModal();
    }
    DemoMainWindow window(PageIndexOf(templateId));
    return window.DoModal();
}

}  // namespace
}  // namespace corvana::ui

int main(int argc, char** argv) {
    int templateId = 0;
    // A later template argument replaces an earlier one. An option given without all its values is
    // read as a template id, which atoi turns into 0.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--close-after") == 0 && i + 1 < argc) {
            corvana::ui::closeAfterMs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--move") == 0 && i + 4 < argc) {
            auto& moved = corvana::ui::movedTo;
            moved.x = std::atoi(argv[++i]);
            moved.y = std::atoi(argv[++i]);
            moved.width = std::atoi(argv[++i]);
            moved.height = std::atoi(argv[++i]);
        } else {
            templateId = std::atoi(argv[i]);
        }
    }
    // The application object must exist before wxEntryStart sets up the toolkit.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    int result = 0;
    {
        // The host and its installation live only inside this block, so they are gone before
        // wxEntryCleanup.
        corvana::ui::WxHost host;
        corvana::ui::ScopedHost installed(host);
        result = corvana::ui::RunDemo(templateId);
        // Lets the toolkit destroy the closed windows before it ends.
        wxTheApp->ProcessIdle();
    }
    wxEntryCleanup();
    // Only kIdOk makes the exit status 0.
    return result == corvana::ui::kIdOk ? 0 : 1;
}
