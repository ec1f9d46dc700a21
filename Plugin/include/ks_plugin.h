/* Interface shared by the dialog editor and the dialog format plug-ins: C records with
 * named members in the natural LP64 layout. Host and modules are built from this one
 * header, so the static assertions at the end pin every size and offset both sides rely on. */
#ifndef KS_PLUGIN_H
#define KS_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLUGIN_VERSION 8

/* ---- Object handle: the host's object, opaque to the plug-in ---- */

typedef struct hndl {
    void *data;
} hndl;

/* ---- Typed value of a property or a constant ---- */

enum {
    VAL_NONE = 0,
    VAL_STRING = 1,
    VAL_INT = 2,
};

typedef struct prop_val {
    int32_t type; /* VAL_NONE, VAL_STRING or VAL_INT */
    union {
        char *str;   /* VAL_STRING: NUL-terminated, owned by the holder */
        int32_t num; /* VAL_INT */
    } value;
} prop_val;

/* ---- Property definition ---- */

enum {
    PKIND_ATTR = 0,   /* an attribute the plug-in interprets */
    PKIND_NATIVE = 1, /* a native property the editor interprets by its native number */
};

enum {
    PTYPE_ANY = 0,
    PTYPE_PATH = 1,
    PTYPE_IDENT = 2,
    PTYPE_STRING = 3,
    PTYPE_INT = 4,
};

/* Definition flags. 0x04 has one bit and two readers: the plug-in accepts a value without
 * type for such a definition, and the host lets such an entry answer a definition lookup. */
enum {
    PDEF_PLUS = 0x01,       /* '+' given before the id */
    PDEF_ARRAY = 0x02,      /* array property: count and index apply */
    PDEF_LOOKUP = 0x04,     /* untyped value accepted; answers a definition lookup */
    PDEF_CLASSCOORD = 0x08, /* copied from the class default's coordinates (replaces 0x04) */
    PDEF_ALIAS = 0x10,      /* alias entry: the definition is found under a second key */
    PDEF_ASSIGN = 0x20,     /* the IDM writer puts " := " before the value */
    PDEF_IDE_ONLY = 0x40,   /* '*' before the kind: an attribute only the editor uses */
    PDEF_CONST_LINK = 0x80, /* '*' before the id: values are linked to group constants */
};

/* Native numbers of kind PKIND_NATIVE definitions. */
enum {
    NATIVE_POSUNITS = 1,
    NATIVE_SIZEUNITS = 2,
    NATIVE_RASTERFONT = 3,
    NATIVE_RASTERX = 4,
    NATIVE_RASTERY = 5,
    NATIVE_XLEFT = 6,
    NATIVE_YTOP = 7,
    NATIVE_XRIGHT = 8,
    NATIVE_YBOTTOM = 9,
    NATIVE_WIDTH = 10,
    NATIVE_HEIGHT = 11,
    NATIVE_HATTACH = 12,
    NATIVE_VATTACH = 13,
    NATIVE_NAME = 14,
    NATIVE_TEXT = 15,
    NATIVE_FONT = 16,
    NATIVE_VISIBLE = 17,
    NATIVE_TEMPLATE = 18,
};

typedef struct prop_def {
    const char *name;     /* in the plug-in's parse buffer: copy at once */
    const char *category; /* likewise */
    int32_t kind;         /* PKIND_* */
    int32_t type;         /* PTYPE_* */
    int32_t flags;        /* PDEF_* */
    int32_t id;           /* constant group of the values */
    int32_t native;       /* native number, 0 when not native */
    const char *section;  /* modifier section name or NULL; likewise copied */
    int32_t count;        /* array count */
    int32_t index;        /* array index, -1 for a plain property */
    const char *defval;   /* default text or NULL */
} prop_def;

/* ---- Class record: the public head of the plug-in's record of a dialog class ---- */

enum {
    CLASS_F_AMPERSAND = 0x01, /* '&' in the text marks a mnemonic and takes no room */
};

