/*
 * Builds a small model by hand with one item of each kind the dump lists and compares the whole
 * text. A second dump with ids is only searched for fragments built from the live objects, because
 * the ids depend on what ran before in the process.
 */
#include "DlgDump.h"

#include <gtest/gtest.h>

#include "DlgFakes.h"
#include "dialog/DlgEdit.h"

namespace {

using dlgfake::Model;

TEST(DlgDump, ListsEverythingAFileKeeps)
{
    Model model;
    DlgConstGroup &colors = *model.root.consts.GetOrCreateGroup(3);
    DlgConst *red = model.root.consts.Define(colors, "Red", PropVal::Int(4), 2, nullptr);
    red->line = 7;
    font_info info{};
    // The field is a pointer to writable characters, hence the cast; the literal itself must not
    // be written through it.
    info.spec = const_cast<char *>("10.Mono");
    info.size = -1;
    DlgFont *font = model.root.fonts.Define(info, false);
    DlgTextLine *comment = model.root.text_lines.NewLine();
    comment->text = "# top";
    comment->line = 1;
    comment->blanks = 2;
    DlgAnchor &anchor = model.NewDialog("Main", {0, 0, 80, 24});
    anchor.root_obj->SetUnit(8, 16);
    DlgObject &ok = model.NewChild(*anchor.root_obj, "Ok", {8, 16, 48, 32});
    ok.SetWindowClass("button");
    ok.SetText("OK");
    ok.font_id = font->id;
    ok.first_line = 3;
    ok.last_line = 5;
    model.SetString(ok, "caption", "Hi");
    // Stored directly because SetInt passes -1 as the handle, and the link to Red is what the dump
    // has to show as "chdl=Red".
    DlgEdit_StoreValue(ok, model.doc.plugin.Def("color"), PropVal::Int(4), red->handle);
    model.SetInt(ok, "count", 2);
    // The color entry's "0x80/3" is its definition's constant link flag and group 3. The raster of
    // 8x16 comes from SetUnit, and the dashes stand for no font, handle, section or default.
    EXPECT_EQ(
        DlgDump(model.root),
        "root raster=1x1 flags=0x40 load=0\n"
        "const group=3 Red = 4 req=2 line=7 flags=0x0\n"
        "font key=\"Mono:10\" size=10 style=0 cell=10x25 flags=0x0\n"
        "text line=1 blanks=2 flags=0x0 \"# top\"\n"
        "dialog flags=0x0\n"
        "  Main class=Dialog flags=0x4008400 rect=(0,0,80,24) raster=8x16 font=- lines=0..0\n"
        "    Ok class=Plain flags=0x4008400 rect=(8,16,48,32) wc=\"button\" style=0x0 "
        "exstyle=0x0 font=\"Mono:10\" text=\"OK\" lines=3..5\n"
        "      .caption[-1] = \"Hi\" chdl=- line=0 flags=0x0 def=0/3/0x0/0/0/-/0/\"\" General\n"
        "      .color[-1] = 4 chdl=Red line=0 flags=0x0 def=0/4/0x80/3/0/-/0/\"0\" Colors\n"
        "      .count[-1] = 2 chdl=- line=0 flags=0x0 def=0/4/0x0/0/0/-/0/\"0\" Layout\n");
    std::string with_ids = DlgDump(model.root, true);
    EXPECT_NE(with_ids.find("dialog id=" + std::to_string(anchor.id)), std::string::npos);
    EXPECT_NE(with_ids.find("chdl=Red#" + std::to_string(red->handle)), std::string::npos);
}

}  // namespace
