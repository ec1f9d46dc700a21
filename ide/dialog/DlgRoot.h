// All dialogs of one dialog file with their constants, fonts and kept source lines, and
// the undo and redo lists of the document that owns them.
#pragma once

#include <cstdint>

#include "dialog/DlgConst.h"
#include "dialog/DlgFont.h"
#include "dialog/DlgTextLine.h"
#include "dialog/DlgUndo.h"

class DlgAnchor;
class DlgDocument;
class DlgObject;

class DlgRoot {
public:
    enum : std::uint32_t {
        F_READONLY = 0x01,
        F_UNDOING = 0x02,      // an undo or redo is running
        F_HISTORY_CUT = 0x04,  // the oldest actions were dropped
        F_CASE = 0x08,         // object names compared with regard to case
        F_ALL_DIALOGS = 0x10,  // the palette offers the objects of every dialog
        F_CAPS20 = 0x20,       // recorded from the plug-in; read nowhere
        F_ATTACH = 0x40,       // the format knows attachments
        F_PALETTE = 0x80,      // the palette has been built
    };

    // Undo keeps this many actions.
    static constexpr int kMaxActions = 100;

    DlgRoot(FontMetrics &metrics, DlgEvaluator evaluator);
    ~DlgRoot();
    DlgRoot(const DlgRoot &) = delete;
    DlgRoot &operator=(const DlgRoot &) = delete;

    void SetDocument(DlgDocument *document) { doc = document; }
    void SetRaster(int x, int y);
    DlgAnchor *FindAnchor(std::uint32_t id) const;
    DlgObject *FindObject(const char *path) const;
    void Purge();
    int CountReal() const;
    // The first dialog the user edits, or null when the file holds none.
    DlgAnchor *FirstUserDialog() const;
    int CountSaveSteps() const;
    bool Test(std::uint32_t bits) const { return (flags & bits) != 0; }

    // Anchors link themselves in.
    void LinkAnchor(DlgAnchor *anchor, DlgAnchor *after);
    void UnlinkAnchor(DlgAnchor *anchor);

    // Undo and redo (DlgUndo.cpp).
    bool PrepareAction();
    bool BeginAction();
    void EndAction();
    bool CanRecord() const;
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    bool DocModified() const;
    void MarkModified();

    DlgAnchor *head = nullptr;
    DlgAnchor *tail = nullptr;
    DlgDocument *doc = nullptr;
    int raster_x = 1;
    int raster_y = 1;
    DlgConstTable consts;
    DlgTextLines text_lines;
    DlgFontList fonts;
    DlgUndoAnchor undo_list;
    DlgUndoAnchor redo_list;
    int action_count = 0;
    std::uint32_t load_word = 0;
    std::uint32_t flags = 0;

private:
    void ApplyCap();
    void MarkRedoAfterUndo();
    void MarkUndoAfterRedo();
    bool Replaying() const { return Test(F_READONLY | F_UNDOING); }
};
