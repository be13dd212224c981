// Where the image-generation service keeps its models and its config.json, as its
// installation records them in the machine settings (BRAMO/Quelmo: "config",
// "models-root-path"). Both read the settings anew on every call.
#pragma once

#include <QString>

#include <string>

// The models folder as UTF-8 text; empty when neither value is set or the file
// named by "config" cannot be read, which is told in the parse-error box, or with
// `quiet` in the log only. A missing folder is not made: its disk may not be
// connected, and a folder in its place would fill the disk beneath.
std::string models_root_path(bool quiet = false);

// Makes the models folder an installation names, with its parents, when missing.
void make_models_folder(const std::string& root);

// The path of config.json: the "config" value, else the models folder's "/config.json".
QString config_file_path();
