#pragma once

#include "controls/widget.h"
#include "tests/support/driver.h"

#include <gmock/gmock.h>

namespace tests {

constexpr platform::Duration frame = platform::EventLoop::frameInterval;

/// A phone with the controls, and a note of everything that they report.
struct ControlsTest : testing::Test {
    /// A callback that notes a word.
    platform::Callback note(const QString& word)
    {
        return [this, word] { events << word; };
    }

    QStringList takeEvents() { return std::exchange(events, {}); }

    /// Options for a list at the top of the screen, 400 high. Each row shows "Row" and its id, and its
    /// phases are noted with that id.
    controls::TableViewOptions listOptions()
    {
        const auto draw = [this](controls::RowView& row) {
            rendered.push_back(row.index());
            row.add<platform::Text>(
                   platform::TextOptions{.text = "Row " + row.id(), .fontSize = 20, .color = Qt::darkGray})
                .place(platform::anchor::centre, {row.width() / 2, row.height() / 2});
        };
        const auto notePhase = [this](controls::RowPhase phase, controls::RowView& row) {
            const QStringList phases{"press", "release", "tap", "cancelled", "swipeLeft", "swipeRight"};
            events << phases[static_cast<int>(phase)] + ' ' + row.id();
        };
        return {.frame = {0, 0, 640, 400}, .onRowRender = draw, .onRowTouch = notePhase};
    }

    /// A list of rows 40 high, after its first frame.
    controls::TableView& addList(int rowCount, const controls::TableViewOptions& options)
    {
        auto& list = widget.newTableView(root, options);
        for (int row = 0; row < rowCount; ++row)
            list.insertRow({});
        phone.wait(frame);
        return list;
    }
    controls::TableView& addList(int rowCount) { return addList(rowCount, listOptions()); }

    /// The centre of the text of a row on the screen.
    QPointF centreOf(const QString& id) const { return phone.boundsOf("Row " + id).center(); }

    TestHost host;
    Driver phone{host};
    platform::Group& root = phone.stage().root();
    controls::Widget widget{phone.stage(), 64, 2};
    QStringList events;
    /// The index of every row view that was drawn.
    std::vector<int> rendered;
};

} // namespace tests
