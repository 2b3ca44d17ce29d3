// The address box under the user's keys and mouse: what the user typed there and left
// gives way to the page the user then asks for, Esc brings the page's address back,
// and the page's own address, once its load ends, leaves a selection the user is
// making in the box where it was.
#include "tests/browser/program_window_e2e.h"

#include <QApplication>
#include <QSignalSpy>

#include <ostream>

namespace {

class AddressBoxTest : public ProgramWindowTest {
protected:
    QLineEdit* Box() const { return web->GetAddressBar()->UrlBox()->lineEdit(); }

    // Alt+D and the text, as the user types it, without Return.
    void TypeIntoTheBox(const QString& text)
    {
        PressKey(Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(Box()->hasFocus());
        QTest::keyClicks(Box(), text);
    }
};

class TypingLeftInTheBox;

// Pages a, then b, are open in the tab; back from b once when forward is to go back
// to b. Esc loads nothing.
struct AbandonedTyping {
    const char* name;
    bool backFirst;
    void (TypingLeftInTheBox::*ask)();
    const char* page;  // shown after the user's asking
    bool loads;
    friend void PrintTo(const AbandonedTyping& row, std::ostream* os) { *os << row.name; }
};

class TypingLeftInTheBox : public AddressBoxTest, public ::testing::WithParamInterface<AbandonedTyping> {
public:
    void AltLeft() { PressKey(Qt::Key_Left, Qt::AltModifier); }
    void AltRight() { PressKey(Qt::Key_Right, Qt::AltModifier); }
    void F5() { PressKey(Qt::Key_F5); }
    void Esc() { PressKey(Qt::Key_Escape); }
    // Reloads every tab, as the strip's double click beside the tabs does.
    void DoubleClickBesideTheTabs()
    {
        const QPoint beside(web->Strip()->width() - 10, 10);
        QTest::mouseDClick(web->Strip(), Qt::LeftButton, {}, beside);
        QTest::mouseRelease(web->Strip(), Qt::LeftButton, {}, beside);
    }
};

TEST_P(TypingLeftInTheBox, GivesWayToThePageTheUserAsksFor)
{
    const AbandonedTyping& row = GetParam();
    server.Serve("/b.html", TestPage("B"));
    server.Serve("/a.html", TestPage("A"));
    const std::string a = server.Url("/a.html");
    const std::string b = server.Url("/b.html");
    StartProgram();
    // The tab's address is its page's from the start: the title tells the page is there.
    const auto shows = [&](const std::string& url, const char* title) {
        return WaitFor([&] { return Loaded(web->CurrentView(), url) && web->CurrentView()->Title() == title; }, 60000);
    };
    TypeAddress(a);
    ASSERT_TRUE(shows(a, "A"));
    TypeAddress(b);
    ASSERT_TRUE(shows(b, "B"));
    ClickIntoPage(web->CurrentView());
    if (row.backFirst) {
        PressKey(Qt::Key_Left, Qt::AltModifier);
        ASSERT_TRUE(shows(a, "A"));
    }
    const std::string page = server.Url(row.page);
    QSignalSpy loaded(web->CurrentView(), &HtmlView::DocumentComplete);

    TypeIntoTheBox(QStringLiteral("left-behind"));
    (this->*row.ask)();
    if (row.loads) {
        ASSERT_TRUE(WaitFor([&] { return !loaded.isEmpty() && Loaded(web->CurrentView(), page); }, 60000))
            << web->CurrentView()->URL();
        EXPECT_EQ(web->GetAddressBar()->Address(), page);
    } else {
        // At once, and the box keeps the focus with the address selected for new typing.
        EXPECT_EQ(web->GetAddressBar()->Address(), page);
        EXPECT_TRUE(Box()->hasFocus());
        EXPECT_EQ(Box()->selectedText().toStdString(), page);
    }
    EXPECT_FALSE(web->GetAddressBar()->Typing());
    // Return now opens what the box shows: the page the user is on.
    loaded.clear();
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return !loaded.isEmpty() && Loaded(web->CurrentView(), page); }, 60000));
    EXPECT_EQ(web->GetAddressBar()->Address(), page);
    EXPECT_TRUE(prompter.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(, TypingLeftInTheBox, ::testing::Values(
    AbandonedTyping{"BackWithAltLeft", false, &TypingLeftInTheBox::AltLeft, "/a.html", true},
    AbandonedTyping{"ForwardWithAltRight", true, &TypingLeftInTheBox::AltRight, "/b.html", true},
    AbandonedTyping{"RefreshWithF5", false, &TypingLeftInTheBox::F5, "/b.html", true},
    AbandonedTyping{"RefreshAllWithADoubleClickBesideTheTabs", false, &TypingLeftInTheBox::DoubleClickBesideTheTabs,
                    "/b.html", true},
    AbandonedTyping{"Esc", false, &TypingLeftInTheBox::Esc, "/b.html", false}),
    [](const auto& info) { return std::string(info.param.name); });

// An address typed without "http://" comes back from its page with it. A selection
// the user drags in the box while the page still loads stays on the same letters.
TEST_F(AddressBoxTest, AMouseSelectionMadeWhileATypedAddressLoadsStaysWhenTheLoadEnds)
{
    const std::string url = ServeSlowly("/slow.html", "Slow", 3);
    const QString typed = QString::fromStdString(url.substr(url.find("://") + 3));
    StartProgram();
    PressKey(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return Loaded(web->CurrentView(), "about:blank"); }, 60000));
    TypeIntoTheBox(typed);
    PressKey(Qt::Key_Return);
    const QPointer<HtmlView> tab = web->CurrentView();
    ASSERT_TRUE(WaitFor([&] { return tab && tab->Busy(); }, 60000));

    // A drag from the middle of the address back to the box's left edge: the cursor
    // stands at the selection's left end, where the user's drag left it.
    QLineEdit* box = Box();
    const int y = box->height() / 2;
    const QPoint from(box->fontMetrics().horizontalAdvance(typed) / 2, y);
    const QPoint to(4, y);
    QTest::mousePress(box, Qt::LeftButton, {}, from);
    QTest::mouseMove(box, QPoint((from.x() + to.x()) / 2, y));
    QTest::mouseMove(box, to);
    QTest::mouseRelease(box, Qt::LeftButton, {}, to);
    const QString selected = box->selectedText();
    const int start = box->selectionStart();
    ASSERT_FALSE(selected.isEmpty());
    ASSERT_EQ(box->text(), typed);
    ASSERT_TRUE(tab->Busy()) << "the page loaded before the selection was made";

    ASSERT_TRUE(WaitFor([&] { return Loaded(tab, url); }, 60000));
    EXPECT_TRUE(WaitFor([&] { return box->text() == QString::fromStdString(url); })) << box->text().toStdString();
    EXPECT_EQ(box->selectedText(), selected);
    EXPECT_EQ(box->selectionStart(), start + int(url.find("://") + 3));
    EXPECT_EQ(box->cursorPosition(), box->selectionStart());
}

