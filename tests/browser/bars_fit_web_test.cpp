// The program's main window with its real web and picture windows at the first start's
// 1022 x 743, at 1024 x 768 and at 800 x 600 (or the whole screen where that is
// smaller, as at scale 2 on 1920 x 1080), in English and in Japanese: every button, box
// and slider of every bar of the top band lies wholly inside the frame, uncovered by
// the other bars, every button is wide enough for its whole text, every quick-link chip
// lies inside the pane and the frame, and a word typed into each box of the bars shows
// whole, and the status bar shows no empty pane beside the page settings strip. A second
// CTest entry runs it at scale 2.
#include "shell/main_frame.h"
#include "common/ui_strings.h"
#include "browser/address_bar.h"
#include "browser/search_bar.h"
#include "browser/web_dlg.h"
#include "browser_tools/page_settings_bar.h"
#include "browser_tools/quick_link_pane.h"
#include "lorix/browser_tools_wiring.h"
#include "lorix/picture_wiring.h"
#include "picture_view/picture_wnd.h"
#include "picture_view/sort_search_bar_dlg.h"
#include "resources/builtin_resources.h"
#include "tests/picture_view/picture_wnd_setup.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/web_fixture.h"
#include "tests/support/wait_for_value.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The feed chip the pane makes on the first start, its feed on a closed loopback port.
constexpr char kSampleFeedChip[] = "U1=http://127.0.0.1:1/rss/sample.xml\r\n"
                                   "T1=_____________RSS_Sample____________________________\r\n"
                                   "C1=16777215\r\nX1=58\r\nY1=2\r\n";

struct LanguageCase {
    const char* name;
    bool english;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

class BarsFit : public ::testing::TestWithParam<LanguageCase> {
protected:
    static void SetUpTestSuite() { PrepareWebTests(); }

    void SetUp() override
    {
        const TempProgramDir& dir = WebTestProgramDir();
        PreparePictureWindowFolder(dir);
        ASSERT_TRUE(OpenWebTestIni({}, std::string(kLoopbackChip) + kSampleFeedChip));
        const QString english = dir.File(QStringLiteral("lorix_en.dll"));
        QFile::remove(english);
        InstallPictureWindowResources();
        if (GetParam().english) {
            const QDir bin(QString::fromLocal8Bit(std::getenv("LORIX_BUILD_BIN")));
            ASSERT_TRUE(QFile::copy(bin.filePath(QStringLiteral("lorix_en.dll")), english));
            ASSERT_EQ(InstallEnglishResources(), 1);
            LoadUiStrings();
        }
        FramePanes panes;
        panes.makeWebWindow = [this](ShellServices& shell) -> WebPane* {
            web = new WebDlg(&shell, {});
            WireBrowserTools(web);
            return web;
        };
        panes.makePictureWindow = [this](WebPane* pane, ShellServices& shell) -> PicturePane* {
            return picture = static_cast<PictureWnd*>(MakePictureWindow(pane, shell));
        };
        panes.makePageSettingsBar = [this](QWidget* statusBar) { return MakePageSettingsBar(statusBar, web); };
        frame = new CMainFrame(panes);
        ASSERT_TRUE(frame->Create());
        ASSERT_NE(picture, nullptr);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }

    void TearDown() override
    {
        delete frame.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(WebTestProgramDir().File(QStringLiteral("lorix_en.dll")));
        InstallPictureWindowResources();
        ExpectNoRefusedHosts();
    }

