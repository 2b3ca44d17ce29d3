/*
 * Turns a mouse trail into keypad digits and finds the command whose pattern equals them.
 * Recognize thins the trail by distance, turns each remaining step into an 8-way and a 4-way
 * digit, drops repeats and looks up the 8-way string before the 4-way one. The table comes from
 * the file, from a text or from the built-in pairs, and the first two share one line parser. The
 * trail stays until Clear, so a stroke can be recognised afresh at every new point.
 */
#include "browser_tools/gesture_recognizer.h"

#include "common/sjis_text.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"

#include <QFile>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <cmath>
#include <numbers>

namespace {

// The trail is recognised and redrawn at every mouse move; a stroke rarely needs more.
constexpr size_t kTrailReserve = 500;

// Several patterns may name one command, as refresh shows; of equal patterns the first in the
// table wins.
const GesturePair kDefaultTable[] = {
    {"back", "4"},     {"forward", "6"},     {"stop", "24"},     {"up", "8"},       {"close", "26"},
    {"refresh", "82"}, {"refresh", "4862"},  {"refresh", "48624"}, {"refresh", "486"}, {"copy", "28"},
    {"new", "2"},      {"lefttab", "48"},    {"righttab", "68"},
};

// The direction counter-clockwise from the right, up being 90 degrees, cut into
// eight sectors of 45 degrees centred on the keypad's directions.
char EightWayDigit(double dx, double dy)
{
    // Screen y grows downward, hence -dy. With dx first, atan2 measures clockwise from up; the
    // negative factor and the 90 turn that into counter-clockwise from the right. A move of (0,
    // -10) gives 90 and '8'; (0, 10) gives -90, then 270 and '2'.
    double angle = std::atan2(dx, -dy) * (-180.0 / std::numbers::pi) + 90.0;
    if (angle < 0)
        angle += 360.0;
    if (angle > 360.0)
        angle -= 360.0;
    constexpr struct { double below; char digit; } kSectors[] = {
        {22.5, '6'}, {67.5, '9'}, {112.5, '8'}, {157.5, '7'}, {202.5, '4'}, {247.5, '1'}, {292.5, '2'}, {337.5, '3'},
    };
    for (const auto& sector : kSectors) {
        if (angle < sector.below)
            return sector.digit;
    }
    // From 337.5 up the angle is back in the right-hand sector, whose other half is the first
    // entry.
    return '6';
}

// An exact diagonal counts as sideways.
char FourWayDigit(int dx, int dy)
{
    if (std::abs(dx) < std::abs(dy))
        return dy <= 0 ? '8' : '2';
    return dx <= 0 ? '4' : '6';
}

void AppendDigit(std::string& digits, char digit)
{
    // Equal digits in a row count once: steps 6, 6, 8 give "68".
    if (digits.empty() || digits.back() != digit)
        digits.push_back(digit);
}

int FindPattern(const std::vector<GesturePair>& table, const std::string& digits)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].pattern == digits)
            return static_cast<int>(i);
    }
    return -1;
}

// A line's pair: the text before its first comma and the text after it, both trimmed;
// false when the line has no comma or either side is empty.
bool ParseLine(std::string_view line, GesturePair* pair)
{
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos)
        return false;
    const std::string_view command = TrimAsciiSpace(line.substr(0, comma));
    const std::string_view pattern = TrimAsciiSpace(line.substr(comma + 1));
    if (command.empty() || pattern.empty())
        return false;
    *pair = {std::string(command), std::string(pattern)};
    return true;
}

// Every line, the last one also without its line feed.
std::vector<GesturePair> ParseLines(std::string_view text)
{
    std::vector<GesturePair> table;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        GesturePair pair;
        if (ParseLine(text.substr(start, end - start), &pair))
            table.push_back(std::move(pair));
        start = end + 1;
    }
    return table;
}

}  // namespace

GestureRecognizer::GestureRecognizer()
{
    m_trail.reserve(kTrailReserve);
}

int GestureRecognizer::Recognize(std::string* command, std::string* stroke, int sensitivity) const
{
    command->clear();
    stroke->clear();
    if (m_trail.size() < 2)
        return -1;
    const double reach = double(sensitivity) * double(sensitivity);
    std::vector<QPoint> kept{m_trail.front()};
    for (size_t i = 1; i < m_trail.size(); ++i) {
        const double dx = double(m_trail[i].x()) - kept.back().x();
        const double dy = double(m_trail[i].y()) - kept.back().y();
        // The distance is measured from the last kept point, so a slowly drawn stroke still adds
        // up. At sensitivity 30 the points (0,0), (10,0), (35,0), (35,-40) keep all but the second
        // and give "68", which is righttab in the built-in table.
        if (dx * dx + dy * dy >= reach)
            kept.push_back(m_trail[i]);
    }
    if (kept.size() < 2)
        return -1;
    std::string eightWay;
    for (size_t i = 1; i < kept.size(); ++i) {
        const int dx = kept[i].x() - kept[i - 1].x();
        const int dy = kept[i].y() - kept[i - 1].y();
        // A step without length has no direction; with a sensitivity of 0 repeated points get this
        // far.
        if (dx == 0 && dy == 0)
            continue;
        AppendDigit(eightWay, EightWayDigit(dx, dy));
        AppendDigit(*stroke, FourWayDigit(dx, dy));
    }
    // A step of (20, -30) is '9' in eight ways but '8' in four, so a slanted upward stroke still
    // finds "8" when the table has no "9".
    int found = FindPattern(m_table, eightWay);
    if (found < 0)
        found = FindPattern(m_table, *stroke);
    if (found >= 0)
        *command = m_table[size_t(found)].command;
    return found;
}

void GestureRecognizer::DrawTrail(QPainter& painter, bool recognised) const
{
    if (m_trail.empty())
        return;
    const QPen old = painter.pen();
    painter.setPen(QPen(recognised ? QColor(0, 255, 0) : QColor(255, 0, 0), 6, Qt::SolidLine));
    painter.drawPolyline(m_trail.data(), static_cast<int>(m_trail.size()));
    painter.setPen(old);
}

bool GestureRecognizer::LoadFile()
{
    m_table.clear();
    QFile file(NativePath(m_path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    m_table = ParseLines(std::string_view(bytes.constData(), size_t(bytes.size())));
    return !m_table.empty();
}

bool GestureRecognizer::SaveFile() const
{
    return WriteFileAtomically(NativePath(m_path), TableText());
}

void GestureRecognizer::UseDefaults()
{
    m_table.assign(std::begin(kDefaultTable), std::end(kDefaultTable));
}

void GestureRecognizer::LoadDefaults()
{
    UseDefaults();
    // The built-in table is in use whether or not the write succeeds.
    SaveFile();
}

void GestureRecognizer::ParseText(std::string_view text)
{
    m_table = ParseLines(text);
}

std::string GestureRecognizer::TableText() const
{
    std::string text;
    for (const GesturePair& pair : m_table)
        text += pair.command + "," + pair.pattern + "\r\n";
    return text;
}

void LoadGestureTable(GestureRecognizer& gestures)
{
    if (gestures.LoadFile())
        return;
    if (QFile::exists(NativePath(gestures.FilePath())))
        gestures.UseDefaults();
    else
        gestures.LoadDefaults();
}
