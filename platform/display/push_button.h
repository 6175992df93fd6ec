#pragma once

#include "platform/display/group.h"
#include "platform/display/image_file.h"

#include <QFont>

#include <array>

namespace platform {

/// The corners, edges and middle of a frame that stretches to any size, row by row from the top left.
using NinePieces = std::array<ImageFile, 9>;

/// What a push button takes from the theme where its options say nothing.
struct ButtonTheme {
    QSizeF size;
    QFont::Weight font = QFont::Normal;
    double fontSize = 0;
    QColor labelColor;
    NinePieces frames;
    NinePieces overFrames;
};

struct ButtonOptions {
    QString label;
    /// The name of a shipped image. With neither this nor `textOnly` the button has the theme's frames.
    QString defaultFile;
    bool textOnly = false;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> fontSize;
    std::optional<QFont::Weight> font;
    std::optional<QColor> labelColor;
    Qt::Alignment labelAlign = Qt::AlignHCenter;
    /// Called when a touch that began on the button ends on it. It may remove the button.
    Callback onRelease;
};

/// An image, a label or both, which fades while it is held. Its box has the given size, else that of its
/// image, its label (text only) or the theme; without an image it is never smaller than its label.
class PushButton : public Group {
public:
    PushButton(Stage& stage, const ButtonTheme& theme, ButtonOptions options);

private:
    Group& addFrames(const NinePieces& pieces);
    void touch(const TouchEvent& event);
    void setHeld(bool held);

    Callback onRelease;
    Handle<DisplayObject> fading;
    Handle<Group> frames;
    Handle<Group> overFrames;
    bool isHeld = false;
};

} // namespace platform
