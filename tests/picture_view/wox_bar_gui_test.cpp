// Every synthetic mouse event goes through the window system, so the grab a
// press starts routes the following moves as a real pointer's would be.
#define QTEST_QPA_MOUSE_HANDLING
#include "picture_view/wox_bar.h"
#include "platform/native_path.h"
#include "platform/prompter.h"
#include "tests/support/temp_program_dir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Report = std::pair<int, int>;

// The paint test repeats these channel values as literals, and takes 200 as the base of its
// dimming bound, so a new colour has to be changed there as well.
constexpr RgbColor kFace{200, 100, 50};

// Three buttons side by side, frames at columns 1-8, 10-17 and 19-26 over
// rows 1-10 from the top, then bare bar area up to column 39.
LorixImage ThreeButtonSkin()
{
    // Everything starts as grey 90 and the buttons are drawn over it, so columns 9 and 18 stay as
    // one-pixel gaps between neighbouring frames.
    LorixImage skin(40, 12);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 12; ++y)
            skin.SetPixel(x, y, {90, 90, 90});
    for (int left : {1, 10, 19}) {
        for (int x = left; x <= left + 7; ++x)
            for (int y = 1; y <= 10; ++y) {
                // The outer ring is green and the rest is face: for left 1 the face covers columns
                // 2-7 and rows 2-9.
                const bool edge = x == left || x == left + 7 || y == 1 || y == 10;
                skin.SetPixel(x, y, edge ? RgbColor{0, 255, 0} : kFace);
            }
    }
    return skin;
}

LorixImage PlainBackground()
{
    // Same size as the skin but a different grey, 127 against 90, so a painted pixel shows which
    // of the two images it came from.
    LorixImage background(40, 12);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 12; ++y)
            background.SetPixel(x, y, {127, 127, 127});
    return background;
}

// kA and kA2 lie in the same button, which lets a case move the pointer without leaving it. kBare
// is on the bar but right of the last frame at column 26. kOutside is beyond the 40x12 bar yet
// still within the 100x40 host.
constexpr QPoint kA(4, 5);
constexpr QPoint kA2(6, 8);
constexpr QPoint kB(13, 5);
constexpr QPoint kDisabled(22, 5);
constexpr QPoint kBare(33, 5);
constexpr QPoint kOutside(70, 30);

// Answers every prompt at once and keeps the message texts, so a failed load can be checked
// without a dialog waiting for a user. The file, folder and colour requests report a cancel and
// leave their outputs untouched.
class RecordingPrompter : public Prompts {
public:
    int MessageBox(std::string_view text, PromptButtons, PromptIcon, std::string_view) override
    {
        texts.emplace_back(text);
        return kIdOk;
    }
    bool OpenFile(const FileDialogRequest&, std::string*) override { return false; }
    bool SaveFile(const FileDialogRequest&, std::string*) override { return false; }
    bool PickFolder(std::string_view, std::string_view, std::string*) override { return false; }
    bool PickColor(std::uint32_t, std::uint32_t*) override { return false; }
    std::vector<std::string> texts;
};

class WoxBarWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // CreateWin takes file paths, so the generated images must be on disk before it is called.
        ASSERT_TRUE(ThreeButtonSkin().Save(m_dir.File(QStringLiteral("skin.bmp")), kFormatBmp));
        ASSERT_TRUE(PlainBackground().Save(m_dir.File(QStringLiteral("bg.bmp")), kFormatBmp));
        m_host.resize(100, 40);
        auto record = [this](int index, int event) {
            m_reports.emplace_back(index, event);
            return true;
        };
        int width = 0, height = 0;
        // Placing the bar at 0,0 of the host is what makes one set of points valid for both
        // widgets.
        ASSERT_TRUE(m_bar.CreateWin(0, 0, StoredFile("skin.bmp"), StoredFile("bg.bmp"), record, &m_host, &width,
                                     &height, false));
        EXPECT_EQ(width, 40);
        EXPECT_EQ(height, 12);
        ASSERT_TRUE(m_bar.SetEnable(2, false));
        m_bar.show();
        m_host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_host));
        // Parking the pointer off the bar gives each test the same starting position. The clear
        // must come last, so that reports caused by the setup itself are not counted.
        QTest::mouseMove(&m_host, kOutside);
        m_reports.clear();
    }

    std::string StoredFile(const char* name) const
    {
        return StoredPath(m_dir.File(QString::fromLatin1(name)));
    }

    // Moves in a click case also cause hot-change reports; picking one event code, in arrival
    // order, keeps them out of the comparison.
    std::vector<Report> ReportsOf(int event) const
    {
        std::vector<Report> picked;
        for (const Report& r : m_reports)
            if (r.second == event)
                picked.push_back(r);
        return picked;
    }

    // Declared first and so destroyed last: the image files outlive both widgets.
    TempProgramDir m_dir;
    QWidget m_host;
    woxBar m_bar;  // a member after the host, so it goes first
    std::vector<Report> m_reports;
};

