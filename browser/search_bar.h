#pragma once
// The search bar: the query box with the query history, the engine list, the search
// button, the page-search button and the highlight toggle. Like the address bar it
// only reports its buttons to its owner.
#include "browser/address_bar.h"

#include <utility>
#include <vector>

class QComboBox;
class QPushButton;

class SearchBar : public TemplateDialog {
    Q_OBJECT
public:
    enum Code { kSearch = 1, kHighlight = 2, kPageSearch = 3 };

    SearchBar(QWidget* parent, BarOwner& owner);

    // The width the template gave the bar; the layout keeps it where the band has room.
    int NaturalWidth() const { return m_naturalWidth; }
    // The width left when the query box has given up all but a few letters.
    int LeastWidth() const;

    int EngineIndex() const;
    void SelectEngine(int index);
    std::string Query() const;
    void SetQuery(const std::string& text);
    bool Highlight() const;
    void SetHighlight(bool on);
    void ShowHistory(const std::vector<std::string>& lines);

    QComboBox* QueryBox() const { return m_queryBox; }

protected:
    void OnButton(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillEngineList();
    int QueryBoxLeast() const;
    void Report(int code);

    BarOwner& m_owner;
    int m_naturalWidth;
    int m_queryWidth = 0;
    // The controls right of the query box, with their x at the bar's own width.
    std::vector<std::pair<QWidget*, int>> m_afterQuery;
    QComboBox* m_queryBox;
    QComboBox* m_engineList;
    QPushButton* m_highlight;
};
