/*
 * Shows a blocking panel with the logo, the version and a locked table of documents, and opens a
 * chosen document in a second panel through the web popup. Two parallel arrays feed it: a row's
 * index selects its title and the document name that belongs to it. Each panel is tracked by a
 * handle, and the first one's handle also keeps it from opening twice.
 */
#include "screens/about_screen.h"

#include "screens/kit/rows.h"
#include "screens/release.h"

namespace screens {

using namespace controls;
using namespace platform;

namespace {

// Titles and document names pair up by position, so add, remove or reorder entries in both
// together.
constexpr std::array aboutTitles{"Profile Guidelines", "Privacy Policy", "Terms of Use"};
constexpr std::array aboutDocuments{"profile", "privacy", "terms"};

} // namespace

void AboutScreen::startAbout()
{
    // The prompt is sent away even when the checks below then keep the About panel from opening.
    accountScreens.handlepromptLoginCancelEvent();
    if (aboutGroup || accountScreens.isLoginOpen())
        return;

    const Release::About& look = release.about;
    aboutGroup = overlays.openPanel({.title = look.title,
                                     .layout = look.layout,
                                     .kind = OverlayKind::Blocking,
                                     .hasUnderline = look.hasUnderline,
                                     .onClose = [this] { slideOut(aboutGroup); }});
    const QRectF& backing = aboutGroup->backing();
    aboutGroup->add<Image>(look.logo, square(3 * sizes.iconSize))
        .place(anchor::centre, {backing.center().x(), backing.top() + look.logoCentre});
    aboutGroup->add<Text>(bold(look.version, sizes.mediumfont))
        .place(anchor::centre, {backing.center().x(), backing.top() + look.versionCentre});

    auto& documents = widget.newTableView(
        *aboutGroup, {.frame = backing.adjusted(0, 5 * sizes.iconSize, 0, 0),
                      .isLocked = true,
                      .onRowRender = [this](RowView& row) { aboutRender(row); },
                      .onRowTouch = onRowChosen([this](RowView& row) { showDocument(row.index()); })});
    RowOptions row = plainRow(look.rowHeight);
    row.lineColor = look.lineColor;
    for (std::size_t count = 0; count < aboutTitles.size(); ++count)
        documents.insertRow(row);
    aboutGroup->slideIn();
}

// Row indexes count from 1 and the arrays from 0: row 1 draws "Profile Guidelines". An index
// outside the titles makes at() throw.
void AboutScreen::aboutRender(RowView& row)
{
    drawRowTitle(row, aboutTitles.at(row.index() - 1), sizes.mediumfont);
    if (release.about.hasChevrons) {
        row.add<Text>(bold(">", sizes.mediumfont, Qt::black))
            .place(anchor::right, {row.width() - sizes.panelMargin, row.height() / 2});
    }
}

// Row 2 opens "Privacy Policy" with the document "privacy".
void AboutScreen::showDocument(int row)
{
    showAboutGroup = overlays.openPanel({.title = aboutTitles.at(row - 1),
                                         .layout = release.about.layout,
                                         .isAboveScene = true,
                                         .onClose = [this] { handleDocumentCancelEvent(); }});
    webPopup.showDocument(*showAboutGroup, showAboutGroup->body(), aboutDocuments.at(row - 1));
}

} // namespace screens