typedef struct class_rec {
    const char *name;
    int32_t flags;         /* CLASS_F_* */
    int32_t w_char_offset; /* added to the text length for a natural width */
    int32_t w_edge_offset; /* edge widths added to a natural width */
} class_rec;

/* ---- Reference font ---- */

enum {
    FONT_BOLD = 0x01,
    FONT_ITALIC = 0x02,
};

typedef struct font_info {
    int32_t id;         /* out: the font's id */
    char *spec;         /* in: "[size.]face" or NULL; out: the key, owned by the font */
    int32_t size;       /* in/out: point size, -1 none */
    int32_t style;      /* FONT_* */
    const char *sample; /* text whose average width is the cell width, or NULL */
    const char *wexpr;  /* cell width expression over w and h, or NULL */
    const char *hexpr;  /* cell height expression, or NULL */
    void *font;         /* in: a font to adopt; out: the font used */
    int32_t cellw;      /* out: cell width in pixels */
    int32_t cellh;      /* out: cell height in pixels */
} font_info;

/* ---- GUI modifiers of one object; a NULL member is left unchanged ---- */

enum {
    GUI_F_GREYBOX = 0x01,
    GUI_F_VCENTER = 0x02,
    GUI_F_CHECK = 0x04,
    GUI_F_INDETERMINATE = 0x08,
};

typedef struct gui_info {
    const char *wndclass;
    const uint32_t *setws;
    const uint32_t *clrws;
    const uint32_t *setws_ex;
    const uint32_t *clrws_ex;
    intptr_t font;            /* font id, 0 = unchanged */
    const uint32_t *setflags; /* GUI_F_* */
    const uint32_t *clrflags; /* GUI_F_* */
} gui_info;

/* ---- Load context: the editor's callbacks for one file load or one property change ---- */

typedef struct pload pload;
typedef struct psave psave;

/* Creation flags of create_info. */
enum {
    CREATE_CONTAINER = 0x01,
    CREATE_MAYBEROOT = 0x02,
    CREATE_MUSTBEROOT = 0x04,
    CREATE_SECROOT = 0x08,
    CREATE_TEMPORARY = 0x10,
    CREATE_TEMPLATE = 0x20,
    CREATE_TEMPLATE_ONLY = 0x40, /* template that is not a real object */
    CREATE_CLASSDEFAULT = 0x80,
};

typedef struct create_info {
    const char *name;     /* last path component */
    const char *path;     /* full dotted path, never NULL */
    hndl parent;          /* NULL data: root of a new dialog */
    hndl class_default;   /* object to copy with its values, or NULL data */
    hndl tmpl;            /* template to copy with its children, or NULL data */
    const void *classrec; /* the plug-in's class record (class_rec head) */
    intptr_t flags;       /* CREATE_* */
    gui_info gui;         /* the clear members are ignored */
} create_info;

typedef struct attr_info {
    hndl obj;
    const char *path;
    const prop_def *def;
    const prop_val *value;
    const int32_t *chdl;       /* constant handle of the value, NULL for none */
    const int32_t *pos_units;  /* non-zero: position in raster units */
    const int32_t *size_units; /* non-zero: size in raster units */
    intptr_t font;             /* reference font id itself, 0 = none */
    const int32_t *raster_x;
    const int32_t *raster_y;
    const int32_t *xleft;
    const int32_t *ytop;
    const int32_t *xright;
    const int32_t *ybottom;
    const int32_t *width;
    const int32_t *height;
    const int32_t *hattach;
    const int32_t *vattach;
    const char *name;
    const char *text;
    const int32_t *visible;
    hndl tmpl;
} attr_info;

/* Capability bits a plug-in sets in pload before its first OpenFile. */
enum {
    CAP_CASE_NAMES = 0x01,
    CAP_REDEFINE_CONST = 0x02,
    CAP_FIRST_CONST_WINS = 0x04,
    CAP_ALL_DIALOGS = 0x08,
    CAP_RECORDED = 0x10,
    CAP_ATTACHMENTS = 0x20,
};

#define PLOAD_NAME_SIZE 1024

