// The editor window's row cache: after edits, undo, redo, selections, gutter marks, wrap
// and sideways scrolling, a paint that copies unchanged rows from the cache shows the same
// pixels as a paint that lays out and draws every row afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <wx/image.h>

#include "EditorProbeSuite.h"

namespace {

namespace fs = std::filesystem;

const std::string kText = "PRINT 1\nLOOP\nA = 1\nEND LOOP\n" + std::string(300, 'W') + "\n";

// Each "paint" goes through the cache filled by the paints before it; each "repaint" draws
// every row afresh. The states between them change one thing the rows show at a time.
const char *const kSteps = R"(focus 1
paint warm
caret 1 2
type 585858
paint typed
repaint typed-fresh
undo
paint undone
repaint undone-fresh
redo
paint redone
repaint redone-fresh
select 0 1 9
paint selected
repaint selected-fresh
caret 2 0
type 41
paint unselected
repaint unselected-fresh
focus 0
filemode 3
progline 0 10
progline 2 30
break 0
exec 30
paint marked
repaint marked-fresh
exec 10
paint exec-moved
repaint exec-moved-fresh
filemode 4
wrap 1
paint wrapped
repaint wrapped-fresh
undo
paint wrapped-undone
repaint wrapped-undone-fresh
wrap 0
focus 1
caret 4 299
type 5A
paint scrolled
repaint scrolled-fresh
unmodified
)";

wxImage Load(const fs::path &dir, const std::string &name)
{
    wxImage image;
    image.LoadFile(wxString((dir / (name + ".png")).string()), wxBITMAP_TYPE_PNG);
    return image;
}

class EditorRowCacheGuiTest : public kestide_gui::EditorProbeSuite {
protected:
    static void SetUpTestSuite() { Start("editor_row_cache", "rows.txt", kText, kSteps); }
};

TEST_F(EditorRowCacheGuiTest, CachedPaintEqualsFreshPaint)
{
    for (const char *state : {"typed", "undone", "redone", "selected", "unselected", "marked",
                              "exec-moved", "wrapped", "wrapped-undone", "scrolled"}) {
        SCOPED_TRACE(state);
        const wxImage cached = Load(run->report, state);
        const wxImage fresh = Load(run->report, std::string(state) + "-fresh");
        ASSERT_TRUE(cached.IsOk() && fresh.IsOk());
        ASSERT_EQ(cached.GetSize(), fresh.GetSize());
        const std::size_t bytes = std::size_t(cached.GetWidth()) * cached.GetHeight() * 3;
        EXPECT_EQ(std::memcmp(cached.GetData(), fresh.GetData(), bytes), 0);
    }
}

// The states differ from each other, so that an equal pair is not a cache that never
// changes.
TEST_F(EditorRowCacheGuiTest, EachStepChangesThePicture)
{
    const char *const states[] = {"warm", "typed", "undone", "redone", "selected", "unselected"};
    for (std::size_t i = 1; i < std::size(states); ++i) {
        SCOPED_TRACE(states[i]);
        const wxImage before = Load(run->report, states[i - 1]);
        const wxImage after = Load(run->report, states[i]);
        ASSERT_TRUE(before.IsOk() && after.IsOk());
        const std::size_t bytes = std::size_t(before.GetWidth()) * before.GetHeight() * 3;
        EXPECT_NE(std::memcmp(before.GetData(), after.GetData(), bytes), 0);
    }
}

}  // namespace
