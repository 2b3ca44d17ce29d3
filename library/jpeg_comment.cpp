#include "library/jpeg_comment.h"

#include "common/csv.h"
#include "common/sjis_text.h"
#include "platform/codepage_text.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>

#include <cstdint>
#include <string_view>

namespace {

constexpr uint8_t kMarkerStart = 0xFF;
constexpr uint8_t kComment = 0xFE;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr char kUntitled[] = "_UNTITLED_";

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    QFile file(NativePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    bytes.assign(data.constData(), size_t(data.size()));
    return file.error() == QFileDevice::NoError;
}

uint8_t Byte(const std::string& bytes, size_t at)
{
    return uint8_t(bytes[at]);
}

size_t BigEndian16(const std::string& bytes, size_t at)
{
    return size_t(Byte(bytes, at)) << 8 | Byte(bytes, at + 1);
}

std::string CommentSegment(const std::string& text)
{
    const size_t length = text.size() + 2;
    std::string segment{char(kMarkerStart), char(kComment), char(length >> 8), char(length & 0xFF)};
    return segment + text;
}

// One step of the walk over the segments before the image data.
struct Segment {
    enum Kind { kBare, kWithLength, kComment, kImageData, kMalformed } kind = kMalformed;
    size_t start = 0;  // of the marker
    size_t end = 0;    // one past the segment
};

// Every length is checked against the file, so a length field below 2 or a segment
// cut off by the end of the file stops the walk instead of reading outside it.
Segment NextSegment(const std::string& bytes, size_t at)
{
    Segment segment;
    segment.start = at;
    if (at + 2 > bytes.size() || Byte(bytes, at) != kMarkerStart)
        return segment;
    const uint8_t marker = Byte(bytes, at + 1);
    if (marker >= 0xD0 && marker <= 0xD8) {
        segment.kind = Segment::kBare;
        segment.end = at + 2;
        return segment;
    }
    if (marker == kEndOfImage) {
        segment.kind = Segment::kImageData;
        return segment;
    }
    if (at + 4 > bytes.size())
        return segment;
    const size_t length = BigEndian16(bytes, at + 2);
    if (length < 2 || at + 2 + length > bytes.size())
        return segment;
    segment.end = at + 2 + length;
    segment.kind = marker == kComment ? Segment::kComment
                   : marker == kStartOfScan ? Segment::kImageData
                                            : Segment::kWithLength;
    return segment;
}

// The first comment segment before the image data; kind kMalformed or kImageData when none.
Segment FindComment(const std::string& bytes)
{
    size_t at = 0;
    for (;;) {
        const Segment segment = NextSegment(bytes, at);
        if (segment.kind == Segment::kBare || segment.kind == Segment::kWithLength)
            at = segment.end;
        else
            return segment;
    }
}

bool WriteJpeg(const std::string& path, const std::string& bytes)
{
    return WriteFileAtomically(NativePath(path), bytes);
}

std::string ItemFile(PictureDb& db, int index)
{
    std::string path;
    db.GetPath(index, path);
    return db.LibraryFolder() + path;
}

bool HoldsReference(std::string_view text)
{
    for (size_t at = 0; at < text.size(); at += SjisCharLength(text, at)) {
        if (CharacterReferenceLength(text, at) > 0)
            return true;
    }
    return false;
}

// Other programs show a comment's bytes as they stand, and a reference for a letter
// CP932 lacks would stand there as "&#252;": such a text goes out in UTF-8, which they
// read, and which the comment reader here takes back as written (with the byte-order
// mark where the text alone would read the likelier as CP932). Other text keeps the
// CP932 the program has always written.
std::string CommentBytes(const std::string& text)
{
    if (!HoldsReference(text))
        return text;
    const std::string utf8 = Cp932ToUtf8(text);
    if (OutsideTextToCp932(utf8) == text)
        return utf8;
    const std::string signedUtf8 = "\xEF\xBB\xBF" + utf8;
    return OutsideTextToCp932(signedUtf8) == text ? signedUtf8 : text;
}

bool IsPictureItem(PictureDb& db, int index)
{
    PictureRecord record;
    return db.GetRecord(index, record) && record.entry.kind == kKindPicture;
}

}  // namespace

