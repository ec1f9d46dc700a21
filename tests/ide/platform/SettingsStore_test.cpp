/*
 * Drives the settings store against real files in a temporary directory and checks the outcome
 * through the same store, a second store on the same directory, the raw bytes or the file modes. A
 * writing call outside a batch has reached the file by the time it returns, so a test can look at
 * the bytes straight afterwards. Where a second program is needed, the test forks a child that
 * opens its own store or descriptor and reports through its exit status, a signal or a pipe. Hive
 * tests change the environment first and reopen the hives afterwards, since a hive's path follows
 * from the environment.
 */
#include "platform/SettingsStore.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

namespace {

// The fixture makes the temporary directory but not m_dir below it. A store creates m_dir when it
// first writes; a test that plants a raw settings file before that has to create the directory
// itself.
class SettingsStoreTest : public ::testing::Test {
protected:
    // Stores K\v = "old" and returns the file.
    std::string StoreOldValue(SettingsStore &store)
    {
        // No batch is open, so the value is in the file before it is read. Callers keep the
        // returned bytes and compare them with the file after a write that must fail.
        store.SetString("K", "v", "old");
        return read_bytes(m_dir + "/settings");
    }

    // Members are initialised in declaration order and the next two build on the one above, so
    // m_temp must stay first and m_dir last.
    TempDir m_temp;
    std::string m_root = m_temp.path();
    std::string m_dir = m_root + "/kestrel";
};

TEST_F(SettingsStoreTest, NamesAndTextsOfEveryByteSurviveTheFile)
{
    // Collects the 128 bytes from 0x80 to 0xFF in one string. The counter is an int because an
    // unsigned char would wrap from 255 to 0 and the loop would never end.
    std::string high;
    for (int c = 128; c < 256; ++c)
        high += static_cast<char>(c);
    // Several names contain what the file itself uses as syntax: quotes, an equals sign, brackets,
    // a percent sign and a line break. A backslash is left out because it separates the levels of
    // a key path.
    const std::vector<std::string> names = {
        "a/b", "x=y", "say \"hi\"", "[section]", "50%", "tab\there", "line\nbreak", high, "",
    };
    {
        // The inner scope destroys the writing store before the file is examined, so the later
        // checks depend on what was written and not on its memory.
        SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
        for (const std::string &name : names) {
            // Empty names in a key path are skipped, so "Top\" followed by nothing would mean Top
            // itself and the final count would be 8 sub-keys instead of 9. Value names may be
            // empty and are used as they are.
            std::string key = "Top\\" + (name.empty() ? std::string("empty") : name);
            ASSERT_EQ(store.SetString(key, name, name + "!"), SettingsStatus::Ok) << name;
            ASSERT_EQ(store.SetDword("Top", name, 0xFFFFFFFFu), SettingsStatus::Ok);
        }
    }
    std::string file = read_bytes(m_dir + "/settings");
    // Bytes outside printable ASCII must have been escaped. The test works for either kind of
    // char: 0x80 is negative where char is signed and above 0x7F where it is not, and fails both
    // ways.
    for (char c : file)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c);

    SettingsStore reread(m_dir, SettingsStore::Access::ReadOnly);
    EXPECT_EQ(reread.LoadError(), "");
    for (const std::string &name : names) {
        std::string key = "Top\\" + (name.empty() ? std::string("empty") : name);
        EXPECT_EQ(reread.GetString(key, name), name + "!") << name;
        EXPECT_EQ(reread.GetDword("Top", name), 0xFFFFFFFFu) << name;
    }
    EXPECT_EQ(reread.SubKeys("Top").size(), names.size());
}

