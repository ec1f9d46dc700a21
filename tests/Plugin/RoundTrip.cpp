/*
 * Opens a text in one document host, sets one property when the case names a path, and records the
 * object listing and the saved bytes. A second host then opens those bytes and must give the same
 * listing and save the same bytes again. The plug-in modules are set up once and serve every case
 * of a run.
 */
#include "RoundTrip.h"

#include <gtest/gtest.h>

#include <vector>

#include "DlgDocHost.h"
#include "DlpModules.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"

namespace {

void Apply(DlgDocHost &host, const RoundTripEdit &edit)
{
    DlgObject *obj = host.Doc().Root().FindObject(edit.path);
    ASSERT_TRUE(obj) << edit.path;
    DlgPropDef def;
    ASSERT_TRUE(DlgEdit_FindNativePropDef(host.Doc(), *obj, edit.native, def)) << edit.native;
    const PropVal value = PropVal::Int(edit.value);
    ASSERT_TRUE(DlgEdit_SetProperty(host.Doc(), *obj, def.Def(), &value, -1));
}

void ExpectRoundTrip(const char *ident, const char *name, const RoundTripCase &c)
{
    SCOPED_TRACE(c.text);
    PluginID &plugin = *PluginID::Find(ident);
    std::string objects;
    std::string saved;
    {
        // This host ends with the block, so the second open starts from the saved bytes alone.
        DlgDocHost host(plugin, 0);
        host.AddFile(name, c.text);
        ASSERT_TRUE(host.Open(name));
        EXPECT_EQ(host.Messages(), std::vector<std::string>{});
        if (c.edit.path)
            Apply(host, c.edit);
        // Taken after the edit, so the reopened file is compared with the changed objects.
        objects = host.Objects();
        saved = host.Save();
    }
    EXPECT_EQ(saved, c.saved);
    DlgDocHost again(plugin, 0);
    again.AddFile(name, saved);
    ASSERT_TRUE(again.Open(name)) << saved;
    EXPECT_EQ(again.Messages(), std::vector<std::string>{});
    EXPECT_EQ(again.Objects(), objects);
    EXPECT_EQ(again.Save(), saved);
}

}  // namespace

void ExpectRoundTrips(const char *ident, const char *name, std::span<const RoundTripCase> cases)
{
    DlpModules modules;
    for (const RoundTripCase &c : cases)
        ExpectRoundTrip(ident, name, c);
}
