#pragma once

#include "platform/display/push_button.h"
#include "platform/display/scroll_bar.h"

namespace controls {

/// The colours of a row: as it lies, and while it is pressed.
struct ColorPair {
    QColor normal;
    QColor over;
};

struct TableViewTheme {
    double separatorLeftPadding = 0;
    double separatorRightPadding = 0;
    ColorPair rowColor;
    ColorPair catColor;
    QColor lineColor;
    QColor whiteColor;
    QColor pickerRowColor;
};

struct PickerWheelTheme {
    platform::ImageFile backgroundFrame;
    platform::ImageFile overlayFrame;
    double overlayFrameWidth = 0;
    double overlayFrameHeight = 0;
    platform::ImageFile separatorFrame;
    double separatorFrameWidth = 0;
};

struct SwitchTheme {
    QSizeF backgroundSize;
    platform::ImageFile backgroundFrame;
    platform::ImageFile backgroundInterFrame;
    platform::ImageFile backgroundOnFrame;
    platform::ImageFile handleDefaultFrame;
};

/// The images, sizes, fonts and colours that the controls use where their creator passes none.
struct Theme {
    platform::ButtonTheme button;
    PickerWheelTheme pickerWheel;
    platform::ScrollBarOptions scrollBar;
    SwitchTheme onOffSwitch;
    TableViewTheme tableView;
};

/// The app's one theme, for the content width of a stage. Throws when its image sheet cannot be read.
Theme loadThemeIos7(const platform::Stage& stage);

} // namespace controls
