/*
 * Declares the report panel and the state behind it: a tick and a mark for each reason, in arrays
 * that take their size from the list of reasons, so that one index fits them all.
 */
#pragma once

#include "platform/display/image.h"
#include "screens/logic/mailbox.h"
#include "screens/overlay.h"

#include <array>

namespace screens {

class SearchFilter;
class TermsGate;

/// Reports the viewed member, with the reasons that are ticked. It needs no account.
class FlagScreen : Overlay {
public:
    struct Parts {
        TermsGate& terms;
        SearchFilter& search;
        Mailbox& mailbox;
        /// Whom a report is about.
        const core::Value& viewedUsername;
    };

    FlagScreen(const OverlayKit& kit, Parts parts) : Overlay(kit), parts(parts) {}

    void flagUser();

private:
    // The order sets the order of the rows, and the texts are sent in the report as they stand. A
    // text with a comma would blur where one reason ends.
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
    // Kept apart from the rows, so that a row drawn again shows its tick.
    std::array<bool, flagReasons.size()> flagTicks{};
    // Set as the rows are drawn, so an entry is empty until its row has been.
    std::array<platform::Handle<platform::Image>, flagReasons.size()> flagMarks;

    Parts parts;
};

} // namespace screens
