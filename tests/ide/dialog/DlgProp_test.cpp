/*
 * Exercises property values, their definitions, the property list and the definition cache. One
 * helper builds a plain C definition, which goes into an owning copy or a list entry; the value
 * stored in that entry is read back with its flags and handle. Much of it concerns ownership:
 * source buffers are changed after a copy was made, or neighbouring entries are deleted, and what
 * remains must not notice. No state is shared between the tests.
 */
#include "dialog/DlgProp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text pointers are borrowed, so the name must outlive the result. Members not set here are
// zero or null, which leaves the section and the default text absent.
prop_def Def(const char *name, std::int32_t type, std::int32_t index = -1, std::int32_t flags = 0)
{
    prop_def def{};
    def.name = name;
    def.category = "Cat";
    def.type = type;
    def.index = index;
    def.flags = flags;
    return def;
}

TEST(PropVal, CopiesTextsAndComparesByType)
{
    char text[] = "abc";
    prop_val raw{};
    raw.type = VAL_STRING;
    raw.value.str = text;
    PropVal value = PropVal::From(raw);
    // The buffer changes after the conversion; a value that had merely kept the pointer would now
    // read xbc.
    text[0] = 'x';
    EXPECT_EQ(value.Str(), "abc");
    EXPECT_EQ(PropVal::Int(7).Text(), "7");
    // The texts are equal, so only the type can tell these two apart.
    EXPECT_FALSE(PropVal::Int(7) == PropVal::String("7"));
    EXPECT_TRUE(PropVal() == PropVal());
    // The union still holds the string pointer, but with this type code the conversion gives the
    // none value instead of a text.
    raw.type = 9;
    EXPECT_TRUE(PropVal::From(raw).IsNone());
    prop_val back = PropVal::Int(-3).C();
    EXPECT_EQ(back.type, VAL_INT);
    EXPECT_EQ(back.value.num, -3);
}

// The texts are kept in one string: an absent one must stay null and an empty one empty,
// whatever follows it, in a copy and after an assignment.
TEST(DlgPropDef, OwnsItsTexts)
{
    const struct {
        const char *section;
        const char *defval;
    } cases[] = {
        {"mods", nullptr},
        {nullptr, "0"},
        {"", ""},
        {"a section name long enough for the heap", "and a long default text too"},
    };
    for (const auto &c : cases) {
        // Local strings hold the texts so that they can be overwritten once the copy exists. An
        // absent text becomes empty here and is turned back into a null pointer when the
        // definition is filled in.
        std::string name = "caption";
        std::string section = c.section ? c.section : "";
        std::string defval = c.defval ? c.defval : "";
        prop_def def = Def(name.c_str(), PTYPE_STRING);
        def.section = c.section ? section.c_str() : nullptr;
        def.defval = c.defval ? defval.c_str() : nullptr;
        DlgPropDef copy(def);
        name = section = defval = "overwritten";
        DlgPropDef assigned;
        assigned = copy;
        for (const DlgPropDef *kept : {&copy, &assigned}) {
            EXPECT_STREQ(kept->Name(), "caption");
            EXPECT_STREQ(kept->Def().category, "Cat");
            if (c.section)
                EXPECT_STREQ(kept->Def().section, c.section);
            else
                EXPECT_EQ(kept->Def().section, nullptr);
            if (c.defval)
                EXPECT_STREQ(kept->Def().defval, c.defval);
            else
                EXPECT_EQ(kept->Def().defval, nullptr);
        }
    }
}

TEST(DlgProp, SetValueAcceptsWhatTheTypeAllows)
{
    struct Case {
        std::int32_t def_type;
        bool string_ok;
        bool int_ok;
    };
    // The row with the bare number 7 takes all three values, even the none value, which the five
    // named types refuse.
    const Case cases[] = {{PTYPE_ANY, true, true},    {PTYPE_PATH, true, false},
                          {PTYPE_IDENT, true, false}, {PTYPE_STRING, true, false},
                          {PTYPE_INT, false, true},   {7, true, true}};
    for (const Case &c : cases) {
        DlgPropList list(nullptr);
        DlgProp *prop = list.NewEntry(Def("p", c.def_type));
        prop->flags = DlgProp_DEFAULT;
        EXPECT_EQ(prop->SetValue(PropVal::String("s"), 4), c.string_ok) << c.def_type;
        EXPECT_EQ(prop->SetValue(PropVal::Int(1), 5), c.int_ok) << c.def_type;
        EXPECT_EQ(prop->SetValue(PropVal(), 6), c.def_type == 7) << c.def_type;
        // Each type takes at least one of the two real values, so the default flag set above must
        // be gone whichever call was refused.
        EXPECT_EQ(prop->flags & DlgProp_DEFAULT, 0u) << "a stored value is no default";
    }
}

TEST(DlgPropList, FindsByNameIndexAndArrays)
{
    DlgPropList list(nullptr);
    DlgProp *plain = list.NewEntry(Def("Size", PTYPE_INT));
    // Index 3 is added before index 1, so the results below show that array members come back in
    // list order, not by index.
    DlgProp *first = list.NewEntry(Def("Items", PTYPE_STRING, 3, PDEF_ARRAY));
    list.NewEntry(Def("Other", PTYPE_STRING, 0, PDEF_ARRAY));
    DlgProp *second = list.NewEntry(Def("items", PTYPE_STRING, 1, PDEF_ARRAY));
    EXPECT_EQ(list.Find("size", -1), plain);
    // The name alone is not enough: the entry carries index -1, so asking for index 0 finds
    // nothing.
    EXPECT_EQ(list.Find("Size", 0), nullptr);
    EXPECT_EQ(list.FirstArrayMember("ITEMS"), first);
    EXPECT_EQ(list.NextArrayMember(first), second);
    EXPECT_EQ(list.NextArrayMember(second), nullptr);
    list.flags |= DlgPropList_CASE;
    EXPECT_EQ(list.Find("size", -1), nullptr);
    EXPECT_EQ(list.NextArrayMember(first), nullptr);
    plain->MoveToEnd();
    EXPECT_EQ(list.tail, plain);
    EXPECT_EQ(list.Count(), 4);
    // Deleting an entry also unlinks it, so the count drops without a call on the list itself.
    delete first;
    EXPECT_EQ(list.Count(), 3);
}

