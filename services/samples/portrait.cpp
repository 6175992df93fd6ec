/*
 * Draws a cartoon portrait for a seed and can encode it as a JPEG. The seed becomes a look, the
 * canvas is scaled and centred on the image, and the layers are painted from back to front, each
 * covering part of the one before. Shapes use fixed canvas coordinates; the look supplies colours,
 * variants and a few transforms. The order of the layers is therefore part of the drawing.
 */
#include "services/samples/portrait.h"

#include "services/samples/look.h"
#include "services/samples/pen.h"

#include <QBuffer>

#include <numbers>

namespace services {

namespace {

// All shapes are laid out on this canvas, with the origin between the eyes.
constexpr QSizeF canvas(840, 1120);
// The origin lies 50 above the centre, so the visible canvas runs from -420 to 420 across and from
// -510 to 610 down. Shapes that reach 700 run off the bottom edge.
constexpr QPointF eyesFromCentre(0, -50);
// The head tilts about this point near the chin, so that it stays joined to the neck.
constexpr QPointF neckPivot(0, 200);
constexpr int jpegQuality = 90;

constexpr QColor ink(0x2A, 0x1E, 0x24);
constexpr QColor paper(0xFF, 0xFC, 0xF6);
constexpr QColor rose(0xD9, 0x4F, 0x5C);
constexpr QColor gold(0xF6, 0xC4, 0x53);
constexpr QColor umber(0x6B, 0x2A, 0x1E);

QColor faint(QColor colour, float opacity)
{
    colour.setAlphaF(opacity);
    return colour;
}

/// Paints one look, layer by layer from the back.
class Artist {
public:
    Artist(QPainter& painter, const Look& look) : painter(painter), pen(painter), look(look) {}

    // Hair that falls behind the shoulders must be painted before the body, and the head after it.
    // The head's transform is therefore applied twice, around two separate sets of layers.
    void paint()
    {
        backdrop();
        onHead([this] { hairBehind(); });
        body();
        onHead([this] {
            head();
            beard();
            eyes();
            noseAndMouth();
            hairInFront();
            headwear();
        });
    }

private:
    void onHead(const std::function<void()>& layer)
    {
        // The calls apply to a shape in reverse: the pivot moves to the origin, the width is
        // scaled, the head is turned and the pivot moves back. Scaling before turning keeps the
        // face from being skewed. The restore leaves the body unaffected.
        painter.save();
        painter.translate(neckPivot);
        painter.rotate(look.headTilt);
        painter.scale(look.faceWidth, 1);
        painter.translate(-neckPivot);
        layer();
        painter.restore();
    }

    void backdrop() const
    {
        const QColor light = faint(paper, 0.22F);
        switch (look.backdrop) {
        case Backdrop::Disc:
            return pen.fill(disc({0, 10}, 365), faint(paper, 0.34F));
        case Backdrop::Rings:
            // The discs overlap, so the paper colour builds up towards the middle: one layer
            // covers 15 per cent, all three about 39.
            for (const double radius : {320, 420, 520})
                pen.fill(disc({0, 20}, radius), faint(paper, 0.15F));
            return;
        case Backdrop::Stripes:
            pen.stroke(outline("M -600 330 L 500 -560"), light, 190);
            return pen.stroke(outline("M -500 520 L 600 -370 M -300 640 L 700 -170"), light, 64);
        case Backdrop::Hills:
            pen.fill(disc({265, -255}, 105), faint(paper, 0.42F));
            pen.fill(disc({-330, 480}, 460), light);
            return pen.fill(disc({400, 560}, 420), light);
        }
    }

    // The hood goes first, as it lies behind the neck. The trunk is then painted in skin colour,
    // and the clothes cover what they should.
    void body()
    {
        if (look.top == Top::Hoodie)
            pen.fill(symmetric("M 0 170 C 120 160 200 215 205 310 L 0 400"), topShade());

        const QTransform build = QTransform::fromScale(look.shoulderWidth, 1);
        const QPainterPath trunk = build.map(symmetric(
            "M 0 100 L 72 100 L 72 235 C 74 290 140 302 215 322 C 310 346 338 430 350 700 L 0 700"));
        pen.fill(trunk, look.skin);
        // The shadow of the chin on the neck. The oval reaches down to 265, below either face, and
        // is trimmed to the trunk so that it does not spill onto the background.
        pen.fillWithin(trunk, oval({0, 165}, 112, 100), skinShade());

        painter.save();
        // Combined with the current transform, not put in its place, which would lose the scaling
        // to the image. Clothes get the same width factor as the trunk and so keep fitting it.
        painter.setTransform(build, true);
        clothes();
        aroundTheNeck();
        painter.restore();
    }

