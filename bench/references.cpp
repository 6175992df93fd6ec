/*
 * Times two plain Qt loops, one that cuts photos to squares and saves them as JPEG files, and one
 * that scrolls a grid of finished crops in an off-screen image. The first writes numbered files
 * into the folder it is given; the second reads each cell's cropPath and never touches photoPath.
 * Both do all their work on the calling thread.
 */
#include "bench/references.h"

#include "platform/display/kinetic_scroll.h"
#include "platform/display/text.h"
#include "screens/kit/sizes.h"

#include <QPainter>

namespace bench {

using namespace platform;

namespace {

// As the app saves its crops and draws its cells.
constexpr int jpegQuality = 85;
constexpr int cellGap = 2;
constexpr int nameInset = 5;

// Draws the name three times, with the grey(255) pass last so that it lies on top. A 40-pixel font
// gives a depth of 2, so the passes sit at -1, 2 and 0; below 20 pixels the depth is 0 and all
// three coincide.
void drawName(QPainter& painter, const QRect& cell, const QString& name)
{
    const int depth = painter.font().pixelSize() / 20;
    for (const auto& [color, offset] : {std::pair(grey(0), -depth / 2), {grey(64), depth}, {grey(255), 0}}) {
        painter.setPen(color);
        painter.drawText(cell.translated(offset - nameInset, offset - nameInset),
                         Qt::AlignRight | Qt::AlignBottom, name);
    }
}

} // namespace

double timeBareCrops(const DeviceFacts& device, const QList<Cell>& cells, const QString& folder)
{
    const Stopwatch stopwatch;
    for (qsizetype index = 0; index < cells.size(); ++index) {
        const QImage photo(cells[index].photoPath);
        // The square is cut from the middle and never enlarged: a 1600 x 1200 photo loses 200
        // pixels on each side, and a 640-pixel screen then gets 640 x 640.
        const int shorter = std::min(photo.width(), photo.height());
        const int side = std::min(shorter, device.pixelSize.width());
        const QImage crop =
            photo.copy((photo.width() - shorter) / 2, (photo.height() - shorter) / 2, shorter, shorter)
                .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A photo that could not be decoded is a null image, which fails to save, so it ends up
        // here too.
        if (!crop.save(QString("%1/%2.jpg").arg(folder).arg(index), "JPEG", jpegQuality))
            throw std::runtime_error("cannot crop " + cells[index].photoPath.toStdString());
    }
    return stopwatch.milliseconds();
}

Times timeBareScroll(const DeviceFacts& device, const QList<Cell>& cells)
{
    const screens::Sizes sizes(core::Metrics(device.contentArea()), device.statusBarHeight);
    const int columns = sizes.picsperrow;
    const int pitch = qCeil(sizes.W / columns);
    const QSize cellSize(pitch - cellGap, pitch - cellGap);
    const int count = static_cast<int>(cells.size());
    // Rounds up, so that a last row that is only partly filled counts: 100 cells in 3 columns make
    // 34 rows.
    const int rows = (count + columns - 1) / columns;
    const double step = KineticOptions::defaultMaxVelocity * toMilliseconds(EventLoop::frameInterval);

    QImage viewport(QSizeF(sizes.W, sizes.H - sizes.barHeight).toSize(), QImage::Format_RGB32);
    std::map<int, QImage> shown;
    Times frames;
    // Stops before the viewport would pass the last row; content that fits the viewport gives no
    // frames.
    for (int frame = 0; frame * step < rows * pitch - viewport.height(); ++frame) {
        const Stopwatch stopwatch;
        const int top = qRound(frame * step);
        const int first = top / pitch * columns;
        const int beyond = std::min(count, ((top + viewport.height()) / pitch + 1) * columns);
        // The scroll only goes down, so crops above the first visible row are not needed again.
        shown.erase(shown.begin(), shown.lower_bound(first));

        QPainter painter(&viewport);
        painter.setFont(systemFont(qRound(sizes.extrasmallfont), QFont::Bold));
        painter.fillRect(viewport.rect(), core::bkgcolor);
        for (int index = first; index < beyond; ++index) {
            QImage& crop = shown[index];
            if (crop.isNull())
                crop = QImage(cells[index].cropPath)
                           .scaled(cellSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QRect cell(QPoint(index % columns * pitch, index / columns * pitch - top), cellSize);
            painter.drawImage(cell.topLeft(), crop);
            drawName(painter, cell, cells[index].name);
        }
        // Ended before the time is read, so that finishing the painting counts as part of the
        // frame.
        painter.end();
        frames << stopwatch.milliseconds();
    }
    return frames;
}

} // namespace bench
