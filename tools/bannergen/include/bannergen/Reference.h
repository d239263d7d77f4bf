#pragma once
// Bible references ("1 Samuel 17:49") found in question texts, and what they tell about a
// question's theme.
#include <optional>
#include <string>
#include <string_view>

namespace bannergen {

enum class Testament { Old, New };

struct Reference {
  std::string book;  // canonical name, e.g. "1 Samuel", "Psalms"
  int chapter = 0;
  int verse = 0;
};

// The last "Book chapter:verse" reference in text (book names in full, with the common
// variants "Psalm", "Song of Songs", "Revelations"), or nothing when there is none.
std::optional<Reference> FindReference(std::string_view text);

// Testament of a canonical book name; nullopt for a name that is not a book of the Bible.
std::optional<Testament> BookTestament(std::string_view book);

}  // namespace bannergen