    void clothes() const
    {
        if (look.top == Top::Tank) {
            // Repeats the upper edge of the shirt below, so that the trim follows it; change both
            // together.
            const char* neckline = "M 0 415 C 85 415 118 360 120 294";
            pen.stroke(onBothSides(outline("M 38 340 Q 65 326 98 328")), skinShade(), 7);
            pen.fill(
                symmetric(
                    "M 0 415 C 85 415 118 360 120 294 L 186 311 C 182 420 205 490 248 530 L 240 700 L 0 700"),
                look.topColour);
            return pen.stroke(onBothSides(outline(neckline)), look.accent, 13);
        }

        // Shared by the tee, the hoodie and the jacket, whose details are painted on top.
        pen.fill(
            symmetric(
                "M 0 352 C 60 352 92 318 96 280 C 135 296 175 304 218 315 C 318 340 346 430 358 700 L 0 700"),
            look.topColour);
        pen.stroke(onBothSides(outline("M 238 500 Q 250 580 246 700")), topShade(), 9);
        if (look.top == Top::Tee) {
            pen.stroke(onBothSides(outline("M 0 354 C 60 354 92 320 97 286")), look.accent, 20);
            pen.stroke(outline("M -48 512 L 48 512"), look.accent, 11);
            pen.stroke(onBothSides(outline("M 40 488 L 40 536 M 60 498 L 60 526")), look.accent, 14);
        } else if (look.top == Top::Hoodie) {
            pen.stroke(onBothSides(outline("M 52 370 Q 60 440 54 505")), look.accent, 11);
            // Painted after the cords, so that the collar hides their upper ends.
            pen.fill(onBothSides(outline(
                         "M 0 345 C 55 325 84 285 86 232 C 150 236 196 268 190 316 C 170 375 70 402 0 396")),
                     mix(look.topColour, ink, 0.1));
        } else {
            pen.stroke(onBothSides(outline("M 140 316 C 250 338 305 365 326 700")), look.accent, 17);
            pen.fill(symmetric("M 0 385 L 76 236 L 112 250 L 122 312 L 0 425"), topShade());
            pen.stroke(outline("M 0 390 L 0 700"), look.accent, 9);
            pen.stroke(outline("M 0 410 L 0 438"), look.accent, 20);
        }
    }

    void aroundTheNeck() const
    {
        if (look.extra == Extra::Towel) {
            const QPainterPath towel =
                outline("M 150 292 Q 200 296 250 322 Q 240 430 226 560 L 122 550 Q 126 400 150 292");
            // A light top would swallow a cloth in the paper colour. A top of 0xFFF4E4 has a
            // lightness of about 241, above 220, so its towel takes the accent colour.
            const QColor cloth = look.topColour.lightness() > 220 ? look.accent : paper;
            pen.fill(towel.translated(-8, 8), faint(ink, 0.12F));
            pen.fill(towel, cloth);
            // The stripe is drawn wider than the towel and cut to its edges.
            pen.fillWithin(towel, outline("M 100 492 L 260 508 L 260 528 L 100 512"), look.background);
        } else if (look.extra == Extra::Headphones) {
            const QColor shell(0x2E, 0x30, 0x3C);
            pen.stroke(onBothSides(outline("M 84 236 Q 140 262 112 325")), shell, 20);
            // A short line this wide with round ends makes the whole ear cup; the narrower one
            // below is its pad.
            pen.stroke(onBothSides(outline("M 104 322 L 66 356")), shell, 74);
            pen.stroke(onBothSides(outline("M 112 332 L 78 363")), mix(shell, paper, 0.85), 32);
        }
    }

