// The browse tree as a dialog document sees it: the model's node calls, and the document's
// dialogs shown after an open and dropped before they go. The application makes one for each
// document; until it does, a document's calls go nowhere.
#pragma once

#include <functional>
#include <memory>

#include "dialog/DlgHost.h"

class CDlgEditDoc;
class DlgRoot;

class DlgDocBrowse : public DlgBrowseTree {
public:
    using Factory = std::function<std::unique_ptr<DlgDocBrowse>(CDlgEditDoc &)>;
    static void SetFactory(Factory factory);
    static std::unique_ptr<DlgDocBrowse> Make(CDlgEditDoc &doc);

    // After an open: the document's node with a node per dialog (its real objects' come
    // when it is opened), the first dialog selected.
    virtual void ShowDialogs(DlgRoot &root) = 0;
    // Before the dialogs go: the document's node keeps no node of them.
    virtual void DropDialogs() = 0;
};