TEST_F(SettingsStoreTest, LookupIgnoresCaseAndKeepsTheFirstSpelling)
{
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    ASSERT_EQ(store.SetString("Settings\\General", "AutoSave", "On"), SettingsStatus::Ok);
    EXPECT_EQ(store.GetString("SETTINGS\\general", "autosave"), "On");
    // This finds the entry made above and replaces its value without renaming it, so the listing
    // below shows one value, still spelled AutoSave.
    ASSERT_EQ(store.SetString("settings\\GENERAL", "AUTOSAVE", "Off"), SettingsStatus::Ok);
    EXPECT_EQ(store.SubKeys(""), std::vector<std::string>{"Settings"});
    EXPECT_EQ(store.SubKeys("Settings"), std::vector<std::string>{"General"});
    std::vector<SettingsNamedValue> values = store.Values("Settings\\General");
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, "AutoSave");
    EXPECT_EQ(values[0].value, SettingsValue::String("Off"));
    // Only ASCII letters fold: other bytes must match exactly.
    store.SetString("K", "\xC4", "upper");
    // The two bytes differ by 0x20, just as an ASCII capital and its small letter do. A fold that
    // flipped that bit for any byte would wrongly find the value.
    EXPECT_EQ(store.GetString("K", "\xE4"), std::nullopt);
}

TEST_F(SettingsStoreTest, ValuesKeepTheirType)
{
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    store.SetString("K", "text", "12");
    store.SetDword("K", "number", 12);
    // A text of digits is not converted to a number, nor a number to text. The typed getters
    // answer a wrong type like a missing value; GetValue returns the value together with its type.
    EXPECT_EQ(store.GetDword("K", "text"), std::nullopt);
    EXPECT_EQ(store.GetString("K", "number"), std::nullopt);
    EXPECT_EQ(store.GetValue("K", "number"), SettingsValue::Dword(12));
    EXPECT_EQ(store.GetValue("K", "missing"), std::nullopt);
    EXPECT_EQ(store.GetValue("Missing", "text"), std::nullopt);
}

TEST_F(SettingsStoreTest, KeysAreCreatedEnumeratedAndDeleted)
{
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    EXPECT_FALSE(store.KeyExists("A"));
    // Creates the missing parent A as well. The key holds no values, yet it must be saved: the
    // store reopened below still lists Empty.
    ASSERT_EQ(store.CreateKey("A\\Empty"), SettingsStatus::Ok);
    store.SetString("A\\b", "v2", "2");
    store.SetString("A\\b", "V1", "1");
    store.SetString("A\\C\\d", "x", "3");
    EXPECT_TRUE(store.KeyExists("a\\empty"));
    EXPECT_TRUE(store.KeyExists("\\A\\\\b\\"));  // empty names are skipped
    // The order ignores case. Plain byte order would put C and Empty before b, because capitals
    // have the lower codes.
    EXPECT_EQ(store.SubKeys("A"), (std::vector<std::string>{"b", "C", "Empty"}));
    std::vector<SettingsNamedValue> values = store.Values("A\\b");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].name, "V1");
    EXPECT_EQ(values[1].name, "v2");

    EXPECT_EQ(store.DeleteValue("A\\b", "v1"), SettingsStatus::Ok);
    EXPECT_EQ(store.DeleteValue("A\\b", "v1"), SettingsStatus::NotFound);
    EXPECT_EQ(store.DeleteTree("a\\c"), SettingsStatus::Ok);
    EXPECT_EQ(store.DeleteTree("A\\C"), SettingsStatus::NotFound);
    // The empty path names the root, which cannot be deleted; the answer differs from the NotFound
    // of a missing key.
    EXPECT_EQ(store.DeleteTree(""), SettingsStatus::AccessDenied);

    // Opened after the deletions, so it shows that they reached the file: the C branch is gone and
    // A\b keeps v2 alone.
    SettingsStore reread(m_dir, SettingsStore::Access::ReadOnly);
    EXPECT_EQ(reread.SubKeys("A"), (std::vector<std::string>{"b", "Empty"}));
    EXPECT_EQ(reread.Values("A\\b").size(), 1u);
}

