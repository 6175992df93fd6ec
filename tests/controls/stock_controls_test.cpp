/*
 * Checks buttons and a scroll view through their frames, their look and simulated touches. Button
 * tests note releases in events, so an empty record proves that a touch had no effect. The scroll
 * view is checked by the position of its content, which is 0 at the top and negative further down.
 */
#include "tests/controls/controls_test.h"

using namespace controls;
using namespace platform;
using namespace testing;
using namespace tests;

namespace {

using StockControls = ControlsTest;

TEST_F(StockControls, AButtonTakesItsBoxFromItsOptionsItsLabelOrTheThemeAndIsTouchedAllOverIt)
{
    const auto add = [&](ButtonOptions options) -> PushButton& {
        options.onRelease = note(options.label);
        auto& button = widget.newButton(root, options);
        // The new button is already among the children, so the first one gets y 100 and each later
        // one 100 more, without overlapping.
        button.place(anchor::top, {320, 100.0 * static_cast<double>(root.children().size())});
        // One point inside the corner lies off most labels, so the whole box has to answer.
        phone.tap(button.frame().bottomLeft() + QPointF(1, -1));
        EXPECT_THAT(takeEvents(), ElementsAre(options.label));
        return button;
    };
    phone.stage().setBackground(Qt::white);

    EXPECT_EQ(add({.label = "Right", .labelAlign = Qt::AlignRight}).size(), QSizeF(180, 50));
    // The box of 180 is centred on 320, which puts its edges at 230 and 410.
    EXPECT_DOUBLE_EQ(phone.boundsOf("Right").right(), 410);
    EXPECT_EQ(add({.label = "Left", .height = 24, .labelAlign = Qt::AlignLeft}).size(), QSizeF(180, 24));
    EXPECT_EQ(phone.boundsOf("Left").left(), 230);
    for (const bool textOnly : {false, true}) {
        const QRectF box = add({.label = "Very large", .textOnly = textOnly, .fontSize = 60}).frame();
        EXPECT_EQ(box, phone.boundsOf("Very large"));
    }
    EXPECT_EQ(add({.label = "Wide", .textOnly = true, .width = 300}).width(), 300);
    add({.label = "Submit", .defaultFile = "images/redbutton.png", .width = 400, .height = 60});
    EXPECT_EQ(phone.boundsOf("images/redbutton.png").center(), phone.boundsOf("Submit").center());

    phone.press(phone.boundsOf("Right").center());
    phone.wait(50ms);
    phone.saveScreenshot("buttons");
}

TEST_F(StockControls, AButtonFadesWhileHeldAndIsReleasedOnlyUnderTheFinger)
{
    addList(10);
    // Declared ahead because the release handler removes the button through it, in the middle of
    // the button's own callback.
    Handle<PushButton> button;
    button = widget.newButton(root, {.label = "OK", .onRelease = [&] {
                                         button.remove();
                                         events << "released";
                                     }});
    // The label goes with the button, so it must not be read after the last release.
    const DisplayObject& label = *phone.find("OK").object;
    const auto alphaAfterMove = [&](QPointF point) {
        phone.moveTo(point);
        phone.wait(50ms);
        return label.alpha();
    };

    phone.press({20, 20});
    EXPECT_EQ(alphaAfterMove({30, 20}), 0.5);
    EXPECT_EQ(alphaAfterMove({300, 20}), 1);
    phone.release();
    phone.press({20, 20});
    phone.stage().touch(TouchPhase::Cancelled, {});
    EXPECT_THAT(events, IsEmpty());

    phone.press({20, 20});
    // Leaving the button does not end the touch: back inside, it fades again and the release
    // counts.
    alphaAfterMove({300, 20});
    EXPECT_EQ(alphaAfterMove({30, 20}), 0.5);
    phone.release();
    phone.wait(1s);
    EXPECT_THAT(events, ElementsAre("released"));
}

TEST_F(StockControls, AScrollViewGlidesWithinItsScrollHeight)
{
    auto& view = widget.newScrollView(root, {20, 100, 600, 300});
    view.content().add<Text>(TextOptions{.text = "Last line", .fontSize = 20}).setY(460);
    view.setScrollHeight(100);
    view.scrollToBottom(0ms);
    // A scroll height below the view's 300 points leaves nothing to scroll.
    EXPECT_EQ(view.content().y(), 0);
    EXPECT_FALSE(phone.sees("Last line"));

    view.setScrollHeight(500);
    view.scrollToBottom(100ms);
    phone.wait(100ms);
    // The content stands at 300 - 500 = -200, so the text is at 100 + 460 - 200.
    EXPECT_EQ(phone.boundsOf("Last line").top(), 360);

    // The drag covers 80 of the 200 points; the glide has to do the rest and stop at 0.
    phone.drag({300, 150}, {0, 80}, 80ms);
    phone.wait(2s);
    EXPECT_EQ(view.content().y(), 0);
}

} // namespace