    // Also the bounds for stubble and for the shadow of the hair, so both follow a change of this
    // outline. The chin is at 214 for a woman and 222 for a man.
    QPainterPath face() const
    {
        return symmetric(
            look.isWoman
                ? "M 0 -215 C 100 -215 160 -150 160 -30 C 160 50 152 105 112 156 C 80 196 42 214 0 214"
                : "M 0 -215 C 100 -215 160 -150 160 -30 C 160 60 158 118 122 166 C 92 204 52 222 0 222");
    }

    void head() const
    {
        // Ears and earrings come before the face, which covers their inner parts.
        pen.fill(onBothSides(oval({163, 22}, 29, 40)), mix(look.skin, umber, 0.07));
        pen.stroke(onBothSides(outline("M 166 6 Q 180 14 170 38")), skinShade(), 7);
        if (look.hasEarrings)
            pen.stroke(onBothSides(disc({170, 80}, 22)), gold, 7);
        pen.fill(face(), look.skin);
        pen.fill(onBothSides(oval({98, 68}, 33, 24)), faint(rose, look.isWoman ? 0.2F : 0.1F));
        if (look.hasFreckles) {
            for (const QPointF spot : {QPointF(72, 52), QPointF(94, 48), QPointF(86, 68), QPointF(112, 60)})
                pen.fill(onBothSides(disc(spot, 3.5)), faint(umber, 0.35F));
        }
    }

    void beard() const
    {
        // Reaches down to 256, past the chin. Stubble is trimmed to the face, while a full beard
        // keeps the overhang.
        const QPainterPath jaw = symmetric("M 0 84 C 50 80 72 104 104 92 C 136 78 146 40 148 -20 L 161 -20 "
                                           "C 172 150 120 256 0 256");
        if (look.beard == Beard::Stubble)
            pen.fillWithin(face(), jaw, faint(look.hairColour, 0.24F));
        if (look.beard == Beard::Full)
            pen.fill(jaw, look.hairColour);
        if (look.beard == Beard::Goatee)
            pen.fill(symmetric("M 0 86 C 50 80 80 98 80 140 C 80 200 52 234 0 234"), look.hairColour);
        // Lays skin back over the beard around the mouth, so it must follow the beard's fill. The
        // mouth itself is painted later.
        if (look.beard == Beard::Full || look.beard == Beard::Goatee)
            pen.fill(symmetric("M 0 110 C 30 108 62 100 62 122 C 60 158 32 176 0 176"), look.skin);
    }

    void eyes() const
    {
        pen.fill(onBothSides(oval({64, 2}, 14, 18)), ink);
        // Both highlights sit 4 to the right of their eye's centre, as if lit from one side, so
        // they are not mirrored.
        for (const double x : {-60, 68})
            pen.fill(disc({x, -5}, 4.5), paper);
        if (look.isWoman)
            pen.stroke(onBothSides(outline("M 70 -9 Q 82 -7 90 -15")), ink, 6);
        pen.stroke(
            onBothSides(outline(look.isWoman ? "M 40 -46 Q 70 -64 100 -44" : "M 38 -46 Q 70 -58 100 -44")),
            mix(look.hairColour, ink, 0.25), look.isWoman ? 9 : 15);
    }

    void noseAndMouth() const
    {
        pen.stroke(outline("M -19 64 Q 0 82 19 64"), mix(look.skin, umber, 0.42), 8);
        // For a woman, lighter skin moves the lips towards rose. The skins in use give shares from
        // about 0.14 to 0.68, well within the range that mix expects.
        const QColor lips =
            look.isWoman ? mix(umber, rose, look.skin.lightnessF() - 0.2) : mix(umber, ink, 0.3);
        if (!look.showsTeeth)
            return pen.stroke(outline("M -42 122 Q 0 156 42 122"), lips, look.isWoman ? 12 : 9);

        const QPainterPath mouth = symmetric("M 0 119 Q 28 119 50 113 C 46 146 26 162 0 162");
        // The outline goes first, so that the fill covers its inner half and only the outer rim
        // shows as lips.
        if (look.isWoman)
            pen.stroke(mouth, lips, 13);
        pen.fill(mouth, mix(umber, ink, 0.4));
        // The tongue rises from the lower edge and the teeth hang from the upper one, both trimmed
        // to the mouth. Between them, from 137 to 148, the dark fill shows.
        pen.fillWithin(mouth, oval({0, 168}, 28, 20), mix(rose, paper, 0.2));
        pen.fillWithin(mouth, oval({0, 108}, 70, 29), paper);
    }