TEST_F(SettingsStoreTest, CopyTreeCopiesEverythingAndOverwrites)
{
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    // A second directory gives a second file, so this copy has to cross from one store into
    // another.
    SettingsStore other(m_root + "/other", SettingsStore::Access::ReadWrite);
    store.SetString("Old\\Settings\\General", "AutoSave", "Off");
    store.SetDword("Old\\Version", "Configuration", 10);
    store.CreateKey("Old\\Empty");
    store.SetString("Old", "Top", std::string(5000, 'x'));  // no size cap
    // The target already holds a text under this name. The copy must replace the type along with
    // the value, which is why it later reads back as the number 10.
    other.SetString("New\\Version", "Configuration", "kept type?");

    ASSERT_EQ(store.CopyTree("Old", other, "New"), SettingsStatus::Ok);
    EXPECT_EQ(other.GetString("New\\Settings\\General", "AutoSave"), "Off");
    EXPECT_EQ(other.GetDword("New\\Version", "Configuration"), 10u);
    EXPECT_TRUE(other.KeyExists("New\\Empty"));
    EXPECT_EQ(other.GetString("New", "Top")->size(), 5000u);

    // A copy into its own sub-tree copies the tree as it was and ends.
    ASSERT_EQ(store.CopyTree("Old", store, "Old\\Inner"), SettingsStatus::Ok);
    EXPECT_EQ(store.GetDword("Old\\Inner\\Version", "Configuration"), 10u);
    // The target lies inside the source here. A copy that walked the live tree would meet Inner as
    // one more child and descend into its own output.
    EXPECT_FALSE(store.KeyExists("Old\\Inner\\Inner"));

    // With no source nothing is created at the target. Sys_RegCopyTree behaves differently and
    // leaves the target key behind in that case.
    EXPECT_EQ(store.CopyTree("Missing", other, "X"), SettingsStatus::NotFound);
    EXPECT_FALSE(other.KeyExists("X"));
}

TEST_F(SettingsStoreTest, TwoWritersKeepEachOthersChanges)
{
    SettingsStore first(m_dir, SettingsStore::Access::ReadWrite);
    SettingsStore second(m_dir, SettingsStore::Access::ReadWrite);
    first.SetString("K", "shared", "first");
    first.SetString("K", "gone", "x");
    // The second store was opened before this value existed, so a read has to notice that the file
    // has changed and load it again.
    EXPECT_EQ(second.GetString("K", "shared"), "first");
    {
        SettingsBatch batch(second);
        second.SetString("K", "second", "2");
        // first writes while second holds uncommitted changes
        first.SetString("K", "first", "1");
        first.DeleteValue("K", "gone");
    }
    // The batch has ended and its change was added to the file as first had left it. Writing back
    // the older picture that second held would have lost K\first and revived K\gone.
    second.SetString("K", "shared", "second");
    for (SettingsStore *store : {&first, &second}) {
        EXPECT_EQ(store->GetString("K", "first"), "1");
        EXPECT_EQ(store->GetString("K", "second"), "2");
        EXPECT_EQ(store->GetString("K", "shared"), "second");
        EXPECT_EQ(store->GetString("K", "gone"), std::nullopt);
    }
}

// Programs writing the same hive at the same time: every value of every writer arrives.
TEST_F(SettingsStoreTest, ConcurrentProgramsLoseNothing)
{
    // Four writers with 12 values each make 48 values. Each writer has a key of its own, so an
    // update overwritten by another process shows up as a missing value and not as a harmless
    // duplicate.
    constexpr int k_writers = 4;
    constexpr uint32_t k_values = 12;
    std::vector<pid_t> children;
    for (int writer = 0; writer < k_writers; ++writer) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The store is opened after the fork, so the children share no store object and no
            // descriptor of one; they meet only at the files.
            SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
            bool ok = true;
            // SetDword stands to the left of &&, so it still runs in later rounds once one has
            // failed; ok merely remembers the failure.
            for (uint32_t value = 0; value < k_values; ++value)
                ok = store.SetDword("W" + std::to_string(writer), "v" + std::to_string(value),
                                    value) == SettingsStatus::Ok &&
                     ok;
            // Leaves without returning to the test framework. A return would let the child carry
            // on with the parent's teardown and remaining tests, and exit would flush output
            // buffers inherited from the parent a second time.
            _exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        // The value -1 does not decode as a normal exit, so a waitpid that fails also fails the
        // check below.
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore reader(m_dir, SettingsStore::Access::ReadOnly);
    for (int writer = 0; writer < k_writers; ++writer) {
        for (uint32_t value = 0; value < k_values; ++value)
            EXPECT_EQ(reader.GetDword("W" + std::to_string(writer), "v" + std::to_string(value)),
                      value);
    }
}

