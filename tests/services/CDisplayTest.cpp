/*
 * Checks the display settings page on a headless host. It covers the page's translated texts and
 * tooltips, its white background and transparent controls, and the column tree whose check marks
 * are stored under DisplaySettings as one '0' or '1' per column. It also covers the colour buttons
 * that feed the preview and the two start flags kept inside an options string. Texts come from the
 * page's own translation table by id. The page is created in SetUp with a test owner that counts
 * help requests.
 */
#include "services/CDisplay.h"

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "support/ServicesPageHome.h"

namespace corvana {
namespace {

using Page = CDisplay;

using testing::Owner;

class DisplayPage : public testing::ServicesPageHome {
protected:
    void SetUp() override {
        ServicesPageHome::SetUp();
        page.Create(&owner);
    }
    // The check marks as "DisplaySettings" writes them.
    std::u16string Checks() const {
        std::u16string checks;
        // One character per tree item, in item order, which is the layout of the stored setting.
        for (int i = 0; i < page.Tree(Page::kColumnTreeId).ItemCount(); ++i)
            checks += page.Tree(Page::kColumnTreeId).GetCheck(i) ? u'1' : u'0';
        return checks;
    }
    void Click(int id) { page.Item(id).UserClick(); }
    std::u16string Text(int32_t id) const { return page.m_translation.GetText(id); }