// Entries share blocks of slots: deleting some and making more must leave every other
// entry, its value and the list order as they were.
TEST(DlgPropList, DeletedEntriesFreeTheirSlotsOnly)
{
    DlgPropList list(nullptr);
    const auto text = [](int i) {
        return "a value long enough for the heap #" + std::to_string(i);
    };
    std::vector<DlgProp *> live;
    for (int i = 0; i < 40; ++i) {
        live.push_back(list.NewEntry(Def("p", PTYPE_STRING, i)));
        live.back()->SetValue(PropVal::String(text(i)), i);
    }
    // Going down from 39 in steps of three removes 14 entries. Erasing from the back leaves the
    // lower positions alone, so live[i] is still the entry made with index i; going upwards would
    // shift them.
    for (int i = 39; i >= 0; i -= 3) {
        delete live[i];
        live.erase(live.begin() + i);
    }
    delete list.Find("absent", -1);  // a null entry deletes nothing
    for (int i = 40; i < 60; ++i) {
        live.push_back(list.NewEntry(Def("p", PTYPE_STRING, i)));
        live.back()->SetValue(PropVal::String(text(i)), i);
    }
    // 26 entries survive and 20 are new, so 46 are expected. The count is asserted first because
    // the loop below follows the next pointers.
    ASSERT_EQ(list.Count(), int(live.size()));
    const DlgProp *entry = list.head;
    for (const DlgProp *expected : live) {
        ASSERT_EQ(entry, expected);
        const int index = entry->Def().Def().index;
        EXPECT_EQ(entry->Val().Str(), text(index));
        EXPECT_EQ(entry->Chdl(), index);
        entry = entry->next;
    }
    list.DeleteAll();
    EXPECT_EQ(list.NewEntry(Def("again", PTYPE_INT))->Def().Name(), std::string("again"));
}

TEST(DlgPropList, ClassDefaultCoordinatesAreCopiedAsDefaults)
{
    DlgPropList source(nullptr);
    // Each value is the native code itself, so a copied entry can be recognised by its value. The
    // text entry and the later non-native one must stay behind.
    for (std::int32_t native : {NATIVE_XLEFT, NATIVE_HEIGHT, NATIVE_TEXT}) {
        prop_def def = Def("n", PTYPE_INT, -1, PDEF_LOOKUP);
        def.kind = PKIND_NATIVE;
        def.native = native;
        source.NewEntry(def)->SetValue(PropVal::Int(native), 2);
    }
    source.NewEntry(Def("attr", PTYPE_INT))->SetValue(PropVal::Int(1), -1);
    DlgPropList target(nullptr);
    target.CopyClassCoords(source);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.FindNative(NATIVE_XLEFT)->Val(), PropVal::Int(NATIVE_XLEFT));
    EXPECT_EQ(target.FindNative(NATIVE_HEIGHT)->Chdl(), 2);
    EXPECT_EQ(target.head->flags, DlgProp_DEFAULT);
    // The copy's flags are replaced, not added to: the source's lookup flag is gone.
    EXPECT_EQ(target.head->Def().Def().flags, PDEF_CLASSCOORD);
    EXPECT_EQ(source.head->Def().Def().flags, PDEF_LOOKUP) << "the source's definition is shared";
    EXPECT_EQ(target.FindNative(NATIVE_TEXT), nullptr);
}

// A plug-in writes its next definition into the same buffers: a cached copy is handed out
// again only while the definition still says the same, and an older copy stays as it was.
TEST(DlgPropDefCache, SharesACopyOnlyWhileTheDefinitionIsUnchanged)
{
    // In the first case the pointer stays the same and only the characters behind it change, so
    // comparing addresses would miss it. The section case goes from null to empty, which counts as
    // a change too.
    const struct {
        const char *what;
        void (*change)(prop_def &def, std::string &name);
    } cases[] = {
        {"name rewritten in its buffer", [](prop_def &, std::string &name) { name[0] = 'X'; }},
        {"category", [](prop_def &def, std::string &) { def.category = "Other"; }},
        {"empty section given", [](prop_def &def, std::string &) { def.section = ""; }},
        {"default given", [](prop_def &def, std::string &) { def.defval = "1"; }},
        {"type", [](prop_def &def, std::string &) { def.type = PTYPE_STRING; }},
        {"flags", [](prop_def &def, std::string &) { def.flags = PDEF_LOOKUP; }},
        {"index", [](prop_def &def, std::string &) { def.index = 2; }},
        {"native", [](prop_def &def, std::string &) { def.native = NATIVE_WIDTH; }},
    };
    for (const auto &c : cases) {
        DlgPropDefCache cache;
        std::string name = "width";
        prop_def def = Def(name.c_str(), PTYPE_INT);
        const DlgSharedDef first = cache.Share(def);
        EXPECT_EQ(cache.Share(def), first) << c.what;
        c.change(def, name);
        const DlgSharedDef second = cache.Share(def);
        EXPECT_NE(second, first) << c.what;
        EXPECT_TRUE(second->Matches(def)) << c.what;
        EXPECT_STREQ(first->Name(), "width") << c.what;
        EXPECT_EQ(first->Def().section, nullptr) << c.what;
    }
}

}  // namespace
