// The copies the IDE keeps of unsaved documents when the desktop session ends, and which of
// them to offer back. A list in the private state directory names each copy and the document
// it belongs to (empty for an untitled one); a copy is offered when it still exists and is
// newer than its document's file.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

struct SessionCopy {
    std::string copy;      // the copy's file
    std::string document;  // the document's file; empty: an untitled document
};

class SessionCopies {
public:
    // The list in the IDE's private state directory.
    static SessionCopies Private();
    explicit SessionCopies(std::string list_path) : m_listPath(std::move(list_path)) {}

    // Adds the copies just kept; false when the list could not be written.
    bool Add(const std::vector<SessionCopy> &kept) const;
    // The copy of the document to offer: it exists and was written after the file.
    std::optional<SessionCopy> Find(const std::string &document) const;
    // The copies of untitled documents that still exist.
    std::vector<SessionCopy> Untitled() const;
    // Drops the copy from the list, and with remove_file the copy itself.
    void Forget(const std::string &copy, bool remove_file) const;

private:
    std::vector<SessionCopy> Read() const;
    bool Write(const std::vector<SessionCopy> &copies) const;

    std::string m_listPath;
};

// The copy's bytes; false with errno set when it cannot be read.
bool SessionCopy_Read(const std::string &copy, std::string &bytes);
// The time the copy was written, as the question names it ("2026-12-17 18:04:05").
std::string SessionCopy_TimeText(const std::string &copy);
// The lines of a copy's text (lines ended by CR LF or LF), without the empty lines at its end.
std::vector<std::string> SessionCopy_Lines(const std::string &bytes);