    // The least width that shows the whole text, by the button's own font.
    static int TextNeed(const QAbstractButton* button)
    {
        QString text = button->text();
        text.remove(u'&');
        if (text.isEmpty())
            return 0;
        const int advance = button->fontMetrics().horizontalAdvance(text);
        const QStyle* style = button->style();
        if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
            const bool check = qobject_cast<const QCheckBox*>(button);
            return style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                   style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr,
                                      button) +
                   advance;
        }
        if (qobject_cast<const QPushButton*>(button))
            return advance + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        return advance + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }

    std::vector<QWidget*> Bars() const
    {
        return {picture->BarHost(), picture->SearchBar(), web->GetAddressBar(), web->GetSearchBar(),
                web->GetToolbarHost(), frame->ToolBar(), frame->findChild<QStatusBar*>()};
    }

    // Where another widget or the frame's edge covers a part of the control.
    std::vector<std::string> Covered(QWidget* control, const std::string& name) const
    {
        const QRect place(control->mapTo(frame.data(), QPoint(0, 0)), control->size());
        if (!frame->rect().contains(place))
            return {name + " at " + Describe(place) + " runs past the frame's edge at " + std::to_string(frame->width())};
        const QRect inner = place.adjusted(1, 1, -2, -2);
        for (const QPoint probe : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight(), inner.center()}) {
            const QWidget* hit = frame->childAt(probe);
            if (hit != control && !control->isAncestorOf(hit))
                return {name + " hidden at " + std::to_string(probe.x()) + "," + std::to_string(probe.y()) + " by " +
                        (hit ? hit->metaObject()->className() : "the frame's edge")};
        }
        return {};
    }

    static std::string Describe(const QRect& place)
    {
        return std::to_string(place.x()) + "," + std::to_string(place.y()) + " " + std::to_string(place.width()) + "x" +
               std::to_string(place.height());
    }

    // The quick-link pane's chips that run past the pane or the frame.
    std::vector<std::string> CutChips() const
    {
        const QuickLinkPane* pane = web->GetToolbarHost()->findChild<QuickLinkPane*>();
        if (!pane || !pane->isVisible())
            return {};
        const QRect shown = QRect(pane->mapTo(frame.data(), QPoint(0, 0)), pane->size()) & frame->rect();
        std::vector<std::string> faults;
        for (const LinkChip& chip : pane->ChipList().Chips) {
            const QRect place(pane->mapTo(frame.data(), QPoint(chip.Rect.left, chip.Rect.top)),
                              QSize(chip.Rect.Width(), chip.Rect.Height()));
            if (!shown.contains(place))
                faults.push_back("the chip \"" + chip.Label + "\" at " + Describe(place) + " runs past " +
                                 Describe(shown));
        }
        return faults;
    }

    // The status bar's panes lie under the page settings strip, frames and all, and the
    // status text ends before it: a pane's sunken frame beside the strip is an empty box.
    std::vector<std::string> PanesBesideTheStrip() const
    {
        const QStatusBar* status = frame->findChild<QStatusBar*>();
        const PageSettingsBar* strip = status ? status->findChild<PageSettingsBar*>() : nullptr;
        if (!strip || !status->isVisible())
            return {};
        std::vector<std::string> faults;
        for (const QLabel* pane : status->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (!pane->isVisible())
                continue;
            // The status bar frames each of its panes two pixels wide of it and one high.
            const QRect framed = pane->geometry().adjusted(-2, -1, 2, 1);
            const bool sunken = pane->frameShape() != QFrame::NoFrame;
            if (sunken && !strip->geometry().contains(framed))
                faults.push_back("a pane at " + Describe(framed) + " shows beside the strip at " + Describe(strip->geometry()));
            if (!sunken && framed.intersects(strip->geometry()))
                faults.push_back("the status text at " + Describe(framed) + " runs under the strip at " +
                                 Describe(strip->geometry()));
        }
        return faults;
    }

    // What a user would find wrong with the bars' controls; empty when every one is
    // whole and every button shows its text.
    std::vector<std::string> Faults() const
    {
        std::vector<std::string> faults = CutChips();
        for (const std::string& fault : PanesBesideTheStrip())
            faults.push_back(fault);
        for (const QWidget* bar : Bars()) {
            if (!bar || !bar->isVisible())
                continue;
            const std::string barName = bar->metaObject()->className();
            for (QAbstractButton* button : bar->findChildren<QAbstractButton*>()) {
                if (!button->isVisible())
                    continue;
                const std::string name =
                    barName + " \"" + button->text().toStdString() + "\" " + button->toolTip().toStdString();
                for (const std::string& fault : Covered(button, name))
                    faults.push_back(fault);
                if (const int need = TextNeed(button); need > button->width())
                    faults.push_back(name + " needs " + std::to_string(need) + " px, has " + std::to_string(button->width()));
            }
            for (QWidget* control : bar->findChildren<QWidget*>()) {
                const bool boxOrSlider = qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSlider*>(control);
                if (boxOrSlider && control->isVisible())
                    for (const std::string& fault : Covered(control, barName + " " + control->metaObject()->className() +
                                                                          " " + control->toolTip().toStdString()))
                        faults.push_back(fault);
            }
        }
        return faults;
    }

    // Clicks into the box and types the word as a user would; empty when the whole word
    // shows, else what is wrong. The field scrolls the word's start out of sight unless
    // it holds the word between its margins of two pixels, with the cursor's pixel after it.
    static std::string TypedWordShowsWhole(QComboBox* box, const QString& word)
    {
        QLineEdit* edit = box ? box->lineEdit() : nullptr;
        if (!edit || !edit->isVisible())
            return "no box to type into";
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, word);
        if (edit->text() != word)
            return "the box holds \"" + edit->text().toStdString() + "\"";
        const int need = edit->fontMetrics().horizontalAdvance(word) + 2 * 2 + 1;
        if (need > edit->width())
            return "its field is " + std::to_string(edit->width()) + " px wide, the word needs " + std::to_string(need) +
                   "; the box is " + std::to_string(box->width());
        return {};
    }

    ScriptedPrompter prompts;
    QPointer<CMainFrame> frame;
    WebDlg* web = nullptr;
    PictureWnd* picture = nullptr;
};

