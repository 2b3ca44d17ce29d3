#pragma once
// An item's caption and keywords carried in its own JPEG file, in the file's comment
// segment (marker 0xFF 0xFE), so that they survive outside the library. The text is
// one line of blank-separated words: the caption (or "_UNTITLED_"), then each keyword.
// Paths are in stored form. Only a path holding ".jpg" (any case) qualifies.
#include "library/picture_db.h"

#include <string>

// A comment segment's length field counts itself: at most 65 535 - 2 bytes of text.
inline constexpr size_t kMaxJpegCommentBytes = 65533;

bool QualifiesForJpegComment(const std::string& path);

// True, with the text (cut at a zero byte, blanks trimmed at both ends), when the file
// has a comment segment before its image data. A segment whose length field is below 2
// or runs past the end of the file ends the walk with false.
bool ReadJpegComment(const std::string& path, std::string& text);
// Adds a comment segment right after the first segment that follows the start-of-image
// marker. Every rewrite goes to a temporary file beside the picture that replaces it
// only once written whole, so a failure leaves the picture as it was.
bool InsertJpegComment(const std::string& path, const std::string& text);
// Replaces the first comment segment; false, with the file unchanged, when the file
// has none before its image data.
bool ReplaceJpegComment(const std::string& path, const std::string& text);
// Writes only a text that differs from the comment there: replaces it, or inserts one
// where there is none.
bool SetJpegCommentIfDifferent(const std::string& path, const std::string& text);

// The comment text of a caption and keywords.
std::string JpegCommentText(std::string_view caption, const KeywordList& keywords);

// Items of kind 1 only. An item without keywords is left alone, whatever its caption.
// A text with a letter CP932 cannot hold is written in UTF-8, other text in CP932.
bool SyncJpegComment(PictureDb& db, int index);
// Takes caption and keywords from the item's comment; a comment of one word sets the
// caption and keeps the keywords. Without a comment nothing changes. The comment may
// be CP932 or UTF-8 (OutsideTextToCp932).
bool TitleKeywordsFromComment(PictureDb& db, int index);
