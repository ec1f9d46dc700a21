// The state the load context's callbacks share (one operation at a time, UI thread only).
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dialog/DlgLoad.h"
#include "dialog/DlgLoadKeys.h"
#include "dialog/DlgProp.h"

class DlgAnchor;
class DlgObject;

// A container's children, or the root's dialogs, by name during a load (see
// DlgLoadObjects.cpp): hints, checked before use, kept while the first and last child (or
// anchor) stay the ones seen.
template <typename Link>
struct DlgNames {
    const Link *head = nullptr;
    const Link *tail = nullptr;
    // Keyed by DlgLoad_TextKey of the name, folded unless the root compares case; of two
    // names with one key the first object is kept.
    DlgKeyTable<const void *> objects;
};
using DlgChildNames = DlgNames<DlgObject>;
using DlgRootNames = DlgNames<DlgAnchor>;

// A path FindByPath answered lately, with its object while the trees stand still.
struct DlgRecentPath {
    std::string path;
    DlgObject *obj = nullptr;  // null: nothing remembered
    const DlgRoot *root = nullptr;
    std::uint64_t changes = 0;
};

struct DlgLoadState {
    DlgRoot *root = nullptr;
    DlgLoadHost *host = nullptr;
    bool loading = false;
    DlgSourceToEdit source;
    bool text_pending = false;
    int count_only = 0;
    int progress = 0;
    int objects_made = 0;  // objects begun since the open began, for the progress
    // File buffers handed out by OpenFile, with the context each was opened in.
    std::map<char *, const pload *> buffers;
    // A plug-in names the object it reads, its container and its class default again and
    // again: the last few answers are taken without a lookup; last_recent is the one used
    // last.
    std::array<DlgRecentPath, 4> recent;
    std::size_t last_recent = 0;
    std::unordered_map<const void *, DlgChildNames> children;
    std::uint64_t children_changes = 0;  // DlgObject::TreeChanges when children was checked
    DlgRootNames dialogs;
    std::uint64_t dialogs_changes = 0;  // DlgObject::TreeChanges when dialogs was made
    DlgPropDefCache defs;
};

DlgLoadState &DlgLoad_State();

// A text's key in the load state's tables (folded to lower case unless exact). Two texts may
// share a key, so what a table gives is checked against the object.
std::uint64_t DlgLoad_TextKey(std::string_view text, bool exact);

// The callbacks' common argument checks: false (with a 'P' trace naming the callback) when
// the context is null or no operation runs.
bool DlgLoad_Ready(const pload *ctx, const char *callback, bool needs_doc = true);
// A 'P' trace of a refused argument.
void DlgLoad_Refuse(const char *callback, const char *what);
// The live object of a handle, or null with a trace.
DlgObject *DlgLoad_Object(hndl handle, const char *callback);
void DlgLoad_ResetText();
// Marks text kept earlier on that source line as standing before what the line sets now.
void DlgLoad_MarkTextBefore(int line, std::uint32_t head = 0);
void DlgLoad_Trace(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
std::string DlgLoad_Format(const char *format, std::va_list args);
// The context's Error callback, for the editor's own messages.
void DlgLoad_Error(pload *ctx, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Callbacks by file (DlgLoadFile.cpp, DlgLoadObjects.cpp, DlgLoadProps.cpp).
int DlgLoad_OpenFile(pload *ctx, const char *name);
void DlgLoad_CloseFile(pload *ctx);
void *DlgLoad_BeginObject(pload *ctx, const create_info *info);
int DlgLoad_EndObject(pload *ctx, const char *path);
void *DlgLoad_FindObject(pload *ctx, const char *path, const hndl *parent);
const void *DlgLoad_GetClassData(pload *ctx, hndl obj);
void DlgLoad_SetClassData(pload *ctx, hndl obj, const void *classrec);
int DlgLoad_SetProperty(pload *ctx, const attr_info *info);
int DlgLoad_GetPropertyDef(pload *ctx, hndl obj, const char *name, prop_def *def);