TEST_P(BarsFit, EveryBarButtonIsWholeAndShowsItsText)
{
    const QSize screen = frame->screen()->availableGeometry().size();
    // 1022 x 743 is the first start's window on a 1280 x 1024 screen under a window
    // manager's frame.
    for (const QSize wanted : {QSize(1022, 743), QSize(1024, 768), QSize(800, 600)}) {
        const QSize size = wanted.boundedTo(screen);
        frame->resize(size);
        ASSERT_TRUE(WaitFor([&] { return frame->size() == size; }, 60000));
        static_cast<void>(WaitFor([&] { return Faults().empty(); }, 60000));
        std::string faults;
        for (const std::string& fault : Faults())
            faults += fault + "\n";
        EXPECT_EQ(faults, "") << size.width() << "x" << size.height() << " at scale " << frame->devicePixelRatio();
        if (const char* folder = std::getenv("LORIX_BAR_SHOTS"))
            frame->grab().save(QStringLiteral("%1/bars_%2_%3_x%4.png")
                                   .arg(QString::fromLocal8Bit(folder), QString::fromLatin1(GetParam().name))
                                   .arg(size.width())
                                   .arg(frame->devicePixelRatio()));
    }
}

TEST_P(BarsFit, AWordTypedIntoEveryBoxOfTheBarsShowsWhole)
{
    const QSize size = QSize(1024, 768).boundedTo(frame->screen()->availableGeometry().size());
    frame->resize(size);
    ASSERT_TRUE(WaitFor([&] { return frame->size() == size; }, 60000));
    static_cast<void>(WaitFor([&] { return Faults().empty(); }, 60000));
    const QString word = QStringLiteral("zebrakw");
    const std::pair<const char*, QComboBox*> boxes[] = {
        {"the library's search box", picture->SortSearchBar()->KeywordBox()},
        {"the address box", web->GetAddressBar()->UrlBox()},
        {"the web search box", web->GetSearchBar()->QueryBox()},
    };
    for (const auto& [name, box] : boxes)
        EXPECT_EQ(TypedWordShowsWhole(box, word), "") << name << " at " << size.width() << "x" << size.height()
                                                      << ", scale " << frame->devicePixelRatio();
    std::string faults;
    for (const std::string& fault : Faults())
        faults += fault + "\n";
    EXPECT_EQ(faults, "") << "with the words typed";
}

INSTANTIATE_TEST_SUITE_P(Languages, BarsFit, ::testing::Values(LanguageCase{"English", true},
                                                               LanguageCase{"Japanese", false}));

}  // namespace
