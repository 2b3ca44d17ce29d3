#pragma once
// The sort and search bar: a child of the main frame with the grouping box, the
// keyword search box and its history, the incremental-search switch, the search
// button and the zoom slider. It reports the user's choices to the window that made
// it, through the lambdas that window hands over.
#include "platform/dialog_builder.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QSlider;

struct SortSearchBarReports {
    std::function<void(const std::string& text)> search = [](const std::string&) {};
    // The box's text after each key while searching as one types, and after a pick
    // from the history.
    std::function<void(const std::string& text)> edited = [](const std::string&) {};
    std::function<void(int code)> group = [](int) {};
    std::function<void(int position)> zoom = [](int) {};
};

class SortSearchBarDlg : public TemplateDialog {
    Q_OBJECT
public:
    SortSearchBarDlg(QWidget* parent, bool incremental, SortSearchBarReports reports);

    // The grouping box shows the code's item; a code outside the table changes nothing.
    void SelectSortCode(int code);
    void EnableSortCombo(bool enable);
    void EnableControls(bool enable);
    void SetZoomSliderPos(int position);
    void SetSearchText(const std::string& text);
    bool IncrementalSearch() const;

    QComboBox* SortBox() const;
    QComboBox* KeywordBox() const;
    QCheckBox* IncrementalSwitch() const;
    QSlider* ZoomSlider() const;

    // The search button and Enter: the text goes to the top of the history, each
    // search once more, and is searched.
    void OnSearch();

    // As wide as its controls at their own widths in the language shown.
    QSize sizeHint() const override { return m_naturalSize; }
    // As narrow as the keyword box may become.
    QSize minimumSizeHint() const override;

protected:
    void OnButton(int id) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillSortBox();
    int KeywordBoxLeast() const;
    void OnKeywordEdited();
    void OnSortChosen(int index);

    SortSearchBarReports m_reports;
    QSize m_naturalSize;
    int m_keywordWidth = 0;
    std::vector<std::pair<QWidget*, int>> m_afterKeyword;  // the controls right of the box, at their own x
};
