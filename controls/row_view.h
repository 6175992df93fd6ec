#pragma once

#include "controls/list_options.h"
#include "controls/widget_theme_ios7.h"
#include "platform/display/shapes.h"

namespace controls {

/// What a list knows about one of its rows, whether that has been drawn or not.
struct Row {
    /// Ends when the row is deleted, which is before it has slid out of sight.
    const platform::Lifetime& lifetime() const { return membership; }

    QString id;
    int index = 0;
    bool isCategory = false;
    QString label;
    QVariantMap params;
    /// Shared with the row's views, so that a change made through one of them survives a reload.
    std::shared_ptr<ColorPair> rowColor;
    QColor lineColor;
    double height = 0;
    /// From the top of the content to the top of the row.
    double offset = 0;
    /// How far an animation has the row away from its place.
    QPointF shift;
    bool isPressed = false;
    /// True while the sticky header stands in for this row.
    bool isPinned = false;
    platform::Handle<RowView> view;
    platform::Lifetime membership;
};

/// A row as it is drawn: a group whose box is the row, holding its cell, its separator and whatever the
/// renderer adds.
class RowView : public platform::Group {
public:
    RowView(platform::Stage& stage, const Row& row, double width);

    /// The row's position from 1 when this view was made. A later change shows only after a reload.
    int index() const { return index_; }
    QString id() const { return id_; }
    bool isCategory() const { return isCategory_; }
    const QString& label() const { return label_; }
    const QVariantMap& params() const { return params_; }

    /// Changes the given colours for good. It shows at the cell's next change of colour, or after a reload.
    void setRowColor(const RowColor& colors);

private:
    friend class ListRows;

    int index_;
    QString id_;
    bool isCategory_;
    QString label_;
    QVariantMap params_;
    std::shared_ptr<ColorPair> rowColor;
    platform::Handle<platform::Rect> cell;
    platform::Handle<platform::Rect> separator;
};

} // namespace controls
