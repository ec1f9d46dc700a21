/*
 * Tests the list that ties automatically saved copies to the documents they belong to, and the
 * reading of such a copy. SessionCopies keeps its entries in a file. Add puts pairs of copy and
 * document there, Find picks the copy to offer by comparing write times, Untitled gives the copies
 * that have no document, and Forget drops an entry. Two free functions read a copy's bytes and
 * split them into lines. The tests set file times by hand, so the results do not depend on how
 * fast they run.
 */
#include "editor/SessionCopies.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file with the bytes, written the given time after a fixed moment.
void WriteAt(const std::string &path, const std::string &bytes, std::chrono::seconds after)
{
    // The bytes go first: writing sets the file's time to the present and would undo the time set
    // below.
    write_bytes(path, bytes);
    // Just the distance between two of these times matters, not the moment they count from.
    fs::last_write_time(path, fs::file_time_type(std::chrono::hours(480000)) + after);
}

class SessionCopiesTest : public ::testing::Test {
protected:
    // Declared first because the members below build their paths from it; it is also destroyed
    // last.
    TempDir m_dir;
    SessionCopies m_list{m_dir / "session-copies"};
    const std::string m_document = m_dir / "work.txt";
    const std::string m_copy = m_dir / "work.txt.A1.AutoSave";
};

// The copy is offered only when it exists and was written after the file, for exactly that
// file.
TEST_F(SessionCopiesTest, OffersTheCopyNewerThanItsFile)
{
    struct Case {
        const char *name;
        std::chrono::seconds file_at, copy_at;
        bool copy_exists;
        std::string asked_for;
        bool offered;
    };
    // Equal times do not make a copy newer, so 20s against 20s is not offered.
    const std::vector<Case> cases = {
        {"newer copy", 10s, 20s, true, m_document, true},
        {"copy older than the file", 20s, 10s, true, m_document, false},
        {"copy as old as the file", 20s, 20s, true, m_document, false},
        {"copy gone", 10s, 20s, false, m_document, false},
        {"another file", 10s, 20s, true, m_dir / "other.txt", false},
        {"name differing in case only", 10s, 20s, true, m_dir / "WORK.txt", false},
    };
    // The rows share one directory and one list, so each row writes its files again and lists the
    // copy again, also after a row that deleted it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteAt(m_document, "10 PRINT 1\n", c.file_at);
        WriteAt(m_dir / "other.txt", "", c.file_at);
        // The other names exist as files too, so they are turned down for the name and not for a
        // missing file.
        WriteAt(m_dir / "WORK.txt", "", c.file_at);
        WriteAt(m_copy, "XY\r\n", c.copy_at);
        ASSERT_TRUE(m_list.Add({{m_copy, m_document}}));
        // Removed after Add, so the entry is still listed when its file has gone.
        if (!c.copy_exists)
            fs::remove(m_copy);
        const auto found = m_list.Find(c.asked_for);
        ASSERT_EQ(found.has_value(), c.offered);
        if (found) {
            EXPECT_EQ(found->copy, m_copy);
            EXPECT_EQ(found->document, m_document);
        }
    }
}

TEST_F(SessionCopiesTest, TheNewestOfSeveralCopiesIsOffered)
{
    WriteAt(m_document, "", 10s);
    const std::string older = m_dir / "work.txt.B2.AutoSave";
    WriteAt(older, "", 20s);
    WriteAt(m_copy, "", 30s);
    // The newest copy is added first, so taking the last match would give the 20s copy instead of
    // the 30s one.
    ASSERT_TRUE(m_list.Add({{m_copy, m_document}, {older, m_document}}));
    ASSERT_TRUE(m_list.Find(m_document));
    EXPECT_EQ(m_list.Find(m_document)->copy, m_copy);
}

