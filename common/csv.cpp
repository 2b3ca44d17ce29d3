#include "common/csv.h"

#include "common/sjis_text.h"

namespace {

// A comma, a double quote or a line end never occurs as the second byte of a
// CP932 character, so a plain byte walk is safe on Shift-JIS text.
bool NeedsQuotes(std::string_view field)
{
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

std::string Quoted(std::string_view field)
{
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

struct CsvParse {
    std::vector<std::string> fields;
    bool open = false;  // the text ended inside a quoted field
};

// A double quote opens a quoted field only at the start of a field; elsewhere it is
// taken as it stands, so hand-written files with a stray quote still read.
CsvParse ParseCsv(std::string_view text)
{
    CsvParse parse;
    std::string field;
    bool atFieldStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (parse.open) {
            if (c != '"')
                field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else
                parse.open = false;
            continue;
        }
        if (c == ',') {
            parse.fields.push_back(std::move(field));
            field.clear();
            atFieldStart = true;
            continue;
        }
        if (c == '"' && atFieldStart)
            parse.open = true;
        else
            field += c;
        atFieldStart = false;
    }
    parse.fields.push_back(std::move(field));
    return parse;
}

}  // namespace

std::vector<std::string> SplitString(std::string_view text, std::string_view delimiter)
{
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    if (delimiter.empty())
        return {std::string(text)};
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        if (i >= start && text.substr(i, delimiter.size()) == delimiter) {
            fields.emplace_back(text.substr(start, i - start));
            start = i + delimiter.size();
        }
        i += SjisCharLength(text, i);
    }
    fields.emplace_back(text.substr(start));
    return fields;
}

std::string JoinCsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += NeedsQuotes(fields[i]) ? Quoted(fields[i]) : fields[i];
    }
    return line;
}

std::vector<std::string> SplitCsvLine(std::string_view line)
{
    if (line.empty())
        return {};
    return ParseCsv(line).fields;
}

void TrimCsvFields(std::string& text)
{
    std::string trimmed;
    bool first = true;
    for (const std::string& field : SplitString(text, ",")) {
        if (field.empty())
            continue;
        if (!first)
            trimmed += ',';
        trimmed += TrimAsciiSpace(field);
        first = false;
    }
    text = std::move(trimmed);
}

bool CsvRecordOpen(std::string_view text)
{
    return ParseCsv(text).open;
}
