#pragma once

#include "core/app.h"
#include "screens/logic/channels.h"

namespace screens {

class AcceptedList;
class AlertOverlay;
class ChatScreen;
class Mailbox;
class ProfileView;

/// Acts on the notices that other copies of the app publish: requests to chat, invitations, their answers,
/// and new mail for the own member.
class Notices {
public:
    struct Parts {
        AlertOverlay& alert;
        ChatScreen& chat;
        ProfileView& profileView;
        AcceptedList& acceptedList;
        Mailbox& mailbox;
    };

    Notices(const core::SharedState& state, Parts parts) : state(state), parts(parts) {}

    void dispatchNotice(const ChannelNotice& notice);

private:
    const core::SharedState& state;
    Parts parts;
};

} // namespace screens
