// The rows of the property list for one dialog object: the "class" row, the properties
// without category, then one group per category, with array properties as groups of their
// elements. Every value shown and every change goes through the property engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialog/DlgProp.h"

class DlgDocument;
class DlgObject;
class DlgPropContainer;

// Where the property list reports refusals and successes.
class DlgPropSink {
public:
    virtual ~DlgPropSink() = default;
    virtual void Error(const std::string &text) = 0;  // with a warning beep
    virtual void Info(const std::string &text) = 0;
};

class DlgPropItem {
public:
    // def: null for rows that only carry a title. index: an array element's index, else -1.
    DlgPropItem(const prop_def *def, std::int32_t index);
    virtual ~DlgPropItem() = default;
    DlgPropItem(const DlgPropItem &) = delete;
    DlgPropItem &operator=(const DlgPropItem &) = delete;

    virtual bool IsContainer() const { return false; }
    // Whether the row has a value to edit or restore (coordinates only when given).
    virtual bool IsSet(const DlgObject &obj) const;
    virtual std::string Title() const;
    // The display text; inherited tells whether it came from a template or a default.
    virtual std::string ValueText(DlgObject &obj, bool &inherited) const;
    // The text an editor starts with: the value without its source.
    std::string EditText(DlgObject &obj) const;
    // Sets the typed text, or the constant of the handle when it is not -1.
    virtual bool SetValueText(DlgDocument &doc, DlgObject &obj, const std::string &text,
                              std::int32_t chdl, DlgPropSink &sink);
    virtual void RestoreDefault(DlgDocument &doc, DlgObject &obj);

    const DlgPropDef *Def() const { return m_def.get(); }
    // The definition the engine sees: an element's is its array's, with the element's index.
    prop_def EngineDef() const;
    std::int32_t Index() const { return m_index; }
    int Depth() const;

    DlgPropContainer *parent = nullptr;
    bool editing = false;

protected:
    std::unique_ptr<DlgPropDef> m_def;
    std::int32_t m_index;
};

class DlgPropContainer final : public DlgPropItem {
public:
    DlgPropContainer(const prop_def *def, std::string title);

    bool IsContainer() const override { return true; }
    bool IsSet(const DlgObject &) const override { return false; }
    std::string Title() const override { return m_title; }
    std::string ValueText(DlgObject &obj, bool &inherited) const override;
    bool SetValueText(DlgDocument &doc, DlgObject &obj, const std::string &text, std::int32_t chdl,
                      DlgPropSink &sink) override;

    DlgPropItem &Append(std::unique_ptr<DlgPropItem> child);
    DlgPropItem &Insert(std::size_t at, std::unique_ptr<DlgPropItem> child);
    const std::vector<std::unique_ptr<DlgPropItem>> &Children() const { return m_children; }
    bool IsOpenArray() const;
    bool HasElement(std::int32_t index) const;
    // Inserts an element in index order.
    DlgPropItem &AddElement(std::int32_t index);

    std::string value;  // the source of an array's values
    bool inherited = false;
    bool expanded = false;
    bool category = false;

private:
    std::string m_title;
    std::vector<std::unique_ptr<DlgPropItem>> m_children;
};

class DlgPropRows {
public:
    // expanded: the titles of the groups the user opened; it outlives the rows.
    explicit DlgPropRows(std::vector<std::string> &expanded) : m_expanded(expanded) {}

    // The rows of the object; groups whose titles were opened before come back expanded.
    void Build(DlgDocument &doc, DlgObject &obj);
    void Clear();
    const std::vector<std::unique_ptr<DlgPropItem>> &Top() const { return m_top->Children(); }
    DlgObject *Object() const { return m_obj; }
    DlgDocument *Document() const { return m_doc; }
    std::int32_t Lowest() const { return m_lowest; }

    // The index the array member dialog proposes, and the check of the answer (an error
    // message, or empty).
    std::int32_t ProposeIndex(const DlgPropContainer &array) const;
    std::string CheckIndex(const DlgPropContainer &array, std::int32_t index) const;

    void SetExpanded(DlgPropContainer &group, bool expanded);
    // The first row (depth first) whose definition is the native, or of the name and index.
    DlgPropItem *FindNative(std::int32_t native) const;
    DlgPropItem *FindDef(const prop_def &def) const;

private:
    static std::unique_ptr<DlgPropContainer> NewTop();
    void AddDefinition(const prop_def &def, const char *source);
    DlgPropContainer &Category(const prop_def &def);
    void PlaceTop(std::unique_ptr<DlgPropItem> item);
    void AddArray(DlgPropContainer *category, const prop_def &def, const char *source);
    void AddStoredElements(DlgPropContainer &array);
    void AddOwnDefinitions(const DlgObject &owner, const char *source);
    void RestoreExpansion(DlgPropContainer &group);

    std::vector<std::string> &m_expanded;
    std::unique_ptr<DlgPropContainer> m_top = NewTop();
    DlgDocument *m_doc = nullptr;
    DlgObject *m_obj = nullptr;
    std::int32_t m_lowest = 1;
};
