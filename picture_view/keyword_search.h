#pragma once
// The keyword search: the upper-case terms a search text gives and the filter that
// decides which library items the search view lists. Terms match as substrings, in
// any order; every term must occur, in the keywords or all of them in one text.
#include "library/picture_record.h"

#include <string>
#include <string_view>
#include <vector>

class KeywordPlacementSet;
class PictureDb;

// The one search text that lists the items without keywords.
inline constexpr char kNoKeywordsTerm[] = "__NOKEYWORDS__";

// The terms of a search text: upper-cased, each full-width blank taken as a blank,
// split at blanks, trimmed, empty pieces dropped. Only blanks give no terms.
std::vector<std::string> SplitSearchTerms(std::string_view text, std::string_view fullWidthBlank);

// True when every term occurs in at least one keyword (compared in upper case);
// an empty term never matches, and no terms match everything.
bool MatchSearchKeywords(const KeywordList& keywords, const std::vector<std::string>& upperTerms);

// True when no record can match the new terms without matching the earlier ones:
// each earlier term lies inside a new term, starting at one of its characters, so it
// occurs wherever that term does. A key typed on at the end of a search does this.
bool NarrowsSearch(const std::vector<std::string>& earlierTerms, const std::vector<std::string>& upperTerms);

// Whether the search view lists the record. A "__NOKEYWORDS__" search that no longer
// has that word as its only term forgets its flag, so the word is searched as text.
bool PassesSearchFilter(const PictureRecord& record, const std::vector<std::string>& upperTerms, bool& noKeywords);

// Sets each record's search mark to whether the search view lists it and returns
// the number marked; onlyMarked reads only the records marked before (a search
// that narrows the last one), leaving the others unmarked. A large library is cut
// into slices read side by side: a key typed into the search bar reads every text
// of every record, and a widening key (a Backspace) cannot narrow the reading down.
int MarkSearchMatches(PictureDb& db, const std::vector<std::string>& upperTerms, bool& noKeywords, bool onlyMarked);

// Marks the tags that name a keyword of a selected item, every other tag unmarked.
void MarkSelectionKeywords(KeywordPlacementSet& tags, const PictureDb& db, const std::vector<int>& selection);
