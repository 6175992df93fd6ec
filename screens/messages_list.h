#pragma once

#include "screens/kit/member_photos.h"
#include "screens/logic/mailbox.h"
#include "screens/overlay.h"

namespace screens {

class AccountScreens;
class ChatScreen;
class TermsGate;
class WebPopup;

/// The own mail as a list, and the one message that is open in full above it.
class MessagesList : Overlay {
public:
    struct Parts {
        TermsGate& terms;
        AccountScreens& accountScreens;
        Mailbox& mailbox;
        const MemberPhotos& photos;
        ChatScreen& chat;
        WebPopup& webPopup;
        /// The sender of the message opened last.
        core::Value& viewedUsername;
        /// Before the mail is shown.
        platform::Callback inboxOpened;
    };

    MessagesList(const OverlayKit& kit, Parts parts) : Overlay(kit), parts(std::move(parts)) {}

    /// What the inbox button does.
    void openMessages();

    bool isOpen() const { return static_cast<bool>(inviteGroup); }

    /// Lets an open list slide in again with the present mail, unless a message is open above it.
    void refresh();

private:
    void displayMessages();
    void slideInWithMail();
    void messageRender(controls::RowView& row, const MailMessage& message);
    void displayFullMessage(const MailMessage& message);
    void closeFullMessage();
    void replyMessage();

    /// Draws a sender's photo in the corner of an area, and the name beside it.
    void drawSender(platform::Group& parent, const core::UserRecord& sender, const QRectF& area,
                    double nameTop);
    double textInset() const { return 2 * (sizes.iconSize + sizes.panelMargin); }

    platform::Handle<Panel> inviteGroup;
    platform::Handle<controls::TableView> inviteView;
    platform::Handle<Panel> displayFullMessageGroup;
    core::Value senderUsername;
    platform::Lifetime reopening;

    Parts parts;
};

} // namespace screens
