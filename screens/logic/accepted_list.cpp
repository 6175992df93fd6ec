#include "screens/logic/accepted_list.h"

namespace screens {

void AcceptedList::setAcceptedList(const core::SharedState& state)
{
    if (!state.INPUTNICKNAME)
        return;

    for (const core::UserRecord& member : state.APPUSERDATA.everyone()) {
        const auto inviters = core::decodeNames(member.accepted);
        if (member.username && inviters && inviters->contains(*state.INPUTNICKNAME))
            add(*member.username);
    }
}

} // namespace screens
