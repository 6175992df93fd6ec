/*
 * Edits one shared value at a time in a small panel. textRow() makes a form row whose tap calls
 * startUpdateText(); the text input there reports each phase to a listener, which stores the text
 * through updateTextListener() and then reloads the list, so that the row shows it at once. The
 * Yes button only slides the panel out, as the value has been stored while it was typed.
 */
#include "screens/text_popup.h"

#include "core/fields.h"
#include "screens/logic/text_rules.h"

namespace screens {

using namespace platform;

namespace {

constexpr qsizetype postcodeBytes = 4;

} // namespace

TextEntry postcodeEntry(core::Global value)
{
    return {.popupTitle = "Gym Postcode", .value = value, .maxBytes = postcodeBytes};
}

FormRow textRow(TextPopup& popup, const TextEntry& entry, double height)
{
    // The entry is copied into the callback but the popup is held by reference, so the popup has
    // to outlive the row.
    return {.title = entry.popupTitle,
            .height = height,
            .value = entry.value,
            .onTap = [&popup, entry](FormList& list) { popup.startUpdateText(entry, list); }};
}

void TextPopup::startUpdateText(const TextEntry& entry, const Handle<FormList>& list)
{
    // Opening the popup for a second value replaces the first panel instead of stacking on it.
    updateTextGroup.remove();
    Panel& panel =
        overlays.openPanel({.title = entry.popupTitle,
                            .closesWithAccount = true,
                            .size = QSizeF(sizes.menuwidth, (entry.isMultiline ? 8 : 3) * sizes.iconSize),
                            .titleSize = sizes.mediumfont});
    updateTextGroup = panel;
    buttons.image(panel, "images/Yes.png", sizes.largefont, [this] { handleUpdateTextCancelEvent(); })
        .place(anchor::right, {sizes.W - sizes.panelMargin, panel.titleLine().center().y()});

    // The list handle is checked on each call, since the list may have gone while the panel is
    // still open.
    const auto listener = [this, entry, list](InputPhase phase, TextInput& field) {
        updateTextListener(entry, phase, field);
        if (list)
            list->reloadData();
    };
    // A value of the own profile stops where the backend would refuse it, so that what is typed is saved.
    const auto profileField =
        std::ranges::find(core::profileFields(), entry.value, &core::ProfileField::global);
    panel
        .add<TextInput>(
            app.device.keyboard,
            TextInputOptions{.size = {0.9 * sizes.menuwidth, (entry.isMultiline ? 6 : 1) * sizes.iconSize},
                             .text = (state.*entry.value).value_or(""),
                             .isMultiline = entry.isMultiline,
                             .limits = profileField == core::profileFields().end()
                                           ? std::vector<TextLimit>()
                                           : std::vector{core::inputLimit("profile", profileField->name)},
                             .listener = listener})
        .place(anchor::centre, panel.backing().center());
    panel.slideIn();
}

void TextPopup::updateTextListener(const TextEntry& entry, InputPhase phase, TextInput& field)
{
    if (phase != InputPhase::Editing && phase != InputPhase::Submitted)
        return;

    // With a limit of 4 bytes, a fifth ASCII character is cut off here, and the field is set back
    // to what is stored.
    const QString text = entry.maxBytes ? firstBytes(field.text(), *entry.maxBytes) : field.text();
    if (text != field.text())
        field.setText(text);
    app.stores.store(entry.value, text);
    if (phase == InputPhase::Submitted)
        app.device.keyboard.dropFocus();
}

void TextPopup::handleUpdateTextCancelEvent()
{
    if (updateTextGroup)
        updateTextGroup->slideOutAfter(settleTime);
}

} // namespace screens
