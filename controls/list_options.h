#pragma once

#include "platform/display/kinetic_scroll.h"

#include <QVariantMap>

namespace controls {

class RowView;

/// A colour that is left out is that of the theme's rows. A category with neither has the theme's own pair.
struct RowColor {
    std::optional<QColor> normal;
    std::optional<QColor> over;
};

struct RowOptions {
    /// Without one, the row's index at its insertion.
    std::optional<QString> id;
    double rowHeight = 40;
    RowColor rowColor;
    std::optional<QColor> lineColor;
    /// A category heads the rows below it: it sticks to the top of the list and has no row phases.
    bool isCategory = false;
    QString label;
    /// Handed to the renderer untouched.
    QVariantMap params;
};

/// What a touch does to a row. A quick touch is a Tap. One that rests is a Press, and then a Release, or
/// Cancelled when it goes on to scroll. A swipe comes at the lift, before any Release.
enum class RowPhase { Press, Release, Tap, Cancelled, SwipeLeft, SwipeRight };

/// The way the content was going.
enum class GlideDirection { Up, Down };

/// Either a step of a touch, or the notice that a glide has run into an end of the list.
struct ListEvent {
    /// A move counts as Began for as long as the finger is still holding its row.
    std::optional<platform::TouchEvent> touch;
    std::optional<GlideDirection> direction;
    bool limitReached = false;
};

/// The way in which inserted rows travel to their place.
enum class InsertDirection { Left, Right, Down, Up };

struct InsertOptions {
    InsertDirection insertDirection = InsertDirection::Down;
    platform::Callback onComplete;
};

struct TableViewOptions {
    /// The viewport, in the parent; a null one is the whole content area.
    QRectF frame;
    std::optional<QColor> backgroundColor;
    /// Touches never move a locked list, but its rows still have their phases.
    bool isLocked = false;
    std::function<void(const ListEvent&)> listener;
    /// Draws a row into its view, each time a view is made.
    std::function<void(RowView&)> onRowRender;
    std::function<void(RowPhase, RowView&)> onRowTouch;

    QString id = "widget_tableView";
    bool hideBackground = false;
    bool noLines = false;
    double topPadding = 0;
    double bottomPadding = 0;
    double friction = platform::KineticOptions::defaultFriction;
    double maxVelocity = platform::KineticOptions::defaultMaxVelocity;
    platform::Duration scrollStopThreshold = platform::KineticOptions::defaultScrollStopThreshold;
    bool isBounceEnabled = true;
    /// How long a finger rests on a row before that is a Press.
    platform::Duration rowTouchDelay = std::chrono::milliseconds(110);
    bool hideScrollBar = false;
    bool autoHideScrollBar = true;
    std::optional<platform::ScrollBarOptions> scrollBarOptions;
    /// A column of a picker wheel follows the finger from its first move, and its rows only know Tap.
    bool isUsedInPickerWheel = false;
};

} // namespace controls
