#include "picture_view/sort_search_bar_dlg.h"

#include "common/ui_strings.h"
#include "picture_view/separator_table.h"
#include "platform/codepage.h"
#include "resources/resource_ids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

constexpr int kUiSortTip = 62280;
constexpr int kUiKeywordTip = 62036;
constexpr int kUiIncrementalTip = 62281;
constexpr int kUiZoomTip = 62282;

void SetTip(QWidget* control, int stringId)
{
    if (control)
        control->setToolTip(FromCp932(UiString(stringId)));
}

bool IsKey(const QEvent* event, int key)
{
    return (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
           static_cast<const QKeyEvent*>(event)->key() == key;
}

}  // namespace

SortSearchBarDlg::SortSearchBarDlg(QWidget* parent, bool incremental, SortSearchBarReports reports)
    : TemplateDialog(DialogTemplateOf(kSortSearchBarDialog), parent), m_reports(std::move(reports))
{
    setWindowFlags(Qt::Widget);
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FillSortBox();
    if (QComboBox* box = KeywordBox()) {
        // The history grows only by the searches made, never by the box on its own.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { OnKeywordEdited(); });
        connect(box, &QComboBox::activated, this, [this] { OnKeywordEdited(); });
    }
    if (QComboBox* sort = SortBox())
        connect(sort, &QComboBox::activated, this, [this](int index) { OnSortChosen(index); });
    if (QCheckBox* check = IncrementalSwitch())
        check->setChecked(incremental);
    if (QSlider* slider = ZoomSlider()) {
        slider->setRange(0, 100);
        // The user's moves only: the picture window sets the slider from its zoom too.
        connect(slider, &QSlider::actionTriggered, this,
                [this, slider] { m_reports.zoom(slider->sliderPosition()); });
    }
    SetTip(SortBox(), kUiSortTip);
    SetTip(KeywordBox(), kUiKeywordTip);
    SetTip(IncrementalSwitch(), kUiIncrementalTip);
    SetTip(ZoomSlider(), kUiZoomTip);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    m_naturalSize = size();
    if (QComboBox* box = KeywordBox()) {
        m_keywordWidth = box->width();
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->x() > box->x())
                m_afterKeyword.emplace_back(child, child->x());
    }
}

int SortSearchBarDlg::KeywordBoxLeast() const
{
    const QComboBox* box = KeywordBox();
    return box ? std::min(m_keywordWidth, EditableComboLeastWidth(box)) : 0;
}

QSize SortSearchBarDlg::minimumSizeHint() const
{
    return QSize(m_naturalSize.width() - (m_keywordWidth - KeywordBoxLeast()), m_naturalSize.height());
}

// Where the frame has less room than the bar's own width, the keyword box gives up
// what is missing, down to a word's letters, so the search button and the zoom slider
// stay in sight.
void SortSearchBarDlg::resizeEvent(QResizeEvent* event)
{
    TemplateDialog::resizeEvent(event);
    QComboBox* box = KeywordBox();
    if (!box)
        return;
    const int shrink = std::clamp(m_naturalSize.width() - width(), 0, m_keywordWidth - KeywordBoxLeast());
    box->resize(m_keywordWidth - shrink, box->height());
    for (const auto& [control, x] : m_afterKeyword)
        control->move(x - shrink, control->y());
}

// The template carries the box's items, one a line, in the resources' language.
void SortSearchBarDlg::FillSortBox()
{
    QComboBox* sort = SortBox();
    if (!sort)
        return;
    AddTemplateItems(sort, DialogTemplateOf(kSortSearchBarDialog), kSortBarSortBox);
    sort->setCurrentIndex(-1);
}

QComboBox* SortSearchBarDlg::SortBox() const
{
    return qobject_cast<QComboBox*>(Control(kSortBarSortBox));
}

QComboBox* SortSearchBarDlg::KeywordBox() const
{
    return qobject_cast<QComboBox*>(Control(kSortBarKeywordBox));
}

QCheckBox* SortSearchBarDlg::IncrementalSwitch() const
{
    return qobject_cast<QCheckBox*>(Control(kSortBarIncremental));
}

QSlider* SortSearchBarDlg::ZoomSlider() const
{
    return qobject_cast<QSlider*>(Control(kSortBarZoomSlider));
}

void SortSearchBarDlg::SelectSortCode(int code)
{
    const int index = BoxIndexOfSeparatorCode(code);
    QComboBox* sort = SortBox();
    if (index < 0 || !sort)
        return;
    sort->setCurrentIndex(index < sort->count() ? index : -1);
}

void SortSearchBarDlg::EnableSortCombo(bool enable)
{
    if (QComboBox* sort = SortBox())
        sort->setEnabled(enable);
}

void SortSearchBarDlg::EnableControls(bool enable)
{
    for (int id : {kSortBarSortBox, kSortBarKeywordBox, kSortBarIncremental, kSortBarSearchButton, kSortBarZoomSlider})
        if (QWidget* control = Control(id))
            control->setEnabled(enable);
}

void SortSearchBarDlg::SetZoomSliderPos(int position)
{
    // The slider paints with the rest of the window: painting it at once would have
    // the whole frame composed a second time, at every change of view.
    if (QSlider* slider = ZoomSlider())
        slider->setValue(position);
}

void SortSearchBarDlg::SetSearchText(const std::string& text)
{
    if (QComboBox* box = KeywordBox())
        box->setEditText(FromCp932(text));
}

bool SortSearchBarDlg::IncrementalSearch() const
{
    const QCheckBox* check = IncrementalSwitch();
    return check && check->isChecked();
}

void SortSearchBarDlg::OnSearch()
{
    QComboBox* box = KeywordBox();
    if (!box)
        return;
    const QString text = box->currentText();
    box->insertItem(0, text);
    box->setEditText(text);
    m_reports.search(ToCp932(text));
}

void SortSearchBarDlg::OnKeywordEdited()
{
    if (IncrementalSearch())
        m_reports.edited(ToCp932(KeywordBox()->currentText()));
}

void SortSearchBarDlg::OnSortChosen(int index)
{
    const int code = SeparatorCodeOfBoxIndex(index);
    if (code >= 0)
        m_reports.group(code);
}

void SortSearchBarDlg::OnButton(int id)
{
    if (id == kSortBarSearchButton)
        OnSearch();
}

// Esc never closes the bar; Enter in the keyword box searches, as the default button
// would. A control's tip shows as soon as the pointer enters it, with no delay.
bool SortSearchBarDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        auto* control = qobject_cast<QWidget*>(watched);
        if (control && !control->toolTip().isEmpty())
            QToolTip::showText(QCursor::pos(), control->toolTip(), control);
    }
    if (IsKey(event, Qt::Key_Escape)) {
        event->accept();
        return true;
    }
    const QComboBox* box = KeywordBox();
    if (event->type() == QEvent::KeyPress && box && watched == box->lineEdit() &&
        (IsKey(event, Qt::Key_Return) || IsKey(event, Qt::Key_Enter))) {
        OnSearch();
        return true;
    }
    return TemplateDialog::eventFilter(watched, event);
}

void SortSearchBarDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnSearch();
        return;
    }
    TemplateDialog::keyPressEvent(event);
}
