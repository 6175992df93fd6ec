/*
 * Draws a form as a table in which a title row may be followed by a content row with a number
 * wheel or a list of choices. Each table row is an entry whose index is the row's id, and a tap on
 * a title swaps the row after it for a taller or a lower one. Values live in the shared state:
 * choices store on a touch, wheels are polled every frame, and reloadData redraws the rows whose
 * value differs from the one last drawn.
 */
#include "screens/kit/form_list.h"

#include "screens/kit/labels.h"
#include "screens/kit/rows.h"
#include "screens/logic/text_rules.h"

namespace screens {

using namespace controls;
using namespace platform;

namespace {

// A closed content row shrinks to this height instead of going, which keeps the positions of the
// rows after it. It must stay below lowestDrawnRow, so that render leaves it blank.
constexpr double closedHeight = 1;
constexpr double lowestDrawnRow = 10;
constexpr QColor contentPressedColor = grey(242);

bool hasContent(const FormRow& row)
{
    return !std::holds_alternative<std::monostate>(row.content);
}

// For content rows only: a row without content holds neither alternative, and std::get would
// throw.
double openHeightOf(const FormRow& row)
{
    const auto* wheel = std::get_if<NumberWheel>(&row.content);
    return wheel ? wheel->openHeight : std::get<ChoiceList>(row.content).openHeight;
}

} // namespace

// The label for no number comes first, so 18 to 20 gives four labels, with "18" second.
QStringList NumberWheel::labels() const
{
    QStringList all{noNumberLabel};
    for (int number = first; number <= last; ++number)
        all << QString::number(number);
    return all;
}

FormList::FormList(Stage& stage, FormKit formKit, const QRectF& frame, FormStyle style,
                   std::vector<FormRow> formRows)
    : Group(stage), kit(std::move(formKit)), style(style), rows(std::move(formRows))
{
    // Entries point into rows, which must not change afterwards. A title without content followed
    // by one with content gives entry 0, then 1 for the title and 2 for its content.
    for (const FormRow& row : rows) {
        entries.push_back({.row = &row});
        if (hasContent(row))
            entries.push_back({.row = &row, .isContent = true});
    }

    // Rows are known by their ids, because their indexes shift while a content row is swapped.
    list = kit.widget.newTableView(
        *this, {.frame = frame,
                .onRowRender = [this](RowView& view) { render(view); },
                .onRowTouch = onRowChosen([this](RowView& view) { onChosen(view.id().toUInt()); })});
    insertRows(false);
    loop().everyFrame(poll, lifetime().guard([this] { pollWheels(); }));
}

core::Value FormList::valueOf(const FormRow& row) const
{
    return row.value ? kit.state.*row.value : std::nullopt;
}

void FormList::reloadData()
{
    for (std::size_t index = 0; index < entries.size(); ++index) {
        Entry& entry = entries[index];
        // The new value is noted before the redraw, so a closed row, which render skips, is not
        // reloaded again at every frame.
        if (const core::Value value = valueOf(*entry.row); std::exchange(entry.drawnValue, value) != value)
            list->reloadRow(QString::number(index));
    }
}

void FormList::insertRows(bool isUnfolded)
{
    for (std::size_t index = 0; index < entries.size(); ++index) {
        Entry& entry = entries[index];
        entry.Expanded = entry.Expanded && isUnfolded;
        const double height = !entry.isContent ? entry.row->height
                              : isUnfolded     ? openHeightOf(*entry.row)
                                               : style.unopenedHeight;
        RowOptions options = plainRow(height, QString::number(index));
        options.rowColor.over = style.pressedColor;
        list->insertRow(options);
    }
}

void FormList::refillAfter(Duration delay, bool isUnfolded)
{
    // Cancels a refill or a swap of rows under way, which would otherwise insert into the emptied
    // table. The cancelled swap can no longer release pickerwheel, so that is done here.
    refill.restart();
    list->deleteAllRows();
    pickerwheel = false;
    loop().after(refill, delay, [this, isUnfolded] { insertRows(isUnfolded); });
}

void FormList::render(RowView& view)
{
    if (view.height() < lowestDrawnRow)
        return;

    Entry& entry = entries.at(view.id().toUInt());
    entry.drawnValue = valueOf(*entry.row);
    if (!entry.isContent)
        drawTitleRow(view, *entry.row);
    else if (const auto* wheel = std::get_if<NumberWheel>(&entry.row->content))
        drawWheel(view, entry, *wheel);
    else
        drawChoices(view, entry, std::get<ChoiceList>(entry.row->content));
}

void FormList::drawTitleRow(RowView& view, const FormRow& row)
{
    const Sizes& sizes = kit.sizes;
    const double middle = view.height() / 2;
    auto& title = view.add<Text>(bold(row.title, sizes.mediumfont, Qt::black));
    title.place(anchor::left, {style.titleInset, middle});

    if (const core::Value value = valueOf(row)) {
        const QString shown =
            withUnit(row.shownBytes ? firstBytes(*value, *row.shownBytes) : *value, row.unit);
        // The value gets the smaller of its share and the room beside the title. In a row 400 wide
        // with a share of 0.5, a title that ends at 250 and margins of 10, that is 130 and not
        // 200.
        const double besideTitle = view.width() - title.frame().right() - 2 * sizes.panelMargin;
        view.add<Text>(shrunkToWidth(bold(shown, sizes.mediumfont, Qt::red),
                                     std::min(row.valueShare * view.width(), besideTitle)))
            .place(anchor::right, {view.width() - sizes.panelMargin, middle});
    }
    if (row.decorate)
        row.decorate(view);
}

void FormList::drawWheel(RowView& view, Entry& entry, const NumberWheel& wheel)
{
    const QStringList labels = wheel.labels();
    // The wheel counts from 1: among no number, 18, 19 and 20, the value "19" is at index 2 and
    // starts at 3. A value that is not found gives 0, which is raised to 1, the label for no
    // number.
    const int startIndex = std::max(1, static_cast<int>(labels.indexOf(entry.drawnValue.value_or(""))) + 1);
    entry.wheel = kit.widget.newPickerWheel(
        view, {.centre = {view.width() / 2, view.height() / 2},
               .columns = {{.labels = labels, .startIndex = startIndex, .width = kit.sizes.W / 2}},
               .height = wheel.wheelHeight,
               .fontSize = wheel.fontSize});
}

void FormList::drawChoices(RowView& view, Entry& entry, const ChoiceList& choices)
{
    const core::Global global = entry.row->value;
    // The reference to choices stays valid because they belong to rows. With firstUnsets, the
    // first choice stands for no value, both when it is ticked and when it is stored.
    const auto storedFor = [&choices](const RowView& choice) {
        return choices.firstUnsets && choice.index() == 1 ? std::nullopt : core::Value(choice.id());
    };
    const auto render = [this, global, storedFor](RowView& choice) {
        drawChoice(choice, choice.id(), kit.sizes.mediumfont, kit.state.*global == storedFor(choice));
    };
    const auto choose = [this, global, storedFor](RowView& choice) {
        kit.stores.store(global, storedFor(choice));
        reloadData();
    };

    entry.choices = kit.widget.newTableView(
        view, {.frame = boxAt(anchor::top, {view.width() / 2, 0}, {choices.width, view.height()}),
               .onRowRender = render,
               .onRowTouch = onRowChosen(choose)});
    for (const QString& value : choices.values)
        entry.choices->insertRow(plainRow(choices.choiceHeight, value));
}

void FormList::onChosen(std::size_t index)
{
    const Entry& entry = entries.at(index);
    if (entry.isContent || kit.isCovered())
        return;

    // The content entry directly follows its title, hence index + 1.
    if (hasContent(*entry.row))
        toggle(index + 1);
    else if (entry.row->onTap)
        entry.row->onTap(*this);
}

void FormList::toggle(std::size_t index)
{
    // Holds off further taps until the swap has ended; a second swap in between would work on
    // positions that are about to shift.
    if (std::exchange(pickerwheel, true))
        return;

    Entry& entry = entries.at(index);
    const bool opens = !entry.Expanded;
    entry.choices.remove();

    // Table positions count from 1, so entry 2 is at position 3.
    const int position = static_cast<int>(index) + 1;
    const RowOptions replacement{.id = QString::number(index),
                                 .rowHeight = opens ? openHeightOf(*entry.row) : closedHeight,
                                 .rowColor = {Qt::white, contentPressedColor}};
    // Guarded by refill, so that a refill in mid-swap cancels it. The reference to the entry holds
    // because entries does not grow after construction.
    const auto onInserted = refill.guard([this, &entry, opens] {
        entry.Expanded = opens;
        pickerwheel = false;
    });
    // The new row goes in only after the old one is gone, at the same position and with the same
    // id, so that render finds the same entry.
    list->deleteRowsAtIndex(position, position, refill.guard([this, position, replacement, onInserted] {
        list->insertRowsAtIndex(position, {replacement}, {.onComplete = onInserted});
    }));
}

void FormList::pollWheels()
{
    // Takes in values changed elsewhere first, so that the wheels are compared with the current
    // ones.
    reloadData();
    const bool awaitsOwnRecord = kit.state.isLoggedIn() && !kit.state.isOwnRecordKnown;
    for (const Entry& entry : entries) {
        const auto selection = entry.wheel ? entry.wheel->getValues().front() : std::nullopt;
        if (!selection || selection->value == entry.drawnValue)
            continue;

        // A wheel stores the label that it opens on, which must not displace a value that is on its way.
        const auto& wheel = std::get<NumberWheel>(entry.row->content);
        // Only the label for no number is held back; a number that the member turns to is stored
        // even while the own record is awaited.
        if (awaitsOwnRecord && !entry.drawnValue && selection->value == wheel.noNumberLabel)
            continue;

        kit.stores.store(entry.row->value, selection->value);
        if (wheel.onTurned)
            wheel.onTurned();
        // Updates drawnValue at once, so that the next entries and the next frame do not take this
        // value for a new one.
        reloadData();
    }
}

} // namespace screens
