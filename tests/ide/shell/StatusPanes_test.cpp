/*
 * Checks the logic behind the status bar without a window: visible panes, message text, progress,
 * network state and the position entry fields. StatusPanes maps fixed slots to pane indexes that
 * shift as panes come and go. StatusMessage and StatusProgress carry state from call to call, so
 * the order of calls in their tests matters. The network and field checks are plain functions of
 * their arguments.
 */
#include "shell/StatusPanes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(StatusPanes, ShowingAndHidingRebuildsOnlyOnChange)
{
    StatusPanes panes;
    // ShowPane returns true when the set of panes changed, which tells the caller to rebuild the
    // bar.
    for (int slot :
         {Slot_Message, Slot_Overwrite, Slot_CapsLock, Slot_NumLock, Slot_Network, Slot_Run})
        EXPECT_TRUE(panes.ShowPane(slot, true, true));
    EXPECT_FALSE(panes.ShowPane(Slot_Run, true, true));  // already shown
    EXPECT_FALSE(panes.ShowPane(Slot_Line, false, false));

    // Line is shown before its label, but the panes follow slot order, so the label comes first.
    // The two new panes push Run to index 7.
    EXPECT_TRUE(panes.ShowPane(Slot_Line, true, false));
    EXPECT_TRUE(panes.ShowPane(Slot_LineLabel, true, false));
    EXPECT_EQ(panes.ActiveSlots(),
              (std::vector<int>{Slot_Message, Slot_LineLabel, Slot_Line, Slot_Overwrite,
                                Slot_CapsLock, Slot_NumLock, Slot_Network, Slot_Run}));
    EXPECT_EQ(panes.PaneIdx(Slot_Message), 0);
    EXPECT_EQ(panes.PaneIdx(Slot_Line), 2);
    EXPECT_EQ(panes.PaneIdx(Slot_Run), 7);
    EXPECT_FALSE(panes.ShowsWindow(Slot_Line));

    // A shown slot keeps its window bit; showing it again after a hide takes the new one.
    EXPECT_FALSE(panes.ShowPane(Slot_Line, true, true));
    EXPECT_FALSE(panes.ShowsWindow(Slot_Line));
    EXPECT_TRUE(panes.ShowPane(Slot_Line, false, false));
    EXPECT_TRUE(panes.ShowPane(Slot_Line, true, true));
    EXPECT_TRUE(panes.ShowsWindow(Slot_Line));
}

TEST(StatusPanesDeathTest, PaneIdxOfAnInactiveSlotIsAnAssertion)
{
    StatusPanes panes;
    panes.ShowPane(Slot_Message, true, true);
    // The statement runs in a child process, and the text is matched against what that process
    // writes to stderr as it dies.
    EXPECT_DEATH(panes.PaneIdx(Slot_X), "pane is inactive");
}

TEST(StatusPanes, TheTableNamesEveryFieldWindowAtItsSlot)
{
    // A field's slot is used as an index into kStatusPanes, so moving a row in one table without
    // the other would fail here.
    for (const PositionFieldDef &field : kPositionFields) {
        EXPECT_TRUE(kStatusPanes[field.slot].has_window) << field.id;
        EXPECT_EQ(kStatusPanes[field.slot].id, field.id);
    }
}

TEST(StatusMessage, EmptyTextIsAPlainBlank)
{
    StatusMessage message;
    message.Set(Message_Error, "x");
    EXPECT_EQ(message.Kind(), Message_Error);
    EXPECT_EQ(message.PaneText(), "x");
    // Empty text also drops the error kind, and the pane gets one blank rather than an empty
    // string.
    message.Set(Message_Error, "");
    EXPECT_EQ(message.Kind(), Message_Plain);
    EXPECT_EQ(message.PaneText(), " ");
}

TEST(StatusMessage, ProgressHidesTheMessageAndItsEndShowsItPlain)
{
    StatusMessage message;
    message.Set(Message_Error, "no such file");
    // Progress hides the text but keeps it, so EndProgress can bring it back. The error kind is
    // not kept.
    message.BeginProgress();
    EXPECT_EQ(message.PaneText(), " ");
    EXPECT_EQ(message.Kind(), Message_Plain);
    message.EndProgress();
    EXPECT_EQ(message.PaneText(), "no such file");
    EXPECT_EQ(message.Kind(), Message_Plain);
}

TEST(StatusMessage, AMenuPromptDropsTheColouredText)
{
    StatusMessage message;
    message.Set(Message_Warning, "careful");
    // Unlike progress, a menu prompt discards the text for good.
    message.Overwritten();
    EXPECT_EQ(message.Kind(), Message_Plain);
    EXPECT_EQ(message.PaneText(), " ");
}

