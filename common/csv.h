#pragma once
// Delimited text and CSV lines of CP932 text.
#include <string>
#include <string_view>
#include <vector>

// Splits the text at every occurrence of the delimiter (found at character
// boundaries). Empty fields are kept; an empty text gives no fields.
std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter);

// Joins fields into one CSV line: a field holding a comma, a double quote, a carriage
// return or a line feed is enclosed in double quotes, its double quotes doubled.
std::string JoinCsvLine(const std::vector<std::string>& fields);

// Splits a CSV line as JoinCsvLine writes it: "" inside quotes is one double quote,
// commas and line ends inside quotes belong to the field. An empty line gives no fields.
std::vector<std::string> SplitCsvLine(std::string_view line);

// Tidies a plain comma list such as "a, b,,c " into "a,b,c": empty fields go, and
// each other field loses the blanks at its ends (one of blanks only is kept, empty).
void TrimCsvFields(std::string& text);

// True while the text ends inside a quoted field, so that a reader reading line by
// line knows the record goes on with the next line (a field held a line end).
bool CsvRecordOpen(std::string_view text);
