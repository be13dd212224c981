// Stands in for NetGetJoinInformation: a Linux machine counts as joined to a
// domain only when SSSD or Samba is configured for one.
#pragma once

#include <QString>

namespace Platform {

bool isJoinedToDomain();

// The rules on the configuration texts, apart from where they are read.
bool sssdConfigJoinsDomain(const QString& sssdConf);
bool sambaConfigJoinsDomain(const QString& smbConf);

} // namespace Platform
