// Files on a configured server: listings (requests 60 and 61), reading (70) and writing (71)
// against the fake runtime server, and their error boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "PeerFixture.h"
#include "files/FileAccess.h"
#include "platform/UserException.h"

namespace {

const int kContext = 0;  // any address identifies the owner

// The fixture gives every test a running fake server, one configured entry for it and two files to
// work on. The helpers turn a listing or a served file into plain strings that can be compared
// directly.
class FileRemoteTest : public PeerTest {
protected:
    // Configures the fake as the server "localhost" (a server's name is also its host name),
    // with its password enciphered under that name.
    void SetUp() override
    {
        PeerTest::SetUp();
        // Everything below takes its port or root from m_fake, so the fake has to be started
        // before the configuration entry and the files are written.
        StartFake();
        std::string key = Cfg_AppendListEntry("Server", "localhost");
        Cfg_WriteString(key, "Title", "Fake server");
        Cfg_WriteString(key, "Service", m_fake->Port());
        Cfg_WriteString(key, "Login", kLogin);
        Cfg_WriteString(key, "SecurePswd", PswdEncrypt(kPassword, "localhost"));
        std::filesystem::create_directories(m_fake->Root() + "/usr/prog/sub");
        // The two lines end differently, CRLF then LF, which the line-reading test relies on.
        // b.txt has no line end, so its size is exactly the 4 bytes of "text".
        std::ofstream(m_fake->Root() + "/usr/prog/a.prog") << "10 PRINT\r\n20 END\n";
        std::ofstream(m_fake->Root() + "/usr/prog/b.txt") << "text";
    }

    std::vector<std::string> Names(const std::string &path, const std::string &pattern, int mode)
    {
        std::vector<std::string> names;
        std::unique_ptr<DirList> list = DirList::Open(path, pattern, mode, &kContext);
        if (!list)
            return {"<none>"};
        // A null entry ends the loop. It is also what a decoding error gives, so a list broken off
        // midway looks here like a shorter one.
        while (std::unique_ptr<DirEntry> entry = list->Next())
            names.push_back(entry->name + (entry->GetDisplayName()
                                               ? "=" + std::string(entry->GetDisplayName())
                                               : ""));
        return names;
    }

    // Reads the file straight from the fake's directory, bypassing the code under test, and in
    // binary so that CRLF stays visible. A file that does not exist gives an empty string, just
    // like an empty one.
    std::string ServedFile(const std::string &relative) const
    {
        std::ifstream in(m_fake->Root() + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(FileRemoteTest, ListsRootsAndDirectoriesByMode)
{
    // The path after "://" is empty, which asks for the server's roots instead of a directory;
    // these entries carry a bracketed display name.
    EXPECT_EQ(Names("localhost://", "", 0), (std::vector<std::string>{"usr=[usr]"}));
    EXPECT_EQ(Names("localhost://usr/prog", "", DirListMode_All),
              (std::vector<std::string>{"a.prog", "b.txt", "sub"}));
    EXPECT_EQ(Names("localhost://usr/prog", "*.prog", DirListMode_Files),
              (std::vector<std::string>{"a.prog"}));
    EXPECT_EQ(Names("localhost://usr/prog", "", DirListMode_Dirs),
              (std::vector<std::string>{"sub"}));
    std::string log = Log();
    EXPECT_NE(log.find("op 60\n"), std::string::npos);
    EXPECT_NE(log.find("op 61 path=usr/prog pattern=*.prog mode=1\n"), std::string::npos) << log;
}

TEST_F(FileRemoteTest, EntryCarriesSizeAndMode)
{
    // Giving a plain file name as the pattern narrows the listing to that one entry, so the second
    // Next has to return null.
    std::unique_ptr<DirList> list = DirList::Open("localhost://usr/prog", "b.txt", 0, &kContext);
    ASSERT_TRUE(list);
    std::unique_ptr<DirEntry> entry = list->Next();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size, 4u);
    EXPECT_TRUE(entry->mode & DirEntry_REGULAR);
    EXPECT_GT(entry->mtime, 0);
    EXPECT_FALSE(list->Next());
}

TEST_F(FileRemoteTest, ListingErrorIsShownUnderThePath)
{
    EXPECT_EQ(Names("localhost://nowhere", "", 0), (std::vector<std::string>{"<none>"}));
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    // The caption keeps the full path as the caller wrote it, while the server's message names the
    // path as the server received it, without the prefix.
    EXPECT_EQ(m_boxes.shown[0].caption, "localhost://nowhere");
    EXPECT_EQ(m_boxes.shown[0].text, "No such directory: nowhere");
}

TEST_F(FileRemoteTest, UnknownEntryKindEndsTheListWithTheDecodeMessage)
{
    m_fake.reset();
    // The script answers request 61 with a two-byte 0 and then a kind byte of 7. The first field
    // fills offsets 0 and 1, so the message must point at offset 2.
    StartFake("on 61\nreply i16 0 i8 7\n");
    // The restarted fake has its own port, so the entry written by SetUp must be updated or the
    // client would look for the server at the old one.
    Cfg_WriteString(Cfg_FindListItemKey("Server", "localhost"), "Service", m_fake->Port());
    std::unique_ptr<DirList> list = DirList::Open("localhost://usr", "", 0, &kContext);
    // Opening succeeds although the reply is bad: the entry is decoded on the first Next, and
    // there the box appears.
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->Next());
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_NE(m_boxes.shown[0].text.find("Expected: Entry Kind at offset 2"), std::string::npos);
}

TEST_F(FileRemoteTest, ReadsAFileWholeAndByLines)
{
    std::unique_ptr<FileReader> reader = FileReader::Open("localhost://usr/prog/a.prog", &kContext);
    ASSERT_TRUE(reader);
    EXPECT_STREQ(reader->NextLine(), "10 PRINT");
    // The separator is checked between the two reads, after the CRLF line and before the one that
    // ends in LF alone.
    EXPECT_EQ(reader->LineSeparator(), LineSep_CRLF);
    EXPECT_STREQ(reader->NextLine(), "20 END");
    // The final line end closes the last line and does not start another, empty one.
    EXPECT_EQ(reader->NextLine(), nullptr);
    EXPECT_NE(Log().find("op 70 path=usr/prog/a.prog\n"), std::string::npos);
}

TEST_F(FileRemoteTest, MissingFileShowsOpenFileFour)
{
    EXPECT_FALSE(FileReader::Open("localhost://usr/none.prog", &kContext));
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].caption, "Open File [4]");
    // A search backwards from position 0 can match at the start alone, so this tests a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(
        m_boxes.shown[0].text.rfind("File \"localhost://usr/none.prog\" could not be opened:\n"
                                    "Cannot open usr/none.prog",
                                    0),
        0u);
}

