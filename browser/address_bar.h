#pragma once
// The address bar: an up button, the URL box with the address history and the go
// button. It knows nothing of tabs: its buttons tell the owner with a code,
// and the web window does the work.
#include "browser/search_services.h"
#include "platform/dialog_builder.h"

#include <string>
#include <vector>

class QComboBox;
class QEvent;
class QPushButton;

// What the address bar and the search bar need of the window that holds them. The
// owner is given when a bar is made, so no button can ever reach a half-made owner,
// and it outlives its bars.
class BarOwner {
public:
    // The address the current tab shows; the go button tells a refresh from it.
    virtual const std::string& Url() const = 0;
    // A bar's button or Enter, by the bar's Code; each returns whether something was opened.
    virtual bool OnAddressBar(int code) = 0;
    virtual bool OnSearchBar(int code) = 0;

protected:
    ~BarOwner() = default;
};

class AddressBar : public TemplateDialog {
    Q_OBJECT
public:
    enum Code { kGo = 2, kUp = 3 };

    // A child of the parent, as the frame's bars are.
    AddressBar(QWidget* parent, BarOwner& owner);

    // Shows the text in the URL box and sets the go button from it.
    void SetAddress(const std::string& text);
    std::string Address() const;
    // The user has typed into the box, which still has the focus, and not sent it yet.
    bool Typing() const;
    // Drops what the user typed and shows the owner's address again.
    void EndTyping();
    void FocusAddress();
    void UpdateGoButton();
    // The box's list, top line first.
    void ShowHistory(const std::vector<std::string>& lines);

    GoMode CurrentGoMode() const { return m_goMode; }
    QComboBox* UrlBox() const { return m_urlBox; }
    QPushButton* GoButton() const { return m_goButton; }
    // The up button, a URL box of a host name's letters and the go button.
    int LeastWidth() const;

protected:
    void OnButton(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ColourUrlBox();
    int GoButtonWidth() const;
    int UrlBoxLeft() const;
    void Report(int code);

    BarOwner& m_owner;
    QComboBox* m_urlBox;
    QPushButton* m_goButton;
    GoMode m_goMode = kGoAddress;
};

// What both bars share: they sit inside the frame's top band rather than in windows
// of their own, and Esc never closes them nor reaches the frame's shortcuts while
// the focus is in them.
void EmbedBar(TemplateDialog* bar, QObject* keyFilter);
bool IsEscape(const QEvent* event);
void SetBarTip(QWidget* control, int stringId);
