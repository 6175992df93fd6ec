/*
 * Treats the text popup and the photo source as one: they are closed together, and a form list
 * made here gets a check that is true while either is open.
 */
#include "screens/popups.h"

#include "screens/photo_source_popup.h"
#include "screens/text_popup.h"

namespace screens {

void Popups::closePopups()
{
    photoSource.handlePhotoSourceCancelEvent();
    text.handleUpdateTextCancelEvent();
}

FormList& Popups::addFormList(Panel& panel, FormStyle style, std::vector<FormRow> rows)
{
    const auto popupIsOpen = [this] { return text.isOpen() || photoSource.isOpen(); };
    return panel.add<FormList>(FormKit{app.widget, sizes, app.state, app.stores, popupIsOpen}, panel.body(),
                               style, std::move(rows));
}

} // namespace screens
