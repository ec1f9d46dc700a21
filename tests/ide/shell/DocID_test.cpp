/*
 * Drives a list of document records with hand-made ticks and checks at which tick each document is
 * auto-saved. A record counts down from its own interval while its document reports that it needs
 * a save, and the tick that finds the count at zero saves. The fixture numbers the ticks and the
 * fake document logs the number at each save. Two tests call back into the list from inside a
 * save, with a nested tick or by removing records.
 */
#include "shell/DocID.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct FakeDoc : AutoSaveClient {
    bool needs = true;
    std::vector<int> saved_at;  // tick numbers of the auto-saves
    // Must be set through the fixture's Doc() before a save, since OnAutoSave dereferences it. The
    // plain list test can leave it null because it never ticks.
    int *tick = nullptr;
    std::function<void()> during_save;

    bool NeedsAutoSave() override { return needs; }
    void OnAutoSave() override
    {
        saved_at.push_back(*tick);
        if (during_save)
            during_save();
    }
};

struct AutoSaveFixture : ::testing::Test {
    DocList list;
    int tick = 0;

    FakeDoc &Doc(FakeDoc &doc)
    {
        doc.tick = &tick;
        return doc;
    }
    void Run(int ticks)
    {
        for (int i = 0; i < ticks; ++i) {
            // Advanced before the list is ticked, so the first tick is logged as 1.
            ++tick;
            list.Tick();
        }
    }
};

TEST(DocIDTest, SetAutoSaveCountsTicksOfTenSeconds)
{
    struct {
        int minutes, ticks;
    } cases[] = {{0, 0}, {1, 6}, {5, 30}, {60, 360}};
    for (auto c : cases) {
        DocID id;
        id.SetAutoSave(c.minutes);
        EXPECT_EQ(id.interval, c.ticks) << c.minutes;
        EXPECT_EQ(id.countdown, c.ticks) << c.minutes;
    }
}

TEST_F(AutoSaveFixture, SavedAfterIntervalPlusOneTicksThenEveryIntervalPlusOne)
{
    FakeDoc doc;
    list.Add(&Doc(doc))->SetAutoSave(1);
    Run(21);
    // Six ticks take the count from 6 to 0 and the seventh finds zero and saves, which makes the
    // period 7.
    EXPECT_EQ(doc.saved_at, (std::vector<int>{7, 14, 21}));
}

TEST_F(AutoSaveFixture, IntervalZeroIsNeverCounted)
{
    FakeDoc doc;
    DocID *id = list.Add(&Doc(doc));
    Run(100);
    EXPECT_TRUE(doc.saved_at.empty());
    EXPECT_EQ(id->countdown, 0);
}

TEST_F(AutoSaveFixture, ADocumentThatNeedsNoSaveRestartsItsCountdown)
{
    FakeDoc doc;
    doc.needs = false;
    DocID *id = list.Add(&Doc(doc));
    id->SetAutoSave(1);
    Run(5);
    doc.needs = true;
    Run(3);
    // The first five ticks left the count at 6 because no save was needed; ticks 6 to 8 then bring
    // it to 3.
    EXPECT_EQ(id->countdown, 3);
    doc.needs = false;  // saved by the user meanwhile: the count starts over
    Run(1);
    EXPECT_EQ(id->countdown, 6);
    doc.needs = true;
    Run(7);
    // Tick 9 put the count back to 6, ticks 10 to 15 use it up, and tick 16 saves.
    EXPECT_EQ(doc.saved_at, (std::vector<int>{16}));
}

TEST_F(AutoSaveFixture, EachDocumentCountsOnItsOwn)
{
    FakeDoc a, b;
    list.Add(&Doc(a))->SetAutoSave(1);
    list.Add(&Doc(b))->SetAutoSave(2);
    Run(26);
    EXPECT_EQ(a.saved_at, (std::vector<int>{7, 14, 21}));
    EXPECT_EQ(b.saved_at, (std::vector<int>{13, 26}));
}

TEST_F(AutoSaveFixture, ATickInsideTheSaveSkipsTheDocumentBeingSaved)
{
    FakeDoc a, b;
    DocID *ida = list.Add(&Doc(a));
    ida->SetAutoSave(1);
    ida->countdown = 0;
    list.Add(&Doc(b))->SetAutoSave(1);
    int nested = 0;
    a.during_save = [&] {
        // The interval is zero for the length of the save, so the nested tick passes over this
        // record instead of saving it recursively. Afterwards the interval is 6 again.
        EXPECT_EQ(ida->interval, 0);
        ++nested;
        list.Tick();
    };
    Run(1);
    EXPECT_EQ(a.saved_at.size(), 1u);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(ida->interval, 6);
    EXPECT_EQ(ida->countdown, 6);
}

TEST_F(AutoSaveFixture, ADocumentClosedDuringItsSaveLeavesTheListSound)
{
    FakeDoc a, b, c;
    DocID *ida = list.Add(&Doc(a));
    DocID *idb = list.Add(&Doc(b));
    list.Add(&Doc(c));
    for (DocID *id = list.Head(); id; id = id->next) {
        id->SetAutoSave(1);
        id->countdown = 0;
    }
    // Removes the record whose save is still running and the one before it. The outer tick must
    // still be able to go on to c, and c must be saved once, whichever of the two ticks reaches it
    // first.
    b.during_save = [&] {
        list.Remove(idb);
        list.Remove(ida);
        list.Tick();  // a nested timer message must not free the record being saved
    };
    Run(1);
    EXPECT_EQ(b.saved_at.size(), 1u);
    EXPECT_EQ(c.saved_at.size(), 1u);
    EXPECT_EQ(list.Find(&a), nullptr);
    EXPECT_EQ(list.Find(&b), nullptr);
    ASSERT_NE(list.Head(), nullptr);
    EXPECT_EQ(list.Head()->doc_link, &c);
    EXPECT_EQ(list.Head(), list.Tail());
}

TEST(DocListTest, AddKeepsOrderAndFindsExistingRecords)
{
    FakeDoc a, b, c;
    DocList list;
    DocID *ida = list.Add(&a);
    DocID *idb = list.Add(&b);
    DocID *idc = list.Add(&c);
    EXPECT_EQ(list.Add(&b), idb);
    EXPECT_EQ(list.Head(), ida);
    EXPECT_EQ(list.Tail(), idc);
    EXPECT_EQ(ida->next, idb);
    EXPECT_EQ(idc->prev, idb);
    EXPECT_EQ(idb->frame_link, &list);
    EXPECT_EQ(idb->interval, 0);

    // Removes the middle, then the head, then the last record, so that each kind of relinking is
    // checked.
    list.Remove(idb);
    EXPECT_EQ(ida->next, idc);
    EXPECT_EQ(idc->prev, ida);
    list.Remove(ida);
    EXPECT_EQ(list.Head(), idc);
    list.Remove(idc);
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
}

}  // namespace