    /// Round tufts along the part of an oval that lies between two angles, counted from the top.
    void tufts(QPointF centre, QSizeF radii, double sweep, int count, double size, const QColor& colour) const
    {
        for (int tuft = 0; tuft < count; ++tuft) {
            // Spreads the tufts evenly about the top: five over 140 degrees stand at -70, -35, 0,
            // 35 and 70. The count must be at least 2, as one tuft would divide zero by zero.
            const double angle = (tuft / (count - 1.0) - 0.5) * sweep * std::numbers::pi / 180;
            const QPointF offset(std::sin(angle) * radii.width(), -std::cos(angle) * radii.height());
            pen.fill(disc(centre + offset, size), colour);
        }
    }

    void hairBehind() const
    {
        // Darker than the hair in front, so that the two layers stand apart.
        const QColor deep = mix(look.hairColour, ink, 0.25);
        switch (look.hair) {
        case Hair::Afro:
            pen.fill(oval({0, -70}, 225, 205), look.hairColour);
            return tufts({0, -70}, {212, 192}, 290, 15, 62, look.hairColour);
        case Hair::Bun:
            pen.fill(oval({0, -262}, 84, 72), deep);
            // The hair band goes over the bun's lower edge, and the fringe later covers hair above
            // the forehead.
            return pen.stroke(outline("M -52 -240 Q 0 -258 52 -240"), look.accent, 22);
        case Hair::Ponytail:
            // Hangs on one side only, so it is a plain outline; a flipped portrait shows it on the
            // other side.
            pen.fill(
                outline(
                    "M 70 -220 C 150 -330 290 -250 268 -90 C 254 10 290 90 246 200 C 160 130 170 20 150 -80"),
                deep);
            return pen.stroke(outline("M 102 -222 Q 132 -212 148 -184"), look.accent, 26);
        case Hair::Bob:
            return pen.fill(symmetric("M 0 -240 C 140 -240 205 -150 212 0 C 218 90 236 200 140 218 L 0 218"),
                            deep);
        case Hair::Long:
            return pen.fill(symmetric("M 0 -240 C 140 -240 200 -150 206 0 C 210 140 240 260 226 400 L 0 400"),
                            deep);
        case Hair::Waves:
            return pen.fill(
                symmetric("M 0 -240 C 130 -240 196 -170 204 -70 C 208 -20 250 10 240 70 C 232 120 280 160 "
                          "264 230 C 254 270 270 320 220 380 L 0 380"),
                deep);
        // Short styles have nothing behind the head.
        default:
            return;
        }
    }

    // The hair over the forehead as a closed shape, used by hairInFront for both the hair and its
    // shadow. Styles that share a shape differ in their tufts or in what hairBehind adds.
    QPainterPath fringe() const
    {
        switch (look.hair) {
        case Hair::Shaved:
            return symmetric(
                "M 0 -221 C 106 -221 170 -155 161 -6 L 149 -10 C 146 -60 130 -80 126 -128 Q 80 -152 0 -150");
        case Hair::Crop:
        case Hair::Curls:
            return symmetric(
                "M 0 -252 C 120 -252 190 -190 162 4 L 148 0 C 146 -50 130 -70 124 -116 Q 80 -136 0 -132");
        case Hair::Quiff:
            return outline(
                "M -162 4 C -180 -90 -186 -190 -120 -216 C -90 -296 50 -268 122 -298 C 150 -270 150 -240 "
                "140 -214 C 186 -170 178 -90 162 4 L 148 0 C 146 -50 130 -80 120 -134 C 50 -112 -50 -160 "
                "-118 -134 C -130 -80 -146 -50 -148 0");
        case Hair::SidePart:
            return outline(
                "M -162 4 C -200 -150 -150 -262 -10 -262 C 50 -262 90 -246 108 -224 C 186 -200 180 -90 162 4 "
                "L 148 0 C 146 -60 118 -90 98 -150 C 40 -98 -60 -92 -128 -98 C -138 -60 -146 -40 -148 0");
        case Hair::Afro:
            return symmetric("M 0 -240 L 170 -200 L 164 -10 C 150 -90 100 -142 0 -142");
        case Hair::Bun:
        case Hair::Long:
            return symmetric("M 0 -242 C 130 -246 196 -150 166 6 C 140 -70 50 -90 0 -164");
        case Hair::Bob:
            return symmetric(
                "M 0 -242 C 140 -242 210 -150 196 60 Q 190 150 140 186 Q 158 60 136 -84 Q 70 -98 0 -96");
        case Hair::Ponytail:
        case Hair::Waves:
            return outline(
                "M -166 10 C -200 -150 -130 -246 0 -244 C 130 -246 198 -150 166 6 C 146 -50 92 -90 68 -156 "
                "C 20 -84 -120 -90 -166 10");
        }
        // Each value of Hair returns above, so this is reached only by a value outside the enum.
        return {};
    }

