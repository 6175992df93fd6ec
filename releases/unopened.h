#pragma once

#include "screens/mainscene.h"

#include <QJsonArray>

namespace releases {

/// From a panel's title down to its bottom edge, or to the banner.
QRectF frameBelowTitle(const screens::Panel& panel);

/// The panels and requests that releases 1.3 and 1.4 hold although none of their controls leads to them.
class Unopened : public screens::ReleaseParts, screens::Overlay {
public:
    struct Parts {
        screens::AccountScreens& accountScreens;
        screens::TermsGate& terms;
        screens::MessagesList& messages;
        screens::TextPopup& textPopup;
        screens::OwnProfile& profile;
        screens::Channels& channels;
        const screens::MemberPhotos& photos;
    };

    Unopened(const screens::OverlayKit& kit, Parts parts) : Overlay(kit), parts(parts) {}

    /// "LOG IN TO CONTINUE" and "SETTINGS". Neither opens over a blocking overlay.
    void showLoginPanel();
    void showSettings();

    /// Adds the listed members who have invited the own member to those that "Invites" shows.
    void collectInviters();
    void displayInvites();

    /// The text popup for a headline.
    void updateHeadline();

    /// Makes the own object in the class "MailBox", and keeps its id in the profile.
    void createMailBox();
    void readMailBox();

    /// Sends the own name and height, and tells how that went.
    void updateNameAndHeight();

    void disconnect(const QString& channel);

    /// Reads past messages of a channel into `history`.
    void detailedHistory(const QString& channel, int count, bool reverse);

    QJsonArray history;

private:
    /// A small panel in the middle of the screen, with an X at a point given in shares of the screen.
    screens::Panel& openDialog(const QString& title, double widthShare, QPointF closeAt);

    /// A button that removes its dialog and then goes on.
    void addDialogButton(screens::Panel& dialog, const QString& label, double widthShare,
                         double heightOnScreen, platform::Callback next = {});

    Parts parts;
    QStringList invitedMeList;
    platform::Handle<screens::Panel> invitesGroup;
};

/// Those of a screen of release 1.3 or 1.4.
Unopened& unopened(const screens::MainScreen& screen);

} // namespace releases
