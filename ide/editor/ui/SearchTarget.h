// A window that the Find dialog searches: of the windows that can be searched, the one that
// had the focus last (a program, the Output window, the Variables window).
#pragma once

class SearchTarget {
public:
    SearchTarget(const SearchTarget &) = delete;
    SearchTarget &operator=(const SearchTarget &) = delete;

    // The window that had the focus last; null when it is gone.
    static SearchTarget *Last() { return s_last; }
    // Searches for the Edit tool bar's find box's text.
    virtual void Find(bool forward, bool ignore_case, bool whole_word) = 0;

protected:
    SearchTarget() = default;
    ~SearchTarget()
    {
        if (s_last == this)
            s_last = nullptr;
    }
    void BecomeLast() { s_last = this; }

private:
    static inline SearchTarget *s_last = nullptr;
};
