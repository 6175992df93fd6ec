/*
 * Opens one image sheet, looks up its frames by name and returns them in a Theme together with
 * fixed sizes and colours. The stage supplies the resource paths and the content width, and that
 * width decides a single value, the height of the picker wheel's overlay. The theme is filled once
 * and does not follow a later change of the stage.
 */
#include "controls/widget_theme_ios7.h"

#include "platform/display/image_sheet.h"
#include "platform/display/stage.h"

namespace controls {

using namespace platform;

namespace {

constexpr double widestPhone = 900;

// The pieces go in by position, row by row from the top left, so their order must match that of
// NinePieces. The suffix ends the frame's name: "topLeft" with "Over" looks up
// "button_topLeftOver".
NinePieces buttonFrames(const ImageSheet& sheet, const QString& suffix)
{
    const auto piece = [&](const QString& name) { return sheet.frame("button_" + name + suffix); };
    return {piece("topLeft"),    piece("topMiddle"),    piece("topRight"),
            piece("middleLeft"), piece("middle"),       piece("middleRight"),
            piece("bottomLeft"), piece("bottomMiddle"), piece("bottomRight")};
}

} // namespace

Theme loadThemeIos7(const Stage& stage)
{
    const ImageSheet sheet(stage.resourcePath("widget_theme_ios7.png"),
                           stage.resourcePath("widget_theme_ios7_sheet.json"));
    // A width of exactly 900 still counts as a phone. The overlay's height is 5 * 64 - 4 = 316 up
    // to that width and 5 * 128 - 4 = 636 beyond it.
    const double pickerUnit = stage.size().width() > widestPhone ? 128 : 64;
    // Serves as both colours of catColor, so a row drawn with that pair looks the same while
    // pressed.
    const QColor categoryGrey = QColor::fromRgbF(0.96F, 0.96F, 0.96F);

    // The designators must keep the order in which the structs declare their fields.
    return {
        .button = {.size = {180, 50},
                   .font = QFont::Light,
                   .fontSize = 17,
                   .labelColor = QColor::fromRgbF(0.08F, 0.49F, 0.98F),
                   .frames = buttonFrames(sheet, ""),
                   .overFrames = buttonFrames(sheet, "Over")},
        .pickerWheel = {.backgroundFrame = sheet.frame("picker_bg"),
                        .overlayFrame = sheet.frame("picker_overlay"),
                        .overlayFrameWidth = 320,
                        .overlayFrameHeight = 5 * pickerUnit - 4,
                        .separatorFrame = sheet.frame("picker_separator"),
                        .separatorFrameWidth = 2},
        .scrollBar = {.topFrame = sheet.frame("scrollBar_top"),
                      .middleFrame = sheet.frame("scrollBar_middle"),
                      .bottomFrame = sheet.frame("scrollBar_bottom"),
                      .frameSize = square(2)},
        .onOffSwitch = {.backgroundSize = {51, 31},
                        .backgroundFrame = sheet.frame("switchBg_off"),
                        .backgroundInterFrame = sheet.frame("switchBg_inter"),
                        .backgroundOnFrame = sheet.frame("switchBg_on"),
                        .handleDefaultFrame = sheet.frame("switch_handle")},
        .tableView = {.separatorLeftPadding = 16,
                      .separatorRightPadding = 2,
                      .rowColor = {.normal = Qt::white, .over = Qt::black},
                      .catColor = {.normal = categoryGrey, .over = categoryGrey},
                      .lineColor = QColor::fromRgbF(0.78F, 0.78F, 0.8F),
                      .whiteColor = Qt::white,
                      .pickerRowColor = grey(153)},
    };
}

} // namespace controls
