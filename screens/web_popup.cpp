/*
 * Shows HTML by writing it to one cache file and opening a native page on that file.
 * showDocument() reads a shipped text and hands it to initWebPopup(), which also takes members'
 * messages; the PageKind decides how the text is wrapped.
 */
#include "screens/web_popup.h"

#include "core/util.h"
#include "screens/release.h"

namespace screens {

using namespace platform;

namespace {

constexpr auto pageName = "temp.html";
constexpr auto documentHead =
    R"(<meta name="viewport" content="width=320; initial-scale=1.0; maximum-scale=1.0; user-scalable=0;"/>)";

} // namespace

QString messagePageHead(const QString& style)
{
    // The given style has to close the style element itself, since only the head is closed after
    // it.
    return R"(<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=utf-8"> )"
           R"(<meta name="viewport" content="width=300; charset=utf-8; initial-scale=1.0; maximum-scale=1.0; )"
           R"(user-scalable=0;"/><html><head><style type="text/css">)" +
           style + "</head> <body> ";
}

void WebPopup::initWebPopup(Panel& panel, const QRectF& frame, const core::Value& content, PageKind kind)
{
    const QString text = content.value_or(" ");
    const QString fontSize = kind == PageKind::Message ? "<FONT SIZE=+2>" : "<FONT SIZE=+0>";
    // Only messages are escaped; a document's text goes in as markup.
    const QString html = kind == PageKind::Document ? documentHead + text + ' '
                                                    : release.messages.pageHead + fontSize +
                                                          release.messages.escape(text) + "</body> </html>";

    const Directories& directories = app.device.directories;
    // The file has to be written before the page that loads it is made, and each call overwrites
    // the last content.
    core::writeFile(directories, html, pageName, BaseDirectory::Caches);
    cancel();
    page = panel.add<WebPage>(frame, directories.pathForFile(pageName, BaseDirectory::Caches));
}

void WebPopup::forgetPage()
{
    QFile::remove(app.device.directories.pathForFile(pageName, BaseDirectory::Caches));
}

void WebPopup::showDocument(Panel& panel, const QRectF& frame, const QString& name)
{
    const QString folder = app.device.facts.isAndroid() ? "docs/google/" : "docs/ios/";
    initWebPopup(panel, frame, core::readFile(app.device.directories, folder + name + ".txt"),
                 PageKind::Document);
}

} // namespace screens
