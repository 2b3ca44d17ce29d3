// The hover preview's window, and what the picture window asks of it for the
// thumbnail under the pointer.
#include "picture_view/preview_popup_dlg.h"
#include "platform/native_path.h"
#include "tests/picture_commands/picture_wnd_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <functional>
#include <ostream>

namespace {

TEST(PreviewPopupDlgTest, ShowsBesideThePointerWithoutTakingTheFocusAndGoesAtAClick)
{
    QLineEdit typing;
    typing.show();
    typing.activateWindow();
    typing.setFocus();
    // The window system grants focus through the event loop, so it has to be there before the
    // popup appears; otherwise the focus check after the popup shows would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return typing.hasFocus(); }));

    PreviewPopupDlg popup;
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(popup.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(popup.focusPolicy(), Qt::NoFocus);

    // A true return means the request was taken, not that anything is on screen: the popup waits
    // for its delay, so it must still be invisible right after the call.
    ASSERT_TRUE(popup.ShowImage("http://127.0.0.1/", LorixImage(320, 240), "Page - http://127.0.0.1/", 48, -32));
    EXPECT_FALSE(popup.isVisible());
    ASSERT_TRUE(WaitFor([&] { return popup.isVisible(); }));
    EXPECT_EQ(popup.size(), QSize(320, 240));
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(work.contains(popup.geometry())) << popup.geometry().x() << "," << popup.geometry().y();
    EXPECT_TRUE(typing.hasFocus());

    // The click goes to the popup itself, and both the widget and the model must end hidden; a
    // model left in the shown state would no longer match the screen.
    QTest::mouseClick(&popup, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.Model().CurrentState(), PreviewPopupModel::kHidden);
}

// A capture larger than the screen's work area: the popup stays wholly inside it and
// shows the whole picture, shrunk, down to its bottom row.
TEST(PreviewPopupDlgTest, APictureLargerThanTheWorkAreaShowsWholeInsideIt)
{
    // Twice the work area on both axes keeps its proportions, so fitting the picture halves it and
    // the 8 red rows painted below become about 4. The last row of the popup is then well inside
    // the red band.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    LorixImage picture(work.width() * 2, work.height() * 2);
    for (int y = 0; y < 8; ++y)  // the bottom band, in the picture's bottom-up rows
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y, RgbColor{255, 0, 0});
    // The popup is placed from the pointer, so the pointer is put on the screen whose work area
    // the test compares with.
    QCursor::setPos(work.center());
    PreviewPopupDlg popup;
    ASSERT_TRUE(popup.ShowImage("http://127.0.0.1/big", picture, "Big - http://127.0.0.1/big", 48, -32));
    ASSERT_TRUE(WaitFor([&] { return popup.isVisible(); }));
    EXPECT_TRUE(work.contains(popup.geometry())) << popup.geometry().x() << "," << popup.geometry().y() << " "
                                                 << popup.width() << "x" << popup.height();
    const QImage shown = popup.grab().toImage();
    // The bounds are loose because scaling may blend colours. Red in the last row shows that the
    // bottom was not cut off, and its absence in the middle shows that the band was not stretched
    // over the picture.
    EXPECT_GT(QColor(shown.pixel(shown.width() / 2, shown.height() - 1)).red(), 200);
    EXPECT_LT(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)).red(), 50);
}

