#include "platform/PathUtil.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *in;
    const char *out;
};

template <typename Fn>
void ExpectInPlace(Fn fn, std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        std::string path = c.in;
        // The function changes the string in place, so it gets a copy and the table's input stays
        // available for the message.
        fn(path);
        EXPECT_EQ(path, c.out) << "input: " << c.in;
    }
}

template <typename Fn>
void ExpectResult(Fn fn, std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        EXPECT_EQ(fn(c.in), c.out) << "input: " << c.in;
}

TEST(PathUtil, NormalizeKeepsBytesAndDropsOneTrailingSlash)
{
    ExpectInPlace(DIR_NormalizePath, {{"/", "/"},
                                      {"/home/", "/home"},
                                      {"/home//", "/home/"},
                                      {"a\\b\\", "a\\b\\"},
                                      {"C:", "C:"},
                                      {"c:work\\a.prog", "c:work\\a.prog"},
                                      {"//host/share/x", "//host/share/x"},
                                      {"", ""},
                                      {"srv://usr/", "srv://usr"},
                                      {"srv:///", "srv:///"},
                                      {"srv://", "srv://"}});
}

TEST(PathUtil, ToBackslashes)
{
    ExpectInPlace(DIR_ToBackslashes, {{"/a/b", "\\a\\b"}, {"x", "x"}});
}

TEST(PathUtil, RemoteNeedsAServerNameWithoutSlash)
{
    EXPECT_TRUE(DIR_IsRemotePath("srv://usr/prog"));
    EXPECT_TRUE(DIR_IsRemotePath("srv://"));
    // The text before "://" contains a slash and so cannot be a server name; the path is local,
    // and further down it has no remote part.
    EXPECT_FALSE(DIR_IsRemotePath("/tmp/a://b"));
    EXPECT_FALSE(DIR_IsRemotePath("://x"));
    EXPECT_FALSE(DIR_IsRemotePath("srv:/x"));
    EXPECT_EQ(DIR_GetRemotePart("srv://usr/prog/a.prog"), "usr/prog/a.prog");
    // The first "://" ends the server name; a later one belongs to the path.
    EXPECT_EQ(DIR_GetRemotePart("srv://a://b"), "a://b");
    EXPECT_EQ(DIR_GetRemotePart("/tmp/a://b"), std::nullopt);
}

TEST(PathUtil, AbsolutePaths)
{
    EXPECT_TRUE(DIR_IsAbsolutePath("/x"));
    EXPECT_TRUE(DIR_IsAbsolutePath("srv://x"));
    EXPECT_FALSE(DIR_IsAbsolutePath("x/y"));
    // A drive letter does not make a path absolute.
    EXPECT_FALSE(DIR_IsAbsolutePath("C:/x"));
    EXPECT_FALSE(DIR_IsAbsolutePath(""));
}

TEST(PathUtil, JoinPutsOneSlashBetween)
{
    struct JoinCase {
        const char *dir, *name, *out;
    };
    // A slash is added when neither side has one and doubled ones are merged. An empty directory
    // also takes away the name's own leading slash, giving "b", while an empty name leaves "/a/".
    for (const JoinCase &c :
         {JoinCase{"/a", "b", "/a/b"}, JoinCase{"/a/", "b", "/a/b"}, JoinCase{"/a", "/b", "/a/b"},
          JoinCase{"", "b", "b"}, JoinCase{"", "/b", "b"}, JoinCase{"/", "b", "/b"},
          JoinCase{"/a", "", "/a/"}, JoinCase{"srv://", "x", "srv://x"}}) {
        std::string dir = c.dir;
        DIR_JoinPath(dir, c.name);
        EXPECT_EQ(dir, c.out) << c.dir << " + " << c.name;
    }
}

TEST(PathUtil, DirAndNameParts)
{
    ExpectResult(DIR_GetDirPart, {{"/a/b/c.prog", "/a/b"},
                                  {"c.prog", ""},
                                  {"/c.prog", "/"},
                                  {"a/", "a"},
                                  {"srv://u/x", "srv://u"},
                                  {"srv://x.prog", "srv://"}});
    // Without a slash there is no name part at all: "c.prog" gives an empty string, not the name.
    // A backslash does not count as a separator.
    ExpectResult(DIR_GetNamePart,
                 {{"/a/b/c.prog", "c.prog"}, {"c.prog", ""}, {"a/", ""}, {"a\\b", ""}});
}

TEST(PathUtil, StripExtensionOnlyInTheLastComponent)
{
    // A dot in a directory name does not count, as in "/a.d/b". In "a.b\c" the backslash separates
    // nothing, so the dot lies in the last component and ".b\c" is cut off.
    ExpectResult(DIR_StripExtension, {{"/a/b.prog", "/a/b"},
                                      {"/a.d/b", "/a.d/b"},
                                      {"x.tar.gz", "x.tar"},
                                      {"noext", "noext"},
                                      {"a.b\\c", "a"},
                                      {"/a/.hidden", "/a/"}});
}

