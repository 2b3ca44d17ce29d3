#include "browser/search_bar.h"

#include "platform/codepage.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

SearchBar::SearchBar(QWidget* parent, BarOwner& owner)
    : TemplateDialog(DialogTemplateOf(kSearchBarDialog), parent), m_owner(owner), m_naturalWidth(width())
{
    m_queryBox = qobject_cast<QComboBox*>(Control(kSearchQueryBox));
    m_engineList = qobject_cast<QComboBox*>(Control(kSearchEngineList));
    m_highlight = qobject_cast<QPushButton*>(Control(kSearchHighlightToggle));
    m_queryBox->setInsertPolicy(QComboBox::NoInsert);
    m_queryBox->setCompleter(nullptr);
    m_highlight->setCheckable(true);
    if (auto* search = qobject_cast<QPushButton*>(Control(kSearchButton)))
        search->setFlat(true);
    FillEngineList();
    EmbedBar(this, this);
    // Each control's place is rounded from dialog units on its own, which can put the
    // last one a pixel past the dialog's rounded width: the bar is as wide as its
    // controls, so that the right edge of the frame never cuts one.
    m_naturalWidth = std::max(width(), childrenRect().right() + 1);
    m_queryWidth = m_queryBox->width();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->x() > m_queryBox->x())
            m_afterQuery.emplace_back(child, child->x());
    resize(m_naturalWidth, height());

    SetBarTip(Control(kSearchButton), 62050);
    SetBarTip(m_queryBox, 62051);
    SetBarTip(m_engineList, 62052);
    SetBarTip(m_highlight, 62053);
    SetBarTip(Control(kSearchPageButton), 62020);
}

// The template carries the engine names, one a line, in the resources' language.
void SearchBar::FillEngineList()
{
    const DialogTemplate& bar = DialogTemplateOf(kSearchBarDialog);
    for (const DialogControl& control : bar.controls) {
        if (control.id != kSearchEngineList)
            continue;
        for (const QString& name : FromCp932(control.text).split(u'\n'))
            m_engineList->addItem(name);
    }
}

int SearchBar::EngineIndex() const
{
    return m_engineList->currentIndex();
}

void SearchBar::SelectEngine(int index)
{
    m_engineList->setCurrentIndex(index >= 0 && index < m_engineList->count() ? index : -1);
}

std::string SearchBar::Query() const
{
    return ToCp932(m_queryBox->currentText());
}

void SearchBar::SetQuery(const std::string& text)
{
    m_queryBox->setEditText(FromCp932(text));
}

bool SearchBar::Highlight() const
{
    return m_highlight->isChecked();
}

void SearchBar::SetHighlight(bool on)
{
    m_highlight->setChecked(on);
}

void SearchBar::ShowHistory(const std::vector<std::string>& lines)
{
    const QString text = m_queryBox->currentText();
    m_queryBox->clear();
    for (const std::string& line : lines)
        m_queryBox->addItem(FromCp932(line));
    m_queryBox->setCurrentIndex(-1);
    m_queryBox->setEditText(text);
}

void SearchBar::OnButton(int id)
{
    switch (id) {
    case kSearchButton: Report(kSearch); break;
    case kSearchHighlightToggle:
        m_queryBox->setFocus();
        Report(kHighlight);
        break;
    case kSearchPageButton: Report(kPageSearch); break;
    default: break;
    }
}

void SearchBar::Report(int code)
{
    m_owner.OnSearchBar(code);
}

// Enter in the query box searches whatever modifier is held, since Shift asks for a
// new tab.
bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEscape(event)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched == m_queryBox->lineEdit()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Report(kSearch);
            return true;
        }
    }
    return TemplateDialog::eventFilter(watched, event);
}

void SearchBar::keyPressEvent(QKeyEvent* event)
{
    if (IsEscape(event))
        return;
    TemplateDialog::keyPressEvent(event);
}

int SearchBar::QueryBoxLeast() const
{
    return std::min(m_queryWidth, EditableComboLeastWidth(m_queryBox));
}

int SearchBar::LeastWidth() const
{
    return m_naturalWidth - (m_queryWidth - QueryBoxLeast());
}

// Given less than its own width, the query box gives up what is missing, so that the
// buttons stay whole at the bar's right.
void SearchBar::resizeEvent(QResizeEvent* event)
{
    TemplateDialog::resizeEvent(event);
    const int shrink = std::clamp(m_naturalWidth - width(), 0, m_queryWidth - QueryBoxLeast());
    m_queryBox->resize(m_queryWidth - shrink, m_queryBox->height());
    for (const auto& [control, x] : m_afterQuery)
        control->move(x - shrink, control->y());
}
