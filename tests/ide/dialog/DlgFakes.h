// Fakes of everything the dialog model reaches through its interfaces: font metrics with
// fixed numbers, a small expression evaluator, a plug-in with a table of definitions,
// views that record their repaints, and a document that owns them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog/DlgAnchor.h"
#include "dialog/DlgFont.h"
#include "dialog/DlgHost.h"
#include "dialog/DlgObject.h"
#include "dialog/DlgPropRows.h"
#include "dialog/DlgRoot.h"

namespace dlgfake {

// A font's average character width is its size in points (8 for stock fonts and fonts
// without a size), its height twice that; a sample measures its length times the width.
class StubMetrics final : public FontMetrics {
public:
    struct Font {
        std::string face;
        int tenths;
        bool bold;
        bool italic;
    };
    void *StockFont(DlgStockFont which) override;
    void *CreatePointFont(const std::string &face, int tenths, bool bold, bool italic) override;
    void ReleaseFont(void *font) override;
    FontTextMetrics Measure(void *font, const char *sample) override;

    int created = 0;
    int released = 0;
    bool fail_create = false;

private:
    std::map<DlgStockFont, Font> m_stock;
};

// Operand [op operand] with + - * /; operands are integers or names for the resolver.
const char *StubEvaluate(const char *text, double *result, DlgNameResolver resolver, void *user);

// Class records the tests use.
extern const class_rec kButtonClass;  // f_ampersand, 2 characters and 3 edges extra
extern const class_rec kDialogClass;
extern const class_rec kPlainClass;

class FakePlugin final : public DlgPluginOps {
public:
    FakePlugin();
    int FirstPropDef(const char *class_name, prop_def *def) override;
    int NextPropDef(const char *class_name, int state, prop_def *def) override;
    const char *GetDefaultValue(hndl obj, const prop_def *def) override;
    void GetDefaultSize(const char *class_name, int *width, int *height) override;
    int ValidatePath(char *text, int length) override;
    int ValidateIdent(char *text, int length) override;
    int SetAttr(DlgObject &obj, const char *path, const prop_def *def, const prop_val *val,
                std::int32_t chdl) override;

    const prop_def &Def(const char *name) const;
    void Remove(const char *name);

    std::vector<prop_def> defs;
    std::map<std::string, std::string> defaults;  // GetDefaultValue answers by name
    std::vector<std::string> set_attr_calls;      // "path.name"
    bool refuse_set_attr = false;

private:
    std::string m_default_text;
};

class FakeView final : public DlgView {
public:
    FakeView(DlgRoot &root, DlgAnchor &anchor, DlgPoint origin)
        : anchor(&anchor), origin(origin), m_root(root)
    {
    }
    const DlgPoint *Origin() const override { return &origin; }
    void InvalidateCanvas(const DlgRect &canvas) override { invalidated.push_back(canvas); }
    void OnDialogUpdate(const DlgViewUpdate &hint) override;
    void RepaintTracker(DlgObject &) override { ++tracker_repaints; }
    bool SetCoord(DlgObject &obj, int index, std::int32_t value) override;
    void SetObjectRect(DlgObject &obj, int x, int y, int w, int h) override;
    void ToggleVisible(DlgObject &obj) override;

    DlgAnchor *anchor;
    DlgPoint origin;
    std::vector<DlgRect> invalidated;  // canvas rectangles repainted at once
    std::vector<DlgRect> updated;      // rectangles from other views, in this canvas
    std::vector<int> hint_codes;
    int tracker_repaints = 0;

private:
    DlgRoot &m_root;
};

class FakeBrowseTree final : public DlgBrowseTree {
public:
    void AddObject(DlgObject &) override { ++added; }
    void RemoveObject(DlgObject &) override { ++removed; }
    void ReAddAndSelect(DlgObject &) override { ++readded; }
    void RedrawObject(DlgObject &) override { ++redrawn; }
    int added = 0;
    int removed = 0;
    int readded = 0;
    int redrawn = 0;
};

class FakePropWindow final : public DlgPropWindow {
public:
    void Forget(DlgObject &) override { ++forgotten; }
    void Show(DlgObject &) override { ++shown; }
    void RefreshProp(DlgObject &, const prop_def &) override { ++refreshed; }
    void RefreshNative(DlgObject &, std::int32_t) override { ++refreshed; }
    int forgotten = 0;
    int shown = 0;
    int refreshed = 0;
};

class FakeDocument final : public DlgDocument {
public:
    explicit FakeDocument(DlgRoot &root) : m_root(root) { root.SetDocument(this); }
    ~FakeDocument() override { m_root.SetDocument(nullptr); }

    bool IsModified() const override { return modified; }
    void SetModifiedFlag(bool on) override;
    void SuppressModified(bool on) override { suppressed = on; }
    bool IsLoading() const override { return loading; }
    bool IsCreatingObject() const override { return creating; }
    void SetCreatingObject(bool on) override { creating = on; }
    DlgView *ShowAnchor(DlgAnchor &anchor, bool create) override;
    DlgView *OtherView(DlgAnchor &anchor, DlgView *except) override;
    void CloseViews(DlgAnchor &anchor) override;
    void UpdateOtherViews(DlgView &sender, const DlgViewUpdate &hint) override;
    DlgBrowseTree *BrowseTree() override { return &tree; }
    DlgPropWindow *PropWindow() override { return &window; }
    DlgPluginOps &Plugin() override { return plugin; }

    // A view of the dialog; the first one becomes the acting view.
    FakeView &AddView(DlgAnchor &anchor, DlgPoint origin);

    bool modified = false;
    bool suppressed = false;
    bool loading = false;
    bool creating = false;
    FakePlugin plugin;
    FakeBrowseTree tree;
    FakePropWindow window;
    std::vector<std::unique_ptr<FakeView>> views;

private:
    DlgRoot &m_root;
};

// The property list's reports, kept.
class RecordingSink final : public DlgPropSink {
public:
    void Error(const std::string &text) override { errors.push_back(text); }
    void Info(const std::string &text) override { infos.push_back(text); }
    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

// A root with stub metrics and a fake document, attachments known, as a fixture base.
struct Model {
    Model();
    // The views go before the dialogs that name them.
    ~Model();
    StubMetrics metrics;
    DlgRoot root{metrics, StubEvaluate};
    FakeDocument doc{root};

    // A new dialog with a container root object of the dialog class.
    DlgAnchor &NewDialog(const char *name, DlgRect rect);
    DlgObject &NewChild(DlgObject &parent, const char *name, DlgRect rect, bool container = false);
    // Values stored as a load stores them, without the property engine.
    void SetInt(DlgObject &obj, const char *prop, std::int32_t value);
    void SetString(DlgObject &obj, const char *prop, const char *value);
};

}  // namespace dlgfake
