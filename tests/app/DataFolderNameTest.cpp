// A home folder whose name Windows-1252 cannot hold: the first start places the database below it
// and stores a "Path" that finds the same folder at every later start.

#include <gtest/gtest.h>

#include "app/CCorvanaPeoplefileDlg.h"
#include "support/PageHome.h"

namespace corvana {
namespace {

class DataFolderName : public testing::ServicesPageHome {
protected:
    std::unique_ptr<CCorvanaPeoplefileDlg> Start() {
        auto window = std::make_unique<CCorvanaPeoplefileDlg>();
        window->Create(nullptr);
        return window;
    }
};

TEST_F(DataFolderName, HomeOutsideWindows1252IsFoundAgainAfterARestart) {
    Deliver("tessalynx_corvana_peoplefile.sqlite");
    for (const char8_t* name : {u8"\u0418\u0432\u0430\u043D", u8"\u674E \u6587", u8"\u0141ukasz"}) {
        PlatformSettings settings =
            PlatformSettings::ForHome(platform.home() / std::filesystem::path(name));
        settings.programFile = platform.settings().programFile;
        settings.osRelease = platform.settings().osRelease;
        TestPlatform home(settings);
        ScopedPlatform installedHome(home);
        const std::u16string folder = FromFsPath(settings.dataHome) + u"/Tessalynx/";
        const std::string label(name, name + std::char_traits<char8_t>::length(name));

        auto first = Start();
        EXPECT_EQ(first->m_allList.m_dataFolder, folder) << label;
        EXPECT_TRUE(std::filesystem::exists(settings.dataHome / "Tessalynx" /
                                            "tessalynx_corvana_peoplefile.sqlite"))
            << label;
        SQLite3PowerClass store;
        ASSERT_TRUE(store.Insert(DatabaseFilePath(folder), kAddressTable,
                                 ValuesClause({u"Ada", u"Lovelace"}, 1, ValuesForm::Import), u""));
        first->RequestClose();
        first.reset();

        // The next start reads "Path" back as the same folder and lists its entry.
        PowerClass stored;
        stored.LocateConfigFile();
        EXPECT_EQ(stored.ReadSetting(u"Path"), folder) << label;
        auto second = Start();
        EXPECT_EQ(second->m_allList.m_dataFolder, folder) << label;
        EXPECT_EQ(second->m_allList.List(CViewTab::kListId).ItemCount(), 1) << label;
        second->RequestClose();
    }
    EXPECT_EQ(host.unusedAnswers(), 0u);
}

}  // namespace
}  // namespace corvana
