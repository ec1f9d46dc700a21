// The parts of the IDE's settings object. Each is a small value class: its constructor sets the
// defaults, copying is plain assignment, Differs tells whether two objects differ in what the
// user can change, and the stored parts load from and save to the profile. Load keeps the current
// value of everything that is absent or malformed; Save does nothing unless the part is
// persistent (only the master object's parts are).
#pragma once

#include "shell/CfgRegistry.h"
#include "shell/DockLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The private directory of the IDE's own files: $XDG_STATE_HOME/kestrel (default
// ~/.local/state/kestrel); empty when no home directory is known.
std::string Cfg_PrivateStateDir();

// Where auto-save copies go unless the user picks a place: a private directory below
// $XDG_STATE_HOME (default ~/.local/state); empty when no home directory is known.
std::string Cfg_DefaultAutoSaveDir();

class CfgGeneral {
public:
    enum : uint32_t { AutoSave = 1 };

    uint32_t flags = AutoSave;
    bool persist = false;
    int newFileMode = CfgFileMode_BinaryPROGv6;
    int codepage = CfgCodepage_Roman8;
    std::string autoSaveLocation = Cfg_DefaultAutoSaveDir();
    int autoSaveTimeout = 5;

    void Load();
    void Save() const;
    bool Differs(const CfgGeneral &other) const;
    bool IsProgramMode() const;
    // The auto-save copy of a document: the location, the document's name (or "NewFile"), '.'
    // and the id in upper-case hexadecimal with ".AutoSave". Empty when auto-save has no
    // location. A chosen location that does not exist falls back to $TMPDIR.
    std::string GetAutoSaveFileName(const std::string &document_path, unsigned long id) const;
};

class CfgFile {
public:
    enum : uint32_t { AutoSave = 1, ReadOnly = 2, Locked = 4, Changed = 8 };

    uint32_t flags = 0;
    std::string fileNameText;  // shown only
    std::string sizeText;
    std::string statusText;
    int mode = CfgFileMode_BinaryPROG;
    int codepage = CfgCodepage_Roman8;
    std::string password;  // MD5 digest of the program password in lower-case hex; empty: none

    bool Differs(const CfgFile &other) const;
    void InitFromGeneral(const CfgGeneral &general);
    bool IsProgramMode() const;
    // Converts document text for display and back; dst and src may be the same buffer. Nothing
    // is converted for an ISO 8859-1 document (result false); otherwise the result is true.
    bool ToDisplayCharset(char *dst, const char *src, size_t length) const;
    bool FromDisplayCharset(char *dst, const char *src, size_t length) const;
};

class CfgEditItem {
public:
    enum : uint32_t { Overwrite = 1, LineWrap = 2, AutoIndent = 4, UseEnhancements = 8 };

    CfgEditItem() = default;
    CfgEditItem(const char *registry_name, uint32_t flags, int tab_size, int indent_size);

    const char *registryName = "";
    uint32_t flags = 0;
    int insertCursorShape = CfgCursorShape_Caret;
    int overwriteCursorShape = CfgCursorShape_Block;
    int tabSize = 8;
    int indentSize = 0;  // one-based column of the first tab stop; 0 or 1: column 0

    void Load();
    void Save() const;
    bool Differs(const CfgEditItem &other) const;
    // Tab stops lie at f, f + TabSize, f + 2 TabSize ..., f being the first stop's column.
    unsigned PrevTabStop(unsigned column) const;
    unsigned NextTabStop(unsigned column) const;
    // count blanks, from column to the next stop; the text stays valid until the next call of
    // either function.
    const char *GetTabSpaces(unsigned column, unsigned &count) const;
    static const char *GetSpaces(unsigned count);

private:
    unsigned FirstStop() const;
};

class CfgEdit {
public:
    CfgEditItem items[2] = {
        {"ProgramFiles", CfgEditItem::AutoIndent | CfgEditItem::UseEnhancements, 3, 10},
        {"TextFiles", CfgEditItem::AutoIndent, 8, 0},
    };
    bool persist = false;

    void Load();
    void Save() const;
    bool Differs(const CfgEdit &other) const;
    CfgEditItem *GetItem(int index);
    // The program-file settings for program modes, else the text-file settings.
    CfgEditItem &GetItemFor(const CfgFile &file);
};