enum class Step { kMove, kPress, kRelease };

struct MouseCase {
    const char* name;
    std::vector<std::pair<Step, QPoint>> steps;
    // Empty means that no click may be reported at all.
    std::vector<Report> clicks;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
    // bytes.
    friend void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }
};

class WoxBarClickTest : public WoxBarWidget, public ::testing::WithParamInterface<MouseCase> {};

// Points outside the bar are given in host coordinates, which here equal the
// bar's own.
TEST_P(WoxBarClickTest, ReportsOnlyAPressAndReleaseOnOneEnabledButton)
{
    for (const auto& [step, point] : GetParam().steps) {
        if (step == Step::kMove)
            QTest::mouseMove(&m_host, point);
        else if (step == Step::kPress)
            QTest::mousePress(&m_bar, Qt::LeftButton, {}, point);
        else
            QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, point);
    }
    EXPECT_EQ(ReportsOf(kBarClick), GetParam().clicks);
}

// LeftAndCameBack presses at column 4, moves to column 33 and returns to 4 before releasing. Press
// and release hit the same button, yet no click is expected: leaving once cancels the press.
INSTANTIATE_TEST_SUITE_P(
    Bar, WoxBarClickTest,
    ::testing::Values(
        MouseCase{"SameButton", {{Step::kMove, kA}, {Step::kPress, kA}, {Step::kRelease, kA}}, {{0, kBarClick}}},
        MouseCase{"MovedWithinTheButton",
                  {{Step::kMove, kA}, {Step::kPress, kA}, {Step::kMove, kA2}, {Step::kRelease, kA2}},
                  {{0, kBarClick}}},
        MouseCase{"ReleasedOnAnotherButton",
                  {{Step::kMove, kA}, {Step::kPress, kA}, {Step::kMove, kB}, {Step::kRelease, kB}},
                  {}},
        MouseCase{"ReleasedOnBareArea",
                  {{Step::kMove, kA}, {Step::kPress, kA}, {Step::kMove, kBare}, {Step::kRelease, kBare}},
                  {}},
        MouseCase{"ReleasedOutside",
                  {{Step::kMove, kA}, {Step::kPress, kA}, {Step::kMove, kOutside}, {Step::kRelease, kOutside}},
                  {}},
        MouseCase{"LeftAndCameBack",
                  {{Step::kMove, kA},
                   {Step::kPress, kA},
                   {Step::kMove, kBare},
                   {Step::kMove, kA},
                   {Step::kRelease, kA}},
                  {}},
        MouseCase{"DisabledButton",
                  {{Step::kMove, kDisabled}, {Step::kPress, kDisabled}, {Step::kRelease, kDisabled}},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HoverCase {
    const char* name;
    // Needs at least one point, because the test reads front() unconditionally.
    std::vector<QPoint> path;
    std::vector<Report> reports;
    friend void PrintTo(const HoverCase& c, std::ostream* os) { *os << c.name; }
};

class WoxBarHoverTest : public WoxBarWidget, public ::testing::WithParamInterface<HoverCase> {};

// The first point sets the scene; only the moves after it are judged.
TEST_P(WoxBarHoverTest, ReportsHotChangesOfEnabledButtons)
{
    QTest::mouseMove(&m_host, GetParam().path.front());
    // Drops the report made by entering the first point, such as the one for button 0 when a path
    // starts at kA.
    m_reports.clear();
    for (size_t i = 1; i < GetParam().path.size(); ++i)
        QTest::mouseMove(&m_host, GetParam().path[i]);
    EXPECT_EQ(ReportsOf(kBarHotChange), GetParam().reports);
}

// Index -1 stands for no button. Moving from an enabled button to bare area reports it, while
// leaving the bar or reaching a disabled button reports nothing. In BackIntoTheBar the exit is
// therefore silent and only the entry to button 1 is listed.
INSTANTIATE_TEST_SUITE_P(
    Bar, WoxBarHoverTest,
    ::testing::Values(HoverCase{"OntoAnotherButton", {kA, kB}, {{1, kBarHotChange}}},
                      HoverCase{"OntoBareArea", {kA, kBare}, {{-1, kBarHotChange}}},
                      HoverCase{"OutOfTheBar", {kA, kOutside}, {}},
                      HoverCase{"OntoADisabledButton", {kA, kDisabled}, {}},
                      HoverCase{"FromADisabledButton", {kDisabled, kBare}, {}},
                      HoverCase{"WithinOneButton", {kA, kA2}, {}},
                      HoverCase{"BackIntoTheBar", {kA, kOutside, kB}, {{1, kBarHotChange}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The window is the skin's size, so the composed picture lands 1:1.
TEST_F(WoxBarWidget, PaintsTheComposedPictureAtItsOwnSize)
{
    // Button 0 becomes the checked sample and button 1 the unchecked one, both unframed.
    m_bar.SetFramed(0, false);
    m_bar.SetCheck(0, true);
    m_bar.SetFramed(1, false);
    const QImage shot = m_bar.grab().toImage();
    // grab() sizes its pixmap in device pixels, so this holds only at a device pixel ratio of 1,
    // which the pixel positions below rely on too.
    ASSERT_EQ(shot.size(), QSize(40, 12));
    EXPECT_EQ(shot.pixelColor(3, 3), QColor(200, 100, 50));  // checked: moved right and down
    // The frame corners (1, 1) and (8, 10), shifted by one each way, land on (2, 2) and (9, 11);
    // both are expected white.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 255, 255));
    EXPECT_EQ(shot.pixelColor(9, 11), QColor(255, 255, 255));
    const QColor unchecked = shot.pixelColor(12, 3);
    // The bound is 121, so red may be at most 120. An undimmed face at 200 fails, and so does bare
    // background at 127.
    EXPECT_LT(unchecked.red(), 200 * 0.6 + 1);  // unchecked toggle: dimmed in place
    // Column 30 is past the last button and shows the background's 127, not the skin's 90.
    EXPECT_EQ(shot.pixelColor(30, 3), QColor(127, 127, 127));
}

TEST(WoxBarCreate, ReportsTheFileThatDidNotLoad)
{
    TempProgramDir dir;
    ASSERT_TRUE(ThreeButtonSkin().Save(dir.File(QStringLiteral("skin.bmp")), kFormatBmp));
    RecordingPrompter prompter;
    // The prompter is a local object, so the previous one must be put back before this scope ends.
    // The checks in between are EXPECTs, which do not return early and skip that.
    Prompts* previous = InstallPrompter(&prompter);
    const std::string skin = StoredPath(dir.File(QStringLiteral("skin.bmp")));
    const std::string missing = StoredPath(dir.File(QStringLiteral("missing.bmp")));
    // A value no real size can have, so a write by a failed call would show.
    int width = -1, height = -1;
    woxBar bar;
    // The missing file is passed first as the skin, then as the background, with the valid image
    // filling the other place. The differing message texts tell the two failures apart.
    EXPECT_FALSE(bar.CreateWin(0, 0, missing, skin, nullptr, nullptr, &width, &height, false));
    EXPECT_FALSE(bar.CreateWin(0, 0, skin, missing, nullptr, nullptr, &width, &height, false));
    InstallPrompter(previous);
    EXPECT_EQ(prompter.texts, (std::vector<std::string>{"woxBar CreateWin Error: " + missing,
                                                        "woxBar CreateWin Error bg: " + missing}));
    EXPECT_FALSE(bar.IsCreated());
    EXPECT_EQ(width, -1);
}

}  // namespace
