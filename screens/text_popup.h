#pragma once

#include "screens/kit/form_list.h"
#include "screens/overlay.h"

namespace screens {

class TextPopup;

/// A shared value that is typed.
struct TextEntry {
    QString popupTitle;
    core::Global value;
    bool isMultiline = false;
    std::optional<qsizetype> maxBytes;
};

/// The gym postcode, be it the own one or the one that is searched for.
TextEntry postcodeEntry(core::Global value);

/// A form row that shows such a value and opens the text popup for it.
FormRow textRow(TextPopup& popup, const TextEntry& entry, double height);

/// The popup in which a value is typed. Every keystroke is stored, so it has no cancel.
class TextPopup : Overlay {
public:
    using Overlay::Overlay;

    /// Opens the popup over a list, which shows the value while it is typed.
    void startUpdateText(const TextEntry& entry, const platform::Handle<FormList>& list);
    void handleUpdateTextCancelEvent();
    bool isOpen() const { return static_cast<bool>(updateTextGroup); }

private:
    void updateTextListener(const TextEntry& entry, platform::InputPhase phase, platform::TextInput& field);

    platform::Handle<Panel> updateTextGroup;
};

} // namespace screens
