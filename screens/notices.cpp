/*
 * Sorts a notice by its kind and by whether it is meant for the logged-in member, and hands it to
 * the part that deals with it. In a request, first is the member asked and second the one asking;
 * an acceptance keeps that order, so there second is the own member. Requests wait for an answer
 * in an alert, while acceptances and new mail are acted on without asking. A notice that fits no
 * branch is dropped.
 */
#include "screens/notices.h"

#include "screens/alert_overlay.h"
#include "screens/chat_screen.h"
#include "screens/logic/accepted_list.h"
#include "screens/logic/mailbox.h"
#include "screens/logic/text_rules.h"
#include "screens/profile_view.h"

namespace screens {

using namespace core;
using namespace platform;

namespace {

// On one line and cut to this, a name leaves room in an alert for what is said about it.
constexpr qsizetype longestNameInAlert = 100;

} // namespace

void Notices::dispatchNotice(const ChannelNotice& notice)
{
    using Kind = ChannelNotice::Kind;
    // A guest's username is only what was last typed into an address field.
    if (!state.isLoggedIn())
        return;

    const bool asksMe = notice.first == state.INPUTNICKNAME;
    const bool answersMe = notice.second == state.INPUTNICKNAME;
    const UserRecord* asker = state.APPUSERDATA.withUsername(notice.second);
    // A missing name becomes a single space. simplified() turns line breaks into spaces before the
    // cut, so the name stays on one line.
    const auto askAbout = [this](const Value& name, const QString& request, Callback onAccept) {
        parts.alert.askSoon("", firstBytes(name ? name->simplified() : " ", longestNameInAlert) + request,
                            std::move(onAccept), {"ACCEPT", "DECLINE"});
    };

    if (notice.kind == Kind::Chat && asksMe) {
        // The notice is copied into the callback, as the answer comes after this method has
        // returned.
        askAbout(asker ? asker->username : std::nullopt, " wants to chat with you.",
                 [this, notice] { parts.chat.onChatRequestComplete(notice); });
    } else if (notice.kind == Kind::Invite && asksMe) {
        askAbout(asker ? asker->displayname : std::nullopt, " invited you to workout.",
                 [this, notice] { parts.profileView.onAcceptComplete(notice); });
    } else if (notice.kind == Kind::ChatAccept && answersMe) {
        parts.chat.openLiveChatSoon(notice);
    } else if (notice.kind == Kind::InviteAccept && answersMe) {
        parts.acceptedList.add(notice.first);
        parts.profileView.refreashChatButton();
    } else if (notice.kind == Kind::NewMessage && notice.first == state.INPUTOBJECTID) {
        parts.mailbox.queryMailBox();
    }
}

} // namespace screens