    Owner owner;
    Page page;
};

TEST_F(DisplayPage, CreationGivesTextsTooltipsAndAWhitePage) {
    const ui::TreeView& tree = page.Tree(Page::kColumnTreeId);
    ASSERT_EQ(tree.ItemCount(), Page::kColumnCount);
    EXPECT_EQ(tree.item(0).text, u"First Name");
    for (int i = 0; i < Page::kColumnCount; ++i)
        EXPECT_EQ(tree.item(i).text, Text(50 + 2 * i)) << i;
    EXPECT_EQ(page.Item(Page::kPreviewId).text(), Text(750));
    EXPECT_EQ(page.Item(Page::kColumnsGroupId).text(), Text(735));
    EXPECT_EQ(page.Item(Page::kTextColourId).text(), Text(760));
    EXPECT_EQ(page.Item(Page::kStartMaximizedId).text(), Text(665));
    EXPECT_EQ(page.Item(Page::kColoursLabelId).text(), Text(765));

    const std::pair<int, int32_t> tooltips[] = {{Page::kSelectAllId, 770},
                                                {Page::kSelectNoneId, 775},
                                                {Page::kBackgroundId, 780},
                                                {Page::kTextColourId, 785},
                                                {Page::kColumnTreeId, 790}};
    for (const auto& [id, text] : tooltips) {
        EXPECT_EQ(page.Item(id).tooltip(), Text(text)) << id;
        // '---' is what the translation gives for an absent id, so this rules out tooltips built
        // from missing entries.
        EXPECT_NE(page.Item(id).tooltip(), u"---") << id;
    }

    EXPECT_EQ(page.backColour(), ui::kWhite);
    for (int id : {Page::kColumnsGroupId, Page::kMoreSettingsGroupId, Page::kColumnTreeId,
                   Page::kSelectAllId, Page::kSelectNoneId, Page::kStartMaximizedId,
                   Page::kKeepColumnWidthsId}) {
        EXPECT_TRUE(page.Item(id).transparentText()) << id;
        EXPECT_EQ(page.Item(id).backColour(), ui::kWhite) << id;
    }
    // The colours label paints its own white background instead of being transparent.
    EXPECT_FALSE(page.Item(Page::kColoursLabelId).transparentText());
    EXPECT_EQ(page.Item(Page::kColoursLabelId).backColour(), ui::kWhite);
    // The preview shows the list colours, black on black until the main window sets them.
    EXPECT_EQ(page.Item(Page::kPreviewId).textColour(), ui::Rgb(0, 0, 0));
    EXPECT_EQ(page.Item(Page::kPreviewId).backColour(), ui::Rgb(0, 0, 0));
    page.m_backColor = {255, 255, 224};
    page.m_textColor = {0, 0, 128};
    // RefreshPreviewColours copies both colour fields onto the preview, which then draws
    // transparent text over the chosen background.
    page.RefreshPreviewColours();
    EXPECT_EQ(page.Item(Page::kPreviewId).textColour(), ui::Rgb(0, 0, 128));
    EXPECT_EQ(page.Item(Page::kPreviewId).backColour(), ui::Rgb(255, 255, 224));
    EXPECT_TRUE(page.Item(Page::kPreviewId).transparentText());
}

// Each stored character other than '0' shows its column, letters included. Missing characters show
// their columns, characters past the fifteenth are ignored, and an empty setting shows all.
TEST_F(DisplayPage, LoadShowsEveryColumnWhoseCharacterIsNotZero) {
    const struct {
        const char* name;
        std::u16string stored;
        std::u16string checks;
    } cases[] = {
        {"101", u"101", u"101111111111111"},
        {"empty", u"", u"111111111111111"},
        {"letters", u"x0a0", u"101011111111111"},
        {"all hidden", u"000000000000000", u"000000000000000"},
        {"longer", u"1111111111111110", u"111111111111111"},
        {"last hidden", u"111111111111110", u"111111111111110"},
    };
    for (const auto& c : cases) {
        // Each run starts from all marks set with the first one toggled off, so the expected marks
        // prove that loading overwrote both.
        page.OnSelectAll();
        page.Tree(Page::kColumnTreeId).UserToggle(0);  // a mark not yet saved is replaced
        SetSetting(u"DisplaySettings", c.stored);
        page.LoadDisplaySettings();
        EXPECT_EQ(ToUtf8(Checks()), ToUtf8(c.checks)) << c.name;
    }
}

TEST_F(DisplayPage, SaveWritesTheFifteenCheckMarks) {
    // Saving writes the tree marks as they stand, one character per column, first column first.
    Click(Page::kSelectNoneId);
    page.SaveDisplaySettings();
    EXPECT_EQ(Setting(u"DisplaySettings"), u"000000000000000");

    page.Tree(Page::kColumnTreeId).UserToggle(2);
    page.Tree(Page::kColumnTreeId).UserToggle(14);
    page.ApplyTexts();  // setting the texts again keeps the marks
    page.SaveDisplaySettings();
    EXPECT_EQ(Setting(u"DisplaySettings"), u"001000000000001");

    Click(Page::kSelectAllId);
    page.SaveDisplaySettings();
    EXPECT_EQ(Setting(u"DisplaySettings"), u"111111111111111");
}

TEST_F(DisplayPage, ChosenColourIsStoredAndPreviewed) {
    // The host answers each colour dialog with the next queued colour. The final count of unused
    // answers shows each click asked exactly once.
    host.QueueColour(ui::Rgb(0, 0, 255));
    Click(Page::kBackgroundId);
    // Only the field of the clicked button changes, and the preview caption becomes the fixed text
    // 'Preview'.
    EXPECT_EQ(page.m_backColor, (RgbColour{0, 0, 255}));
    EXPECT_EQ(page.m_textColor, (RgbColour{0, 0, 0}));
    EXPECT_EQ(page.Item(Page::kPreviewId).text(), u"Preview");
    EXPECT_EQ(page.Item(Page::kPreviewId).backColour(), ui::Rgb(0, 0, 255));

    host.QueueColour(ui::Rgb(0x40, 0x80, 0xff));
    Click(Page::kTextColourId);
    // The bytes 0x40, 0x80 and 0xff are stored as 64, 128 and 255.
    EXPECT_EQ(page.m_textColor, (RgbColour{64, 128, 255}));
    EXPECT_EQ(page.m_backColor, (RgbColour{0, 0, 255}));
    EXPECT_EQ(page.Item(Page::kPreviewId).textColour(), ui::Rgb(64, 128, 255));
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

TEST_F(DisplayPage, CancelledChoiceKeepsTheColourAndStillSaysPreview) {
    page.m_backColor = {1, 2, 3};
    page.m_textColor = {4, 5, 6};
    for (int button : {Page::kBackgroundId, Page::kTextColourId}) {
        // ApplyTexts resets the caption to text 750 before each click, so the later check shows
        // that even a cancelled choice sets 'Preview'.
        page.ApplyTexts();
        ASSERT_EQ(page.Item(Page::kPreviewId).text(), Text(750));
        // An empty answer is a cancelled colour dialog, and both colour fields then keep their
        // values.
        host.QueueColour(std::nullopt);
        Click(button);
        EXPECT_EQ(page.Item(Page::kPreviewId).text(), u"Preview") << button;
        EXPECT_EQ(page.m_backColor, (RgbColour{1, 2, 3})) << button;
        EXPECT_EQ(page.m_textColor, (RgbColour{4, 5, 6})) << button;
        EXPECT_EQ(page.Item(Page::kPreviewId).backColour(), ui::Rgb(1, 2, 3)) << button;
    }
}

TEST_F(DisplayPage, KeysAndCloseNeverEndThePageAndHelpGoesToTheOwner) {
    // Enter, Escape and a close request leave the page created and give it no modal result.
    page.PressEnter();
    page.PressEscape();
    page.RequestClose();
    EXPECT_TRUE(page.created());
    EXPECT_FALSE(page.modalResult());
    page.PressHelp();
    EXPECT_EQ(owner.helpRequests, 1);
    // Help reaches the owner only; the host shows nothing.
    EXPECT_EQ(host.transcript().size(), 0u);
}

// Start maximized is the character at index 3 and keep column widths the one at index 4. Each is
// checked only when it is exactly '1', and a flag past the end of a short string is unchecked.
TEST_F(DisplayPage, CheckBoxesAreFlagsThreeAndFourOfOptions) {
    const struct {
        const char* name;
        std::u16string options;
        bool maximized, keepWidths;
    } shown[] = {
        {"template", u"011011030", false, true}, {"both", u"000110030", true, true},
        {"short", u"0001", true, false},         {"empty", u"", false, false},
        {"not one", u"000xx1030", false, false},
    };
    for (const auto& c : shown) {
        page.ShowStartFlags(c.options);
        EXPECT_EQ(page.Item(Page::kStartMaximizedId).checked(), c.maximized) << c.name;
        EXPECT_EQ(page.Item(Page::kKeepColumnWidthsId).checked(), c.keepWidths) << c.name;
    }

    page.ShowStartFlags(u"000100000");
    std::u16string options = u"011001030";
    // Storing writes both flags back in place: with maximized checked and widths unchecked,
    // 011001030 becomes 011101030.
    page.StoreStartFlags(options);
    EXPECT_EQ(options, u"011101030");
    std::u16string shortOptions = u"01";
    // A short string is padded with '0' up to index 4 before the flags are written, so 01 becomes
    // 01010.
    page.StoreStartFlags(shortOptions);
    EXPECT_EQ(shortOptions, u"01010");
}

TEST_F(DisplayPage, MissingTranslationIsReportedAndTheColumnsStillExist) {
    // Without the translation file, creation shows one message naming the file but still builds
    // every column. Load then save then marks all columns, as an empty setting would.
    std::filesystem::remove(programFolder() / "corvana_peoplefiletrl.ini");
    host.QueueMessage(ui::Answer::Ok);
    Page broken;
    broken.Create(nullptr);
    const auto shown = TakeTranscript();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("corvana_peoplefiletrl.ini was not found."), std::string::npos);
    ASSERT_EQ(broken.Tree(Page::kColumnTreeId).ItemCount(), Page::kColumnCount);
    broken.LoadDisplaySettings();
    broken.SaveDisplaySettings();
    EXPECT_EQ(Setting(u"DisplaySettings"), u"111111111111111");
}

// FromText takes red from before the first comma, green from just after it and blue from after the
// last comma. So 10,20 gives 10, 20, 20, and 1,2,3,4 gives blue 4. Parts that are missing or empty
// read as 0.
TEST(RgbColourText, ReadsAndWritesTheSettingsFormat) {
    const struct {
        const char* name;
        std::u16string text;
        RgbColour colour;
    } cases[] = {
        {"white", u"255,255,255", {255, 255, 255}},
        {"mixed", u"1,22,133", {1, 22, 133}},
        {"empty", u"", {0, 0, 0}},
        {"one comma", u"10,20", {10, 20, 20}},
        {"no comma", u"7", {7, 0, 0}},
        {"four numbers", u"1,2,3,4", {1, 2, 4}},
        {"empty parts", u",,", {0, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RgbColour::FromText(c.text), c.colour) << c.name;

    EXPECT_EQ(RgbColour({0, 128, 255}).ToText(), u"0,128,255");
    EXPECT_EQ(RgbColour::FromText(RgbColour{12, 34, 56}.ToText()), (RgbColour{12, 34, 56}));
    // ToColourRef puts red in the low byte and blue in the third byte, so 0x40, 0x80, 0xff packs
    // to 0xff8040.
    EXPECT_EQ(RgbColour({0x40, 0x80, 0xff}).ToColourRef(), 0xff8040u);
    EXPECT_EQ(RgbColour({256 + 1, 2, 3}).ToColourRef(), ui::Rgb(1, 2, 3));  // low bytes only
}

}  // namespace
}  // namespace corvana
