#pragma once

#include "controls/widget.h"
#include "platform/display/shapes.h"
#include "screens/kit/sizes.h"

namespace screens {

class OverlayStack;

/// Swallows every touch, so that none reaches what lies beneath the object that carries it.
bool blockTouchListener(const platform::TouchEvent& event);

/// For the red labels on a title's line, which the theme's light face would leave too faint on the grey.
constexpr QFont::Weight titleButtonFont = QFont::Medium;

/// How something that opens over the grid gets along with the rest.
enum class OverlayKind {
    /// Gives way when a profile is opened.
    Light,
    /// Keeps profiles from opening.
    Blocking,
    /// Stays even when all overlays are cleared.
    Lasting,
    /// Stays, and keeps profiles from opening.
    Gate,
};

/// Where a panel and its title stand.
struct PanelLayout {
    enum Frame { WholeScreen, BelowStatusBar, BelowTopBar };
    /// Counted from the panel's top edge, or from the status bar where the panel reaches under it.
    enum Title {
        /// Centred in a line that is an icon high.
        Centred,
        Flush,
        /// A margin lower.
        Inset,
    };

    Frame frame = BelowTopBar;
    Title title = Centred;
};

/// What all panels of a release have in common.
struct PanelLook {
    platform::Fill fill;
    QString closeLabel;
    double closeFontSize;
};

/// What a panel is built with.
struct PanelKit {
    const controls::Widget& widget;
    const Sizes& sizes;
    const PanelLook& look;
    /// The room to leave for the banner.
    double adHeight;
    /// What the panel slides through.
    OverlayStack& stack;
};

struct PanelOptions {
    QString title;
    PanelLayout layout;
    OverlayKind kind = OverlayKind::Light;
    /// Whether it goes when the member who is logged in now no longer is.
    bool closesWithAccount = false;
    /// For a popup: a panel of this size in the middle of the screen, whatever the layout's frame.
    std::optional<QSizeF> size;
    /// The look's fill and the large font, unless given.
    std::optional<platform::Fill> fill;
    std::optional<double> titleSize;
    QColor titleColor = Qt::white;
    /// Puts the title's line at a height of the screen, whatever the layout says.
    std::optional<double> titleCentre;
    /// Room to keep free at both ends of the title's line, when the close button's is not enough.
    double titleInset = 0;
    bool hasUnderline = false;
    bool blocksTouches = true;
    /// Above the scene's group instead of in it.
    bool isAboveScene = false;
    /// Without it there is no close button.
    platform::Callback onClose;
    /// Lays a larger, invisible button over the close button.
    bool hasClearButton = false;
};

/// The pattern of every secondary screen: a backing, a title and a close button, which slide up from below
/// and down again with all that is added to them. Its coordinates are those of the screen.
class Panel : public platform::Group {
public:
    Panel(platform::Stage& stage, const PanelKit& kit, const PanelOptions& options);

    const QRectF& backing() const { return backing_; }

    /// The title at its full size, from edge to edge.
    const QRectF& titleLine() const { return titleLine_; }

    /// What is left for content: from an icon's height below the top down to the banner.
    const QRectF& body() const { return body_; }

    const platform::Handle<platform::PushButton>& closeButton() const { return closeButton_; }

    /// A panel that is already leaving ignores both slides, and its controls take no more touches.
    void slideIn();

    /// Slides the panel out, removes it and calls back.
    void slideOut(platform::Callback onGone = {});
    void slideOutAfter(platform::Duration delay, platform::Callback onGone = {});

private:
    void addCloseButtons(const PanelKit& kit, const PanelOptions& options);

    QRectF backing_;
    QRectF titleLine_;
    QRectF body_;
    OverlayStack& stack;
    platform::Handle<platform::PushButton> closeButton_;
    bool isLeaving = false;
};

/// Slides a panel out, if it is there.
void slideOut(const platform::Handle<Panel>& panel, platform::Callback onGone = {});

} // namespace screens
