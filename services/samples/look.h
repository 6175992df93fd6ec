#pragma once

#include <QColor>

namespace services {

enum class Hair { Shaved, Crop, Quiff, SidePart, Curls, Afro, Bun, Ponytail, Bob, Long, Waves };
enum class Beard { None, Stubble, Goatee, Full };
enum class Top { Tee, Tank, Hoodie, Jacket };
enum class Extra { None, Glasses, Headband, Towel, Headphones };
enum class Backdrop { Disc, Rings, Stripes, Hills };

/// What a sample member looks like.
struct Look {
    bool isWoman = false;
    bool isGreying = false;
    QColor skin;
    QColor hairColour;
    QColor topColour;
    QColor accent;
    QColor background;
    Hair hair{};
    Beard beard{};
    Top top{};
    Extra extra{};
    Backdrop backdrop{};
    bool showsTeeth = false;
    bool hasFreckles = false;
    bool hasEarrings = false;
    bool isFlipped = false;
    /// In degrees.
    double headTilt = 0;
    /// Factors near 1.
    double faceWidth = 1;
    double shoulderWidth = 1;
};

/// The look for a seed. Neighbouring seeds never share a background.
Look lookOf(quint32 seed);

} // namespace services
