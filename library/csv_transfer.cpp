#include "library/csv_transfer.h"

#include "app/csv.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kCsvHeader = "FULLPATH,CAPTION,KEYWORDS,STARS,OPENCOUNT,URL";
constexpr std::string_view kLineEnd = "\r\n";

std::string JoinKeywords(const std::vector<std::string>& keywords)
{
    std::string text;
    for (size_t i = 0; i < keywords.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += keywords[i];
    }
    return text;
}

std::string CsvLine(const PictureRecord& record)
{
    return JoinCsvLine({record.path, record.title, JoinKeywords(record.keywords), std::to_string(record.Stars()),
                        std::to_string(record.entry.openCount), record.url});
}

}  // namespace

bool ExportCsv(const PictureDb& db, const std::string& path)
{
    SafeFileWriter writer(NativePath(path));
    bool written = writer.Write(kCsvHeader) && writer.Write(kLineEnd);
    for (int i = 0; written && i < db.Count(); ++i) {
        const PictureRecord& record = db.Record(i);
        if (record.entry.kind == kKindFusen)
            continue;
        written = writer.Write(CsvLine(record)) && writer.Write(kLineEnd);
    }
    return written && writer.Commit();
}
