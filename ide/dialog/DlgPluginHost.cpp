/*
 * Answers plug-in callbacks by turning a handle into a live dialog object, then reading or
 * changing that object. The property callbacks pass through Resolve, which traces a refused
 * argument, and they answer null when nothing is found. Answers are lent from members that later
 * calls overwrite.
 */
#include "dialog/DlgPluginHost.h"

#include "dialog/DlgAnchor.h"
#include "dialog/DlgEdit.h"
#include "dialog/DlgFileDoc.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgRoot.h"
#include "files/FileAccess.h"
#include "platform/Diag.h"

namespace {

DlgObject *Resolve(hndl obj, const prop_def *def, const char *callback)
{
    // A non-null result also vouches for the definition and its name, so callers dereference def
    // after testing only the object.
    DlgObject *found = def && def->name ? DlgFileDoc_LiveObject(obj.data) : nullptr;
    if (!found)
        Diag_Trace('P', 0, "%s: refused argument: %s", callback,
                   def && def->name ? "object handle" : "definition");
    return found;
}

// The class default object of the object's class, in the object's own file.
DlgObject *ClassDefault(const DlgObject &obj)
{
    const std::string name = std::string("~") + obj.ClassName();
    // An object of class Foo looks for ~Foo; without one, FindClassProp answers null.
    return obj.Root().FindObject(name.c_str());
}

}  // namespace

prop_val *DlgPluginHost::FindProp(hndl obj, const prop_def *def)
{
    DlgObject *found = Resolve(obj, def, "FindProp");
    DlgProp *prop = found ? found->props.Find(def->name, def->index) : nullptr;
    if (!prop)
        return nullptr;
    // The lent string, if there is one, points into the property's own text, so it also depends on
    // that property staying unchanged. FindClassProp overwrites the same m_value.
    m_value = prop->Val().C();
    return &m_value;
}

prop_val *DlgPluginHost::FindClassProp(hndl obj, const prop_def *def)
{
    DlgObject *found = Resolve(obj, def, "FindClassProp");
    DlgObject *dflt = found ? ClassDefault(*found) : nullptr;
    DlgProp *prop = dflt ? dflt->props.Find(def->name, def->index) : nullptr;
    if (!prop)
        return nullptr;
    m_value = prop->Val().C();
    return &m_value;
}

const char *DlgPluginHost::GetPropValue(hndl obj, const prop_def *def)
{
    DlgObject *found = Resolve(obj, def, "GetPropValue");
    if (!found || !found->Root().doc)
        return nullptr;
    bool inherited = true;
    // Kept in a member because the returned pointer must outlive this call.
    m_text = DlgEdit_GetPropText(*found, *def, &inherited);
    return m_text.c_str();
}

int DlgPluginHost::SetGuiInfo(hndl obj, const gui_info *info)
{
    DlgObject *found = info ? DlgFileDoc_LiveObject(obj.data) : nullptr;
    if (!found) {
        Diag_Trace('P', 0, "SetGuiInfo: refused argument: %s", info ? "object handle" : "record");
        return -1;
    }
    found->ApplyGuiInfo(*info);
    return 0;
}

bool DlgPluginHost::FileExists(const char *file_name)
{
    return DIR_FileExists(file_name, nullptr);
}

bool DlgPluginHost::FindOpenDocument(const char *path, bool activate)
{
    // An unset function answers false here; calling an empty std::function would throw.
    return path && m_find_open && m_find_open(path, activate);
}

bool DlgPluginHost::OpenDocument(const char *path)
{
    return m_open_doc && m_open_doc(path);
}
