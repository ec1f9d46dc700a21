// What the configuration does to the editor's objects: GUI modifier sections run through
// the host's SetGuiInfo, defaults applied when an object ends, and the [Constants] and
// class default objects made at the start of a load.
#pragma once

#include "cfg.h"

// Where a plug-in's messages and host calls go: the host's callbacks, and the load
// context when one is active (its Error callback then takes the messages).
struct CfgHost {
    const CfgTable &table;
    const PluginDesc &host;
    pload *ctx;

    void Report(const std::string &text) const;
    // The class of an object as the editor keeps it, when it is one of this table's.
    const CfgClass *FindClassOf(hndl obj) const;
    // The same for the readers of a load, which ask about one object many times in a row:
    // the last answer is kept until Cfg_ForgetClass.
    const CfgClass *ClassOf(hndl obj) const;
};

// Drops the class ClassOf keeps: at the end of an object and the start and end of a load,
// after which the object may be freed and its handle reused.
void Cfg_ForgetClass(const CfgTable &table);

// Runs the modifier section of a definition for the value being set (null when it is no
// integer: then the property's own name cannot be used); 0, or -1 after the message.
int Cfg_ApplyGuiModifiers(const CfgHost &where, hndl obj, const char *path, const prop_def &def,
                          const int32_t *value);

// After the reader has ended the object of that path: runs the modifiers of every
// definition of its class that has no value on the object, with the default value.
int Cfg_ApplyDefaults(const CfgHost &where, const char *path);

// Creates one class default object "~" + class name (the reader's creator).
using CfgDefaultCreator = int (*)(pload *ctx, const CfgClass &cls, const char *path, void *user);

// Defines the [Constants] and makes each class's default object; 0, or -1 after the message.
int Cfg_DefineConstantsAndDefaults(const CfgHost &where, CfgDefaultCreator create, void *user);
