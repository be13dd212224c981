// The last step of a models folder move: the service and the program pointed at
// the new folder. Each step can be made again, so a switch cut short is
// finished by making it once more.
#pragma once

#include <QString>

// `path` is `folder` or lies below it. A sibling whose name merely begins with
// the folder's ("models2" beside "models") is not inside.
bool path_inside(const QString& path, const QString& folder);

// The service's "config" (when it lies in the old folder) and "models-root-path"
// set, the program's store moved along, and config.json's top-level paths into
// the old folder made relative, with "models-root-path" the new folder. False,
// with nothing changed, when the machine settings could not be written; why
// config.json was left as it is comes in `config_error`, unless its reading has
// told it already.
bool switch_models_folder(const QString& old_root, const QString& new_root, QString* config_error);
