#include "browser/address_bar.h"

#include "common/ui_strings.h"
#include "platform/codepage.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

QColor GoModeColour(GoMode mode)
{
    switch (mode) {
    case kGoSearch: return QColor(192, 255, 192);
    case kGoSecureAddress: return QColor(255, 255, 150);
    default: return QColor(Qt::white);
    }
}

bool IsEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Where the user's cursor and selection stand in a line edit, so that they can stand
// over the same letters once the text around them has grown. A whole text selected
// stays whole.
struct SelectionInEdit {
    int cursor = 0;
    int start = -1;
    int length = 0;
    bool whole = false;

    static SelectionInEdit Of(const QLineEdit& edit)
    {
        return {edit.cursorPosition(), edit.selectionStart(), edit.selectionLength(),
                edit.hasSelectedText() && edit.selectedText() == edit.text()};
    }

    SelectionInEdit MovedBy(int shift) const
    {
        return {cursor + shift, start < 0 ? start : start + shift, length, whole};
    }

    // A selection made leftwards keeps its cursor at its left end, where the drag goes on.
    void ApplyTo(QLineEdit& edit) const
    {
        if (whole)
            edit.selectAll();
        else if (length == 0)
            edit.setCursorPosition(cursor);
        else if (cursor == start)
            edit.setSelection(start + length, -length);
        else
            edit.setSelection(start, length);
    }
};

}  // namespace

void SetBarTip(QWidget* control, int stringId)
{
    if (control)
        control->setToolTip(FromCp932(UiString(stringId)));
}

bool IsEscape(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

// A template dialog is a fixed-size window; a bar is a child widget the layout sizes.
void EmbedBar(TemplateDialog* bar, QObject* keyFilter)
{
    bar->setWindowFlags(Qt::Widget);
    bar->setMinimumSize(0, 0);
    bar->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    for (QWidget* child : bar->findChildren<QWidget*>())
        child->installEventFilter(keyFilter);
}

AddressBar::AddressBar(QWidget* parent, BarOwner& owner)
    : TemplateDialog(DialogTemplateOf(kAddressBarDialog), parent), m_owner(owner)
{
    m_urlBox = qobject_cast<QComboBox*>(Control(kAddressUrlBox));
    m_goButton = qobject_cast<QPushButton*>(Control(kAddressGoButton));
    // The history grows only by what the web window opened, and the box never
    // completes a typed address on its own.
    m_urlBox->setInsertPolicy(QComboBox::NoInsert);
    m_urlBox->setCompleter(nullptr);
    m_goButton->setFlat(true);
    if (QWidget* up = Control(kAddressUpButton))
        up->setFocusPolicy(Qt::NoFocus);
    EmbedBar(this, this);

    connect(m_urlBox->lineEdit(), &QLineEdit::textEdited, this, [this] { UpdateGoButton(); });
    connect(m_urlBox, &QComboBox::activated, this, [this] { UpdateGoButton(); });

    SetBarTip(m_goButton, 62019);
    SetBarTip(Control(kAddressUpButton), 62018);
    SetBarTip(m_urlBox, 62009);
    ColourUrlBox();
}

// The text the box shows already is not written again: that would drop the selection
// Alt+D made for the user's typing to replace, and the typing would add to the address.
// The page's address often only completes what the box shows ("host/x" comes back as
// "http://host/x"): what the user is doing in the box then stays with the text it stood
// on (SelectionInEdit).
void AddressBar::SetAddress(const std::string& text)
{
    const QString address = FromCp932(text);
    QLineEdit* edit = m_urlBox->lineEdit();
    const QString shown = edit->text();
    if (shown != address) {
        const SelectionInEdit selection = SelectionInEdit::Of(*edit);
        m_urlBox->setEditText(address);
        const qsizetype at = shown.isEmpty() ? -1 : address.indexOf(shown);
        if (edit->hasFocus() && at >= 0)
            selection.MovedBy(int(at)).ApplyTo(*edit);
    }
    UpdateGoButton();
}

bool AddressBar::Typing() const
{
    const QLineEdit* edit = m_urlBox->lineEdit();
    return edit->hasFocus() && edit->isModified();
}

void AddressBar::EndTyping()
{
    SetAddress(m_owner.Url());
    m_urlBox->lineEdit()->setModified(false);
}

std::string AddressBar::Address() const
{
    return ToCp932(m_urlBox->currentText());
}

// Selected after the focus has come, so that what the user types replaces the address
// wherever the focus came from.
void AddressBar::FocusAddress()
{
    m_urlBox->setFocus(Qt::ShortcutFocusReason);
    m_urlBox->lineEdit()->selectAll();
}

void AddressBar::UpdateGoButton()
{
    const std::string text = Address();
    const GoButtonState state = GoButtonFor(text, m_owner.Url());
    m_goButton->setText(FromCp932(UiString(state.labelId)));
    if (m_goMode != state.mode) {
        m_goMode = state.mode;
        ColourUrlBox();
    }
}

void AddressBar::ShowHistory(const std::vector<std::string>& lines)
{
    const QString text = m_urlBox->currentText();
    m_urlBox->clear();
    for (const std::string& line : lines)
        m_urlBox->addItem(FromCp932(line));
    m_urlBox->setCurrentIndex(-1);
    m_urlBox->setEditText(text);
}

void AddressBar::ColourUrlBox()
{
    QLineEdit* edit = m_urlBox->lineEdit();
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, GoModeColour(m_goMode));
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
}

