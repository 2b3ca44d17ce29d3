#include "platform/dialog_builder.h"

#include "platform/codepage.h"
#include "platform/control_fit.h"
#include "platform/resources.h"
#include "platform/up_down_control.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <climits>

namespace {

constexpr char kControlIdProperty[] = "lorixControlId";

// Rounds half away from zero, as dialog-unit arithmetic always has.
int MulDiv(int value, int numerator, int denominator)
{
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

// Labels show "&" literally in Qt, while a template's static text marks its
// mnemonic with it; "&&" stands for one "&".
QString WithoutMnemonic(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

Qt::Alignment StaticAlignment(unsigned style)
{
    Qt::Alignment horizontal = (style & kCenter) ? Qt::AlignHCenter : (style & kRight) ? Qt::AlignRight : Qt::AlignLeft;
    return horizontal | Qt::AlignTop;
}

QWidget* MakeStatic(const DialogControl& control, QWidget* parent)
{
    auto* label = new QLabel(WithoutMnemonic(FromCp932(control.text)), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(StaticAlignment(control.style));
    if (control.style & kStaticEdge)
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return label;
}

QWidget* MakeIcon(QWidget* parent, QSize size)
{
    auto* label = new QLabel(parent);
    label->setPixmap(QGuiApplication::windowIcon().pixmap(size));
    return label;
}

void ApplyFrame(QFrame* frame, unsigned style)
{
    if (style & kNoBorder)
        frame->setFrameShape(QFrame::NoFrame);
    else if (style & kStaticEdge)
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

QWidget* MakeMultiLineEdit(const DialogControl& control, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(FromCp932(control.text), parent);
    edit->setReadOnly(control.style & kReadOnly);
    ApplyFrame(edit, control.style);
    return edit;
}

QWidget* MakeLineEdit(const DialogControl& control, QWidget* parent)
{
    auto* edit = new QLineEdit(FromCp932(control.text), parent);
    edit->setReadOnly(control.style & kReadOnly);
    edit->setFrame(!(control.style & kNoBorder));
    if (control.style & kPassword)
        edit->setEchoMode(QLineEdit::Password);
    if (control.style & kNumber)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (control.style & kRight)
        edit->setAlignment(Qt::AlignRight);
    return edit;
}

QWidget* MakeComboBox(const DialogControl& control, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(!(control.style & kDropDownList));
    return combo;
}

QWidget* MakeSlider(const DialogControl& control, QWidget* parent)
{
    return new QSlider((control.style & kVertical) ? Qt::Vertical : Qt::Horizontal, parent);
}

QWidget* MakeCheckBox(const DialogControl& control, QWidget* parent)
{
    auto* box = new QCheckBox(FromCp932(control.text), parent);
    box->setTristate(control.style & kTriState);
    return box;
}

QWidget* MakeProgress(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    return bar;
}


// A static wraps its text where its template gives it room for more than one line;
// otherwise it keeps each line whole.
bool WrapsText(const DialogControl& control, const QRect& rect, const QFontMetrics& metrics)
{
    return (control.style & kMultiLine) || rect.height() >= 2 * metrics.height();
}

// The widest of the lines the text breaks itself.
int WidestOwnLine(const QString& text, const QFontMetrics& metrics)
{
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// A wrapping static still keeps whole each line its text breaks itself: the template
// broke them where they read well, and a face wider than the template's own would
// otherwise carry a line's last word, or its last letter, alone onto a line of its own.
QSize StaticNeed(const QLabel* label, const DialogControl& control, const QRect& rect)
{
    const QFontMetrics metrics(label->font());
    const int frame = 2 * label->frameWidth();
    const int indent = label->frameWidth() > 0 ? metrics.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const bool wraps = WrapsText(control, rect, metrics);
    const bool ownLines = wraps && label->text().contains(u'\n');
    const int room = std::max(rect.width() - frame - indent, ownLines ? WidestOwnLine(label->text(), metrics) + 1 : 1);
    const QRect text = metrics.boundingRect(QRect(0, 0, wraps ? room : INT_MAX / 2, INT_MAX / 2),
                                            label->alignment() | (wraps ? Qt::TextWordWrap : 0), label->text());
    return QSize(text.width() + frame + indent + 1, text.height() + frame);
}

QSize ButtonNeed(const QPushButton* button)
{
    const QFontMetrics metrics(button->font());
    const QStyle* style = button->style();
    const int frame = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    return QSize(metrics.horizontalAdvance(WithoutMnemonic(button->text())) + margin + frame + 1, metrics.height() + frame);
}

QSize ComboNeed(QComboBox* combo, const QString& items)
{
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (const QString& item : items.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(item));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    return QSize(combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, metrics.height()), combo).width(), 0);
}

QSize GroupBoxNeed(const QGroupBox* box)
{
    const QFontMetrics metrics(box->font());
    return QSize(metrics.horizontalAdvance(WithoutMnemonic(box->title())) + 4 * metrics.averageCharWidth(), 0);
}

// The least size a control needs to show its whole text in its own font.
QSize TextNeed(QWidget* widget, const DialogControl& control, const QRect& rect)
{
    if (control.text.empty())
        return QSize();
    switch (control.kind) {
    case ControlClass::Static: return StaticNeed(static_cast<QLabel*>(widget), control, rect);
    case ControlClass::PushButton: return ButtonNeed(static_cast<QPushButton*>(widget));
    case ControlClass::CheckBox:
    case ControlClass::RadioButton: return widget->sizeHint();
    case ControlClass::ComboBox:
        return (control.style & kDropDownList) ? ComboNeed(static_cast<QComboBox*>(widget), FromCp932(control.text)) : QSize();
    case ControlClass::GroupBox: return GroupBoxNeed(static_cast<QGroupBox*>(widget));
    default: return QSize();
    }
}

}  // namespace

namespace {

// Each control's place is rounded from dialog units on its own, which can put the
// last one a pixel past the dialog's rounded size: the dialog holds all it shows.
QSize ShownExtent(const QWidget* dialog)
{
    QSize extent;
    for (const QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!control->isHidden())
            extent = extent.expandedTo(QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
    return extent;
}

// OK and Cancel, and every push button shown in the same band of rows as they are
// (Apply, Help): the buttons a dialog that scrolls downwards keeps in view.
std::vector<QWidget*> ClosingButtonRow(const QWidget* dialog)
{
    QRect band;
    for (int id : {kIdOk, kIdCancel})
        if (QWidget* button = ControlById(dialog, id); button && !button->isHidden())
            band |= button->geometry();
    std::vector<QWidget*> row;
    for (QPushButton* button : dialog->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        const QRect place = button->geometry();
        if (!band.isEmpty() && !button->isHidden() && place.top() <= band.bottom() && place.bottom() >= band.top())
            row.push_back(button);
    }
    return row;
}

void MoveKeepingPlace(QWidget* widget, QWidget* parent, QPoint offset)
{
    const bool shown = !widget->isHidden();
    const QRect place = widget->geometry();
    widget->setParent(parent);
    widget->setGeometry(place.translated(offset));
    widget->setVisible(shown);
}

}  // namespace

QSize DialogBaseUnits(const QFont& font)
{
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

// The edges are rounded, not the sizes, so controls that meet in dialog units meet
// in pixels too and never overlap by a pixel of rounding.
QRect DialogUnitsToPixels(const QRect& units, QSize baseUnits)
{
    const int left = MulDiv(units.x(), baseUnits.width(), 4);
    const int top = MulDiv(units.y(), baseUnits.height(), 8);
    return QRect(left, top, MulDiv(units.x() + units.width(), baseUnits.width(), 4) - left,
                 MulDiv(units.y() + units.height(), baseUnits.height(), 8) - top);
}

QFont TemplateFont(const DialogTemplate& dialog)
{
    QFont font(FromCp932(dialog.fontName));
    font.setPointSize(dialog.fontPointSize);
    return font;
}

const DialogTemplate& DialogTemplateOf(int id)
{
    static const DialogTemplate kNone;
    const DialogTemplate* found = CurrentResources().FindDialog(id);
    return found ? *found : kNone;
}

QWidget* ControlById(const QWidget* dialog, int id)
{
    if (!dialog || id == kNoControlId)
        return nullptr;
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (ControlId(child) == id)
            return child;
    }
    return nullptr;
}

int ControlId(const QWidget* control)
{
    QVariant id = control->property(kControlIdProperty);
    return id.isValid() ? id.toInt() : kNoControlId;
}

TemplateDialog::TemplateDialog(const DialogTemplate& dialog, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(FromCp932(dialog.caption));
    setFont(TemplateFont(dialog));
    QSize base = DialogBaseUnits(font());
    QSize size = DialogUnitsToPixels(QRect(0, 0, dialog.cx, dialog.cy), base).size();
    size += BuildControls(dialog, base);
    setFixedSize(size.expandedTo(ShownExtent(this)));
}

void TemplateDialog::setVisible(bool visible)
{
    // Fitted before the dialog places itself, so that it centres with its final size.
    if (visible && isWindow() && !m_fitted) {
        m_fitted = true;
        const QWidget* owner = parentWidget() ? parentWidget()->window() : this;
        if (const QScreen* screen = owner->screen())
            FitInto(screen->availableGeometry());
    }
    QDialog::setVisible(visible);
}

void TemplateDialog::FitInto(const QRect& workArea)
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QSize decoration(2 * frame, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 2 * frame);
    const QSize room = (workArea.size() - decoration).expandedTo(QSize(1, 1));
    if (width() > room.width() || height() > room.height()) {
        // A dialog that lays itself out on resizing only needs the smaller size.
        if (minimumSize() != maximumSize()) {
            resize(size().boundedTo(room));
        } else {
            if (!m_scroll)
                MoveControlsIntoScrollArea(height() > room.height());
            // Room for the scroll bar one way where the other way still fits.
            const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            QSize fitted = size();
            if (fitted.height() > room.height())
                fitted.rwidth() += bar;
            if (fitted.width() > room.width())
                fitted.rheight() += bar;
            setFixedSize(fitted.boundedTo(room));
            PlaceScrollArea();
        }
    }
    // Before it shows, the dialog's own placement keeps it on its screen.
    if (isVisible() && isWindow() && !workArea.contains(frameGeometry()))
        move(std::clamp(x(), workArea.left(), std::max(workArea.left(), workArea.right() + 1 - width() - decoration.width())),
             std::clamp(y(), workArea.top(), std::max(workArea.top(), workArea.bottom() + 1 - height() - decoration.height())));
}

// Handlers find controls by id anywhere below the dialog, so moving them onto a page
// inside a scroll area, or onto the strip of buttons below it, changes nothing for them.
void TemplateDialog::MoveControlsIntoScrollArea(bool scrollsDown)
{
    const std::vector<QWidget*> buttons = scrollsDown ? ClosingButtonRow(this) : std::vector<QWidget*>();
    auto* page = new QWidget;
    page->setFixedSize(size());
    // A list of its own: each move takes the widget out of the dialog's children.
    for (QWidget* widget : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!widget->isWindow() && std::find(buttons.begin(), buttons.end(), widget) == buttons.end())
            MoveKeepingPlace(widget, page, QPoint());
    if (!buttons.empty()) {
        m_buttonStrip = MakeButtonStrip(buttons);
        // Nothing is left to scroll to where the buttons stood.
        page->setFixedHeight(ShownExtent(page).height());
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(page);
    m_scroll->show();
}

// The buttons keep their places across the dialog and the template's margin below
// them, which also stands above them, so the strip reads as the template's last row.
QWidget* TemplateDialog::MakeButtonStrip(const std::vector<QWidget*>& buttons)
{
    QRect band;
    for (const QWidget* button : buttons)
        band |= button->geometry();
    const int margin = std::clamp(height() - band.bottom() - 1, 0, band.height() / 2);
    auto* strip = new QWidget(this);
    strip->resize(width(), band.height() + 2 * margin);
    for (QWidget* button : buttons)
        MoveKeepingPlace(button, strip, QPoint(0, margin - band.top()));
    strip->show();
    return strip;
}

void TemplateDialog::PlaceScrollArea()
{
    const int strip = m_buttonStrip ? m_buttonStrip->height() : 0;
    m_scroll->setGeometry(0, 0, width(), height() - strip);
    if (m_buttonStrip)
        m_buttonStrip->setGeometry(0, height() - strip, width(), strip);
}

int TemplateDialog::RunModal()
{
    return exec();
}

void TemplateDialog::EndDialog(int id)
{
    done(id);
}

void TemplateDialog::accept()
{
    EndDialog(kIdOk);
}

void TemplateDialog::reject()
{
    EndDialog(kIdCancel);
}

void TemplateDialog::OnButton(int id)
{
    if (id == kIdOk || id == kIdCancel || id == kIdYes || id == kIdNo)
        EndDialog(id);
}

QWidget* TemplateDialog::MakePushButton(const DialogControl& control)
{
    auto* button = new QPushButton(FromCp932(control.text), this);
    button->setDefault(control.style & kDefaultButton);
    int id = control.id;
    connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
    return button;
}

QWidget* TemplateDialog::MakeRadioButton(const DialogControl& control, bool startsGroup)
{
    auto* button = new QRadioButton(FromCp932(control.text), this);
    if (startsGroup || !m_radioGroup)
        m_radioGroup = new QButtonGroup(this);
    m_radioGroup->addButton(button, static_cast<int>(m_radioGroup->buttons().size()));
    return button;
}

QWidget* TemplateDialog::MakeControl(const DialogControl& control, QSize pixelSize)
{
    switch (control.kind) {
    case ControlClass::PushButton: return MakePushButton(control);
    case ControlClass::Edit:
        return (control.style & kMultiLine) ? MakeMultiLineEdit(control, this) : MakeLineEdit(control, this);
    case ControlClass::Static: return MakeStatic(control, this);
    case ControlClass::CheckBox: return MakeCheckBox(control, this);
    case ControlClass::RadioButton: return MakeRadioButton(control, control.style & kGroupStart);
    case ControlClass::ComboBox: return MakeComboBox(control, this);
    case ControlClass::ListBox: return new QListWidget(this);
    case ControlClass::Slider: return MakeSlider(control, this);
    case ControlClass::GroupBox: return new QGroupBox(FromCp932(control.text), this);
    case ControlClass::Icon: return MakeIcon(this, pixelSize);
    case ControlClass::Progress: return MakeProgress(this);
    case ControlClass::UpDown: return new UpDownControl(this);
    }
    return nullptr;
}

namespace {

// An up-down stands at the right end of its buddy edit, which gives it that room.
void AlignWithBuddy(QRect& upDown, QRect& buddy)
{
    upDown.moveRight(buddy.right());
    buddy.setRight(upDown.left() - 1);
}

}  // namespace

QSize TemplateDialog::BuildControls(const DialogTemplate& dialog, QSize baseUnits)
{
    std::vector<QWidget*> widgets;
    std::vector<FitControl> places;
    for (const DialogControl& control : dialog.controls) {
        if (control.kind != ControlClass::RadioButton)
            m_radioGroup = nullptr;
        QRect rect = DialogUnitsToPixels(QRect(control.x, control.y, control.cx, control.cy), baseUnits);
        QWidget* widget = MakeControl(control, rect.size());
        QLineEdit* buddy = widgets.empty() ? nullptr : qobject_cast<QLineEdit*>(widgets.back());
        if (auto* upDown = dynamic_cast<UpDownControl*>(widget); upDown && buddy) {
            upDown->SetBuddy(buddy);
            AlignWithBuddy(rect, places.back().rect);
        }
        // A combo box's template height is its dropped-down list; the closed box keeps its own.
        if (control.kind == ControlClass::ComboBox)
            rect.setHeight(widget->sizeHint().height());
        widget->setGeometry(rect);
        widget->setProperty(kControlIdProperty, control.id);
        widget->setEnabled(!(control.style & kDisabled));
        widget->setVisible(!(control.style & kHidden));
        // Group boxes are drawn behind the controls they frame, whatever their order.
        if (control.kind == ControlClass::GroupBox)
            widget->lower();
        const QSize need = (control.style & kHidden) ? QSize() : TextNeed(widget, control, rect);
        places.push_back({rect, need, control.kind == ControlClass::GroupBox});
        widgets.push_back(widget);
    }
    const QSize growth = FitControls(places);
    for (size_t i = 0; i < widgets.size(); ++i)
        widgets[i]->setGeometry(places[i].rect);
    return growth;
}

void AddTemplateItems(QComboBox* combo, const DialogTemplate& dialog, int id)
{
    if (!combo)
        return;
    for (const DialogControl& control : dialog.controls)
        if (control.id == id)
            for (const QString& item : FromCp932(control.text).split(u'\n'))
                combo->addItem(item);
}

int EditableComboLeastWidth(const QComboBox* combo)
{
    constexpr int kLetters = 10;
    // The edit field keeps a margin of two pixels either side of its text, and the
    // cursor's pixel after it.
    constexpr int kFieldMargins = 2 * 2 + 1;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const int around = combo->width() - field.width();
    return around + kLetters * combo->fontMetrics().averageCharWidth() + kFieldMargins;
}