    void hairInFront() const
    {
        // Blending with the skin makes it look like cropped stubble, which casts no shadow.
        if (look.hair == Hair::Shaved)
            return pen.fill(fringe(), mix(look.hairColour, look.skin, 0.28));

        // The same shape moved down by 11 and trimmed to the face. The hair painted next covers
        // all but a narrow strip below its edge.
        pen.fillWithin(face(), fringe().translated(0, 11), faint(umber, 0.13F));
        pen.fill(fringe(), look.hairColour);
        if (look.hair == Hair::Curls) {
            tufts({0, -100}, {146, 140}, 170, 9, 44, look.hairColour);
            tufts({0, -110}, {110, 34}, 140, 5, 36, look.hairColour);
        } else if (look.hair != Hair::Afro) {
            // A soft gleam on one side, for smooth styles only, as it would cut across tufts.
            pen.stroke(outline("M -124 -166 Q -98 -206 -48 -216"), faint(paper, 0.14F), 13);
        }
    }

    // Covers the extras worn on the head; the towel and the headphones belong to aroundTheNeck.
    void headwear() const
    {
        if (look.extra == Extra::Headband) {
            pen.fill(symmetric("M 0 -168 Q 100 -166 164 -122 Q 174 -100 171 -76 Q 100 -120 0 -122"),
                     look.accent);
        } else if (look.extra == Extra::Glasses) {
            QPainterPath lens;
            lens.addRoundedRect(QRectF(18, -34, 98, 80), 34, 34);
            pen.fill(onBothSides(lens), faint(paper, 0.16F));
            // Half of the bridge, from the axis to the lens at 18, and the arm, from its far edge
            // at 18 + 98 = 116. Added after the fill, so that these lines are only stroked;
            // mirroring completes the bridge.
            lens.addPath(outline("M 0 -10 Q 10 -10 18 -4 M 116 -6 L 158 -14"));
            pen.stroke(onBothSides(lens), ink, 8);
        }
    }

    QColor skinShade() const { return mix(look.skin, umber, 0.2); }
    QColor topShade() const { return mix(look.topColour, ink, 0.24); }

    // Shared with pen, so a transform set here also applies to what pen draws. Painter and look
    // are held by reference and must outlive the Artist.
    QPainter& painter;
    Pen pen;
    const Look& look;
};

} // namespace

QImage drawPortrait(quint32 seed, QSize size)
{
    const Look look = lookOf(seed);
    QImage image(size, QImage::Format_RGB32);
    image.fill(look.background);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The larger factor fills the image and crops the rest. For 400 by 400 the factors are about
    // 0.476 and 0.357; with 0.476 the canvas is 533 high, and about 67 is lost at the top and at
    // the bottom.
    const double scale = std::max(size.width() / canvas.width(), size.height() / canvas.height());
    painter.translate(QRectF(image.rect()).center());
    // A negative horizontal factor mirrors the whole portrait, including its one-sided details.
    painter.scale(look.isFlipped ? -scale : scale, scale);
    painter.translate(eyesFromCentre);
    Artist(painter, look).paint();
    // The painter must let go of the image before it is handed out.
    painter.end();
    return image;
}

QByteArray portraitJpeg(quint32 seed, QSize size)
{
    QBuffer file;
    drawPortrait(seed, size).save(&file, "JPEG", jpegQuality);
    return file.data();
}

} // namespace services