// The page's load ends while the user types into the box: the typing stays, yet Esc
// still brings back the page's address, and not the typing taken for it.
TEST_F(AddressBoxTest, EscAfterTheLoadEndedWhileTypingBringsThePagesAddressBack)
{
    const std::string url = ServeSlowly("/slow.html", "Slow", 2);
    StartProgram();
    TypeAddress(url);
    const QPointer<HtmlView> tab = web->CurrentView();
    QSignalSpy loaded(tab.data(), &HtmlView::DocumentComplete);
    TypeIntoTheBox(QStringLiteral("left-behind"));
    ASSERT_TRUE(loaded.isEmpty()) << "the page loaded before the user typed";
    ASSERT_TRUE(WaitFor([&] { return !loaded.isEmpty(); }, 60000));
    EXPECT_EQ(Box()->text(), QStringLiteral("left-behind"));

    PressKey(Qt::Key_Escape);
    EXPECT_EQ(web->GetAddressBar()->Address(), url);
    EXPECT_EQ(web->Url(), url);
}

// The tab shows the typed address while the page loads. The address of the page on
// show typed again loads it again without a new title from the engine; the page's
// title names the tab and the window all the same.
TEST_F(AddressBoxTest, APageTypedAgainKeepsItsTitle)
{
    server.Serve("/page.html", TestPage("Its title"));
    const std::string page = server.Url("/page.html");
    StartProgram();
    TypeAddress(page);
    ASSERT_TRUE(WaitFor([&] { return web->CurrentView() && web->CurrentView()->Title() == "Its title"; }, 60000));
    QSignalSpy loaded(web->CurrentView(), &HtmlView::DocumentComplete);
    TypeAddress(page);
    ASSERT_TRUE(WaitFor([&] { return !loaded.isEmpty() && server.RequestCount("/page.html") == 2; }, 60000));
    EXPECT_EQ(web->Tabs().CurrentTab()->Title, "Its title");
    EXPECT_TRUE(frame->windowTitle().startsWith(QStringLiteral("Its title"))) << frame->windowTitle().toStdString();
}

}  // namespace
