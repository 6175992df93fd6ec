#pragma once

#include <QJsonObject>

namespace services {

class LocalServices;

/// The fields of a made-up member's record, less the photo. They suit the portrait of the same seed.
QJsonObject sampleProfile(quint32 seed);

/// Fills a directory that is still empty with made-up members, as whom nobody can log in.
void addSampleMembers(LocalServices& services, int count);

} // namespace services
