// Texts between the IDE and a runtime server. Inside the IDE, names, paths and messages are
// UTF-8; on the wire they are in the character set the connection declared at start-up (or
// QX Roman-8 on a debug transaction once its session has started). Every such text passes
// through here, so that a name with a letter outside ASCII arrives as the same name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class SrvCharset { Latin1, Roman8 };

// The set a declared name stands for ("ISO8859/1"); none for a name this side does not know.
std::optional<SrvCharset> SrvCharset_Named(std::string_view declared);
const char *SrvCharset_Name(SrvCharset set);

// A UTF-8 text in the wire set. False when the text is no valid UTF-8 or holds a character
// the set has no code for; why then says which, for a message.
bool SrvCharset_Encode(SrvCharset set, std::string_view text, std::string &wire, std::string &why);
// Wire bytes as UTF-8. Every byte stands for a character, so this cannot fail.
std::string SrvCharset_Decode(SrvCharset set, std::string_view wire);
// A text that may not be valid UTF-8 made fit to show: bytes that are not part of a valid
// sequence are taken as ISO 8859-1 letters.
std::string SrvCharset_Printable(std::string_view text);