TEST_F(FileRemoteTest, WritesTheFileOnCommitOnly)
{
    std::unique_ptr<FileWriter> writer =
        FileWriter::Open("localhost://usr/prog/new.prog", &kContext);
    ASSERT_TRUE(writer);
    // The separator is set before the first WriteLine, and the lengths passed below leave out the
    // terminating null.
    writer->line_sep = LineSep_CRLF;
    writer->WriteLine("10 REM", 6);
    writer->WriteLine("20 END", 6);
    // Written lines must not reach the server before Commit. Request 71 then carries them in one
    // piece: two lines of 6 characters plus 2 for CRLF make the logged size of 16.
    EXPECT_FALSE(std::filesystem::exists(m_fake->Root() + "/usr/prog/new.prog"));
    EXPECT_NO_THROW(writer->Commit()) << Log();
    EXPECT_EQ(ServedFile("usr/prog/new.prog"), "10 REM\r\n20 END\r\n");
    EXPECT_NE(Log().find("op 71 path=usr/prog/new.prog flag=0 size=16\n"), std::string::npos);
}

TEST_F(FileRemoteTest, RefusedWriteShowsSaveFileThreeAndThrows)
{
    std::unique_ptr<FileWriter> writer = FileWriter::Open("localhost://../outside", &kContext);
    // A path leading out of the served directory still yields a writer. The server's refusal
    // arrives with Commit, which shows the box and also throws, so a caller cannot take the save
    // for done.
    ASSERT_TRUE(writer);
    writer->WriteLine("x", 1);
    EXPECT_THROW(writer->Commit(), UserException);
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].caption, "Save File [3]");
    EXPECT_FALSE(std::filesystem::exists(m_root + "/fake/outside"));
}

TEST_F(FileRemoteTest, ServerNameIsMatchedWithoutCaseAndKeysThePassword)
{
    // Both the entry and the enciphered password were stored under "localhost", so the mixed-case
    // spelling has to lead back to that name for the file to be read.
    std::unique_ptr<FileReader> reader = FileReader::Open("LocalHost://usr/prog/b.txt", &kContext);
    ASSERT_TRUE(reader) << (m_boxes.shown.empty() ? "" : m_boxes.shown[0].text);
    unsigned char *data = nullptr;
    std::uint32_t size = 0;
    reader->GetData(data, size);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(data), size), "text");
}

