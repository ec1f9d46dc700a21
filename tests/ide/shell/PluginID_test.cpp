/*
 * Loads real test modules from a temporary lib directory and checks which ones PluginID lists,
 * which it refuses and what it offers a plug-in through its descriptor. A test installs copies of
 * modules first and then calls Loaded, which scans the directory and walks the resulting list.
 * Refusals are read from message boxes that a sink captures. The plug-in list, the sink and the
 * settings are shared by the whole process, so the fixture puts them back after each test.
 */
#include "shell/PluginID.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Answers OK at once, so no test waits for a user. Caption and text are joined by a bar, which
// lets one string comparison check both.
class CaptureBoxes final : public MsgBoxSink {
public:
    int Show(const MsgBoxRequest &box) override
    {
        texts.push_back(box.caption + "|" + box.text);
        return MsgBox_IdOk;
    }
    int ShowForThread(const MsgBoxRequest &box) override { return Show(box); }
    std::vector<std::string> texts;
};

// KEST_BINARY_DIR must be set in the environment before the tests run.
std::string ModulePath(const std::string &name)
{
    return std::string(std::getenv("KEST_BINARY_DIR")) + "/tests/plugin-modules/" + name + ".so";
}

// A lib directory of test modules, each copied under the name given.
class PluginHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = MsgBox_SetSink(&m_boxes);
        // The variable must change before the hives are reopened, or the settings would still be
        // those of the previous location.
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        SettingsStore::ReopenHives();
        fs::create_directory(Lib());
        // The mode is set outright because the umask could otherwise leave the directory writable
        // for others, and such directories are refused.
        chmod(Lib().c_str(), 0755);
    }
    void TearDown() override
    {
        // The modules go while the sink and the temporary settings are still in place. The hives
        // are reopened last, once the variable is gone, so that they no longer point into m_dir.
        PluginID::UnloadAll();
        MsgBox_SetSink(m_previous);
        unsetenv("XDG_CONFIG_HOME");
        SettingsStore::ReopenHives();
    }

    std::string Lib() const { return m_dir / "lib"; }

    // Copies a built module into the lib directory, or a folder below it, and returns the path
    // that the box texts quote. copy_file throws when the target exists, so a name can be
    // installed once per folder. Both modes are set to 0755; a test that wants others changes them
    // afterwards.
    std::string Install(const std::string &module, const std::string &name,
                        const std::string &sub = "")
    {
        const std::string dir = sub.empty() ? Lib() : Lib() + "/" + sub;
        fs::create_directories(dir);
        chmod(dir.c_str(), 0755);
        const std::string path = dir + "/" + name;
        fs::copy_file(ModulePath(module), path);
        chmod(path.c_str(), 0755);
        return path;
    }

    // Loads the lib directory and lists the idents in list order.
    std::vector<std::string> Loaded()
    {
        PluginID::Initialize(Lib().c_str());
        std::vector<std::string> idents;
        // The idents are copied into strings because the descriptors belong to modules that may be
        // unloaded later.
        for (PluginID *id = PluginID::First(); id; id = id->next)
            idents.emplace_back(id->Plugin()->ident);
        return idents;
    }

    TempDir m_dir;
    CaptureBoxes m_boxes;
    MsgBoxSink *m_previous = nullptr;
};

TEST_F(PluginHost, ListsByOrderKeepingTheOrderFoundForEqualOrders)
{
    // The file names would put dlp-good first, but its order is the highest. The other two have
    // equal orders and stay as found.
    Install("good200", "dlp-a.so");
    Install("first100", "dlp-b.so");
    Install("second100", "dlp-c.so");
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"dlp-first", "dlp-second", "dlp-good"}));
    EXPECT_TRUE(m_boxes.texts.empty());
    PluginID::UnloadAll();
    EXPECT_EQ(PluginID::First(), nullptr);
}