TEST_F(SettingsStoreTest, BatchWritesOnceAtTheEnd)
{
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    store.SetString("K", "a", "0");
    std::string before = read_bytes(m_dir + "/settings");
    {
        SettingsBatch outer(store);
        {
            SettingsBatch inner(store);
            store.SetString("K", "a", "1");
            store.SetDword("K", "b", 2);
        }
        EXPECT_EQ(store.GetString("K", "a"), "1");  // seen at once in this program
        // The inner batch is already over and the file still has its old bytes: the write waits
        // for the outermost batch to end, while reads through this store see the change now.
        EXPECT_EQ(read_bytes(m_dir + "/settings"), before);
    }
    SettingsStore reread(m_dir, SettingsStore::Access::ReadOnly);
    EXPECT_EQ(reread.GetString("K", "a"), "1");
    EXPECT_EQ(reread.GetDword("K", "b"), 2u);
}

TEST_F(SettingsStoreTest, WritingWhatIsStoredLeavesTheFileAlone)
{
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    store.SetString("K", "a", "1");
    struct stat before {};
    stat((m_dir + "/settings").c_str(), &before);
    store.SetString("k", "A", "1");
    struct stat after {};
    stat((m_dir + "/settings").c_str(), &after);
    // A real write puts a new file in place by renaming, which would change the inode. The same
    // inode therefore means no write took place, although the key and name were spelled in another
    // case.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(SettingsStoreTest, FilesArePrivateOrMachineWide)
{
    // Fixes the umask so that the expected modes do not depend on the caller's environment. It
    // belongs to the whole process and is put back at the end for the tests that follow.
    mode_t old = umask(022);
    write_bytes(m_root + "/unused", "");
    std::filesystem::create_directory(m_dir);
    // The directory exists with wider rights before the store comes to it, so the 0700 expected
    // below has to come from tightening it, not from creating it.
    chmod(m_dir.c_str(), 0755);
    SettingsStore user(m_dir, SettingsStore::Access::ReadWrite);
    user.SetString("K", "v", "x");
    EXPECT_EQ(file_mode(m_dir), 0700u);
    EXPECT_EQ(file_mode(m_dir + "/settings"), 0600u);

    // Here new and config are missing too. The store has to create the whole chain, and the last
    // directory must come out private.
    std::string deep = m_root + "/new/config/kestrel";
    SettingsStore created(deep, SettingsStore::Access::ReadWrite);
    created.SetString("K", "v", "x");
    EXPECT_EQ(file_mode(deep), 0700u);
    EXPECT_EQ(file_mode(deep + "/settings"), 0600u);

    std::string machine_dir = m_root + "/etc/kestrel";
    SettingsStore machine(machine_dir, SettingsStore::Access::MachineWide);
    machine.SetString("K", "v", "x");
    EXPECT_EQ(file_mode(machine_dir), 0755u);
    EXPECT_EQ(file_mode(machine_dir + "/settings"), 0644u);
    umask(old);
}

TEST_F(SettingsStoreTest, ReadOnlyAndDamagedStoresRefuseWrites)
{
    SettingsStore writer(m_dir, SettingsStore::Access::ReadWrite);
    writer.SetString("K", "v", "x");
    SettingsStore reader(m_dir, SettingsStore::Access::ReadOnly);
    // The refusal leaves the reader's own picture alone as well: it still returns x, not the y it
    // was asked to store.
    EXPECT_EQ(reader.SetString("K", "v", "y"), SettingsStatus::AccessDenied);
    EXPECT_EQ(reader.GetString("K", "v"), "x");

    const std::string damaged = "[K]\n\"v\"=\"kept\"\n\"w\"=dword:12\n";
    write_bytes(m_dir + "/settings", damaged);
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    EXPECT_EQ(store.LoadError(), "line 3: a value must be a quoted text or dword:XXXXXXXX");
    EXPECT_EQ(store.GetString("K", "v"), "kept");
    EXPECT_EQ(store.SetString("K", "v", "new"), SettingsStatus::Damaged);
    EXPECT_EQ(read_bytes(m_dir + "/settings"), damaged);

    // Once the file is mended, the same store reads and writes it again.
    write_bytes(m_dir + "/settings", "[K]\n\"w\"=dword:00000012\n");
    EXPECT_EQ(store.SetString("K", "v", "new"), SettingsStatus::Ok);
    // The digits are hexadecimal: 00000012 reads as 0x12, which is 18.
    EXPECT_EQ(store.GetDword("K", "w"), 0x12u);
    EXPECT_EQ(store.LoadError(), "");
}

TEST_F(SettingsStoreTest, DamagedTextsAreRefused)
{
    // The texts break different rules: a value without a key, an unclosed bracket or quote, an
    // escape without two hex digits, text after the closing quote, seven or nine digits instead of
    // eight, and an unquoted name.
    const char *cases[] = {
        "\"v\"=\"value before any key\"\n",
        "[K\n",
        "[K%4]\n",
        "[K]\n\"v\"\n",
        "[K]\n\"v=\"x\"\n",
        "[K]\n\"v\"=\"x\" trailing\n",
        "[K]\n\"v\"=\"bad %zz escape\"\n",
        "[K]\n\"v\"=dword:1234567\n",
        "[K]\n\"v\"=dword:123456789\n",
        "[K]\nplain=text\n",
    };
    for (const char *text : cases) {
        std::filesystem::create_directories(m_dir);
        write_bytes(m_dir + "/settings", text);
        SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
        EXPECT_NE(store.LoadError(), "") << text;
    }
    // Comments with either sign, blank lines and CR LF endings are accepted. The CR must be
    // dropped before parsing, or it would count as trailing text after the closing quote.
    write_bytes(m_dir + "/settings", "# comment\r\n; comment\r\n\r\n[K]\r\n\"v\"=\"x\"\r\n");
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    EXPECT_EQ(store.LoadError(), "");
    EXPECT_EQ(store.GetString("K", "v"), "x");
}

// Writes a value too large for a 1 KiB file-size limit from a child process; returns its wait
// status. With the limit's signal at its default the child dies in the middle of the write.
int WriteOverFileLimit(const std::string &dir, bool die_on_signal)
{
    pid_t child = fork();
    if (child == 0) {
        // The default action of SIGXFSZ writes a core dump; a core limit of zero keeps the dying
        // child from leaving one.
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        // With the signal ignored, a write past the limit returns an error to the store instead of
        // killing the process, which makes the failure path testable.
        if (!die_on_signal)
            signal(SIGXFSZ, SIG_IGN);
        // Set in the child, so the parent's own writes stay unlimited. The 100000-byte value below
        // cannot fit in 1024 bytes, whereas the small old file is well within it.
        rlimit small{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &small);
        SettingsStore store(dir, SettingsStore::Access::ReadWrite);
        SettingsStatus result = store.SetString("K", "v", std::string(100000, 'n'));
        bool unchanged = store.GetString("K", "v") == "old";
        // Reached when the signal is ignored. Exit status 0 needs both halves: the write reported
        // IoError and the store went back to showing the old value.
        _exit(result == SettingsStatus::IoError && unchanged ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return status;
}

// A writer that dies between its temporary file and the rename leaves the old file whole; the
// next writer clears away its temporary file.
TEST_F(SettingsStoreTest, InterruptedWriteLeavesTheOldFile)
{
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    std::string before = StoreOldValue(store);
    int status = WriteOverFileLimit(m_dir, true);
    // WTERMSIG has a meaning only for a child ended by a signal, so this must hold before the next
    // line reads it.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_EQ(read_bytes(m_dir + "/settings"), before);
    EXPECT_EQ(directory_entries(m_dir).size(), 3u);  // settings, its lock and the torn write

    EXPECT_EQ(store.GetString("K", "v"), "old");
    // The store opened before the crash makes the next write, and the three directory entries
    // shrink to two.
    store.SetString("K", "w", "next");
    EXPECT_EQ(directory_entries(m_dir), (std::vector<std::string>{"settings", "settings.lock"}));
}

TEST_F(SettingsStoreTest, FailedWriteReportsAndKeepsTheOldFile)
{
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    std::string before = StoreOldValue(store);
    int status = WriteOverFileLimit(m_dir, false);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // IoError, and the store shows the old value
    EXPECT_EQ(read_bytes(m_dir + "/settings"), before);
    // A writer that survives its failure removes its own temporary file, so there is no third
    // entry here, unlike after the killed writer above.
    EXPECT_EQ(directory_entries(m_dir), (std::vector<std::string>{"settings", "settings.lock"}));
}

// Files no writer of ours makes: each is refused with a message, without hanging or crashing,
// and left as it is.
TEST_F(SettingsStoreTest, HostileFilesAreRefusedAndKept)
{
    std::filesystem::create_directories(m_dir);
    const std::string path = m_dir + "/settings";
    // 513 is the first depth beyond the limit. The two large ones expose code that recurses once
    // per level and would run out of stack before it could report anything.
    for (size_t levels : {513u, 100000u, 1000000u}) {
        std::string deep = "[";
        for (size_t i = 0; i < levels; ++i)
            deep += i == 0 ? "k" : "\\k";
        deep += "]\n\"v\"=\"x\"\n";
        write_bytes(path, deep);
        SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
        EXPECT_EQ(store.LoadError(), "line 1: a key nested more than 512 levels deep") << levels;
        EXPECT_EQ(store.SetString("K", "v", "y"), SettingsStatus::Damaged);
        EXPECT_EQ(read_bytes(path), deep);
    }

    // Starts with one level and adds 511, which makes exactly 512, the deepest key still accepted.
    std::string just_deep_enough = "[k";
    for (int i = 1; i < 512; ++i)
        just_deep_enough += "\\k";
    write_bytes(path, just_deep_enough + "]\n");
    EXPECT_EQ(SettingsStore(m_dir, SettingsStore::Access::ReadWrite).LoadError(), "");

    // mkfifo fails if the name exists, so the settings file has to go first.
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears, and none does here. The
    // store must come back and report the file type instead of waiting.
    SettingsStore fifo(m_dir, SettingsStore::Access::ReadWrite);
    EXPECT_EQ(fifo.LoadError(), path + ": not a regular file");
    EXPECT_EQ(fifo.SetString("K", "v", "y"), SettingsStatus::Damaged);
}

TEST_F(SettingsStoreTest, PrivateFileFoundOpenIsMadePrivateOnOpen)
{
    struct Case {
        SettingsStore::Access access;
        unsigned expected;
    };
    // Of the three ways to open, ReadWrite alone narrows an existing file to its owner. A reader
    // changes nothing, and a machine-wide file is meant to be readable by others.
    const Case cases[] = {
        {SettingsStore::Access::ReadWrite, 0600u},
        {SettingsStore::Access::ReadOnly, 0644u},
        {SettingsStore::Access::MachineWide, 0644u},
    };
    std::filesystem::create_directories(m_dir);
    for (const Case &c : cases) {
        write_bytes(m_dir + "/settings", "[K]\n\"v\"=\"x\"\n");
        // Sets the starting mode outright, as it would otherwise depend on the umask and on the
        // ReadWrite round, which leaves 0600.
        chmod((m_dir + "/settings").c_str(), 0644);
        SettingsStore store(m_dir, c.access);
        EXPECT_EQ(store.GetString("K", "v"), "x");
        EXPECT_EQ(file_mode(m_dir + "/settings"), c.expected);
    }
}

// Another program holds the lock until told to let go: a write waits a while, then gives up,
// and the store stays readable but writes nothing more.
TEST_F(SettingsStoreTest, LockHeldByAnotherProgramMakesTheStoreReadOnly)
{
    SettingsStore store(m_dir, SettingsStore::Access::ReadWrite);
    // This write also creates settings.lock, which the child opens below without O_CREAT.
    std::string before = StoreOldValue(store);
    // One pipe tells the parent that the lock is held, the other tells the child to let go, so no
    // step depends on a guessed delay.
    int locked[2], release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    pid_t child = fork();
    if (child == 0) {
        // A flock belongs to the open file description, so the child opens the lock file itself.
        // The lock ends with the process at _exit.
        int fd = open((m_dir + "/settings.lock").c_str(), O_RDWR);
        char byte = flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!write(locked[1], &byte, 1);
        (void)!read(release[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(read(locked[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');

    EXPECT_EQ(store.SetString("K", "v", "new"), SettingsStatus::Locked);
    EXPECT_EQ(store.WriteError(), "another program keeps " + m_dir + "/settings locked");
    // Having given up once, the store refuses later writes with a different status, AccessDenied,
    // and not Locked again.
    EXPECT_EQ(store.SetString("K", "w", "new"), SettingsStatus::AccessDenied);
    EXPECT_EQ(store.GetString("K", "v"), "old");
    EXPECT_EQ(read_bytes(m_dir + "/settings"), before);

    (void)!write(release[1], "x", 1);
    // The release byte has to be sent before this wait; otherwise parent and child would wait for
    // each other for ever.
    waitpid(child, nullptr, 0);
    for (int fd : {locked[0], locked[1], release[0], release[1]})
        close(fd);
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // The hives are reopened after the variables are back, so that later tests do not get stores
    // that still point into this test's directory.
    ~ScopedEnvironment()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        SettingsStore::ReopenHives();
    }
    void Set(const std::string &name, const char *value)
    {
        // Saves a variable on its first change alone. XDG_CONFIG_DIRS is set twice below, and
        // saving again would record the test's own value as the old one.
        if (!m_saved.count(name)) {
            const char *old = std::getenv(name.c_str());
            // Copies the text at once, because the pointer from getenv may no longer be valid
            // after setenv.
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
        SettingsStore::ReopenHives();
    }

private:
    // An empty optional marks a variable that was not set, which must be unset again; that is not
    // the same as one set to an empty text.
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST_F(SettingsStoreTest, HivesComeFromTheEnvironment)
{
    ScopedEnvironment env;
    env.Set("XDG_CONFIG_HOME", (m_root + "/home").c_str());
    // The relative entry is passed over and the first absolute one wins, so /etc/xdg is not used
    // here.
    env.Set("XDG_CONFIG_DIRS", ("relative:" + m_root + "/etc:/etc/xdg").c_str());
    EXPECT_EQ(SettingsStore::HiveDirectory(SettingsHive::CurrentUser), m_root + "/home/kestrel");
    EXPECT_EQ(SettingsStore::Hive(SettingsHive::LocalMachine).FilePath(),
              m_root + "/etc/kestrel/settings");
    SettingsStore::Hive(SettingsHive::CurrentUser).SetString("K", "v", "x");
    EXPECT_EQ(file_mode(m_root + "/home/kestrel/settings"), 0600u);

    // A relative XDG_CONFIG_HOME counts as unset, and the path falls back to .config below HOME.
    // With XDG_CONFIG_DIRS removed, the machine hive falls back to /etc/xdg.
    env.Set("XDG_CONFIG_HOME", "not/absolute");
    env.Set("HOME", (m_root + "/me").c_str());
    env.Set("XDG_CONFIG_DIRS", nullptr);
    EXPECT_EQ(SettingsStore::Hive(SettingsHive::CurrentUser).FilePath(),
              m_root + "/me/.config/kestrel/settings");
    EXPECT_EQ(SettingsStore::HiveDirectory(SettingsHive::LocalMachine), "/etc/xdg/kestrel");
}

}  // namespace
