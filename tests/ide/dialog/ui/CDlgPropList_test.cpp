// The property list on the display over the model's fakes: inherited values on grey, an edit
// committed through the list's editor and undone, and a held Enter that edits once.
#include "dialog/ui/CDlgPropList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "DlgFakes.h"
#include "ModalDriver.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "dialog/DlgEdit.h"
#include "dialog/ui/CArrayMemberDlg.h"
#include "shell/ui/KsIds.h"

namespace {

using dlgfake::Model;
using dlgfake::RecordingSink;

class PropListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GuiToolkit::started);
        m_model.root.load_word = 1;
        DlgObject &dlg = *m_model.NewDialog("Dlg", {0, 0, 200, 100}).root_obj;
        // Obj has no caption of its own and takes the one of Tmpl through SetTemplate, so its row
        // shows an inherited value until a test sets one.
        m_tmpl = &m_model.NewChild(dlg, "Tmpl", {});
        m_obj = &m_model.NewChild(dlg, "Obj", {10, 10, 60, 30});
        m_obj->SetTemplate(m_tmpl);
        m_model.SetString(*m_tmpl, "caption", "Inherited");
        m_frame =
            new wxFrame(nullptr, wxID_ANY, "Properties test", wxPoint(0, 0), wxSize(420, 360));
        m_list = new CDlgPropList(m_frame, m_sink);
        m_frame->Show();
        // The groups are opened after this call, since Expand walks the rows of the object shown.
        m_list->ShowObject(m_model.doc, *m_obj);
        for (const char *group : {"General", "Layout"})
            Expand(group);
        ASSERT_TRUE(WaitUntil([this] { return m_frame->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        // A hidden frame leaves the screen to the next test's screenshot.
        if (m_frame) {
            m_frame->Hide();
            m_frame->Destroy();
            // Destroy only schedules the frame. The list in it was given m_sink and the model's
            // document, which die with the fixture, so the wait lasts until the frame is really
            // gone.
            WaitUntil([frame = m_frame] { return !wxTheApp->IsScheduledForDestruction(frame); });
        }
    }
    // The list remembers opened groups for the program run: only a closed one is toggled.
    void Expand(const char *title)
    {
        for (const auto &row : m_list->Rows().Top()) {
            // A top row that is no container gives null here and is passed over.
            auto *group = dynamic_cast<DlgPropContainer *>(row.get());
            if (group && group->Title() == title && !group->expanded)
                m_list->Toggle(*group);
        }
    }
    DlgPropItem &Row(const char *name)
    {
        DlgPropItem *row = m_list->Rows().FindDef(m_model.doc.plugin.Def(name));
        EXPECT_NE(row, nullptr) << name;
        return *row;
    }
    // Goes straight to the list's handlers, so no keyboard focus is needed. A held key is made by
    // repeating a press without a wxEVT_KEY_UP between.
    void Char(int code, wxEventType type = wxEVT_CHAR)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.SetEventObject(m_list);
        m_list->GetEventHandler()->ProcessEvent(event);
    }
    static std::filesystem::path OutputDir()
    {
        auto dir =
            std::filesystem::path(std::getenv("KEST_BINARY_DIR")) / "test-output" / "dialog_panels";
        std::filesystem::create_directories(dir);
        return dir;
    }

    Model m_model;
    DlgObject *m_tmpl = nullptr;
    DlgObject *m_obj = nullptr;
    RecordingSink m_sink;
    wxFrame *m_frame = nullptr;
    CDlgPropList *m_list = nullptr;
};

TEST_F(PropListTest, InheritedValueIsOnGreyAndOwnValueIsNot)
{
    wxDataViewItemAttr attr;
    wxDataViewModel *model = m_list->GetModel();
    EXPECT_TRUE(model->GetAttr(m_list->ItemOf(Row("caption")), CDlgPropList::COL_VALUE, attr));
    EXPECT_EQ(attr.GetBackgroundColour(), wxColour(0xC0, 0xC0, 0xC0));
    wxVariant value;
    model->GetValue(value, m_list->ItemOf(Row("caption")), CDlgPropList::COL_VALUE);
    // The text in brackets is the path of the object the value comes from.
    EXPECT_EQ(value.GetString(), "Inherited (Dlg.Tmpl)");
    m_model.SetString(*m_obj, "caption", "Own");
    // A new attribute object, since attr still holds the grey from the first call. The caption was
    // set on the object without telling the list, so this also shows that the answer follows the
    // object's present state.
    wxDataViewItemAttr own;
    EXPECT_FALSE(model->GetAttr(m_list->ItemOf(Row("caption")), CDlgPropList::COL_VALUE, own));
}

TEST_F(PropListTest, EditCommitsThroughTheEditorAndUndoes)
{
    m_list->Select(m_list->ItemOf(Row("count")));
    Char(WXK_RETURN);
    // The editor may open only after events have run, hence the wait.
    ASSERT_TRUE(WaitUntil([this] { return dynamic_cast<wxTextCtrl *>(m_list->Editor()); }))
        << "no editor opened";
    auto *editor = dynamic_cast<wxTextCtrl *>(m_list->Editor());
    EXPECT_EQ(editor->GetValue(), "0");
    // Text that is no whole number ends in an error and leaves the property unset; it is not cut
    // down to 12.
    editor->SetValue("12x");
    Screenshot_Save(m_frame, (OutputDir() / "properties.png").string());
    m_list->GetColumn(CDlgPropList::COL_VALUE)->GetRenderer()->FinishEditing();
    WaitUntil([this] { return !m_sink.errors.empty(); });
    EXPECT_EQ(m_sink.errors, std::vector<std::string>{"Failed to convert 12x to integer."});
    EXPECT_EQ(m_obj->props.Find("count", -1), nullptr);

    ASSERT_TRUE(m_list->Commit(Row("count"), "42", -1));
    ASSERT_NE(m_obj->props.Find("count", -1), nullptr);
    EXPECT_EQ(m_obj->props.Find("count", -1)->Val().Num(), 42);
    EXPECT_EQ(m_sink.infos.back(), "Property count set with new value [42]");
    // Undo takes the property away again instead of storing the 0 shown before: an unset property
    // and one set to 0 are different states.
    m_model.root.Undo();
    EXPECT_EQ(m_obj->props.Find("count", -1), nullptr);
}

