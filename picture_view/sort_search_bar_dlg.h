#pragma once
// The sort and search bar: a child of the main frame with the grouping box, the
// keyword search box and its history, the incremental-search switch, the search
// button and the zoom slider. It reports the user's choices to the application
// object, which hands them to the picture window.
#include "platform/dialog_builder.h"

#include <string>

class QCheckBox;
class QComboBox;
class QSlider;

class SortSearchBarDlg : public TemplateDialog {
    Q_OBJECT
public:
    SortSearchBarDlg(QWidget* parent, bool incremental);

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

protected:
    void OnButton(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillSortBox();
    void OnKeywordEdited();
    void OnSortChosen(int index);
};
