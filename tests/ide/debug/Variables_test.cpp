// The Variables window's tree against the fake runtime server: what each stop marks, keeps
// and drops, what the window says when it has no variables of the stop, expansion, editing
// values (also when asked for from the window's event handlers) and the parked tree.
#include <gtest/gtest.h>

#include "DebugFixture.h"

namespace {

struct Elem {
    int index;
    const char *name;
    // Held as an int because it goes into the script as a decimal number; a character type could
    // be written as a letter.
    int type;
    const char *value;
};

// A reply to an element request with the runtime's root handle 7.
std::string Elements(std::initializer_list<Elem> elems)
{
    // Waits for request 8 and answers with status 0, the root handle and the element count. The
    // handle 7 comes back in later requests as root=7, which the log checks rely on.
    std::string reply = "on 8\nreply i16 0 i32 7 i16 " + std::to_string(elems.size());
    for (const Elem &e : elems)
        reply += " i16 " + std::to_string(e.index) + " str \"" + e.name + "\" i8 " +
                 std::to_string(e.type) + " str \"" + e.value + "\"";
    return reply + "\n";
}

constexpr int kInteger = 'I';
constexpr int kReal = 'L';
constexpr int kString = 'X';
constexpr int kRecord = 'T';
// The high bit turns the integer type into an array of integers, so the element can be expanded.
constexpr int kIntegerArray = 'I' | 0x80;

class VariablesTest : public DebugTest {
protected:
    void SetUp() override
    {
        DebugTest::SetUp();
        // The stops are reported in this remote program. Unless the host can open it they could
        // not be shown, and the variables are read at shown stops.
        m_host->openable = {std::string(kHost) + "://usr/r.prog"};
        Variables_SetVisible(true);
    }

    // A remote session whose first stop is not shown; the script runs from the first step,
    // which finds the program through one lookup.
    void Start(const std::string &script)
    {
        RemoteSession(kStartInRProg + "on 11\nreply i16 0\n" + StopInRProg(2) +
                      "on 63\nreply i16 0 str usr/r.prog\n" + script);
        ASSERT_NE(Debug_StartSession(this, false), nullptr) << Captions(m_boxes);
    }

    void Step() { ASSERT_TRUE(Debug_Cmd_CONT(DebugCont_StepOver)) << Captions(m_boxes); }

    // The rows: two blanks per level, name=value, '*' for a changed value, [+] or [-] for a
    // collapsed or expanded container.
    static std::string Shown()
    {
        std::string text;
        for (Variable *var : Variables_Tree().Rows()) {
            text += (text.empty() ? "" : ", ") + std::string(2 * var->Depth(), ' ') + var->Name();
            text += "=" + var->ValueText() + (var->TestFlag(Variable_CHANGED) ? "*" : "");
            if (var->IsContainer())
                text += var->TestFlag(Variable_EXPANDED) ? "[-]" : "[+]";
        }
        return text;
    }

    // The number counts visible rows, so it shifts when a container above is expanded or
    // collapsed. A row out of range throws instead of reading past the list.
    static Variable *Row(int row) { return Variables_Tree().Rows().at(static_cast<size_t>(row)); }