bool QualifiesForJpegComment(const std::string& path)
{
    return SjisToLower(path).find(".jpg") != std::string::npos;
}

bool ReadJpegComment(const std::string& path, std::string& text)
{
    std::string bytes;
    if (!QualifiesForJpegComment(path) || !ReadFileBytes(path, bytes))
        return false;
    const Segment comment = FindComment(bytes);
    if (comment.kind != Segment::kComment)
        return false;
    std::string_view body(bytes.data() + comment.start + 4, comment.end - comment.start - 4);
    body = body.substr(0, body.find('\0'));
    text = std::string(TrimAsciiSpace(body));
    return true;
}

bool InsertJpegComment(const std::string& path, const std::string& text)
{
    std::string bytes;
    if (text.size() > kMaxJpegCommentBytes || !QualifiesForJpegComment(path) || !ReadFileBytes(path, bytes))
        return false;
    if (bytes.size() < 6 || Byte(bytes, 0) != kMarkerStart || Byte(bytes, 1) != 0xD8 ||
        Byte(bytes, 2) != kMarkerStart || (Byte(bytes, 3) & 0xE0) != 0xE0)
        return false;
    // Segments that run past the file or claim less than their own length field are
    // refused here, so the rewrite never carries a broken header along.
    const Segment first = NextSegment(bytes, 2);
    if ((first.kind != Segment::kWithLength && first.kind != Segment::kComment) ||
        FindComment(bytes).kind == Segment::kMalformed)
        return false;
    return WriteJpeg(path, bytes.substr(0, first.end) + CommentSegment(text) + bytes.substr(first.end));
}

bool ReplaceJpegComment(const std::string& path, const std::string& text)
{
    std::string bytes;
    if (text.size() > kMaxJpegCommentBytes || !QualifiesForJpegComment(path) || !ReadFileBytes(path, bytes))
        return false;
    const Segment comment = FindComment(bytes);
    if (comment.kind != Segment::kComment)
        return false;
    return WriteJpeg(path, bytes.substr(0, comment.start) + CommentSegment(text) + bytes.substr(comment.end));
}

bool SetJpegCommentIfDifferent(const std::string& path, const std::string& text)
{
    std::string current;
    if (ReadJpegComment(path, current))
        return current == text || ReplaceJpegComment(path, text);
    return InsertJpegComment(path, text);
}

std::string JpegCommentText(std::string_view caption, const KeywordList& keywords)
{
    std::string text(caption.empty() ? std::string_view(kUntitled) : caption);
    if (!keywords.empty())
        (text += ' ') += keywords.Text();
    return text;
}

bool SyncJpegComment(PictureDb& db, int index)
{
    PictureRecord record;
    if (!IsPictureItem(db, index) || !db.GetRecord(index, record) || record.keywords.empty())
        return false;
    return SetJpegCommentIfDifferent(ItemFile(db, index), CommentBytes(JpegCommentText(record.title, record.keywords)));
}

bool TitleKeywordsFromComment(PictureDb& db, int index)
{
    std::string text;
    if (!IsPictureItem(db, index) || !ReadJpegComment(ItemFile(db, index), text) || text.empty())
        return false;
    // Other programs write the comment in UTF-8 as often as in CP932.
    const std::vector<std::string> words = SplitString(OutsideTextToCp932(text), " ");
    PictureRecord record;
    db.GetRecord(index, record);
    record.title = words.front() == kUntitled ? std::string() : words.front();
    if (words.size() >= 2)
        record.keywords = std::vector<std::string>(words.begin() + 1, words.end());
    db.SetRecord(index, record);
    return true;
}