struct pload {
    char file_name[PLOAD_NAME_SIZE];
    char *data;
    int32_t length;
    int32_t line;
    int32_t nesting;
    int32_t depth;
    int32_t capabilities; /* CAP_* */
    int32_t load_word;    /* lowest array index of the format */
    void *priv;           /* the plug-in's reader state */
    int (*OpenFile)(pload *ctx, const char *name);
    void (*CloseFile)(pload *ctx);
    void (*Error)(pload *ctx, const char *format, ...) __attribute__((format(printf, 2, 3)));
    int (*SetReferenceFont)(pload *ctx, int32_t font, const int32_t *raster_x,
                            const int32_t *raster_y);
    int (*AddTextLine)(pload *ctx, const char *text, int count_only);
    void *(*BeginObject)(pload *ctx, const create_info *info);
    int (*EndObject)(pload *ctx, const char *path);
    void *(*FindObject)(pload *ctx, const char *path, const hndl *parent);
    void (*Purge)(pload *ctx);
    const void *(*GetClassData)(pload *ctx, hndl obj);
    void (*SetClassData)(pload *ctx, hndl obj, const void *classrec);
    int (*SetProperty)(pload *ctx, const attr_info *info);
    int (*GetPropertyDef)(pload *ctx, hndl obj, const char *name, prop_def *def);
    int (*DefineSymbol)(pload *ctx, int32_t group, const char *name, const prop_val *value,
                        int32_t chdl, int flag);
    int32_t (*FindSymbol)(pload *ctx, int32_t group, const char *name, prop_val *value);
    int (*CreateFont)(pload *ctx, font_info *font, int temporary);
};

/* ---- Save context: the editor's line writer for one save ---- */

struct psave {
    int32_t level; /* nesting of the object being written */
    int (*WriteLine)(psave *ctx, const char *text);
    void (*Error)(psave *ctx, const char *format, ...) __attribute__((format(printf, 2, 3)));
};

/* ---- File type of a plug-in ---- */

typedef struct PluginFileType {
    const char *name;
    const char *ext; /* with its leading point */
    intptr_t extlen; /* characters of ext compared against the end of a file name */
    int (*Load)(pload *ctx, const char *file);
    /* Save operations; a type without BeginObj is import-only. */
    int (*BeginObj)(psave *ctx, const char *path, const char *name, const char *class_name,
                    const char *tmpl_path, const char *header);
    int (*EndObj)(psave *ctx, const char *path, const char *closing);
    int (*PutAttr)(psave *ctx, const char *prop_name, const prop_def *def, const prop_val *value,
                   const char *value_text, const char *header);
    int (*PutText)(psave *ctx, const char *text);
} PluginFileType;

/* ---- Plug-in descriptor: 32 pointer-sized words, owned by the module ---- */

typedef struct PluginDesc PluginDesc;

struct PluginDesc {
    /* words 0-11: set by the module */
    intptr_t version; /* PLUGIN_VERSION */
    intptr_t order;   /* the host lists plug-ins by ascending order */
    const char *category;
    const char *ident; /* module base name, also the profile key */
    const char *description;
    const char *revision;
    const char *date;
    const char *modpath;
    const char *filter;
    const char *type_name; /* "typename": the kind of file shown in File New */
    const PluginFileType *filetypes;
    intptr_t nfiletypes;
    /* words 12-19: the plug-in operations, written by GetPlugin */
    int (*ValidatePath)(char *text, int32_t length);
    int (*ValidateIdent)(char *text, int32_t length);
    int (*SetAttr)(pload *ctx, hndl obj, const char *path, const prop_def *def,
                   const prop_val *value, int32_t index);
    const char *(*GetDefaultValue)(hndl obj, const prop_def *def);
    int (*GetMaxRootSize)(int32_t *width, int32_t *height);
    void (*GetDefaultSize)(const char *class_name, int32_t *width, int32_t *height);
    int (*FirstPropDef)(const char *class_name, prop_def *def);
    int (*NextPropDef)(const char *class_name, int state, prop_def *def);
    /* words 20-31: the host callbacks, written by the host before InitPlugin */
    void (*Error)(const char *format, ...) __attribute__((format(printf, 1, 2)));
    void (*Trace)(int level, const char *format, ...) __attribute__((format(printf, 2, 3)));
    prop_val *(*FindProp)(hndl obj, const prop_def *def);
    prop_val *(*FindClassProp)(hndl obj, const prop_def *def);
    const char *(*GetPropValue)(hndl obj, const prop_def *def);
    int (*SetGuiInfo)(hndl obj, const gui_info *info);
    int (*ConvertCharset)(int from, int to, char *buffer, int32_t length);
    int (*FileExists)(const char *file_name);
    char *(*GetProfileString)(const PluginDesc *plugin, const char *section, const char *item,
                              const char *def, char *buffer, int32_t size);
    int (*GetProfileInt)(const PluginDesc *plugin, const char *section, const char *item, int def);
    int (*WriteProfileString)(const PluginDesc *plugin, const char *section, const char *item,
                              const char *value);
    int (*WriteProfileInt)(const PluginDesc *plugin, const char *section, const char *item,
                           int value);
};

