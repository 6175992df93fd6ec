/*
 * Lays out a panel from its options and moves it in and out. The constructor fixes the frame
 * first, then the body left for contents, then the title line, from which the underline and the
 * buttons take their places. Both slides go through the overlay stack, which keeps touches off
 * during the move. Once a panel has begun to leave, it can neither come back nor leave a second
 * time.
 */
#include "screens/kit/panel.h"

#include "platform/display/stage.h"
#include "screens/kit/labels.h"
#include "screens/kit/overlay_stack.h"

namespace screens {

using namespace platform;

namespace {

// A title of size 20 may shrink by 18 steps of 2 % to about 13.9, the first size not above 14.
constexpr double smallestTitleShare = 0.7;

QRectF frameOf(const Sizes& sizes, const PanelOptions& options)
{
    // A given size overrides the layout's frame and centres the panel on the screen.
    if (options.size)
        return boxAt(anchor::centre, {sizes.W / 2, sizes.H / 2}, *options.size);

    const double top = options.layout.frame == PanelLayout::WholeScreen      ? 0
                       : options.layout.frame == PanelLayout::BelowStatusBar ? sizes.statusBarHeight
                                                                             : sizes.barHeight;
    // The top is taken off the height, so the bottom edge is the same for all three layouts.
    return {0, top, sizes.menuwidth, sizes.menuheight - top};
}

double titleCentreOf(const Sizes& sizes, const PanelOptions& options, double top, double titleHeight)
{
    if (options.titleCentre)
        return *options.titleCentre;
    if (options.layout.title == PanelLayout::Centred)
        return top + sizes.iconSize / 2;
    return top + titleHeight / 2 + (options.layout.title == PanelLayout::Inset ? sizes.panelMargin : 0);
}

} // namespace

bool blockTouchListener(const TouchEvent&)
{
    // True marks the touch as handled, so it goes no further to what lies beneath.
    return true;
}

Panel::Panel(Stage& stage, const PanelKit& kit, const PanelOptions& options)
    : Group(stage), backing_(frameOf(kit.sizes, options)), stack(kit.stack)
{
    const Sizes& sizes = kit.sizes;
    const PanelLook& look = kit.look;

    auto& backingRect = add<Rect>(backing_, options.fill.value_or(look.fill));
    if (options.blocksTouches)
        backingRect.onTouch(blockTouchListener);

    // Contents start below the status bar even if the frame reaches behind it: with a bar of 20
    // and icons of 44, a frame from 0 has its body start at 64.
    const double top = std::max(backing_.top(), sizes.statusBarHeight);
    body_ = backing_;
    body_.setTop(top + sizes.iconSize);
    // The banner's height is read once, so a later change does not move the body of an open panel.
    body_.setBottom(std::min(backing_.bottom(), sizes.H - kit.adHeight));

    const TextOptions title =
        bold(options.title, options.titleSize.value_or(sizes.largefont), options.titleColor);
    // A blank is measured in place of the title, so the line has the same height for an empty
    // title or one that gets shrunk.
    const double titleHeight = textSize(bold(" ", title.fontSize)).height();
    titleLine_ = boxAt(anchor::left, {backing_.left(), titleCentreOf(sizes, options, top, titleHeight)},
                       {backing_.width(), titleHeight});

    // A long title gives way to the close button.
    const double closeWidth =
        textSize(
            {.text = look.closeLabel.trimmed(), .fontSize = look.closeFontSize, .weight = titleButtonFont})
            .width();
    // The inset is taken off both sides to keep the title centred: a close label 50 wide and
    // margins of 5 make 60, which leaves 200 of a width of 320.
    const double inset =
        std::max(options.titleInset, options.onClose ? closeWidth : 0) + 2 * sizes.panelMargin;
    add<Text>(shrunkToWidth(title, backing_.width() - 2 * inset, smallestTitleShare * title.fontSize))
        .place(anchor::centre, titleLine_.center());

    if (options.hasUnderline) {
        const Stroke titleUnderline{Qt::red, std::ceil(0.002 * sizes.H)};
        add<Line>(QPointF(backing_.left(), titleLine_.top() + 1.25 * sizes.extralargefont), backing_.width(),
                  titleUnderline);
    }
    if (options.onClose)
        addCloseButtons(kit, options);
}

void Panel::addCloseButtons(const PanelKit& kit, const PanelOptions& options)
{
    const QPointF lineEnd(backing_.right() - kit.sizes.panelMargin, titleLine_.center().y());

    // Both buttons merely call onClose; sliding the panel out is left to that callback.
    closeButton_ = kit.widget.newButton(*this, {.label = kit.look.closeLabel,
                                                .fontSize = kit.look.closeFontSize,
                                                .font = titleButtonFont,
                                                .labelColor = Qt::red,
                                                .labelAlign = Qt::AlignRight,
                                                .onRelease = options.onClose});
    closeButton_->place(anchor::right, lineEnd);
    if (options.hasClearButton) {
        const double side = 2 * kit.sizes.largefont;
        kit.widget
            .newButton(*this, {.defaultFile = "images/clear.png",
                               .width = side,
                               .height = side,
                               .onRelease = options.onClose})
            .place(anchor::right, lineEnd);
    }
}

void Panel::slideIn()
{
    if (isLeaving)
        return;

    cancelTransitions();
    // The stack measures the move from the present position, so the panel must be below the screen
    // before the slide starts.
    setY(stage().size().height());
    stack.slide(*this, backing_, {.y = 0, .time = slideTime});
}

void Panel::slideOut(Callback onGone)
{
    // A second call returns here, and its onGone is dropped without being called.
    if (std::exchange(isLeaving, true))
        return;

    cancelTransitions();
    stack.slide(
        *this, backing_,
        {.y = stage().size().height(), .time = slideTime, .onComplete = [this, onGone = std::move(onGone)] {
             removeSelf();
             if (onGone)
                 onGone();
         }});
}

void Panel::slideOutAfter(Duration delay, Callback onGone)
{
    // The wait is tied to the panel's lifetime: if the panel goes first, onGone is not called.
    loop().after(lifetime(), delay, [this, onGone = std::move(onGone)] { slideOut(onGone); });
}

void slideOut(const Handle<Panel>& panel, Callback onGone)
{
    // With an empty handle nothing happens, and onGone is not called either.
    if (panel)
        panel->slideOut(std::move(onGone));
}

} // namespace screens
