#pragma once

#include "controls/widget.h"
#include "core/stores.h"
#include "screens/kit/sizes.h"

#include <variant>

namespace screens {

class FormList;

/// A wheel of whole numbers, led by a label that stands for no number.
struct NumberWheel {
    /// The labels, in order.
    QStringList labels() const;

    QString noNumberLabel;
    int first;
    int last;
    double openHeight;
    /// The theme's, unless given.
    std::optional<double> wheelHeight;
    double fontSize;
    /// Called when a turn has been stored, before the list is drawn again.
    platform::Callback onTurned;
};

/// A short list with a check mark on the stored value.
struct ChoiceList {
    QStringList values;
    /// Whether the first choice unsets the value instead of storing its text.
    bool firstUnsets = false;
    double openHeight;
    double width;
    double choiceHeight;
};

/// A row with a title at its left and, when that is set, a shared value at its right.
struct FormRow {
    QString title;
    double height;
    core::Global value = nullptr;
    QString unit;
    /// How much of the value is shown, and the share of the row that it is shrunk to.
    std::optional<qsizetype> shownBytes;
    double valueShare = 1;
    /// What a tap opens beneath the row, and closes again.
    std::variant<std::monostate, NumberWheel, ChoiceList> content;
    /// What a tap does for a row without content.
    std::function<void(FormList&)> onTap;
    /// Draws whatever else the row holds.
    std::function<void(controls::RowView&)> decorate;
};

/// What a form list is built with, and where its values live.
struct FormKit {
    const controls::Widget& widget;
    const Sizes& sizes;
    const core::SharedState& state;
    core::Stores& stores;
    /// While this holds, a tap on a row does nothing.
    std::function<bool()> isCovered;
};

struct FormStyle {
    double titleInset;
    /// The height of a content row that has not been opened yet.
    double unopenedHeight;
    /// The theme's, unless given.
    std::optional<QColor> pressedColor;
};

/// The list of the profile editor and of the search filter. Every choice and every settled turn of a wheel
/// is stored at once. Its poll of the wheels and its busy flag are its own, and go with it.
class FormList : public platform::Group {
public:
    FormList(platform::Stage& stage, FormKit kit, const QRectF& frame, FormStyle style,
             std::vector<FormRow> rows);

    /// Draws the rows whose values have changed, as it does by itself in every frame. The others stay as
    /// they are, so a wheel spins on.
    void reloadData();

    /// Takes no more turns of a wheel.
    void stopPolling() { poll.end(); }

    /// Empties the list and fills it again after a delay, with the content rows closed or at full height.
    void refillAfter(platform::Duration delay, bool isUnfolded);

private:
    /// One row of the list control: a form row's title, or the content beneath it.
    struct Entry {
        const FormRow* row;
        bool isContent = false;
        bool Expanded = false;
        platform::Handle<controls::TableView> choices;
        platform::Handle<controls::PickerWheel> wheel;
        core::Value drawnValue;
    };

    core::Value valueOf(const FormRow& row) const;
    void insertRows(bool isUnfolded);
    void render(controls::RowView& view);
    void drawTitleRow(controls::RowView& view, const FormRow& row);
    void drawWheel(controls::RowView& view, Entry& entry, const NumberWheel& wheel);
    void drawChoices(controls::RowView& view, Entry& entry, const ChoiceList& choices);
    void onChosen(std::size_t index);
    void toggle(std::size_t index);
    void pollWheels();

    FormKit kit;
    FormStyle style;
    const std::vector<FormRow> rows;
    std::vector<Entry> entries;
    platform::Handle<controls::TableView> list;
    /// Set while a content row opens or closes; one does so at a time.
    bool pickerwheel = false;
    /// A refill drops the one before it, and a toggle that is under way.
    platform::Lifetime refill;
    platform::Lifetime poll;
};

} // namespace screens
