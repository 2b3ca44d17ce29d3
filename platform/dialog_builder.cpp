#include "platform/dialog_builder.h"

#include "platform/up_down_control.h"

#include "platform/codepage.h"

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
#include <QSlider>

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

}  // namespace

QSize DialogBaseUnits(const QFont& font)
{
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

QRect DialogUnitsToPixels(const QRect& units, QSize baseUnits)
{
    return QRect(MulDiv(units.x(), baseUnits.width(), 4), MulDiv(units.y(), baseUnits.height(), 8),
                 MulDiv(units.width(), baseUnits.width(), 4), MulDiv(units.height(), baseUnits.height(), 8));
}

QFont TemplateFont(const DialogTemplate& dialog)
{
    QFont font(FromCp932(dialog.fontName));
    font.setPointSize(dialog.fontPointSize);
    return font;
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
    setFixedSize(DialogUnitsToPixels(QRect(0, 0, dialog.cx, dialog.cy), base).size());
    BuildControls(dialog, base);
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

void TemplateDialog::BuildControls(const DialogTemplate& dialog, QSize baseUnits)
{
    QWidget* previous = nullptr;
    for (const DialogControl& control : dialog.controls) {
        if (control.kind != ControlClass::RadioButton)
            m_radioGroup = nullptr;
        QRect rect = DialogUnitsToPixels(QRect(control.x, control.y, control.cx, control.cy), baseUnits);
        QWidget* widget = MakeControl(control, rect.size());
        if (auto* upDown = dynamic_cast<UpDownControl*>(widget); upDown && qobject_cast<QLineEdit*>(previous))
            upDown->SetBuddy(qobject_cast<QLineEdit*>(previous));
        previous = widget;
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
    }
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