TEST_F(PluginHost, RefusesFaultyModulesWithTheirBoxes)
{
    // This module must be listed before dlp-c.so is tried, or there would be no ident to clash
    // with. The ID in the box differs from the listed ident only in case.
    Install("good200", "dlp-a.so");
    const std::string v7 = Install("version7", "dlp-b.so");
    const std::string same = Install("sameid", "dlp-c.so");
    const std::string init = Install("initfail", "dlp-d.so");
    const std::string xyz = Install("xyz", "dlp-e.so");
    const std::string noget = Install("noget", "dlp-f.so");
    const std::string null_desc = Install("nulldesc", "dlp-g.so");
    const std::string damaged = "Plug-In Manager|Unable to load Plug-In module:\n";
    const std::string damage_tail = "\nThe module's descriptor is damaged.";
    // The boxes are compared as a sequence, so this list must follow the order in which the scan
    // meets the files, dlp-b to dlp-g and then dlp-h1 to dlp-h7.
    std::vector<std::string> expected = {
        "Plug-In Manager|Version mismatch in Plug-In module:\n" + v7 +
            "\nCurrent version is 8, module has 7",
        damaged + same + "\nModule with same ID \"DLP-GOOD\" does already exist.",
        "Plug-In Manager|Plug-In module failed during initialization:\n" + init,
        damaged + xyz + "\nUnknown Plug-In category [XYZ]",
        "Plug-In Manager|" + noget + "\nis not recognized as Kestrel Plug-In module.",
        damaged + null_desc,
    };
    // Install runs while the expected text is built, so the seven modules are in place before
    // Loaded scans.
    for (int damage = 1; damage <= 7; ++damage) {
        const std::string name = "dlp-h" + std::to_string(damage) + ".so";
        expected.push_back(damaged + Install("damage" + std::to_string(damage), name) +
                           damage_tail);
    }
    // A refused module does not end the scan, nor does it harm the one already listed.
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"dlp-good"}));
    EXPECT_EQ(m_boxes.texts, expected);
}

TEST_F(PluginHost, ShowsTheLoaderTextForAFileThatIsNoModule)
{
    const std::string path = Lib() + "/dlp-text.so";
    write_bytes(path, "not a module");
    // Without write permission for others the file passes the permission check and gets as far as
    // the loader, which then rejects its content.
    chmod(path.c_str(), 0644);
    EXPECT_TRUE(Loaded().empty());
    ASSERT_EQ(m_boxes.texts.size(), 1u);
    EXPECT_EQ(m_boxes.texts[0].rfind("Plug-In Manager|" + path + "\n", 0), 0u);
    // In the box's own line the path is followed by a line break, so a path followed by a colon
    // must come from the loader.
    EXPECT_NE(m_boxes.texts[0].find(path + ": "), std::string::npos);  // the loader's text
}

TEST_F(PluginHost, TriesOnlyModuleNames)
{
    // The prefix and the extension are compared without regard to case, nothing may follow the
    // extension, and the part between them may be empty.
    const std::pair<const char *, bool> names[] = {
        {"dlp-.so", true},     {"dlp.so", false},    {"DLP-IDM.SO", true},
        {"dlp-x.so.1", false}, {"xdlp-a.so", false}, {"dlp-a.dll", false},
    };
    for (const auto &[name, tried] : names)
        EXPECT_EQ(PluginID_IsModuleName(name), tried) << name;
    // The upper-case name in a folder also shows that the scan goes below the lib directory.
    Install("good200", "DLP-IDM.SO", "sub");
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"dlp-good"}));
}

TEST_F(PluginHost, SkipsLinkedDirectoriesAndModulesOthersMayChange)
{
    Install("first100", "dlp-a.so", "real");
    // One link names a folder that is scanned anyway and the other leads back to the lib
    // directory. Following them would meet dlp-a.so again or go round in circles, and the expected
    // boxes leave no room for a second dlp-a.so.
    fs::create_directory_symlink(Lib() + "/real", Lib() + "/linked");
    fs::create_directory_symlink(Lib(), Lib() + "/real/loop");
    const std::string open = Install("good200", "dlp-open.so");
    chmod(open.c_str(), 0777);
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"dlp-first"}));
    EXPECT_EQ(m_boxes.texts,
              (std::vector<std::string>{"Plug-In Manager|Unable to load Plug-In module:\n" + open +
                                        "\nIt may be changed by other users."}));
}