TEST(PathUtil, SplitFirst)
{
    struct SplitCase {
        const char *in, *first, *rest;
        bool ok;
    };
    // The first component is cut off together with its separator, and "://" after a server name
    // counts as one. A leading slash yields an empty first part, so "/a/b" leaves "a/b". False is
    // returned for an empty path alone among these cases.
    for (const SplitCase &c :
         {SplitCase{"", "", "", false}, SplitCase{"a/b/c", "a", "b/c", true},
          SplitCase{"/a/b", "", "a/b", true}, SplitCase{"abc", "abc", "", true},
          SplitCase{"srv://usr/a", "srv", "usr/a", true},
          SplitCase{"/tmp/a://b", "", "tmp/a://b", true}}) {
        std::string path = c.in, first = "untouched";
        EXPECT_EQ(DIR_SplitFirst(path, first), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(first, c.first) << c.in;
            EXPECT_EQ(path, c.rest) << c.in;
        }
    }
}

TEST(PathUtil, SamePathIsByteExact)
{
    EXPECT_TRUE(DIR_SamePath("/a/B", "/a/B"));
    EXPECT_FALSE(DIR_SamePath("/a/B", "/a/b"));
    EXPECT_FALSE(DIR_SamePath("srv://A", "srv://a"));
}

TEST(PathUtil, ProgramAndTextExtensions)
{
    EXPECT_TRUE(DIR_IsProgFile("a.prog"));
    EXPECT_TRUE(DIR_IsProgFile("A.PROG"));
    EXPECT_FALSE(DIR_IsProgFile("prog"));
    EXPECT_FALSE(DIR_IsProgFile("a.prg"));
    // An existing extension is kept in its own spelling, and a trailing dot is used instead of
    // adding a second one.
    ExpectInPlace(DIR_AddProgExtension,
                  {{"a", "a.PROG"}, {"a.", "a.PROG"}, {"a.Prog", "a.Prog"}, {"", ".PROG"}});
    EXPECT_STREQ(DIR_GetProgExtension(), "PROG");
    for (const char *name : {"x.ini", "x.LOG", "x.lst", "x.Txt", "x.list"})
        EXPECT_TRUE(DIR_IsTextFile(name)) << name;
    for (const char *name : {"x.prog", "xtxt", "x.lis", ""})
        EXPECT_FALSE(DIR_IsTextFile(name)) << name;
}

// One pixel per character keeps the expected results readable.
int Width(const std::string &text)
{
    return static_cast<int>(text.size());
}

TEST(PathUtil, ShortenDropsMiddleComponents)
{
    struct ShortCase {
        const char *path;
        int width;
        const char *out;
    };
    // This path is 49 characters long, so at width 49 it stays whole and at 48 the first component
    // gives way to "...".
    const char *full = "/home/user/projects/kestrel-sources/ide/main.prog";
    // Width 31 returns the 49-character path unchanged, whereas 32 and up shorten it. At 40 the
    // result has 34 characters, as keeping "projects" would need 43; at 33 those 34 no longer fit
    // and another component goes. For a server path the server and its first directory stay in
    // front of the dots.
    for (const ShortCase &c :
         {ShortCase{full, 31, full}, ShortCase{full, 49, full},
          ShortCase{full, 48, "/.../user/projects/kestrel-sources/ide/main.prog"},
          ShortCase{full, 40, "/.../kestrel-sources/ide/main.prog"},
          ShortCase{full, 33, "/.../ide/main.prog"},
          ShortCase{"/aaaa/bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb/main.prog", 32, "/.../main.prog"},
          ShortCase{"file-name-without-any-directory-at-all.prog", 32,
                    "file-name-without-any-directory-at-all.prog"},
          // Only the last component is left: the result need not fit.
          ShortCase{"/a/averyveryveryverylongname.prog.text", 32,
                    "/.../averyveryveryverylongname.prog.text"},
          ShortCase{"srv://dir/sub/more/and/more/file.prog", 32,
                    "srv://dir/.../and/more/file.prog"},
          ShortCase{"srv://averyveryveryveryverylongname.prog", 32,
                    "srv://averyveryveryveryverylongname.prog"}}) {
        EXPECT_EQ(DIR_ShortenPath(c.path, Width, c.width), c.out) << c.path << " @" << c.width;
    }
}

TEST(PathUtil, TrueCasePathAsTheFileSystemSpellsIt)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "kest_pathutil";
    fs::create_directories(dir / "Real");
    // A link left by an earlier run would make the creation below throw; create_directories
    // accepts an existing directory.
    fs::remove(dir / "link");
    fs::create_directory_symlink(dir / "Real", dir / "link");
    std::string real = fs::canonical(dir / "Real").string();

    // Appending an empty component gives the path a trailing slash, which has to vanish together
    // with the link.
    std::string path = (dir / "link" / "").string();
    DIR_GetTrueCasePath(path);
    EXPECT_EQ(path, real);

    path = (dir / "Real" / ".." / "Real").string();
    DIR_GetTrueCasePath(path);
    EXPECT_EQ(path, real);

    // A path that does not exist cannot be resolved and keeps its spelling, losing just the
    // trailing slash. The server path below is treated the same way.
    path = (dir / "missing" / "").string();
    DIR_GetTrueCasePath(path);
    EXPECT_EQ(path, (dir / "missing").string());

    path = "srv://usr/x/";
    DIR_GetTrueCasePath(path);
    EXPECT_EQ(path, "srv://usr/x");
}

}  // namespace
