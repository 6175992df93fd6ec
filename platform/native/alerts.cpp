/*
 * Hands each alert to the app's presenter while that presenter's owner lasts, and otherwise draws
 * a card on the stage's system layer. The card is laid out from the top down along a running lower
 * edge, and a tap on a button removes it before the listener hears the label.
 */
#include "platform/native/alerts.h"

#include "platform/display/shapes.h"
#include "platform/display/text.h"

namespace platform {

namespace {

constexpr QColor dimming = grey(0, 110);
constexpr QColor cardColor = grey(245);
constexpr QColor ruleColor = grey(200);
constexpr QColor buttonColor(20, 125, 250);

} // namespace

void Alerts::showAlert(const Alert& alert)
{
    // Until `replace` is called the watch is empty and counts as ended, so the system alert is the
    // default, and it returns once the presenter's owner ends.
    if (replacementOwner.isAlive())
        replacement(alert);
    else
        showSystemAlert(alert);
}

void Alerts::replace(const Lifetime& owner, Presenter presenter)
{
    replacementOwner = owner.watch();
    replacement = std::move(presenter);
}

void Alerts::showSystemAlert(const Alert& alert)
{
    shown.remove();
    shown = stage.systemLayer().add<Group>();
    shown->add<Rect>(stage.bounds(), dimming);
    shown->onTouch([](const TouchEvent&) { return true; });

    // All sizes follow the stage's height: at 680 units `em` is 20, the card 320 wide and a button
    // 52 high.
    const double em = stage.size().height() / 34;
    const double width = 16 * em;
    const double buttonHeight = 2.6 * em;
    auto& card = shown->add<Group>();

    double bottom = em;
    for (const auto& [text, weight] : {std::pair(alert.title, QFont::Bold), {alert.message, QFont::Normal}}) {
        // A blank title or message adds neither a label nor a gap.
        if (text.trimmed().isEmpty())
            continue;
        auto& label = card.add<Text>(TextOptions{.text = text,
                                                 .fontSize = em,
                                                 .weight = weight,
                                                 .color = Qt::black,
                                                 .width = width - 2 * em,
                                                 .align = Qt::AlignHCenter,
                                                 .maxHeight = 10 * em});
        label.setPosition({em, bottom});
        bottom += label.height() + em;
    }

    for (const QString& label : alert.buttons) {
        card.add<Line>(QPointF(0, bottom), width, Stroke{ruleColor, 1});
        auto& area = card.add<Rect>(QRectF(0, bottom, width, buttonHeight), Qt::transparent);
        card.add<Text>(
                TextOptions{.text = label, .fontSize = em, .weight = QFont::Medium, .color = buttonColor})
            .place(anchor::centre, area.frame().center());
        area.onTap([this, label, listener = alert.listener](const TapEvent&) {
            // Removed before the listener runs, since the listener may show another alert, which a
            // later removal would take away. The label and listener are copies, as `alert` is only
            // borrowed for the call that built the card.
            shown.remove();
            if (listener)
                listener(label);
            return true;
        });
        bottom += buttonHeight;
    }

    const QSizeF size(width, bottom);
    // The background can be made only now that the height is known; index 0 puts it beneath the
    // texts and buttons.
    card.insert(card.add<RoundedRect>(QRectF(QPointF(), size), 0.7 * em, cardColor), 0);
    card.setPosition(boxAt(anchor::centre, stage.bounds().center(), size).topLeft());
}

} // namespace platform
