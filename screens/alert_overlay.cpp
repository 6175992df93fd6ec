/*
 * Shows one alert panel at a time, and tells the member later of input that was lost. The public
 * calls lead to present, which drops the current panel, builds the next one off the screen and
 * slides it in. Questions get a listener from questionOf that hides the panel before it calls
 * back. Messages about losses queue in losses until showNextLoss finds no alert up; lossGroup then
 * marks the panel that shows the first of them, and markLossRead takes that message off the queue.
 */
#include "screens/alert_overlay.h"

#include "screens/release.h"

namespace screens {

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr Duration moveTime = 10ms;
constexpr QColor alertFill = grey(0, 128);
constexpr double cornerRadius = 25;
constexpr double outlineWidth = 2;

// The match is exact and respects case: "OK" gets the Yes image, while "Ok" or "LATER" gets the No
// image.
QString imageFor(const QString& label)
{
    return QStringList{"YES", "OK", "AGREE", "ACCEPT"}.contains(label) ? "images/Yes.png" : "images/No.png";
}

} // namespace

QRectF AlertOverlay::panelFrame() const
{
    return boxAt(anchor::centre, {sizes.W / 2, sizes.H / 2}, {0.8 * sizes.W, 0.3 * sizes.H});
}

void AlertOverlay::showAlert(const Alert& shown)
{
    present(shown, true);
}

void AlertOverlay::present(const Alert& shown, bool textsAtOnce)
{
    alertGroup.remove();
    alertGroup = overlays.addOverlay(app.device.stage.root(), OverlayKind::Blocking);

    const QRectF panel = panelFrame();
    const double margin = sizes.panelMargin;
    const QRectF inner = panel.adjusted(margin, 2 * margin, -margin, -2 * margin);
    const double buttonTop = inner.bottom() - sizes.iconSize;
    alertGroup->add<RoundedRect>(panel, cornerRadius, alertFill, Stroke{Qt::white, outlineWidth})
        .onTouch(blockTouchListener);

    // The texts have a group of their own, made now, so that a delayed run finds the handle empty
    // if another alert has replaced this one. Strings and geometry are copied because shown may be
    // gone by then.
    const auto addTexts = [this, texts = Handle(alertGroup->add<Group>()), title = shown.title,
                           text = shown.message, panel, inner, buttonTop] {
        if (!texts)
            return;
        const QPointF titleTop(inner.center().x(), inner.top());
        texts->add<Text>(shrunkToWidth(bold(title, sizes.mediumfont), inner.width()))
            .place(anchor::top, titleTop);

        const bool hasTitle = !title.isEmpty();
        TextOptions message = bold(text, sizes.smallfont);
        message.width = inner.width();
        message.align = Qt::AlignHCenter;
        // A titled message is centred on the panel, so it may use twice the room between centre
        // and buttons. With a centre at 500, inner top at 370 and buttons at 570, it gets 140 with
        // a title and 200 without.
        message.maxHeight = hasTitle ? 2 * (buttonTop - panel.center().y()) : buttonTop - inner.top();
        texts->add<Text>(shrunkToFit(message, sizes.smallfont / 2))
            .place(hasTitle ? anchor::centre : anchor::top, hasTitle ? panel.center() : titleTop);
    };
    if (textsAtOnce)
        addTexts();
    else
        app.device.loop.after(lifetime, {}, addTexts);

    const QStringList labels = shown.buttons.mid(0, 2);
    for (qsizetype index = 0; index < labels.size(); ++index) {
        const auto onRelease = [this, label = labels[index], listener = shown.listener] {
            listener ? listener(label) : hideAlert();
        };
        const double x = labels.size() == 1 ? 0.5 : index == 0 ? 0.3 : 0.7;
        buttons.image(*alertGroup, imageFor(labels[index]), sizes.iconSize, onRelease)
            .place(anchor::top, {x * sizes.W, buttonTop});
    }

    alertGroup->setY(sizes.H);
    overlays.slide(*alertGroup, panel, {.y = 0, .time = moveTime});
}

void AlertOverlay::hideAlert()
{
    // The group stays set until the slide ends, so a waiting loss cannot appear over a panel that
    // is still leaving.
    const auto onHidden = [this] {
        alertGroup.remove();
        showNextLoss();
    };
    if (alertGroup)
        overlays.slide(*alertGroup, panelFrame(), {.y = 1, .time = moveTime, .onComplete = onHidden});
}

void AlertOverlay::tell(const QString& title, const QString& message, Callback onOk)
{
    ask(title, message, std::move(onOk), {"OK"});
}

void AlertOverlay::ask(const QString& title, const QString& question, Callback onAgreed,
                       const QStringList& buttons)
{
    present(questionOf(title, question, std::move(onAgreed), buttons), true);
}

void AlertOverlay::askSoon(const QString& title, const QString& question, Callback onAgreed,
                           const QStringList& buttons)
{
    present(questionOf(title, question, std::move(onAgreed), buttons), false);
}

Alert AlertOverlay::questionOf(const QString& title, const QString& question, Callback onAgreed,
                               const QStringList& buttons)
{
    // Needs at least one button. Hiding comes first because onAgreed may show another alert, which
    // a later hideAlert would take away.
    return {title, question, buttons,
            [this, agreed = buttons.first(), onAgreed = std::move(onAgreed)](const QString& label) {
                hideAlert();
                if (label == agreed && onAgreed)
                    onAgreed();
            }};
}

void AlertOverlay::reportLoss(const QString& message)
{
    // A message that is still unread is not queued twice.
    if (!losses.contains(message))
        losses << message;
    showNextLoss();
}

void AlertOverlay::dismiss()
{
    // Must come before the removal, while lossGroup still shows whether this alert was a loss.
    markLossRead();
    alertGroup.remove();
    showNextLoss();
}

void AlertOverlay::showNextLoss()
{
    // After the present event, which may go on to clear the screen or to show an alert of its own.
    app.device.loop.after(lifetime, {}, [this] {
        // Checked when the call runs, so of several waiting calls the first shows a loss and the
        // others find its panel up.
        if (alertGroup || losses.isEmpty())
            return;
        tell("", losses.first(), [this] { markLossRead(); });
        // Has to follow tell, which replaces alertGroup.
        lossGroup = alertGroup;
    });
}

void AlertOverlay::markLossRead()
{
    if (std::exchange(lossGroup, {}))
        losses.removeFirst();
}

} // namespace screens
