// A CSV file imported into the small library, and the CSV line helpers on its text.
#include "common/csv.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/small_library.h"
#include "library/csv_transfer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = fuzz::Environment::Get().Folder();
    static const fuzz::MemoryDbFiles pristine = [&] {
        fuzz::MemoryDbFiles built;
        if (!fuzz::BuildSmallLibrary(built, folder))
            std::abort();
        return built;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A line written by JoinCsvLine splits back into the same fields (one empty field
    // is written as the empty line, which holds none).
    const std::vector<std::string> fields = SplitCsvLine(text);
    const bool oneEmptyField = fields.size() == 1 && fields[0].empty();
    if (!fields.empty() && !oneEmptyField && SplitCsvLine(JoinCsvLine(fields)) != fields)
        std::abort();
    CsvRecordOpen(text);
    std::string trimmed(text);
    TrimCsvFields(trimmed);
    SplitString(text, ",");

    const std::string path = folder + "fuzz.csv";
    if (!fuzz::WriteBytes(path, data, size))
        return 0;
    fuzz::MemoryDbFiles files;
    for (const auto& [name, bytes] : pristine.files)
        files.files[name] = std::make_shared<std::vector<uint8_t>>(*bytes);
    PictureDb db(files);
    db.SetDbFolder(folder);
    if (!db.Connect())
        std::abort();
    const int count = db.Count();
    std::vector<int> selection = {0, 2};
    ImportCsv(db, path, selection, [](const std::string&) {});
    if (db.Count() != count)
        std::abort();
    for (int index : selection)
        if (index < 0 || index >= count)
            std::abort();
    return 0;
}
