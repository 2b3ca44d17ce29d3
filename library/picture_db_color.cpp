// Colour histograms of the records and the similarity keys computed from them.
#include "library/picture_db.h"

#include "image/lorix_image.h"

#include <QByteArrayView>

// Turns stored JPEG payloads into colour histograms and ranks records by their distance to a
// reference histogram. Both update methods work in two passes: ComputeHistogram first fills in the
// records' histograms, then SetDistanceKey derives the similarity keys from them. The passes must
// keep that order, since a key set before its histogram exists would be kNoHistogramKey.
bool PictureDb::ComputeHistogram(int index, ColorHistogram* target)
{
    if (!InRange(index))
        return false;
    const DbIndexEntry& entry = m_records[size_t(index)].entry;
    // Compaction gives a record without a carrier offset -1 and length 0; either one ends the work
    // before a read.
    if (!HasJpegPayload(entry.kind) || entry.carrierOffset < 0 || entry.payloadLength == 0)
        return false;
    std::vector<uint8_t> payload;
    if (!ReadPayload(index, payload))
        return false;
    LorixImage image;
    if (!image.Decode(QByteArrayView(reinterpret_cast<const char*>(payload.data()), qsizetype(payload.size())),
                      kFormatJpg))
        return false;
    // Distances assume thumbnail-sized histograms (16 384 pixels a group).
    constexpr int kSide = LorixImage::kThumbnailSide;
    if ((image.Width() != kSide || image.Height() != kSide) && !image.Resample(kSide, kSide))
        return false;
    ColorHistogram histogram = ComputeImageHistogram(image);
    // A caller's target leaves the record untouched, so only the null case counts as a change.
    if (!target)
        NoteChange();
    (target ? *target : m_records[size_t(index)].histogram) = histogram;
    return true;
}

void PictureDb::SetDistanceKey(PictureRecord& record, const ColorHistogram& reference, int mode)
{
    // An unknown mode keeps the old key, even where a histogram is absent.
    if (mode != kDistanceHueWeighted && mode != kDistanceToneWeighted)
        return;
    // Against a reference that was never computed no distance means anything.
    if (record.histogram.IsAbsent() || reference.IsAbsent())
        record.similarityKey = kNoHistogramKey;
    else if (mode == kDistanceHueWeighted)
        record.similarityKey = HistogramDistance(reference, record.histogram);
    else
        record.similarityKey = HistogramDistance2(reference, record.histogram);
}

void PictureDb::UpdateColorDistances(const ColorHistogram* reference, const HistogramProgressCallback& callback,
                                     int mode, bool recomputeAll)
{
    for (int i = 0; i < Count(); ++i) {
        if (!recomputeAll && !m_records[size_t(i)].histogram.IsAbsent())
            continue;
        // Failure is tolerated: the record keeps the histogram it had, and an absent one gets
        // kNoHistogramKey below.
        ComputeHistogram(i, nullptr);
        // Skipped records report nothing: if record 100 already has its histogram, progress may go
        // from 0 to 200.
        if (callback && i % 100 == 0)
            callback(ProgressInfo{i, Count()});
    }
    if (reference) {
        for (PictureRecord& record : m_records)
            SetDistanceKey(record, *reference, mode);
    }
    SetDirty();
}

void PictureDb::UpdateColorDistancesOf(const ColorHistogram& reference, const HistogramProgressCallback& callback,
                                       int mode, const std::vector<int>& indices)
{
    int total = int(indices.size());
    for (int position = 0; position < total; ++position) {
        int index = indices[size_t(position)];
        if (!InRange(index) || !m_records[size_t(index)].histogram.IsAbsent())
            continue;
        ComputeHistogram(index, nullptr);
        if (callback && position % 100 == 0)
            callback(ProgressInfo{position, total});
    }
    // Listed records that already had a histogram get a new key too; unlisted ones keep theirs,
    // perhaps from another reference.
    for (int index : indices) {
        if (InRange(index))
            SetDistanceKey(m_records[size_t(index)], reference, mode);
    }
    SetDirty();
}
