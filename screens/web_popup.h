#pragma once

#include "platform/native/web_page.h"
#include "screens/overlay.h"

namespace screens {

enum class PageKind {
    /// HTML that is shipped with the app.
    Document = 1,
    /// What a member wrote, shown as plain text: large, or at the usual size.
    Message,
    SmallMessage,
};

/// The start of a message's page, around the rest of a style element.
QString messagePageHead(const QString& style);

/// The one web page that the main screen shows at a time.
class WebPopup : Overlay {
public:
    using Overlay::Overlay;

    /// Writes the content into "temp.html" and shows that in a panel, in place of any earlier page.
    void initWebPopup(Panel& panel, const QRectF& frame, const core::Value& content, PageKind kind);

    /// Shows one of the documents that are shipped for this platform, such as "terms".
    void showDocument(Panel& panel, const QRectF& frame, const QString& name);

    void cancel() { page.remove(); }

    /// Deletes the page's file, which may hold private mail.
    void forgetPage();

private:
    platform::Handle<platform::WebPage> page;
};

} // namespace screens
