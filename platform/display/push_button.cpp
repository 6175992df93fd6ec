/*
 * Builds all children of the button in the constructor and afterwards only shows, hides or fades
 * them. The label is made first, since its size may decide that of the box, which the background
 * then fills. Touches go through `touch` to `setHeld`, which acts only when the state changes.
 */
#include "platform/display/push_button.h"

#include "platform/display/image.h"
#include "platform/display/shapes.h"
#include "platform/display/stage.h"
#include "platform/display/text.h"

namespace platform {

namespace {

constexpr double heldAlpha = 0.5;
constexpr Duration fadeTime = std::chrono::milliseconds(50);

QSizeF boxSize(const Stage& stage, const ButtonTheme& theme, const ButtonOptions& options, QSizeF label)
{
    const auto givenOr = [&](QSizeF size) {
        return QSizeF(options.width.value_or(size.width()), options.height.value_or(size.height()));
    };
    // Even a given width yields to the label here: 80 becomes 100 for a label that is 100 wide.
    if (options.defaultFile.isEmpty())
        return givenOr(options.textOnly ? label : theme.size).expandedTo(label);
    // With both sides given, the file need not be opened.
    if (options.width && options.height)
        return givenOr({});

    const auto file = ImageFile::open(stage.resourcePath(options.defaultFile), Origin::Own);
    // A single given side does not scale the other: an image of 200 by 100 with a width of 50
    // gives 50 by 100.
    return givenOr(file ? file->size : theme.size);
}

Anchor labelAnchor(Qt::Alignment align)
{
    if (align.testFlag(Qt::AlignLeft))
        return anchor::left;
    return align.testFlag(Qt::AlignRight) ? anchor::right : anchor::centre;
}

} // namespace

PushButton::PushButton(Stage& stage, const ButtonTheme& theme, ButtonOptions options)
    : Group(stage), onRelease(std::move(options.onRelease))
{
    Handle<Text> label;
    if (!options.label.isEmpty()) {
        label = add<Text>(TextOptions{.text = options.label,
                                      .fontSize = options.fontSize.value_or(theme.fontSize),
                                      .weight = options.font.value_or(theme.font),
                                      .color = options.labelColor.value_or(theme.labelColor)});
    }
    setSize(boxSize(stage, theme, options, label ? label->size() : square(0)));

    if (!options.defaultFile.isEmpty()) {
        add<Image>(options.defaultFile, size());
    } else if (options.textOnly) {
        // A group's own box takes no touches.
        add<Rect>(frame(), Qt::transparent);
    } else {
        frames = addFrames(theme.frames);
        overFrames = addFrames(theme.overFrames);
        overFrames->setVisible(false);
    }

    // With a label only the label fades, and the background keeps its full strength.
    fading = *this;
    if (label) {
        const Anchor side = labelAnchor(options.labelAlign);
        // The background was added after the label and would cover it otherwise.
        label->place(side, {side.x * width(), side.y * height()}).toFront();
        fading = *label;
    }

    onTouch([this](const TouchEvent& event) {
        touch(event);
        return true;
    });
}

Group& PushButton::addFrames(const NinePieces& pieces)
{
    // The first piece sets the size of all four corners, up to half the button, so that opposite
    // ones never overlap. Corners of 20 by 20 on a button of 100 by 30 shrink to 20 by 15; the
    // middle row is then empty and gets no images.
    const QSizeF corner = QSizeF(pieces.front().size).boundedTo(size() / 2);
    const std::array xs{0.0, corner.width(), width() - corner.width(), width()};
    const std::array ys{0.0, corner.height(), height() - corner.height(), height()};

    auto& group = add<Group>();
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        // Piece 5 is in column 2 of row 1, the right edge.
        const std::size_t column = piece % 3;
        const std::size_t row = piece / 3;
        const QRectF box(QPointF(xs[column], ys[row]), QPointF(xs[column + 1], ys[row + 1]));
        if (!box.isEmpty())
            group.add<Image>(pieces[piece], box.size()).setPosition(box.topLeft());
    }
    return group;
}

void PushButton::touch(const TouchEvent& event)
{
    const bool isInside = contentBounds().contains(event.position);
    // A finger that slides off lets go of the button, and one that slides back holds it again.
    setHeld(isInside && (event.phase == TouchPhase::Began || event.phase == TouchPhase::Moved));
    if (isInside && event.phase == TouchPhase::Ended && onRelease)
        onRelease();
}

void PushButton::setHeld(bool held)
{
    // Without this, each move of a resting finger would start another fade.
    if (std::exchange(isHeld, held) == held)
        return;

    // Buttons with an image or only text have no frames; the two groups exist together or not at
    // all.
    if (frames) {
        frames->setVisible(!held);
        overFrames->setVisible(held);
    }
    // Nothing is cancelled, since the button may be sliding: of two fades the later one has the last word.
    fading->transitionTo({.alpha = held ? heldAlpha : 1, .time = fadeTime});
}

} // namespace platform
