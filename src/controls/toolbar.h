#pragma once
// TVTToolBar: a bar at the top of a screen that lines up buttons from the left and moves those that do
// not fit into the "more" menu of a small button at its right end.

#include <QPointer>
#include <QWidget>
#include <vector>

class QMenu;
class TVTImageButton;

// A 3-pixel vertical line between groups of tool buttons.
class TVTToolSeparator : public QWidget {
    Q_OBJECT
public:
    explicit TVTToolSeparator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TVTToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;
    static constexpr int kLeftPadding = 32;
    static constexpr int kMoreButtonWidth = 32;

    explicit TVTToolBar(QWidget* parent = nullptr);

    // Items are not owned by the list, but they are shown inside the bar (their parent becomes the bar).
    int Add(QWidget* AItem);
    int Insert(int AIndex, QWidget* AItem);
    void Remove(QWidget* AItem);
    void Clear();  // takes every item out of the bar without freeing it
    TVTToolSeparator* AddSeparator();
    void BeginUpdate() { FUpdating = true; }
    void EndUpdate();
    int Count() const;
    QWidget* Items(int AIndex) const;

    QMenu* MoreMenu() const { return FMoreMenu; }
    TVTImageButton* MoreButton() const { return FMoreButton; }
    // Lines the items up again (done by Add, Insert, EndUpdate and resizes of more than 10 pixels).
    void Arrange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool IsShown(QWidget* AItem) const;
    void Adopt(QWidget* AItem);
    void Purge();

    std::vector<QPointer<QWidget>> FItems;
    int FPreWidth = -1;
    bool FUpdating = false;
    QMenu* FMoreMenu;
    TVTImageButton* FMoreButton;
};
