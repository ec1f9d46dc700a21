/*
 * Gives each dialog document its link to the browse tree, made by the factory set here, or an
 * object whose calls do nothing while no factory is set.
 */
#include "dialog/ui/DlgDocBrowse.h"

namespace {

class NoBrowse final : public DlgDocBrowse {
public:
    void ShowDialogs(DlgRoot &) override {}
    void DropDialogs() override {}
    void AddObject(DlgObject &) override {}
    void RemoveObject(DlgObject &) override {}
    void ReAddAndSelect(DlgObject &) override {}
    void RedrawObject(DlgObject &) override {}
};

DlgDocBrowse::Factory &TheFactory()
{
    static DlgDocBrowse::Factory factory;
    return factory;
}

}  // namespace

void DlgDocBrowse::SetFactory(Factory factory)
{
    TheFactory() = std::move(factory);
}

std::unique_ptr<DlgDocBrowse> DlgDocBrowse::Make(CDlgEditDoc &doc)
{
    // An unset std::function tests false, and calling it would throw.
    if (TheFactory())
        return TheFactory()(doc);
    return std::make_unique<NoBrowse>();
}
