#pragma once

#include "screens/kit/form_list.h"
#include "screens/kit/member_photos.h"
#include "screens/kit/panel.h"
#include "screens/kit/sizes.h"
#include "screens/logic/account.h"

namespace screens {

class MainScreen;

/// What a release keeps beside the parts that every release has.
class ReleaseParts {
public:
    virtual ~ReleaseParts() = default;
};

struct MenuItem {
    QString label;
    QString icon;
    platform::Callback action;
};

/// Describes one release of the main screen to the screens: its look, its tables and the steps that it does
/// its own way. The screens ask the description, never which release they are in.
struct Release {
    struct Look {
        PanelLook panel;
        /// The backing of the log-in and Create Account screens.
        platform::Fill accountFill;
        QColor loginTitleColor;
        PanelLayout editor, search, favourites, messages, createAccount;
        /// Embossed in a cell's lower right corner, or else plain at its top.
        bool hasEmbossedGridNames;
        double backButtonSize;
        /// The profile view's lower band, without the banner.
        double lowerBandHeight;
        double submitRowHeight;
    };

    struct TopBar {
        double menuButtonWidth;
        /// The invisible label that widens the menu button, and its least width.
        QString menuHitLabel;
        std::optional<double> menuHitWidth;
        double buttonSize;
    };

    struct Menu {
        double top;
        double firstItemCentre;
        double itemPitch;
        platform::Stroke separator;
        /// A separator's start, counted from the left edge and from the centre of the item above it.
        QPointF separatorStart;
        bool movesTopBar;
        /// Whether the menu button lets the panel slide away, or removes it at once.
        bool slidesOut;
        std::function<std::vector<MenuItem>(MainScreen&)> items;
    };

    struct About {
        QString title;
        QString version;
        QString logo;
        /// Also that of the document page.
        PanelLayout layout;
        bool hasUnderline;
        /// Below the panel's top edge.
        double logoCentre, versionCentre;
        double rowHeight;
        QColor lineColor;
        bool hasChevrons;
    };

    struct Editor {
        /// Fills a box with a control that offers the values and reports the chosen one, counted from 1.
        using Chooser =
            std::function<void(core::App& app, const Sizes& sizes, platform::Group& parent, const QRectF& box,
                               const QStringList& values, std::function<void(int)> choose)>;

        QString photoHint;
        /// The gap to the right of the thumbnail, in thumbnail widths.
        double thumbnailGap;
        Chooser photoChooser;
        double photoChooserHeight;
        /// Whether the rows come back after a photo with every content row at its full height.
        bool unfoldsAfterPhoto;
        /// Whether Submit insists on "Want To Meet".
        bool requiresMeet;
    };

    struct Accounts {
        AccountRules rules;
        bool promptClosesProfileView;
        /// Whether Android gets its larger text fields.
        bool enlargesAndroidFields;
    };

    /// What the screen does at moments at which releases differ.
    struct Steps {
        /// Builds the screen when its scene starts.
        std::function<void(MainScreen&)> start;
        /// After the terms are accepted and the banner is shown.
        std::function<void(MainScreen&)> afterTerms;
        /// Before the mail is shown.
        std::function<void(MainScreen&)> inboxOpened;
        /// Before the search filter slides in.
        std::function<void(MainScreen&, const Panel&)> searchOpened;
    };

    struct Messages {
        std::function<QRectF(const Panel&)> listFrame;
        OverlayKind fullMessageKind;
        /// What a message's page starts with, up to its font size.
        QString pageHead;
        std::function<QString(const QString&)> escape;
    };

    bool hasBanner;
    Steps steps;
    /// Made with the screen, and kept as long as it lives.
    std::function<std::unique_ptr<ReleaseParts>(MainScreen&)> parts;
    Look look;
    TopBar topBar;
    Menu menu;
    About about;
    Editor editor;
    Accounts accounts;
    Messages messages;
    PhotoNames photoNames;
    DamagedList damagedList;
    std::function<std::vector<FormRow>(MainScreen&)> searchRows;
    /// Rebuilds the member list from the kept directory when the search closes, and after a refresh.
    std::function<void(core::MemberDirectory&)> resetData;
};

/// The release that the app runs.
Release liveRelease(const Sizes& sizes);

} // namespace screens
