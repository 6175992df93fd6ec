/*
 * Picks out the images in sight whose files lie under the app's resource path, and pairs the size
 * each is drawn at with the size of its file.
 */
#include "tests/support/shipped_images.h"

#include "platform/display/image.h"

namespace tests {

using namespace platform;

std::string ShippedImage::describe() const
{
    return QString("%1 drawn at %2 x %3 from %4 x %5")
        .arg(name)
        .arg(drawn.width())
        .arg(drawn.height())
        .arg(shipped.width())
        .arg(shipped.height())
        .toStdString();
}

std::vector<ShippedImage> shippedImages(const Driver& copy)
{
    std::vector<ShippedImage> found;
    for (const Sight& sight : copy.sights()) {
        const auto* image = dynamic_cast<const Image*>(sight.object);
        // An image of 40 x 20 units at 3 pixels per unit counts as 120 x 60.
        if (image && image->file().path.startsWith(copy.stage().resourcePath({})))
            found.push_back({sight.name, (image->size() * copy.device().facts.pixelsPerUnit()).toSize(),
                             image->file().size});
    }
    return found;
}

} // namespace tests
