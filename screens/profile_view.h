#pragma once

#include "platform/loop/frame_budget.h"
#include "screens/kit/member_photos.h"
#include "screens/logic/accepted_list.h"
#include "screens/logic/channels.h"
#include "screens/logic/own_profile.h"
#include "screens/overlay.h"

namespace screens {

class AccountScreens;
class ChatScreen;
class FlagScreen;
class PhotoGrid;

/// Another member's profile, with the five things that can be done about that member.
class ProfileView : Overlay {
public:
    struct Parts {
        const MemberPhotos& photos;
        OwnProfile& profile;
        AcceptedList& acceptedList;
        Channels& channels;
        /// Set to the member whose profile opens.
        core::Value& viewedUsername;
        FlagScreen& flag;
        ChatScreen& chat;
        PhotoGrid& grid;
        AccountScreens& accountScreens;
    };

    ProfileView(const OverlayKit& kit, Parts parts) : Overlay(kit), parts(parts) {}

    /// Slides the view in from the right, unless a blocking overlay is open.
    void openProfileView(const core::UserRecord& member);
    void closeProfileView();
    bool isOpen() const { return static_cast<bool>(displayprofileGroup); }

    /// Draws the chat button of an open view as the accepted list has it now.
    void refreashChatButton();

    /// Accepts the workout invitation that a notice brought.
    void onAcceptComplete(const ChannelNotice& invitation);

private:
    QRectF bodyFrame() const;
    void buildBar(const core::UserRecord& member);
    void drawPhoto(const core::UserRecord& member, const QRectF& column);
    void drawFacts(const core::UserRecord& member, const QRectF& column);
    void drawAbout(const core::UserRecord& member, const QRectF& column);
    double sideColumnWidth() const { return 1.2 * sizes.topbar; }

    /// Slots count upward from 0, just above the banner.
    platform::PushButton& addSideButton(int slot, const QString& image, platform::Callback onRelease);

    /// An action that needs an account and the member's yes, and gets the viewed member's username.
    platform::Callback confirmed(const QString& title, const QString& question,
                                 std::function<void(const QString&)> action);

    void offerChat(bool isAccepted);
    void invite(const QString& username);
    void removeFromView(const QString& username);

    platform::Handle<platform::Group> displayprofileGroup;
    platform::Handle<platform::Group> displayprofileBarGroup;
    platform::Handle<platform::PushButton> chatButton;
    /// The display name and the About Me shrink into their places a try at a time, over frames where a try
    /// in their script costs much.
    platform::FrameBudget texts{app.device.loop};

    Parts parts;
};

} // namespace screens