// A module installed as a link (x.so -> x.so.1) is judged by its target and the folders the
// target lies in, never by the link's own mode (always 0777).
TEST_F(PluginHost, ALinkedModuleIsJudgedByItsTarget)
{
    // Each row gives the modes of the target and of its folder. The lib directory that holds the
    // link stays at 0755, so it cannot be the cause of a refusal.
    struct Case {
        const char *what;
        mode_t target_mode;
        mode_t target_dir_mode;
        bool loaded;
    };
    const Case cases[] = {
        {"safe target", 0755, 0755, true},
        {"target others may change", 0777, 0755, false},
        {"target in a folder others may change", 0755, 0777, false},
    };
    for (const Case &c : cases) {
        // The name ends in .so.1, which is no module name, so the scan can reach this module only
        // through the link.
        const std::string target = Install("good200", "dlp-good.so.1", "versions");
        fs::create_symlink(target, Lib() + "/dlp-good.so");
        // The modes are set after Install, which would overwrite them with 0755.
        chmod(target.c_str(), c.target_mode);
        chmod((Lib() + "/versions").c_str(), c.target_dir_mode);
        // The folder holding the target is refused by the scan itself when others may change
        // it; the link must be refused too, so only the link's verdict is counted.
        m_boxes.texts.clear();
        const std::vector<std::string> loaded = Loaded();
        const bool link_loaded = !loaded.empty();
        EXPECT_EQ(link_loaded, c.loaded) << c.what;
        const std::string refusal = "Plug-In Manager|Unable to load Plug-In module:\n" + Lib() +
                                    "/dlp-good.so\nIt may be changed by other users.";
        EXPECT_EQ(std::count(m_boxes.texts.begin(), m_boxes.texts.end(), refusal), c.loaded ? 0 : 1)
            << c.what;
        // The module is unloaded before its file is removed. The lib directory is then made anew,
        // because a leftover file would make the next round's Install throw.
        PluginID::UnloadAll();
        chmod((Lib() + "/versions").c_str(), 0755);
        fs::remove_all(Lib());
        fs::create_directory(Lib());
        chmod(Lib().c_str(), 0755);
    }
}

TEST_F(PluginHost, RefusesADirectoryOthersMayChange)
{
    Install("first100", "dlp-a.so", "open");
    chmod((Lib() + "/open").c_str(), 0777);
    EXPECT_TRUE(Loaded().empty());
    // The folder gets the single box; the module inside it is not tried and adds none.
    EXPECT_EQ(m_boxes.texts.size(), 1u);
}

TEST_F(PluginHost, KeepsProfileValuesInThePluginsSection)
{
    Install("good200", "dlp-a.so");
    ASSERT_EQ(Loaded().size(), 1u);
    PluginDesc *plugin = PluginID::Find("dlp-good")->Plugin();
    EXPECT_EQ(PluginID_ProfileSection(plugin, "Fonts"), "Plug-In\\dlp-good\\Fonts");
    // An empty section name means the plug-in's own section, without a trailing backslash.
    EXPECT_EQ(PluginID_ProfileSection(plugin, ""), "Plug-In\\dlp-good");
    ASSERT_EQ(plugin->WriteProfileString(plugin, "Fonts", "Face", "abcdefg"), 1);
    char buffer[8] = "zzzzzzz";
    // The size counts the terminating null, so 5 leaves room for "abcd" and 1 for nothing but the
    // null.
    EXPECT_STREQ(plugin->GetProfileString(plugin, "Fonts", "Face", "", buffer, 5), "abcd");
    EXPECT_STREQ(plugin->GetProfileString(plugin, "Fonts", "face", "", buffer, 1), "");
    EXPECT_STREQ(plugin->GetProfileString(plugin, "Fonts", "None", "dflt", buffer, 8), "dflt");
    plugin->WriteProfileInt(plugin, "", "Indent", 2);
    EXPECT_EQ(plugin->GetProfileInt(plugin, "", "Indent", -1), 2);
    EXPECT_EQ(plugin->GetProfileInt(plugin, "", "Absent", -1), -1);
    // A descriptor that is not in the list gets the default, although Indent holds 2 for the real
    // plug-in. A null section gives the default too, and a null buffer gives null.
    PluginDesc stranger{};
    EXPECT_EQ(plugin->GetProfileInt(&stranger, "", "Indent", -1), -1);
    EXPECT_EQ(plugin->GetProfileInt(plugin, nullptr, "Indent", -1), -1);
    EXPECT_EQ(plugin->GetProfileString(plugin, "", "x", "", nullptr, 5), nullptr);
}

TEST_F(PluginHost, RemovesProfileItemsAndSubSections)
{
    Install("good200", "dlp-a.so");
    ASSERT_EQ(Loaded().size(), 1u);
    PluginDesc *plugin = PluginID::Find("dlp-good")->Plugin();
    plugin->WriteProfileString(plugin, "List", "1", "a.dlg");
    plugin->WriteProfileString(plugin, "List\\a.dlg", "Key", "v");
    plugin->WriteProfileInt(plugin, "", "Indent", 2);
    // A null value removes one item and a null key removes the whole sub-section. With an empty
    // section name the null key is refused with 0, since it would wipe everything the plug-in has
    // stored; Indent still reads 2 afterwards.
    EXPECT_EQ(plugin->WriteProfileString(plugin, "List", "1", nullptr), 1);
    EXPECT_EQ(plugin->WriteProfileString(plugin, "List\\a.dlg", nullptr, nullptr), 1);
    EXPECT_EQ(plugin->WriteProfileString(plugin, "", nullptr, nullptr), 0);
    char buffer[8];
    EXPECT_STREQ(plugin->GetProfileString(plugin, "List", "1", "none", buffer, 8), "none");
    EXPECT_STREQ(plugin->GetProfileString(plugin, "List\\a.dlg", "Key", "none", buffer, 8), "none");
    EXPECT_EQ(plugin->GetProfileInt(plugin, "", "Indent", -1), 2);
}