/* The module's exports, each with C linkage and undecorated. */
typedef PluginDesc *(*GetPluginFn)(void);
typedef int (*InitPluginFn)(void);
typedef void (*SetupPluginFn)(void);

#ifdef __cplusplus
} /* extern "C" */
#define KS_PLUGIN_STATIC_ASSERT static_assert
#else
#define KS_PLUGIN_STATIC_ASSERT _Static_assert
#endif

KS_PLUGIN_STATIC_ASSERT(sizeof(hndl) == sizeof(void *), "hndl is one pointer");
KS_PLUGIN_STATIC_ASSERT(sizeof(prop_val) == 16 && offsetof(prop_val, value) == 8, "prop_val");
KS_PLUGIN_STATIC_ASSERT(sizeof(prop_def) == 64 && offsetof(prop_def, kind) == 16 &&
                            offsetof(prop_def, section) == 40 && offsetof(prop_def, defval) == 56,
                        "prop_def");
KS_PLUGIN_STATIC_ASSERT(sizeof(class_rec) == 24 && offsetof(class_rec, w_edge_offset) == 16,
                        "class_rec");
KS_PLUGIN_STATIC_ASSERT(sizeof(font_info) == 64 && offsetof(font_info, font) == 48 &&
                            offsetof(font_info, cellh) == 60,
                        "font_info");
KS_PLUGIN_STATIC_ASSERT(sizeof(gui_info) == 8 * sizeof(void *) &&
                            offsetof(gui_info, font) == 5 * sizeof(void *),
                        "gui_info is eight words");

KS_PLUGIN_STATIC_ASSERT(sizeof(create_info) == 120 && offsetof(create_info, flags) == 48 &&
                            offsetof(create_info, gui) == 56,
                        "create_info");
KS_PLUGIN_STATIC_ASSERT(sizeof(attr_info) == 176 && offsetof(attr_info, font) == 56 &&
                            offsetof(attr_info, name) == 144 && offsetof(attr_info, tmpl) == 168,
                        "attr_info");
KS_PLUGIN_STATIC_ASSERT(offsetof(pload, data) == 1024 && offsetof(pload, priv) == 1056 &&
                            offsetof(pload, OpenFile) == 1064 && sizeof(pload) == 1192,
                        "pload");
KS_PLUGIN_STATIC_ASSERT(sizeof(psave) == 24, "psave");
KS_PLUGIN_STATIC_ASSERT(sizeof(PluginFileType) == 8 * sizeof(void *),
                        "PluginFileType is eight words");
KS_PLUGIN_STATIC_ASSERT(offsetof(PluginDesc, nfiletypes) == 11 * sizeof(void *) &&
                            offsetof(PluginDesc, ValidatePath) == 12 * sizeof(void *) &&
                            offsetof(PluginDesc, Error) == 20 * sizeof(void *) &&
                            offsetof(PluginDesc, WriteProfileInt) == 31 * sizeof(void *) &&
                            sizeof(PluginDesc) == 32 * sizeof(void *),
                        "PluginDesc is 32 words in order");

#endif /* KS_PLUGIN_H */