// Paths may hold any byte but NUL; the list is private and survives another start.
TEST_F(SessionCopiesTest, TheListKeepsAnyPathAndIsPrivate)
{
    // A tab and a line break in a path would split an entry if the list used them as separators.
    const std::string odd_document = m_dir / "tab\there\nnewline.txt";
    const std::string odd_copy = m_dir / "tab\there\nnewline.txt.C3.AutoSave";
    WriteAt(odd_document, "", 10s);
    WriteAt(odd_copy, "", 20s);
    const std::string untitled = m_dir / "NewFile.D4.AutoSave";
    WriteAt(untitled, "", 20s);
    // An empty document marks a copy whose text had no file yet.
    ASSERT_TRUE(m_list.Add({{odd_copy, odd_document}, {untitled, ""}}));
    EXPECT_EQ(file_mode(m_dir / "session-copies"), 0600u);

    // A second object on the same path shows that the entries come from the file and not from the
    // first object's memory.
    const SessionCopies again(m_dir / "session-copies");
    ASSERT_TRUE(again.Find(odd_document));
    EXPECT_EQ(again.Find(odd_document)->copy, odd_copy);
    const std::vector<SessionCopy> untitled_copies = again.Untitled();
    ASSERT_EQ(untitled_copies.size(), 1u);
    EXPECT_EQ(untitled_copies[0].copy, untitled);
}

// A declined copy goes with its entry; a restored one leaves the list but stays on disk (the
// document now owns it); a copy added again is listed once.
TEST_F(SessionCopiesTest, ForgetDropsTheEntryAndWhenAskedTheCopy)
{
    WriteAt(m_document, "", 10s);
    WriteAt(m_copy, "", 20s);
    ASSERT_TRUE(m_list.Add({{m_copy, m_document}}));
    ASSERT_TRUE(m_list.Add({{m_copy, m_document}}));
    m_list.Forget(m_copy, false);
    EXPECT_FALSE(m_list.Find(m_document));
    EXPECT_TRUE(file_exists(m_copy));
    EXPECT_FALSE(file_exists(m_dir / "session-copies")) << "an empty list is no file";

    // The list file was removed with its last entry, so this Add has to create it anew.
    ASSERT_TRUE(m_list.Add({{m_copy, m_document}}));
    m_list.Forget(m_copy, true);
    EXPECT_FALSE(file_exists(m_copy));
    EXPECT_FALSE(m_list.Find(m_document));
}

// A damaged or foreign list gives what it holds whole, never more.
TEST_F(SessionCopiesTest, ADamagedListGivesItsWholeEntriesOnly)
{
    WriteAt(m_document, "", 10s);
    WriteAt(m_copy, "", 20s);
    // The third value holds one whole pair and then half of another. The NULs are added as
    // characters because a string literal would end at the first one.
    for (const std::string &bytes : {std::string(""), std::string("no terminator"),
                                     m_copy + '\0' + m_document + '\0' + "half" + '\0'}) {
        // The list object exists already, so Find has to read the file again to see these bytes.
        write_bytes(m_dir / "session-copies", bytes);
        EXPECT_EQ(m_list.Find(m_document).has_value(), bytes.find(m_document) != std::string::npos);
        // The unpaired "half" must not pass for a copy without a document.
        EXPECT_TRUE(m_list.Untitled().empty());
    }
}

TEST_F(SessionCopiesTest, ACopyThatCannotBeReadSaysWhy)
{
    std::string bytes;
    EXPECT_FALSE(SessionCopy_Read(m_dir / "missing", bytes));
    // The reason for the failure is passed on in errno, so it is checked before other file calls
    // can change it.
    EXPECT_EQ(errno, ENOENT);
    fs::create_directory(m_dir / "folder.AutoSave");
    EXPECT_FALSE(SessionCopy_Read(m_dir / "folder.AutoSave", bytes));
    EXPECT_EQ(errno, EISDIR);
    fs::create_symlink(m_copy, m_dir / "link.AutoSave");
    // The link's target is readable from here on, so the refusal below is due to the link itself.
    write_bytes(m_copy, "XY\r\n");
    EXPECT_FALSE(SessionCopy_Read(m_dir / "link.AutoSave", bytes)) << "never through a link";
    ASSERT_TRUE(SessionCopy_Read(m_copy, bytes));
    EXPECT_EQ(bytes, "XY\r\n");
}

TEST(SessionCopyLines, SplitsAtLineEndsAndDropsTheEmptyEnd)
{
    using Lines = std::vector<std::string>;
    // The text ends in two line ends, and neither yields an empty last line. An empty line between
    // others is kept, as the next case shows.
    EXPECT_EQ(SessionCopy_Lines("XY10 PRINT 1\r\n20 END\r\n\r\n"),
              (Lines{"XY10 PRINT 1", "20 END"}));
    EXPECT_EQ(SessionCopy_Lines("a\n\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(SessionCopy_Lines("a\rb\r\n"), (Lines{"a\rb"})) << "a lone CR is text";
    EXPECT_EQ(SessionCopy_Lines(""), Lines{});
}

}  // namespace
