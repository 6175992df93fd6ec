#pragma once

#include <QByteArray>

#include <optional>

namespace platform {

/// The format of an image file that is whole and takes at most about half a second to decode, whoever made
/// it; nothing for any other. That can be told without decoding only of a JPEG and a small PNG.
std::optional<QByteArray> affordableFormat(const QByteArray& file);

} // namespace platform