// Stands in for the popup and writes down file requests, hides and leaves as text, in call order,
// so one vector comparison checks both what was asked and that nothing else was. ShowImage accepts
// without leaving a record.
class RecordingPreview : public HoverPreview {
public:
    bool ShowImage(const std::string&, const LorixImage&, const std::string&, int, int) override { return true; }
    bool ShowFile(const std::string& path, const std::string& key, int x, int y) override
    {
        calls.push_back("show " + path + " | " + key + " | " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    void Hide() override { calls.push_back("hide"); }
    void HideIfShowing(const std::string& key) override { calls.push_back("left " + key); }
    std::vector<std::string> calls;
};

struct HoverCase {
    const char* name;
    const char* path;  // the item under the pointer; null for empty space
    bool previewOn;
    const char* expected;  // the call, with "%s" for the capture folder; null for none
    friend void PrintTo(const HoverCase& c, std::ostream* os) { *os << c.name; }
};

// Runs the picture window against the recording preview, one case for each kind of place the
// pointer can rest on.
class HoverPreviewTest : public PictureWndFixture, public ::testing::WithParamInterface<HoverCase> {
protected:
    // A client point over the item, found by the window's own hit test.
    QPoint PointOver(const std::string& path)
    {
        // The hit test needs a laid-out window, so size, visibility and view mode are set before
        // the fixture's own search runs.
        window->resize(900, 700);
        window->show();
        window->SetViewMode(kViewNewest);
        return PictureWndFixture::PointOver(path);
    }

    // Three pixels in from the bottom right corner, which the two items of the test do not reach
    // at 900 by 700. It reads the current size, so the window must have been resized before.
    QPoint EmptyPoint() { return {window->width() - 3, window->height() - 3}; }
};

// An item without an extension leads to no call at all, not even a hide, and neither does a
// preview switched off. Empty space does ask for a hide.
TEST_P(HoverPreviewTest, AsksForTheCaptureOfTheItemUnderThePointer)
{
    RecordingPreview preview;
    web.preview = &preview;
    web.previewOn = GetParam().previewOn;
    for (const char* path : {"site\\page.url", "notes\\README"}) {
        const int index = AddItem(path, kKindFile, "http://127.0.0.1/p");
        ChangeRecord(index, [](PictureRecord& r) { r.title = "Title"; });
    }
    // Called even for the empty-space case, because it also sizes and shows the window that
    // EmptyPoint measures.
    const QPoint over = PointOver(GetParam().path ? GetParam().path : "site\\page.url");
    const QPoint point = GetParam().path ? over : EmptyPoint();

    window->ShowHoverPreview(point);

    std::vector<std::string> expected;
    if (GetParam().expected) {
        char text[1024];
        // The folder is known only at run time. The case writes "page.jpg" directly after it, so
        // the folder string has to end with its separator.
        std::snprintf(text, sizeof text, GetParam().expected, window->ScreenShotsFolder().c_str());
        expected.push_back(text);
    }
    EXPECT_EQ(preview.calls, expected);
}

INSTANTIATE_TEST_SUITE_P(Items, HoverPreviewTest, ::testing::Values(
    HoverCase{"Shortcut", "site\\page.url", true, "show %spage.jpg | Title - http://127.0.0.1/p | 48,-32"},
    HoverCase{"NameWithoutExtension", "notes\\README", true, nullptr},
    HoverCase{"EmptySpace", nullptr, true, "hide"},
    HoverCase{"SwitchedOff", "site\\page.url", false, nullptr}));

class PreviewSwitchTest : public PictureWndFixture {};

// With the switch off the call must not reach the preview; once it is on, the same call passes
// through exactly once.
TEST_F(PreviewSwitchTest, HidingThePreviewFollowsItsSwitch)
{
    RecordingPreview preview;
    web.preview = &preview;
    window->HideHoverPreview();
    EXPECT_TRUE(preview.calls.empty());
    web.previewOn = true;
    window->HideHoverPreview();
    EXPECT_EQ(preview.calls, (std::vector<std::string>{"hide"}));
}

// The pointer rests on a thumbnail, then leaves the window before the delay is over:
// nothing may pop up beside a pointer that is somewhere else by then.
TEST_F(PreviewSwitchTest, LeavingTheWindowDropsAPendingPreview)
{
    PreviewPopupDlg popup;
    web.preview = &popup;
    web.previewOn = true;
    AddItem("site\\page.url", kKindFile, "http://127.0.0.1/p");
    ASSERT_TRUE(QDir().mkpath(NativePath(window->ScreenShotsFolder())));
    // The capture has to exist on disk, since the model refuses a missing file and nothing would
    // be pending.
    ASSERT_TRUE(LorixImage(64, 48).Save(NativePath(window->ScreenShotsFolder() + "page.jpg"), kFormatJpg));
    window->resize(900, 700);
    window->show();
    window->SetViewMode(kViewNewest);

    QTest::mouseMove(window.get(), PointOver("site\\page.url"));
    // Without a pending request the rest of the test would pass even if leaving the window did
    // nothing.
    ASSERT_EQ(popup.Model().CurrentState(), PreviewPopupModel::kPending);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.get(), &leave);

    EXPECT_EQ(popup.Model().CurrentState(), PreviewPopupModel::kHidden);
    // A timer that was not stopped would fire within this wait and bring the popup up.
    QTest::qWait(2 * PreviewPopupModel::kDelayMs);  // long past the delay the request armed
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(popup.Model().CurrentState(), PreviewPopupModel::kHidden);
}

}  // namespace
