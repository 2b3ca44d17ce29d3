/*
 * Turns stored JPEG thumbnails into Fourier magnitude images and re-ranks the head of the
 * similarity order by their distance to record 0. The colour sort runs first, since it decides
 * which record is the reference and which ones are compared. Scores are collected apart from the
 * library, then written as similarity keys for a second sort.
 */
#include "library/spectrum_search.h"

#include "image/lorix_image.h"
#include "platform/prompter.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// The sum of grey differences over a 128 x 128 spectrum, scaled into the range of
// the colour distances it replaces.
constexpr uint64_t kScoreDivisor = 341;

bool Fail(const char* message)
{
    Prompter().MessageBox(message, PromptButtons::kOk, PromptIcon::kNone);
    return false;
}

// Spectra are grey, so one channel carries the whole value.
uint32_t SpectrumDistance(const LorixImage& a, const LorixImage& b)
{
    // The loops follow a's size alone, so the caller must have checked that b has the same
    // dimensions.
    uint64_t sum = 0;
    for (int y = 0; y < a.Height(); ++y) {
        const uint8_t* rowA = a.RowBgr(y);
        const uint8_t* rowB = b.RowBgr(y);
        for (int x = 0; x < a.Width(); ++x)
            sum += uint64_t(std::abs(int(rowA[x * 3]) - int(rowB[x * 3])));
    }
    // Black against white at 128 x 128 sums to 16384 * 255 = 4177920, which scores 12251.
    return uint32_t(std::min<uint64_t>(sum / kScoreDivisor, std::numeric_limits<uint32_t>::max()));
}

std::string ProgressText(int done, int total, bool edge)
{
    char text[64];
    // total must not be zero; 15 of 60 gives 25.0%.
    std::snprintf(text, sizeof text, "FFT Processing(%3.1f%%)", done * 100.0 / total);
    return std::string(text) + (edge ? " Edge:On" : "");
}

uint32_t SaturatingAdd(uint32_t a, uint32_t b)
{
    // Compares b with the room left above a, because testing a + b itself would come after the
    // wrap.
    return b > std::numeric_limits<uint32_t>::max() - a ? std::numeric_limits<uint32_t>::max() : a + b;
}

}  // namespace

bool FftMagnitudeImage(PictureDb& db, int index, LorixImage& out, bool edge)
{
    PictureRecord record;
    if (!db.GetRecord(index, record) || !HasJpegPayload(record.entry.kind))
        return false;
    const int size = db.GetDataSize(index);
    if (size <= 0)
        return Fail("FFT error1");
    std::vector<uint8_t> payload(size_t(size), 0);
    if (!db.GetDataWO(index, payload.data(), size))
        return Fail("FFT error2");
    LorixImage image;
    if (!image.Decode(QByteArrayView(reinterpret_cast<const char*>(payload.data()), qsizetype(payload.size())),
                      kFormatJpg))
        return Fail("FFT error3");
    if (edge && !image.Edge(2))
        return Fail("FFT edgeerror");
    LorixImage magnitude;
    if (!image.FftMagnitude(magnitude))
        return Fail("FFT error4");
    // Reached only when every step succeeded, so a failure leaves the caller's image untouched.
    out = std::move(magnitude);
    return true;
}

bool RefineByFft(PictureDb& db, bool precise, bool edge, int drawnCount, const TransferStatus& status)
{
    if (db.Count() == 0)
        return false;
    const bool sorted = db.SortBySimilarity();
    if (!sorted || !precise)
        return sorted;
    status("Flushing Database...");
    db.FlushDb();
    status("FFT Processing...");
    // With 20 drawn and 45 in the library, the minimum raises 20 to 60 and the count cuts it to
    // 45.
    const int refined = std::min(std::max(drawnCount, kMinRefinedItems), db.Count());

    LorixImage reference;
    if (!FftMagnitudeImage(db, 0, reference, edge)) {
        Fail("FFT error10");
        // Still true: the colour sort above has already changed the order, and no key has been
        // touched.
        return true;
    }
    std::vector<uint32_t> scores(size_t(refined), 0);
    for (int j = 0; j < refined; ++j) {
        status(ProgressText(j, refined, edge));
        LorixImage spectrum;
        if (!FftMagnitudeImage(db, j, spectrum, edge))
            continue;
        if (spectrum.Width() == reference.Width() && spectrum.Height() == reference.Height())
            scores[size_t(j)] = SpectrumDistance(reference, spectrum);
        else
            Fail("FFTerror6");
    }
    status("FFT Processing finishing...");
    // Must be read before the loop below overwrites this record's colour key. If it is 500, a
    // later item with key 620 gets 1120.
    const uint32_t lastColourKey = db.Record(refined - 1).similarityKey;
    for (int j = 0; j < refined; ++j)
        db.SetSimilarityKey(j, scores[size_t(j)]);
    for (int j = refined; j < db.Count(); ++j)
        db.SetSimilarityKey(j, SaturatingAdd(db.Record(j).similarityKey, lastColourKey));
    db.SetDirty();
    db.SortBySimilarity();
    status("FFT Processing: Done");
    return true;
}