TEST(StatusProgress, PercentagesAreSentOnlyWhenTheyChange)
{
    struct Case {
        std::int64_t position;
        std::optional<int> sent;
    };
    // With the range 0 to 200, position 1 is still 0 percent and sends nothing, while 2 gives 1.
    // Position 199 already counts as 100, so 250 has nothing new to send; the empty braces mean no
    // value.
    const Case cases[] = {
        {0, 0}, {1, std::nullopt}, {2, 1}, {3, std::nullopt}, {100, 50}, {199, 100}, {250, {}},
    };
    StatusProgress progress;
    progress.Start(0, 200);
    for (const Case &c : cases)
        EXPECT_EQ(progress.Step(c.position), c.sent) << c.position;

    progress.Start(0, 200);  // a new run forgets the last percentage
    EXPECT_EQ(progress.Step(0), 0);
}

TEST(StatusProgress, PercentOverLargeAndEmptyRanges)
{
    struct Case {
        std::int64_t position, lower, upper;
        int percent;
    };
    // Percentages are cut, so 99'999'998 gives 99, but from upper - 1 on the result is 100. A
    // position below the range gives 0. An empty range must not lead to a division by zero: in 5
    // to 5, position 5 reaches upper - 1 = 4 and gives 100, while 3 does not and gives 0.
    const Case cases[] = {
        {50'000'000, 0, 100'000'000, 50},  // 32-bit products overflow here
        {99'999'998, 0, 100'000'000, 99},
        {99'999'999, 0, 100'000'000, 100},
        {30, 20, 40, 50},
        {10, 20, 40, 0},
        {5, 5, 5, 100},  // from upper - 1 on
        {3, 5, 5, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StatusProgress::Percent(c.position, c.lower, c.upper), c.percent)
            << c.position << " in " << c.lower << ".." << c.upper;
}

TEST(StatusNetwork, StateFollowsTheConnections)
{
    // Activity without a connection still counts as inactive.
    EXPECT_EQ(StatusNetwork_State(false, true), Network_Inactive);
    EXPECT_EQ(StatusNetwork_State(true, false), Network_Connected);
    EXPECT_EQ(StatusNetwork_State(true, true), Network_Busy);
    EXPECT_EQ(std::string(StatusNetwork_ToolTip(Network_Busy)), "Network Status: BUSY");
}

TEST(PositionField, MinusOnlyFirstInTheCoordinateFields)
{
    // The flag replaces_all says that the typed character will be the whole text, which is what
    // makes a minus the first one. Digits do not depend on it.
    struct Case {
        PositionField field;
        int ch;
        bool replaces_all;
        bool accepted;
    };
    const Case cases[] = {
        {Field_X, '-', false, false},  // behind the text "12"
        {Field_X, '-', true, true},    // the whole text selected, or none
        {Field_Y, '-', true, true},     {Field_Width, '-', true, false},
        {Field_Line, '-', true, false}, {Field_Line, '7', false, true},
        {Field_Col, 'a', true, false},  {Field_ProgLine, ' ', true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PositionField_AcceptChar(c.field, c.ch, c.replaces_all), c.accepted)
            << c.field << " '" << char(c.ch) << "'";
}

TEST(PositionField, ParsingKeepsToTheFieldsRange)
{
    // The value is 64 bits wide so that both -5 and 4294967295, the largest line, fit. The whole
    // text must be a number, so "1x" and "5-" fail. A lone minus may be typed in X but does not
    // parse.
    struct Case {
        PositionField field;
        const char *text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {Field_Line, "12", 12},
        {Field_Line, "0", std::nullopt},  // line 0 beeps
        {Field_Line, "", std::nullopt},
        {Field_Line, "1x", std::nullopt},
        {Field_Line, "4294967295", 4294967295},
        {Field_Line, "4294967296", std::nullopt},
        {Field_ProgLine, "32767", 32767},
        {Field_ProgLine, "32768", std::nullopt},  // beeps instead of wrapping to 0
        {Field_ProgLine, "65537", std::nullopt},
        {Field_X, "-5", -5},
        {Field_X, "0", 0},
        {Field_X, "-", std::nullopt},
        {Field_X, "5-", std::nullopt},
        {Field_Width, "-5", std::nullopt},
        {Field_Height, "99999999999999999999", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PositionField_Parse(c.field, c.text), c.value) << c.field << " " << c.text;
}

}  // namespace
