/*
 * Connects editor documents to the browse tree in both directions. Calls coming from the document
 * side look up the pane's browser and the document's link, then pass the link to the browser as
 * the document's identity. The browser asks back through the same link for title, image,
 * activation and closing. The links sit in one process-wide map, filled by Xref_AddDoc and emptied
 * by Xref_RemoveDoc; outside that span the operations on a document quietly return their empty
 * result.
 */
#include "app/ui/Xref.h"

#include <algorithm>
#include <map>
#include <memory>

#include <wx/defs.h>  // before the frame header, which tests the toolkit's settings

#include <wx/aui/tabmdi.h>

#include "app/ui/CXrefWnd.h"
#include "app/ui/DlgBrowseLink.h"
#include "dialog/DlgAnchor.h"
#include "dialog/DlgObject.h"
#include "dialog/ui/DlgEditDoc.h"
#include "editor/ui/CProgDoc.h"

namespace {

// XrefImage hands these numbers to the tree as plain ints, so renumbering them changes which image
// is asked for.
enum DocImage { ImageTextDoc = 0, ImageProgDoc = 1, ImageDialogDoc = 6 };

// What the tree asks of an editor document, answered by the document's window side.
class EditorDocLink : public XrefDocument {
public:
    explicit EditorDocLink(CEditorDoc *doc) : m_doc(doc) {}

    std::string XrefTitle() const override { return m_doc->GetTitle().utf8_string(); }
    bool XrefModified() const override { return m_doc->IsModified(); }
    int XrefImage() const override
    {
        // Tested first, so a dialog document gets its own image whatever mode its settings hold.
        if (dynamic_cast<CDlgEditDoc *>(m_doc))
            return ImageDialogDoc;
        return m_doc->GetDocConfig().file.IsProgramMode() ? ImageProgDoc : ImageTextDoc;
    }
    void XrefActivate() override
    {
        // Every frame is activated in view order, so with frames A and B the last call goes to B.
        for (wxWindow *frame : Frames()) {
            auto *child = dynamic_cast<wxAuiMDIChildFrame *>(frame);
            if (!child)
                continue;
            if (child->IsIconized())
                child->Restore();
            child->Activate();
        }
    }
    void XrefGoToLine(std::uint16_t prog_line) override
    {
        if (auto *prog = dynamic_cast<CProgDoc *>(m_doc))
            prog->GoToProgLine(prog_line, 0, false, true);
    }
    void XrefClose() override
    {
        // Closing waits for the event loop because it can take the document, and with it this
        // link, away while the tree is still inside the call. The lambda therefore captures the
        // frame alone and nothing of this object.
        for (wxWindow *frame : Frames())
            frame->CallAfter([frame] { frame->Close(); });
    }
    XrefDlgViews *XrefDialogViews() override
    {
        // A failed cast of the document, a null browse link and a link of another type all end as
        // null, which means there are no dialog views.
        auto *dialog_doc = dynamic_cast<CDlgEditDoc *>(m_doc);
        return dialog_doc ? dynamic_cast<DlgBrowseLink *>(dialog_doc->BrowseLink()) : nullptr;
    }

private:
    // The frames of the document's views, each once, in view order.
    std::vector<wxWindow *> Frames() const
    {
        std::vector<wxWindow *> frames;
        // Views may share a frame: views in frames A, B, A give A, B. Views without a frame are
        // skipped, so callers need no null check.
        for (wxView *view : m_doc->GetViewsVector())
            if (wxWindow *frame = view->GetFrame();
                frame && std::find(frames.begin(), frames.end(), frame) == frames.end())
                frames.push_back(frame);
        return frames;
    }

    // Not owned; Xref_RemoveDoc has to drop the link before the document is destroyed.
    CEditorDoc *m_doc;
};

// The map owns the links through pointers, so the address given to the browser stays the same
// while other documents come and go, until the entry is erased.
std::map<CEditorDoc *, std::unique_ptr<EditorDocLink>> &Links()
{
    static std::map<CEditorDoc *, std::unique_ptr<EditorDocLink>> links;
    return links;
}

// The document's link; null for a document the tree does not show.
EditorDocLink *LinkOf(CEditorDoc *doc)
{
    // Uses find rather than the index operator, which would leave an empty entry for each unknown
    // document.
    const auto found = Links().find(doc);
    return found == Links().end() ? nullptr : found->second.get();
}

XrefBrowser *Browser()
{
    CXrefWnd *pane = CXrefWnd::Get();
    return pane ? &pane->Tree()->Browser() : nullptr;
}

// The operation on the document's node when the pane exists and the document has a link.
template <typename Result, typename Operation>
Result OnNode(CEditorDoc *doc, Result none, Operation operation)
{
    // Both are looked up afresh on each call, so a pane created or destroyed in between is
    // noticed.
    XrefBrowser *browser = Browser();
    EditorDocLink *link = LinkOf(doc);
    return browser && link ? operation(*browser, link) : none;
}

// For operations without a result: the 0 only satisfies OnNode, which needs a value to return. The
// operation runs before Apply returns, so callers may capture by reference.
template <typename Operation>
void Apply(CEditorDoc *doc, Operation operation)
{
    OnNode(doc, 0, [&](XrefBrowser &browser, XrefDocument *link) {
        operation(browser, link);
        return 0;
    });
}

bool ShownInTree(CEditorDoc *doc)
{
    return dynamic_cast<CProgDoc *>(doc) || dynamic_cast<CDlgEditDoc *>(doc);
}

}  // namespace