void AddressBar::OnButton(int id)
{
    if (id == kAddressGoButton) {
        Report(kGo);
    } else if (id == kAddressUpButton) {
        FocusAddress();
        Report(kUp);
    }
}

// What the box holds is sent: the page it opens may show its own address there.
void AddressBar::Report(int code)
{
    m_urlBox->lineEdit()->setModified(false);
    m_owner.OnAddressBar(code);
}

// Enter goes whatever modifier is held, since Shift asks for a new tab; the dialog's
// own default-button handling would take a plain Enter only. Esc in the box gives up
// the typing: the page's address comes back, selected for the next typing to replace.
bool AddressBar::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEscape(event)) {
        if (event->type() == QEvent::KeyPress && (watched == m_urlBox->lineEdit() || watched == m_urlBox)) {
            EndTyping();
            m_urlBox->lineEdit()->selectAll();
        }
        event->accept();
        return true;
    }
    if (event->type() == QEvent::FocusIn && watched == m_urlBox->lineEdit())
        UpdateGoButton();
    if (IsEnter(event) && (watched == m_urlBox->lineEdit() || watched == m_urlBox)) {
        Report(kGo);
        return true;
    }
    return TemplateDialog::eventFilter(watched, event);
}

void AddressBar::keyPressEvent(QKeyEvent* event)
{
    if (IsEscape(event))
        return;
    TemplateDialog::keyPressEvent(event);
}

// The go button is 40 pixels wide where the font leaves room for its longest label;
// a wider font widens it, so that no label is cut, and the URL box gives way.
int AddressBar::GoButtonWidth() const
{
    const QFontMetrics metrics = m_goButton->fontMetrics();
    const int margins = 2 * m_goButton->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_goButton);
    int width = 40;
    for (int label : {kGoLabelRefresh, kGoLabelSearch, kGoLabelGo})
        width = std::max(width, metrics.horizontalAdvance(FromCp932(UiString(label))) + margins);
    return width;
}

// The up button is as wide as its arrow needs in the bar's font; the box follows it.
int AddressBar::UrlBoxLeft() const
{
    const QWidget* up = Control(kAddressUpButton);
    return up ? std::max(18, up->geometry().right() + 2) : 18;
}

// The address matters more than the query: its box keeps room for a host name.
int AddressBar::LeastWidth() const
{
    return UrlBoxLeft() + 16 * m_urlBox->fontMetrics().averageCharWidth() + 5 + GoButtonWidth();
}

void AddressBar::resizeEvent(QResizeEvent* event)
{
    TemplateDialog::resizeEvent(event);
    const int goWidth = GoButtonWidth();
    const int left = UrlBoxLeft();
    const int boxWidth = std::max(width() - left - 5 - goWidth, 5);
    m_urlBox->setGeometry(left, 0, boxWidth, m_urlBox->height());
    m_goButton->setGeometry(left + boxWidth, 0, goWidth, height());
}
