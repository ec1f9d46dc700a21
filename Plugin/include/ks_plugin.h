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

#endif /* KS_PLUGIN_H */