TEST_F(PropListTest, EmptyTextIsRefusedWithoutThePlus)
{
    EXPECT_FALSE(m_list->Commit(Row("caption"), "", -1));
    EXPECT_EQ(m_sink.errors, std::vector<std::string>{"A value is required"});
}

// "color" has a constant group without constants: each begun edit reports that.
TEST_F(PropListTest, HeldEnterBeginsEditingOnce)
{
    Expand("Colors");
    m_list->Select(m_list->ItemOf(Row("color")));
    // Three presses with no release between them count as one and give one error; the wxEVT_KEY_UP
    // below makes the next press count again.
    Char(WXK_RETURN);
    Char(WXK_RETURN);
    Char(WXK_RETURN);
    EXPECT_EQ(m_sink.errors.size(), 1u);
    Char(WXK_RETURN, wxEVT_KEY_UP);
    Char(WXK_RETURN);
    ASSERT_EQ(m_sink.errors.size(), 2u);
    EXPECT_EQ(m_sink.errors[0], "Value cannot be edited: required constants are undefined");
}

TEST_F(PropListTest, DeleteRestoresTheDefaultOfASetRow)
{
    m_model.SetString(*m_obj, "caption", "Own");
    m_list->Select(m_list->ItemOf(Row("caption")));
    Char(WXK_DELETE, wxEVT_KEY_DOWN);
    // The object's own value is removed, not blanked, so the template's caption can apply again.
    EXPECT_EQ(m_obj->props.Find("caption", -1), nullptr);
}

// The array member dialog proposes the index after the last; its answer is checked.
TEST_F(PropListTest, ArrayMemberDialogAddsAnElementInIndexOrder)
{
    // A copy of the caption definition is turned into an array. It joins the plug-in's list before
    // the loop changes index, so the entry there keeps the index that caption had.
    prop_def items = m_model.doc.plugin.Def("caption");
    items.name = "items";
    items.category = "Layout";
    items.flags = PDEF_ARRAY;
    m_model.doc.plugin.defs.push_back(items);
    for (const std::int32_t index : {1, 3}) {
        items.index = index;
        DlgEdit_StoreValue(*m_obj, items, PropVal::String("v"), -1);
    }
    // Shown again so that the rows take in the new definition and its two elements.
    m_list->ShowObject(m_model.doc, *m_obj);
    DlgPropContainer *array = nullptr;
    for (const auto &row : m_list->Rows().Top())
        if (row->Title() == "Layout")
            for (const auto &child : static_cast<DlgPropContainer &>(*row).Children())
                if (child->Title() == "items[]")
                    array = static_cast<DlgPropContainer *>(child.get());
    ASSERT_NE(array, nullptr);

    ModalDriver driver;
    for (const char *answer : {"2", "3"}) {
        driver.Add([answer](wxDialog *dialog) {
            ActLater(dialog, [dialog, answer] {
                // Both dialogs propose 4, one past the highest index 3: adding 2 in the first run
                // fills a gap and doesn't move the end.
                EXPECT_EQ(GetText(dialog, CArrayMemberDlg::IDC_INDEX), "4");
                SetText(dialog, CArrayMemberDlg::IDC_INDEX, answer);
                Click(dialog, wxID_OK);
            });
            return wxID_NONE;
        });
    }
    m_list->BeginEdit(*array);
    // Indexes 1, 2 and 3 now exist; [2] stands between the others, at position 1, and is selected.
    ASSERT_EQ(array->Children().size(), 3u);
    EXPECT_EQ(array->Children()[1]->Title(), "[2]");
    EXPECT_EQ(m_list->Selected(), array->Children()[1].get());
    // The queued answer is now 3, which is in use: the dialog accepts the number, and the list
    // then refuses it with the error.
    m_list->BeginEdit(*array);
    EXPECT_EQ(m_sink.errors, std::vector<std::string>{"Array index 3 does already exist"});
    EXPECT_TRUE(driver.Done());
}

TEST_F(PropListTest, ContextMenuFollowsTheRow)
{
    // The caller owns the menu that CreateContextMenu returns, hence the unique_ptr.
    std::unique_ptr<wxMenu> group(m_list->CreateContextMenu(m_list->Rows().Top()[0].get()));
    EXPECT_FALSE(group->IsEnabled(ID_DLGPROP_EDIT));
    DlgPropContainer *general = nullptr;
    for (const auto &row : m_list->Rows().Top())
        if (row->Title() == "General")
            general = static_cast<DlgPropContainer *>(row.get());
    ASSERT_NE(general, nullptr);
    std::unique_ptr<wxMenu> open(m_list->CreateContextMenu(general));
    // SetUp has opened General, so the entry offers to close it.
    EXPECT_EQ(open->GetLabelText(ID_DLGPROP_EXPAND), "Collapse");
    std::unique_ptr<wxMenu> value(m_list->CreateContextMenu(&Row("caption")));
    EXPECT_TRUE(value->IsEnabled(ID_DLGPROP_EDIT));
    EXPECT_TRUE(value->IsEnabled(ID_DLGPROP_RESTORE));
}

}  // namespace
