#pragma once

#include "platform/display/image.h"
#include "screens/overlay.h"

#include <array>

namespace screens {

/// Reports the viewed member, with the reasons that are ticked. It needs no account.
class FlagScreen : Overlay {
public:
    explicit FlagScreen(MainScreen& screen);

    void flagUser();

private:
    MainScreen& screen;
    static constexpr std::array flagReasons{"Offensive profile image",
                                            "Offensive profile text",
                                            "Abusive User",
                                            "Solicitation/Spam",
                                            "Under Age",
                                            "Impersonation",
                                            "Other"};

    void updateFlagRender(controls::RowView& row);
    void updateFlagTouch(const controls::RowView& row);
    void updateFlagSubmit();
    void handleFlagCancelEvent() { slideOut(flagGroup); }

    platform::Handle<Panel> flagGroup;
    std::array<bool, flagReasons.size()> flagTicks{};
    std::array<platform::Handle<platform::Image>, flagReasons.size()> flagMarks;
};

} // namespace screens
