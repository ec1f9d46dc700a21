/*
 * Splits in one pass over the characters, holding the current word, whether one has begun, and the
 * open quote character if there is one.
 */
#include "driver_args.h"

#include <cctype>

std::vector<std::string> split_driver_args(const char *spec)
{
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the length of word, so that an empty pair of quotes still yields an empty
    // word.
    bool in_word = false;
    char quote = '\0';
    for (const char *next = spec; *next != '\0'; ++next) {
        const char c = *next;
        if (quote == '\0' && std::isspace(static_cast<unsigned char>(c))) {
            if (in_word)
                words.push_back(word);
            word.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '\\' && next[1] != '\0')
            word += *++next;
        else if (c == quote)
            quote = '\0';
        else if (quote == '\0' && (c == '"' || c == '\''))
            quote = c;
        else
            word += c;
    }
    if (in_word)
        words.push_back(word);
    return words;
}
