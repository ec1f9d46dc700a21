// The editor window's row cache in the IDE started by the test program: after the user's
// edits, undo, redo, a selection, gutter marks, line wrap and sideways scrolling, a paint
// that copies unchanged rows from the cache shows the same pixels as a paint that lays out
// and draws every row afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorGui.h"
#include "IdeInProcess.h"
#include "editor/TextLine.h"
#include "editor/TextObj.h"
#include "editor/ui/CEditorDoc.h"
#include "editor/ui/CEditorView.h"
#include "editor/ui/CEditorWnd.h"
#include "shell/ui/KsIds.h"

namespace {

using editor_gui::MoveCaret;
using editor_gui::Painted;
using editor_gui::Press;
using editor_gui::Type;
using ide_gui::RunUntil;

// Four short lines and one far wider than the window.
const std::string kLongRowSource =
    "PRINT 1\nLOOP\nA = 1\nEND LOOP\nREM " + std::string(250, 'W') + "\n";

class EditorRowCacheGui : public editor_gui::StoredProgramTest {
protected:
    EditorRowCacheGui() : StoredProgramTest("rows", kLongRowSource) {}
    std::string Text() const { return ide_gui::AllText(*view); }
};

// One step of the user's and whether it got where it should.
struct Step {
    const char *name;
    std::function<bool(CEditorView &)> act;
};

TEST_F(EditorRowCacheGui, CachedPaintEqualsFreshPaintAfterEachStep)
{
    const auto shows_typed = [&] { return Text().find("XXX") != std::string::npos; };
    const auto wrap = [](CEditorView &v, bool on) {
        ide_gui::Command(ID_VIEW_LINE_WRAP);
        return RunUntil([&] { return v.Model().LineWrap() == on; });
    };
    const auto stop_at = [](CEditorView &v, std::uint16_t line) {
        v.GetEditorDoc()->SetExecLine(line);  // as the debugger does where the program stopped
        return true;
    };
    const std::vector<Step> steps = {
        {"typed", [&](CEditorView &v) { return MoveCaret(v, 1, 2) && Type(v, "XXX"); }},
        {"undone",
         [&](CEditorView &) {
             Press('Z', wxMOD_CONTROL);
             return RunUntil([&] { return !shows_typed(); });
         }},
        {"redone",
         [&](CEditorView &) {
             Press('Y', wxMOD_CONTROL);
             return RunUntil(shows_typed);
         }},
        {"selected",
         [&](CEditorView &v) {
             if (!MoveCaret(v, 0, 1))
                 return false;
             Press(WXK_RIGHT, wxMOD_SHIFT, 9);
             return RunUntil([&] { return v.Model().Caret().line == 1; });
         }},
        {"unselected", [&](CEditorView &v) { return MoveCaret(v, 2, 0) && Type(v, "A"); }},
        {"marked",
         [&](CEditorView &v) {
             if (!MoveCaret(v, 0, 0))
                 return false;
             Press(WXK_F9);
             return RunUntil(
                        [&] { return v.GetTextObj().Line(0)->TestFlag(TextLine_BREAKPOINT); }) &&
                    stop_at(v, 30);
         }},
        {"exec-moved", [&](CEditorView &v) { return stop_at(v, 10); }},
        {"wrapped", [&](CEditorView &v) { return wrap(v, true); }},
        {"wrapped-undone",
         [&](CEditorView &) {
             const std::string before = Text();
             Press('Z', wxMOD_CONTROL);
             return RunUntil([&] { return Text() != before; });
         }},
        {"scrolled",
         [&](CEditorView &v) {
             if (!wrap(v, false) || !MoveCaret(v, 4, 0))
                 return false;
             Press(WXK_END);
             return RunUntil([&] { return v.Model().LeftCol() > 0; }) && Type(v, "Z");
         }},
    };
    std::vector<wxImage> cached = {Painted(*view)};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.act(*view)) << "the step did not get there";
        cached.push_back(Painted(*view));
        view->Window()->ForgetRows();
        const wxImage fresh = Painted(*view);
        EXPECT_FALSE(editor_gui::Differ(cached.back(), fresh));
    }
    // An equal pair must not be a cache that never changes: the steps change the picture.
    for (std::size_t i = 1; i < cached.size(); ++i)
        EXPECT_TRUE(editor_gui::Differ(cached[i - 1], cached[i])) << steps[i - 1].name;
}

}  // namespace
