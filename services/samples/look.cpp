/*
 * Derives a complete look from one seed. The seed picks the palette directly and also starts a
 * Dice, whose draws settle the rest, so the same seed gives the same look. Later choices depend on
 * earlier ones: skin limits hair colour and style, and sex limits hair, beard and earrings.
 */
#include "services/samples/look.h"

#include "services/samples/dice.h"

namespace services {

namespace {

/// A background, and two colours of clothes that go with it.
struct Palette {
    // Written without alpha, which QColor ignores when made from a QRgb.
    QRgb background;
    QRgb deep;
    QRgb bright;
};

constexpr auto palettes = std::to_array<Palette>({
    {0xF9C85F, 0x24456B, 0xE4572E},
    {0x7CC6D9, 0x1D3557, 0xF26B5B},
    {0xF59C8B, 0x1F5C63, 0xFFF4E4},
    {0x9AD1A8, 0x2B4141, 0xF4A236},
    {0xB7A6E8, 0x352F66, 0xFFD15C},
    {0x4FB0A5, 0x20313F, 0xFFF1D6},
    {0xF7B7C8, 0x5B2A58, 0x2E9E96},
    {0x6E9FE6, 0x1E2A4A, 0xFFC94D},
    {0xFFD9A8, 0x8C2F39, 0x3A7CA5},
    {0xC5DB7B, 0x2F4B3C, 0x7A5CC7},
    {0xBFE0F2, 0x33415C, 0xE63F66},
});

// Ordered from light to dark; the first fairSkins entries count as fair, so a new tone must go in
// its place.
constexpr auto skins =
    std::to_array<QRgb>({0xFBDCC4, 0xF5C9A6, 0xEBB48A, 0xD79C6E, 0xBE8055, 0x9C6542, 0x7B4C32});
constexpr int fairSkins = 3;

QRgb hairColourFor(Dice& dice, bool isFair)
{
    return isFair ? dice.pick<QRgb>({0x26202A, 0x4A2F24, 0x6F4429, 0xA8502A, 0xC98F42, 0x8A5A33})
                  : dice.pick<QRgb>({0x1F1A20, 0x2B1F1D, 0x3A241C});
}

Hair hairFor(Dice& dice, bool isWoman, bool isFair)
{
    using enum Hair;
    if (!isFair && dice.oneIn(4))
        return isWoman ? Afro : Curls;
    // Repeated entries weigh the draw: Crop comes up twice in eight, Shaved once.
    return isWoman ? dice.pick({Bun, Ponytail, Bob, Long, Waves})
                   : dice.pick({Shaved, Crop, Crop, Quiff, Quiff, SidePart, SidePart, Curls});
}

} // namespace

Look lookOf(quint32 seed)
{
    Dice dice(seed);
    // With 11 palettes, seeds 10 and 11 take the last and the first.
    const Palette& palette = palettes[seed % palettes.size()];
    const int skin = dice.between(0, skins.size() - 1);
    const bool isFair = skin < fairSkins;
    const bool isWoman = dice.oneIn(2);
    const bool isGreying = dice.oneIn(12);
    const bool wearsDeep = dice.oneIn(2);
    using enum Beard;
    // Braced initialisers run in order, so the draws follow the fields. Moving, adding or removing
    // one changes the looks of existing seeds. Widths come out as 0.94 to 1.02 for a woman's face
    // and 0.97 to 1.05 for a man's.
    return {
        .isWoman = isWoman,
        .isGreying = isGreying,
        .skin = skins[skin],
        .hairColour = isGreying ? 0x8D8C96 : hairColourFor(dice, isFair),
        .topColour = wearsDeep ? palette.deep : palette.bright,
        .accent = wearsDeep ? palette.bright : palette.deep,
        .background = palette.background,
        .hair = hairFor(dice, isWoman, isFair),
        .beard = isWoman ? None : dice.pick({None, None, Stubble, Stubble, Goatee, Full, Full}),
        .top = dice.pick({Top::Tee, Top::Tank, Top::Hoodie, Top::Jacket}),
        .extra = dice.oneIn(2)
                     ? Extra::None
                     : dice.pick({Extra::Glasses, Extra::Headband, Extra::Towel, Extra::Headphones}),
        .backdrop = dice.pick({Backdrop::Disc, Backdrop::Rings, Backdrop::Stripes, Backdrop::Hills}),
        .showsTeeth = !dice.oneIn(3),
        .hasFreckles = isFair && dice.oneIn(4),
        .hasEarrings = isWoman && dice.oneIn(2),
        .isFlipped = dice.oneIn(2),
        .headTilt = dice.between(-50, 50) / 10.0,
        .faceWidth = dice.between(94, 102) / 100.0 + (isWoman ? 0 : 0.03),
        .shoulderWidth = dice.between(90, 97) / 100.0 + (isWoman ? 0 : 0.14),
    };
}

} // namespace services
