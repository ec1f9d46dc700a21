// A recording dialog document for the format tests: it plays the editor's load context and
// save walk over a small model of its own, so that a plug-in's reader and writer can be
// tested through the plug-in ABI alone. Load, Dump and Save are all a test uses; a host
// over the editor's real contexts offers the same three.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ks_plugin.h"
#include "shell/PluginID.h"

class DlpTestHost {
public:
    // Relative file names are taken from dir.
    DlpTestHost(const PluginFileType &type, std::string dir);
    ~DlpTestHost();
    DlpTestHost(const DlpTestHost &) = delete;
    DlpTestHost &operator=(const DlpTestHost &) = delete;

    // The file type's Load over the file; its result.
    int Load(const std::string &file);
    // A file the loads find under that name before the disk.
    void AddFile(const std::string &name, std::string bytes) { m_files[name] = std::move(bytes); }
    // The model: objects with their properties, symbols, fonts and kept lines, one a line.
    std::string Dump() const;
    // The text the file type's save operations write for the model (empty after a failure,
    // whose message is then among the errors).
    std::string Save();
    // The host's object callbacks (PluginID::SetDialogHost), answered from the current
    // document.
    static PluginDialogHost &ObjectCallbacks();
    // Every message, as "file, line N: text" (file without its directory).
    const std::vector<std::string> &Errors() const { return m_errors; }

    struct Prop {
        prop_def def;
        std::string name;
        std::string category;
        std::string section;
        int32_t kind;
        std::string text;
        int32_t number;
        int32_t chdl;
    };
    struct Object {
        std::string path;
        std::string name;
        std::string tmpl_path;
        const void *classrec;
        intptr_t flags;
        bool real;
        std::vector<Prop> props;
    };
    struct Symbol {
        int32_t group;
        std::string name;
        int32_t kind;
        std::string text;
        int32_t number;
        bool temporary;
        bool live;
    };
    enum class EventKind { Text, Begin, Attr, End };
    struct Event {
        EventKind kind;
        Object *obj;
        std::size_t prop;
        std::string text;  // Text: the line; others: the trailing text
        bool has_text;
        int blanks;
        int32_t line;
    };

    // The callbacks reach the host through this (one host at a time).
    static DlpTestHost *s_current;

    int OpenFile(pload *ctx, const char *name);
    void CloseFile(pload *ctx);
    void Error(pload *ctx, const std::string &text);
    int AddTextLine(pload *ctx, const char *text, int count_only);
    void *BeginObject(pload *ctx, const create_info *info);
    int EndObject(pload *ctx, const char *path);
    Object *Find(const std::string &path) const;
    void Purge();
    int SetProperty(pload *ctx, const attr_info *info);
    int GetPropertyDef(hndl obj, const char *name, prop_def *def) const;
    int DefineSymbol(int32_t group, const char *name, const prop_val *value, int flag);
    int32_t FindSymbol(int32_t group, const char *name, prop_val *value) const;
    int CreateFont(font_info *font, int temporary);
    int SetReferenceFont(int32_t font, const int32_t *raster_x, const int32_t *raster_y);
    void SaveError(const std::string &text) { m_errors.push_back(text); }

private:
    void AddEvent(pload *ctx, EventKind kind, Object *obj, std::size_t prop);
    std::string ValueText(const Prop &prop) const;
    int SaveEvent(psave &ctx, const Event &event);

    const PluginFileType &m_type;
    std::string m_dir;
    std::vector<std::unique_ptr<Object>> m_objects;
    std::unordered_map<std::string, Object *> m_paths;
    std::vector<Symbol> m_symbols;
    std::vector<std::string> m_fonts;
    std::string m_reference;
    std::vector<Event> m_events;
    std::vector<std::string> m_errors;
    int m_blanks = 0;
    std::map<std::string, std::string> m_files;
};