// A server holding names in the set the connection declared (ISO 8859-1): every way a name
// travels sends e-acute as the byte E9 and gives it back as the IDE's UTF-8; file contents
// stay bytes. Each case names what it does, its result and the request the server logged.
TEST_F(FileRemoteTest, NamesTravelInTheDeclaredCharacterSetEveryWay)
{
    const std::string dir = "usr/caf\xE9";
    std::filesystem::create_directories(m_fake->Root() + "/" + dir);
    std::filesystem::create_directories(m_fake->Root() + "/d\xE4ta");
    std::ofstream(m_fake->Root() + "/" + dir + "/notes \xE9 1.txt") << "10 PRINT \"\xE9\"\n";
    std::ofstream(m_fake->Root() + "/" + dir + "/plain.txt") << "x";
    const std::string listed = "localhost://usr/caf\u00e9";
    const std::string remote = listed + "/";
    auto joined = [](const std::vector<std::string> &names) {
        std::string all;
        for (const std::string &name : names)
            all += name + "|";
        return all;
    };
    // The lambda owns the reader and copies the bytes out before it is destroyed. The length comes
    // from GetData, so the data needs no terminator.
    auto content = [](std::unique_ptr<FileReader> reader) {
        if (!reader)
            return std::string("<none>");
        unsigned char *data = nullptr;
        std::uint32_t size = 0;
        reader->GetData(data, size);
        return std::string(reinterpret_cast<char *>(data), size);
    };
    // False means that Open gave no writer, which is how a name that cannot be converted shows up.
    // An exception from Commit passes through to the test.
    auto save = [](const std::string &path, const char *line) {
        std::unique_ptr<FileWriter> writer = FileWriter::Open(path, &kContext);
        if (!writer)
            return false;
        writer->WriteLine(line, std::strlen(line));
        writer->Commit();
        return true;
    };
    auto last_box = [this] { return m_boxes.shown.empty() ? "" : m_boxes.shown.back().text; };
    // The cases share one server and run in table order: "open" reads the file before "save over"
    // replaces it, and "listing" runs before "create" adds a name. Reordering them changes the
    // expected results.
    const struct {
        const char *what;
        std::function<std::string()> run;
        std::string result;
        std::string logged;
    } cases[] = {
        {"listing", [&] { return joined(Names(listed, "", 0)); }, "notes \u00e9 1.txt|plain.txt|",
         "op 61 path=" + dir + " pattern= mode=0\n"},
        {"pattern", [&] { return joined(Names(listed, "*\u00e9*", DirListMode_Files)); },
         "notes \u00e9 1.txt|", "op 61 path=" + dir + " pattern=*\xE9* mode=1\n"},
        {"server roots", [&] { return joined(Names("localhost://", "", 0)); },
         "d\u00e4ta=[d\u00e4ta]|usr=[usr]|", "op 60\n"},
        {"open",
         [&] { return content(FileReader::Open(remote + "notes \u00e9 1.txt", &kContext)); },
         "10 PRINT \"\xE9\"\n", "op 70 path=" + dir + "/notes \xE9 1.txt\n"},
        {"exists",
         [&] { return DIR_FileExists(remote + "notes \u00e9 1.txt", &kContext) ? "yes" : "no"; },
         "yes", "pattern=notes \xE9 1.txt mode=1\n"},
        {"save over",
         [&] {
             save(remote + "notes \u00e9 1.txt", "20 END");
             // The writer's separator is left as it was, and the served file shows it to be a bare
             // LF.
             return ServedFile(dir + "/notes \xE9 1.txt");
         },
         "20 END\n", "op 71 path=" + dir + "/notes \xE9 1.txt flag=0"},
        {"create",
         [&] {
             // Asks about the name before saving. Had the file been there already, the result
             // would begin with "existed " and fail the comparison.
             const bool before = DIR_FileExists(remote + "copy \u00e9.PROG", &kContext);
             save(remote + "copy \u00e9.PROG", "10 END");
             return std::string(before ? "existed " : "") + ServedFile(dir + "/copy \xE9.PROG");
         },
         "10 END\n", "op 71 path=" + dir + "/copy \xE9.PROG flag=0"},
        {"server message",
         [&] {
             FileReader::Open(remote + "gone \u00e9.txt", &kContext);
             // Cuts the box before the reason given by the system. If that marker is absent, the
             // find gives npos and the whole text is compared.
             return last_box().substr(0, last_box().find(": No such"));
         },
         "File \"localhost://usr/caf\u00e9/gone \u00e9.txt\" could not be opened:\n"
         "Cannot open usr/caf\u00e9/gone \u00e9.txt",
         "op 70 path=" + dir + "/gone \xE9.txt\n"},
        {"name outside the set",
         [&] { return save(remote + "copy \u20ac.PROG", "1") ? "saved" : last_box(); },
         "The text \"usr/caf\u00e9/copy \u20ac.PROG\" cannot be sent to the server:\nThe "
         "character \"\u20ac\" (U+20AC) has no code in the character set ISO8859/1.",
         "connect\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.run(), c.result) << c.what;
        // The log keeps growing over the cases, so this shows that the request was made at some
        // point, not that this case made it.
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.what << "\n" << Log();
    }
    // The two writes are "save over" and "create". This count carries the proof for the last case,
    // as its own log text, "connect", is already there from earlier ones.
    EXPECT_EQ(Count(Log(), "op 71 "), 2) << "the name outside the set never reached the server";
}

TEST_F(FileRemoteTest, UnconfiguredServerIsReported)
{
    // The prefix makes the path remote, but no list entry has that name, so the reader is null and
    // one box names the server.
    EXPECT_FALSE(FileReader::Open("other://x", &kContext));
    ASSERT_EQ(m_boxes.shown.size(), 1u);
    EXPECT_EQ(m_boxes.shown[0].text, "Server \"other\" is not configured.");
}

}  // namespace
