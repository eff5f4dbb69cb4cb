/*
 * Keeps an ordered list of guarded pointers to child widgets and lays them out left to right after
 * a fixed left padding, each at the bar's full height and its own width. Arrange is the only place
 * that positions items: it drops deleted entries, hides items whose action is hidden, places items
 * until one no longer fits, and turns that item and every later one into entries of the more menu.
 * A dynamic property marks the items the bar hid itself, so they can be told apart from items
 * their owner hid. BeginUpdate and EndUpdate hold back arranging during batches of Add, Insert,
 * Remove or Clear.
 */
#include "controls/toolbar.h"

#include "controls/imagebutton.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

// Set on items the bar itself took out (they did not fit, or their action is hidden).
const char* const kBarHiddenProperty = "vtToolBarHidden";

// True only when the hidden state was set explicitly. The bar's own hide() calls set it too, which
// is why the bar also keeps kBarHiddenProperty.
bool OwnerHidden(const QWidget* AItem) {
    return AItem->testAttribute(Qt::WA_WState_ExplicitShowHide) && AItem->testAttribute(Qt::WA_WState_Hidden);
}

// The default picture of the more button: a double chevron.
QPixmap MorePicture(const QColor& AColor, qreal ADpr) {
    // Drawn at the device pixel ratio so the 18-pixel logical picture stays sharp; each stroke
    // goes 4.5 to the right and back over a height of 9.
    QPixmap pm(QSize(18, 18) * ADpr);
    pm.setDevicePixelRatio(ADpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AColor, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (qreal x : {4.5, 9.5}) {
        QPainterPath path;
        path.moveTo(x, 4.5);
        path.lineTo(x + 4.5, 9);
        path.lineTo(x, 13.5);
        p.drawPath(path);
    }
    return pm;
}

}  // namespace

TVTToolSeparator::TVTToolSeparator(QWidget* parent) : QWidget(parent) {
    setObjectName("TVTToolSeparator");
    resize(3, TVTToolBar::kHeight);
}

void TVTToolSeparator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A one-pixel line at x 1, leaving 8 pixels free above and below.
    p.fillRect(QRect(1, 8, 1, height() - 16), palette().color(QPalette::Mid));
}

TVTToolBar::TVTToolBar(QWidget* parent) : QWidget(parent) {
    setObjectName("FToolBar");
    setFixedHeight(kHeight);
    setContentsMargins(kLeftPadding, 0, 0, 0);
    FMoreMenu = new QMenu(this);
    FMoreMenu->setObjectName("FMoreMenu");
    FMoreButton = new TVTImageButton(this);
    FMoreButton->setObjectName("FMoreButton");
    FMoreButton->SetShowCaption(false);
    // The picture's colour and pixel ratio are taken once, at construction.
    FMoreButton->SetPicture(isLeft, MorePicture(palette().color(QPalette::WindowText), devicePixelRatioF()));
    FMoreButton->SetDropdownMenu(FMoreMenu);
    FMoreButton->SetDropdownPos(dpFull);
    FMoreButton->setToolTip(QStringLiteral("その他"));
    FMoreButton->hide();
}

void TVTToolBar::Purge() {
    // Entries turn null when their widget is deleted; dropping them here keeps indexes in step
    // with Count and Items.
    std::erase_if(FItems, [](const QPointer<QWidget>& p) { return p.isNull(); });
}

int TVTToolBar::Count() const {
    return int(std::count_if(FItems.begin(), FItems.end(), [](const QPointer<QWidget>& p) { return !p.isNull(); }));
}

// AIndex counts only live items, skipping null entries.
QWidget* TVTToolBar::Items(int AIndex) const {
    int i = 0;
    for (const QPointer<QWidget>& p : FItems)
        if (p && i++ == AIndex) return p;
    return nullptr;
}

void TVTToolBar::Adopt(QWidget* AItem) {
    // Read before reparenting, since setParent leaves the widget invisible; only an explicit hide
    // by the owner is applied again afterwards.
    const bool hidden = OwnerHidden(AItem);
    if (AItem->parentWidget() != this) AItem->setParent(this);
    // Cleared so that an old mark does not make an owner-hidden item count as shown.
    AItem->setProperty(kBarHiddenProperty, false);
    if (hidden) AItem->hide();
    if (auto* button = qobject_cast<TVTImageButton*>(AItem)) {
        button->SetColor(palette().color(QPalette::Window));
        button->SetFontColor(palette().color(QPalette::WindowText));
        // UniqueConnection keeps a second Adopt of the same button from connecting twice.
        connect(button, &TVTImageButton::ActionChanged, this, &TVTToolBar::Arrange, Qt::UniqueConnection);
    }
}

int TVTToolBar::Add(QWidget* AItem) { return Insert(Count(), AItem); }

