#pragma once

#include "core/app.h"
#include "screens/kit/form_list.h"
#include "screens/kit/panel.h"

namespace screens {

class PhotoSourcePopup;
class TextPopup;

/// The two popups that open over a form list: the text popup and the photo source.
class Popups {
public:
    Popups(core::App& app, const Sizes& sizes, TextPopup& text, PhotoSourcePopup& photoSource)
        : text(text), photoSource(photoSource), app(app), sizes(sizes)
    {}

    /// Closes both.
    void closePopups();

    /// Fills a panel's body with a form list, which takes no taps while a popup is open.
    FormList& addFormList(Panel& panel, FormStyle style, std::vector<FormRow> rows);

    TextPopup& text;
    PhotoSourcePopup& photoSource;

private:
    core::App& app;
    const Sizes& sizes;
};

} // namespace screens