TEST_F(PluginHost, WalksFileTypesAndRefusesObjectCallsWithoutDialogs)
{
    Install("good200", "dlp-a.so");
    ASSERT_EQ(Loaded().size(), 1u);
    PluginID *id = PluginID::Find("dlp-good");
    const PluginFileType *type = id->FirstFileType();
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->name, "Test File");
    // The walk keeps its place in the PluginID, and asking again past the end gives null again.
    EXPECT_EQ(id->NextFileType(), nullptr);
    EXPECT_EQ(id->NextFileType(), nullptr);
    EXPECT_FALSE(id->OpenDocument(nullptr, nullptr));
    EXPECT_FALSE(id->OpenDocument("x.tst", nullptr));
    PluginDesc *plugin = id->Plugin();
    prop_def def{};
    // No dialog host is set here, so these calls must answer with null, -1 or 0 instead of
    // reaching for one.
    EXPECT_EQ(plugin->FindProp(hndl{nullptr}, &def), nullptr);
    EXPECT_EQ(plugin->SetGuiInfo(hndl{nullptr}, nullptr), -1);
    EXPECT_EQ(plugin->FileExists(nullptr), 0);
    // Find heeds case: the listed ident is dlp-good.
    EXPECT_EQ(PluginID::Find("DLP-GOOD"), nullptr);
}

// The dialog host answers for files, server files included; without one only local files
// are seen.
TEST_F(PluginHost, FileExistsAsksTheDialogHost)
{
    // Knows a single server file. The remaining methods return their failure values and exist
    // because the interface requires them.
    class ServerFiles final : public PluginDialogHost {
    public:
        prop_val *FindProp(hndl, const prop_def *) override { return nullptr; }
        prop_val *FindClassProp(hndl, const prop_def *) override { return nullptr; }
        const char *GetPropValue(hndl, const prop_def *) override { return nullptr; }
        int SetGuiInfo(hndl, const gui_info *) override { return -1; }
        bool FileExists(const char *file_name) override
        {
            return std::string(file_name) == "srv://usr/a.dlg";
        }
        bool FindOpenDocument(const char *, bool) override { return false; }
        bool OpenDocument(const char *) override { return false; }
    } server_files;
    Install("good200", "dlp-a.so");
    ASSERT_EQ(Loaded().size(), 1u);
    PluginDesc *plugin = PluginID::Find("dlp-good")->Plugin();
    EXPECT_EQ(plugin->FileExists("srv://usr/a.dlg"), 0);
    EXPECT_EQ(plugin->FileExists(Lib().c_str()), 1);
    // From here on the host alone decides: the lib directory exists on disk, yet the answer for it
    // turns to 0.
    PluginID::SetDialogHost(&server_files);
    EXPECT_EQ(plugin->FileExists("srv://usr/a.dlg"), 1);
    EXPECT_EQ(plugin->FileExists(Lib().c_str()), 0);
    // The host is a local object of this test and TearDown does not clear it, so it must be
    // withdrawn before it goes out of scope.
    PluginID::SetDialogHost(nullptr);
}

// The Plug-In page's Info texts and Setup button.
TEST_F(PluginHost, GivesFileTypesAndRunsSetupOnlyWhereExported)
{
    Install("good200", "dlp-a.so");
    Install("setup300", "dlp-b.so");
    ASSERT_EQ(Loaded(), (std::vector<std::string>{"dlp-good", "dlp-setup"}));
    // The setup routine reports by putting its ident into this variable. Clearing it first keeps a
    // value from the environment from passing as a result.
    unsetenv("KEST_TEST_SETUP");
    PluginID *good = PluginID::Find("dlp-good");
    EXPECT_EQ(good->FileTypesText(), "*.tst");
    EXPECT_FALSE(good->RunSetup());
    EXPECT_EQ(std::getenv("KEST_TEST_SETUP"), nullptr);
    EXPECT_TRUE(PluginID::Find("dlp-setup")->RunSetup());
    EXPECT_STREQ(std::getenv("KEST_TEST_SETUP"), "dlp-setup");
    unsetenv("KEST_TEST_SETUP");
}

}  // namespace