int TVTToolBar::Insert(int AIndex, QWidget* AItem) {
    if (!AItem) return -1;
    Purge();
    // Example: with three live items, Insert(99, …) appends at 3 and a negative index inserts at
    // 0.
    AIndex = std::clamp(AIndex, 0, int(FItems.size()));
    FItems.insert(FItems.begin() + AIndex, AItem);
    Adopt(AItem);
    if (!FUpdating) Arrange();
    return AIndex;
}

void TVTToolBar::Remove(QWidget* AItem) {
    // Also drops deleted entries; a removed widget stays the bar's child, only hidden.
    std::erase_if(FItems, [AItem](const QPointer<QWidget>& p) { return p.isNull() || p == AItem; });
    if (AItem && AItem->parentWidget() == this) {
        AItem->setProperty(kBarHiddenProperty, false);
        AItem->hide();
    }
    if (!FUpdating) Arrange();
}

void TVTToolBar::Clear() {
    for (const QPointer<QWidget>& p : FItems)
        if (p && p->parentWidget() == this) {
            p->setProperty(kBarHiddenProperty, false);
            p->hide();
        }
    FItems.clear();
    if (!FUpdating) Arrange();
}

TVTToolSeparator* TVTToolBar::AddSeparator() {
    auto* separator = new TVTToolSeparator(this);
    Add(separator);
    return separator;
}

void TVTToolBar::EndUpdate() {
    FUpdating = false;
    Arrange();
}

bool TVTToolBar::IsShown(QWidget* AItem) const {
    // An item the bar took out still counts as shown; one its owner hid does not.
    if (auto* button = qobject_cast<TVTImageButton*>(AItem); button && button->Action() && !button->Action()->isVisible())
        return false;
    // The bar's mark comes first because the bar's own hide() sets the hidden flags as well.
    return AItem->property(kBarHiddenProperty).toBool() || !OwnerHidden(AItem);
}

void TVTToolBar::Arrange() {
    Purge();
    FMoreMenu->clear();
    std::vector<QWidget*> shown;
    int total = 0;
    for (const QPointer<QWidget>& p : FItems) {
        if (IsShown(p)) {
            shown.push_back(p);
            total += p->width();
        } else if (p->property(kBarHiddenProperty).toBool() || !OwnerHidden(p)) {
            p->setProperty(kBarHiddenProperty, true);  // its action is hidden
            p->hide();
        }
    }
    // Everything stays when it fits; otherwise the more button takes its room at the right end.
    const int limit = kLeftPadding + total < width() ? width() : width() - kMoreButtonWidth;
    int x = kLeftPadding;
    bool overflow = false;
    // Once one item does not fit, every later item goes to the menu too, even a narrower one, so
    // the order is kept.
    for (QWidget* item : shown) {
        if (!overflow && x + item->width() <= limit) {
            item->setProperty(kBarHiddenProperty, false);
            item->setGeometry(x, 0, item->width(), height());
            item->show();
            x += item->width();
            continue;
        }
        overflow = true;
        item->setProperty(kBarHiddenProperty, true);
        item->hide();
        // Widgets that are neither separators nor buttons are hidden with no menu entry.
        if (qobject_cast<TVTToolSeparator*>(item)) {
            FMoreMenu->addSeparator();
        } else if (auto* button = qobject_cast<TVTImageButton*>(item)) {
            QAction* a = FMoreMenu->addAction(QIcon(button->Picture(isLeft)), button->Caption());
            a->setEnabled(button->isEnabled());
            // The menu is cleared at the start of each Arrange, so these actions and connections
            // last only until the next one.
            connect(a, &QAction::triggered, button, [button] { button->Click(); });
        } else if (auto* plain = qobject_cast<QAbstractButton*>(item)) {
            QAction* a = FMoreMenu->addAction(plain->icon(), plain->text());
            a->setEnabled(plain->isEnabled());
            connect(a, &QAction::triggered, plain, [plain] { plain->click(); });
        }
    }
    // A separator left at the end of the menu is of no use.
    while (!FMoreMenu->actions().isEmpty() && FMoreMenu->actions().constLast()->isSeparator())
        delete FMoreMenu->actions().constLast();
    FMoreButton->setGeometry(width() - kMoreButtonWidth, 0, kMoreButtonWidth, height());
    // Shown only when something overflowed; raise keeps it above any item placed under it.
    FMoreButton->setVisible(!FMoreMenu->isEmpty());
    FMoreButton->raise();
    FPreWidth = width();
}

void TVTToolBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Changes of 10 pixels or less only move the more button; FPreWidth starts at -1, so the first
    // resize to 10 pixels or more arranges.
    if (std::abs(width() - FPreWidth) > 10) Arrange();
    else FMoreButton->setGeometry(width() - kMoreButtonWidth, 0, kMoreButtonWidth, height());
}