class CfgProgram {
public:
    enum : uint32_t {
        SyntaxCheck = 1,
        SyntaxColor = 2,
        SpaceDepend = 4,
        AutoIndent = 8,
        ReIndent = 16,
        ShowLineNumber = 32,
    };

    uint32_t flags = SyntaxCheck | SyntaxColor | AutoIndent | ReIndent | ShowLineNumber;
    bool persist = false;
    uint16_t startLine = 1;
    uint16_t lineIncrement = 1;

    void Load();
    void Save() const;
    bool Differs(const CfgProgram &other) const;
};

// The debug part keeps which entry of the profile's session list is current; the sessions
// themselves live in the profile.
class CfgDebug {
public:
    uint32_t flags = 0;
    bool persist = false;
    int currentSession = -1;

    void Load();
    void Save() const;
    bool Differs(const CfgDebug &other) const;
};

struct CfgColorEntry {
    const char *suffix;  // value names are "Fg" and "Bg" followed by it
    CfgColorRef foreground;
    CfgColorRef background;
    const char *displayName;
    const char *sampleText;
};

// The colour table; the editor's colour states (Color_TEXT ...) index its rows.
class CfgColors {
public:
    static constexpr int kRowCount = 14;

    CfgColors();

    uint32_t flags = 0;
    bool persist = false;
    CfgColorEntry rows[kRowCount];

    void Load();
    void Save() const;
    bool Differs(const CfgColors &other) const;
};

// Text drawn half-bright: the foreground moves halfway to white; a foreground that was light
// already (every channel 130 or more) darkens the background to half instead.
void Cfg_HalfBright(CfgColorRef &foreground, CfgColorRef &background);

// The help settings are the product's, shared by every user of the installation.
class CfgHelp {
public:
    uint32_t flags = 0;
    bool persist = false;
    std::string helpURL;  // the result of the last BuildURL
    std::string configFile;
    std::string documentationURL;

    void Load();
    void Save() const;
    bool Differs(const CfgHelp &other) const;
    const std::string &BuildURL(const std::string &document_name);
};

class CfgPageSetup {
public:
    enum : uint32_t { BoldFont = 1, LineNumbers = 2 };

    uint32_t flags = 0;
    bool persist = false;
    std::string pageHeader = "&F";
    std::string pageFooter = "&L&D &T&RPage &P of &A";
    int leftMargin = 0;  // hundredths of a centimetre
    int rightMargin = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int fontSize = 100;  // tenths of a point

    void Load();
    void Save() const;
    bool Differs(const CfgPageSetup &other) const;
};

// A window's remembered place. The window classes capture it when a window is destroyed and
// apply it when it is created again.
struct CfgWindowPos {
    CfgPlacement placement;
    bool valid = false;

    // Remembers a window's placement; a maximised window restores to maximised.
    void Capture(const CfgPlacement &current, bool maximized);
    // The placement to give the window, or false when none is remembered. Hidden unless show;
    // a remembered hidden window is shown when show is true.
    bool Apply(bool show, CfgPlacement &out) const;
};

enum CfgWindowSlot : int {
    CfgWindow_MainFrame,
    CfgWindow_FindDialog,
    CfgWindow_ReplaceDialog,
    CfgWindow_LinedrawDialog,
    CfgWindow_OutputWindow,
    CfgWindow_WatchWindow,
    CfgWindow_VariableWindow,
    CfgWindow_CallstackWindow,
    CfgWindow_ExploreWindow,
    CfgWindow_DialogPropertyWindow,
    CfgWindow_DialogPaletteWindow,
    CfgWindow_COUNT
};

class CfgWindowPositions {
public:
    uint32_t flags = 0;
    bool persist = false;
    CfgWindowPos slots[CfgWindow_COUNT];
    // Where the docked tool windows were last: dock side, size, or floating place.
    DockLayout docked;

    void Load();
    // Writes the valid slots only.
    void Save() const;
};

// The value of an entry of the IDE's environment list, matched by exact name; null when the
// list has no such entry. The text stays valid until the next call.
const char *Cfg_GetEnvironmentValue(const std::string &name);