void Xref_AddDoc(CEditorDoc *doc)
{
    XrefBrowser *browser = Browser();
    // Without a pane no link is made either, so a document added too early stays unknown until it
    // is added again.
    if (!browser || !ShownInTree(doc))
        return;
    // Adding a document twice keeps its first link; the browser then receives the same pointer
    // again, never a second identity for one document.
    std::unique_ptr<EditorDocLink> &link = Links()[doc];
    if (!link)
        link = std::make_unique<EditorDocLink>(doc);
    browser->AddDoc(link.get());
}

void Xref_RemoveDoc(CEditorDoc *doc)
{
    // The node goes first, while the link it refers to still exists. The erase below runs even
    // without a pane, so no link outlives its document.
    if (XrefBrowser *browser = Browser(); browser && LinkOf(doc))
        browser->RemoveDoc(LinkOf(doc));
    Links().erase(doc);
}

XrefDoc *Xref_SelectDoc(CEditorDoc *doc)
{
    // The cast fixes the result type as XrefDoc pointer; a bare nullptr would make the template
    // deduce nullptr_t. The other pointer lookups do the same.
    return OnNode(doc, static_cast<XrefDoc *>(nullptr),
                  [](XrefBrowser &browser, XrefDocument *link) { return browser.SelectDoc(link); });
}

void Xref_ExpandDoc(CEditorDoc *doc)
{
    Apply(doc, [](XrefBrowser &browser, XrefDocument *link) { browser.ExpandDoc(link); });
}

void Xref_RedrawDoc(CEditorDoc *doc)
{
    Apply(doc, [](XrefBrowser &browser, XrefDocument *link) { browser.RedrawDoc(link); });
}

XrefHandle Xref_AddSegment(CEditorDoc *doc, const std::string &name, int segment,
                           std::uint16_t first_line)
{
    return OnNode(doc, XrefHandle{}, [&](XrefBrowser &browser, XrefDocument *link) {
        return browser.AddSegment(link, name, segment, first_line);
    });
}

void Xref_ClearSegments(CEditorDoc *doc)
{
    Apply(doc, [](XrefBrowser &browser, XrefDocument *link) { browser.ClearSegments(link); });
}

void Xref_ShowSegments(CEditorDoc *doc, const std::vector<ProgSegment> &segments)
{
    Apply(doc,
          [&](XrefBrowser &browser, XrefDocument *link) { browser.ShowSegments(link, segments); });
}

XrefSegment *Xref_FindSegment(CEditorDoc *doc, int segment)
{
    return OnNode(doc, static_cast<XrefSegment *>(nullptr),
                  [&](XrefBrowser &browser, XrefDocument *link) {
                      return browser.FindSegment(link, segment);
                  });
}

XrefSegment *Xref_FindSegmentByLine(CEditorDoc *doc, unsigned line)
{
    return OnNode(doc, static_cast<XrefSegment *>(nullptr),
                  [&](XrefBrowser &browser, XrefDocument *link) {
                      return browser.FindSegmentByLine(link, line);
                  });
}

XrefSegment *Xref_SelectSegment(CEditorDoc *doc, int segment)
{
    return OnNode(doc, static_cast<XrefSegment *>(nullptr),
                  [&](XrefBrowser &browser, XrefDocument *link) {
                      return browser.SelectSegment(link, segment);
                  });
}

int Xref_GetSelectedIndex(CEditorDoc *doc)
{
    // The fallback is -1 because 0 could be taken for a real index.
    return OnNode(doc, -1, [](XrefBrowser &browser, XrefDocument *link) {
        return browser.GetSelectedIndex(link);
    });
}

void Xref_AddDlgObject(CEditorDoc *doc, DlgObject &obj)
{
    Apply(doc, [&](XrefBrowser &browser, XrefDocument *link) { browser.AddDlgObject(link, obj); });
}

void Xref_ShowDlgObject(CEditorDoc *doc, DlgObject &obj)
{
    Apply(doc, [&](XrefBrowser &browser, XrefDocument *link) { browser.ShowDlgObject(link, obj); });
}

void Xref_RedrawDlgObject(CEditorDoc *doc, DlgObject &obj)
{
    Apply(doc,
          [&](XrefBrowser &browser, XrefDocument *link) { browser.RedrawDlgObject(link, obj); });
}

void Xref_RemoveDlgObject(CEditorDoc *doc, DlgObject &obj)
{
    Apply(doc,
          [&](XrefBrowser &browser, XrefDocument *link) { browser.RemoveDlgObject(link, obj); });
}

DlgAnchor *Xref_GetFirstAnchor(CEditorDoc *doc)
{
    return OnNode(
        doc, static_cast<DlgAnchor *>(nullptr),
        [](XrefBrowser &browser, XrefDocument *link) { return browser.GetFirstAnchor(link); });
}

void Xref_SelectAnchor(CEditorDoc *doc, DlgAnchor &anchor)
{
    // The anchor is selected through its root object, whose node stands for the dialog; without a
    // root object nothing happens.
    if (anchor.root_obj)
        Apply(doc, [&](XrefBrowser &browser, XrefDocument *link) {
            browser.SelectDlgObject(link, *anchor.root_obj);
        });
}

void Xref_SelectDlgObject(DlgObject &obj)
{
    if (!obj.anchor)
        return;
    for (const auto &[doc, link] : Links()) {
        // A closing document has let go of its link before its dialogs go.
        auto *dialog_doc = dynamic_cast<CDlgEditDoc *>(doc);
        // Roots are compared by address, so the object must belong to this very dialog, not to an
        // equal one. The browse link is tested before the dialog's logic is touched.
        if (dialog_doc && dialog_doc->BrowseLink() && &dialog_doc->Logic().Root() == &obj.Root()) {
            Apply(doc, [&](XrefBrowser &browser, XrefDocument *found) {
                browser.SelectDlgObject(found, obj);
            });
            // An object has one root, so the search ends at the first match.
            return;
        }
    }
}