    // The added line end makes the match run to the end of the entry, so "path=1" does not count a
    // deeper path or a request that goes on with a value.
    int Requests(const std::string &line) const { return Count(Log(), line + "\n"); }
};

TEST_F(VariablesTest, OnlyTheValuesChangedAtTheLatestStopAreMarked)
{
    Start(Elements({{0, "I", kInteger, "1"}, {1, "X$", kString, "a"}}) + StopInRProg(3) +
          Elements({{0, "I", kInteger, "1"}, {1, "X$", kString, "b"}}) + StopInRProg(4) +
          Elements({{0, "I", kInteger, "1"}, {1, "X$", kString, "b"}}));
    Step();
    // At the first stop there is nothing to compare with, so new elements are not marked as
    // changed.
    EXPECT_EQ(Shown(), "I=1, X$=a");
    Step();
    EXPECT_EQ(Shown(), "I=1, X$=b*");
    Step();
    // The value is b again, so the mark from the stop before has to go; it tells of the latest
    // stop, not of the whole session.
    EXPECT_EQ(Shown(), "I=1, X$=b");
}

TEST_F(VariablesTest, AVanishedVariableGoesWithItsMembersAndANewOneIsMarked)
{
    Start(Elements({{0, "I", kInteger, "1"}, {1, "R", kRecord, ""}}) +
          Elements({{0, "F", kString, "x"}}) + StopInRProg(3) +
          Elements({{0, "I", kInteger, "1"}, {2, "J", kReal, "2.5"}}));
    Step();
    // Expanding sends a request of its own, which is accepted while the debugger is idle. The flag
    // is taken back before the next step.
    m_windowHost.idle = true;
    ASSERT_TRUE(Variables_Toggle(Row(1)));
    EXPECT_EQ(Shown(), "I=1, R=[-],   F=x");
    m_windowHost.idle = false;
    Step();
    // Index 1 is missing from the second reply, so R goes together with F. J has the new index 2
    // and is marked, because this is no longer the first reading.
    EXPECT_EQ(Shown(), "I=1, J=2.5*");
    // The one request is from the expansion. R was dropped before the refresh, so its members are
    // not asked for again.
    EXPECT_EQ(Requests("op 8 root=7 path=1"), 1) << Log();
}

TEST_F(VariablesTest, AnExpandedArrayIsRefreshedAndACollapsedOneKeepsItsMembers)
{
    const std::string top = Elements({{0, "A", kIntegerArray, ""}, {1, "B", kIntegerArray, ""}});
    Start(top + Elements({{0, "A(1)", kInteger, "1"}, {1, "A(2)", kInteger, "2"}}) +
          Elements({{0, "B(1)", kInteger, "5"}}) + StopInRProg(3) + top +
          Elements({{0, "A(1)", kInteger, "1"}, {1, "A(2)", kInteger, "9"}}));
    Step();
    m_windowHost.idle = true;
    ASSERT_TRUE(Variables_Toggle(Row(0)));
    // A is expanded by now, so the rows are A, A(1), A(2) and B, which puts B at row 3.
    ASSERT_TRUE(Variables_Toggle(Row(3)));
    ASSERT_TRUE(Variables_Toggle(Row(3)));  // B collapsed again
    m_windowHost.idle = false;
    Step();
    // After the top level the script answers just one more request, the one for A's members; a
    // request for the collapsed B would get no fitting reply. A(2) went from 2 to 9 and is marked.
    EXPECT_EQ(Shown(), "A=[-],   A(1)=1,   A(2)=9*, B=[+]");

    m_windowHost.idle = true;
    // B still has its member from the first expansion, so it opens with that and sends nothing.
    ASSERT_TRUE(Variables_Toggle(Row(3)));
    EXPECT_EQ(Shown(), "A=[-],   A(1)=1,   A(2)=9*, B=[-],   B(1)=5");
    // Two requests for A, from the expansion and from the refresh, against a single one for B over
    // the whole test.
    EXPECT_EQ(Requests("op 8 root=7 path=0"), 2) << Log();
    EXPECT_EQ(Requests("op 8 root=7 path=1"), 1) << Log();
}

TEST_F(VariablesTest, EditedValuesAreCheckedHereAndSentInTheRuntimesForm)
{
    Start(Elements({{0, "I", kInteger, "1"}, {1, "R", kReal, "0.5"}}) + "on 9\nreply i16 0\n");
    Step();
    m_windowHost.idle = true;
    for (const char *refused : {"12abc", "2147483648", ""}) {
        // A refused commit also ends the edit, so each round has to begin a new one.
        ASSERT_TRUE(Variables_BeginEdit(Row(0)));
        EXPECT_FALSE(Variables_CommitEdit(Row(0), refused));
        EXPECT_EQ(Row(0)->ValueText(), "1");
        EXPECT_EQ(m_windowHost.status, "error: INTEGER variable I does not accept new value [" +
                                           std::string(refused) + "]");
    }
    EXPECT_EQ(m_windowHost.beeps, 3);
    // The kind of the variable refuses the text on this side, before a request is built, so the
    // log holds no assignment at all.
    EXPECT_EQ(Count(Log(), "op 9"), 0) << Log();

    ASSERT_TRUE(Variables_BeginEdit(Row(1)));
    EXPECT_TRUE(Variables_CommitEdit(Row(1), "3,5"));
    EXPECT_EQ(Row(1)->ValueText(), "3.5");
    EXPECT_EQ(m_windowHost.status, "info: REAL variable R set with new value [3.5]");
    // The value goes out with a decimal point although it was typed with a comma: the text sent is
    // the element's own form after it took the value.
    EXPECT_EQ(Requests("op 9 root=7 path=1 value=3.5"), 1) << Log();
}

struct NoteCase {
    const char *what;
    std::string second_stop;
    // Expected result of the second step command. It is false when the stop could not be shown or
    // its variables could not be read.
    bool stepped;
    const char *note;
    const char *status;
    const char *shown;
};

class VariablesNoteTest : public VariablesTest, public ::testing::WithParamInterface<NoteCase> {};

// The first stop reads I; the second stop's report goes as the case says.
TEST_P(VariablesNoteTest, TheWindowSaysWhyItShowsNoVariablesOfTheStop)
{
    const NoteCase &c = GetParam();
    Start(Elements({{0, "I", kInteger, "1"}}) + c.second_stop);
    Step();
    EXPECT_EQ(Variables_Note(), "");
    // Removes what the first step left, so that the status compared below can come from nothing
    // but the second stop.
    m_windowHost.status.clear();
    EXPECT_EQ(Debug_Cmd_CONT(DebugCont_StepOver), c.stepped) << Captions(m_boxes);
    EXPECT_EQ(Variables_Note(), c.note);
    EXPECT_EQ(m_windowHost.status, c.status);
    EXPECT_EQ(Shown(), c.shown);
}

// An empty reply is a successful reading and clears the tree. A refused or skipped reading leaves
// I=1 from the stop before, and the note is what tells the user that the values are old. The last
// case gives no location that can be shown, so no request for variables follows.
INSTANTIATE_TEST_SUITE_P(
    Stops, VariablesNoteTest,
    ::testing::Values(NoteCase{"read", StopInRProg(3) + Elements({{0, "I", kInteger, "2"}}), true,
                               "", "", "I=2*"},
                      NoteCase{"none", StopInRProg(3) + Elements({}), true,
                               "No variables at this stop", "", ""},
                      NoteCase{"refused", StopInRProg(3) + "on 8\nreply i16 2 str \"no access\"\n",
                               false, "The variables could not be read",
                               "error: The variables could not be read", "I=1"},
                      NoteCase{"stop_not_shown", "on 2\nreply i16 0 i16 5\n", false,
                               "The variables were not read at this stop", "", "I=1"}),
    [](const ::testing::TestParamInfo<NoteCase> &info) { return std::string(info.param.what); });

TEST_F(VariablesTest, ExpandingAndEditingFromTheWindowWaitUntilItsEventIsHandled)
{
    // The assignment is answered before the members of R, so the posted work has to run in the
    // order in which it was asked for.
    Start(Elements({{0, "I", kInteger, "1"}, {1, "R", kRecord, ""}}) + "on 9\nreply i16 0\n" +
          Elements({{0, "F", kString, "x"}}));
    Step();
    m_windowHost.idle = true;
    ASSERT_TRUE(Variables_BeginEdit(Row(0)));
    Variables_CommitLater(Row(0), "5");
    Variables_ToggleLater(Row(1));
    // Both calls came from the window's own event handling, where a request would wait for the
    // server and could change the rows under the handler. So nothing may be in the log yet.
    EXPECT_EQ(Count(Log(), "op 9 "), 0) << Log();
    EXPECT_EQ(Count(Log(), "op 8 root=7 path=1"), 0) << Log();

    m_windowHost.RunPosted();
    EXPECT_EQ(Shown(), "I=5, R=[-],   F=x");
    EXPECT_EQ(Requests("op 9 root=7 path=0 value=5"), 1) << Log();
    EXPECT_EQ(Requests("op 8 root=7 path=1"), 1) << Log();
}

TEST_F(VariablesTest, WorkPostedForAnElementThatLeftTheTreeIsDropped)
{
    Start(Elements({{0, "I", kInteger, "1"}, {1, "R", kRecord, ""}}));
    Step();
    m_windowHost.idle = true;
    ASSERT_TRUE(Variables_BeginEdit(Row(0)));
    Variables_CommitLater(Row(0), "5");
    Variables_ToggleLater(Row(1));
    // Both elements are destroyed while work for them is still waiting. The posted work has to
    // find out that they have left the tree before it touches them.
    Variables_Clear();
    m_windowHost.RunPosted();
    EXPECT_EQ(Count(Log(), "op 9 "), 0) << Log();
    // The single element request is the one from the step. The dropped work sends nothing and does
    // not beep either.
    EXPECT_EQ(Count(Log(), "op 8 "), 1) << Log();
    EXPECT_EQ(m_windowHost.beeps, 0);
}

TEST_F(VariablesTest, EditingWhileTheProgramRunsBeepsAndOpensNoEditor)
{
    Start(Elements({{0, "I", kInteger, "1"}}));
    Step();
    m_windowHost.idle = false;
    // The runtime takes no assignment while the program runs, so the edit is refused at the start
    // and the editing flag stays clear.
    EXPECT_FALSE(Variables_BeginEdit(Row(0)));
    EXPECT_FALSE(Row(0)->TestFlag(Variable_EDITING));
    EXPECT_EQ(m_windowHost.beeps, 1);
}

TEST_F(VariablesTest, ReopeningShowsTheParkedTreeAndReadsOnlyAfterAStop)
{
    Start(Elements({{0, "X$", kString, "a"}}) + StopInRProg(3) +
          Elements({{0, "X$", kString, "b"}}) + StopInRProg(4) +
          Elements({{0, "X$", kString, "c"}}));
    Step();
    Step();
    m_windowHost.idle = true;
    // Hiding parks the tree instead of deleting it. There was no stop since, so the opening below
    // shows the same rows, with the change mark, and sends no request beyond the two of the stops.
    Variables_SetVisible(false);
    Variables_Opened();
    EXPECT_EQ(Shown(), "X$=b*");
    EXPECT_EQ(Count(Log(), "op 8 "), 2) << Log();

    Variables_SetVisible(false);
    m_windowHost.idle = false;
    Step();
    // A stop with the window hidden reads nothing; the values are fetched when the window is
    // opened again.
    EXPECT_EQ(Count(Log(), "op 8 "), 2) << Log();
    m_windowHost.idle = true;
    Variables_Opened();
    // The fresh reading is merged into the parked tree, so c is compared with the b seen last and
    // gets its mark.
    EXPECT_EQ(Shown(), "X$=c*");
    EXPECT_EQ(Count(Log(), "op 8 "), 3) << Log();
}

TEST_F(VariablesTest, FirstOpeningWhileStoppedReadsTheTopLevel)
{
    // The fixture has made the window visible, so it is hidden before the session starts and no
    // tree exists when the stop comes.
    Variables_SetVisible(false);
    Start(Elements({{0, "I", kInteger, "4"}}));
    Step();
    EXPECT_EQ(Count(Log(), "op 8 "), 0) << Log();
    m_windowHost.idle = true;
    Variables_Opened();
    EXPECT_EQ(Shown(), "I=4");
}

}  // namespace
